// World poses are kept between reads: after every kind of change, each kept pose must be the
// exact floats the pose computed afresh from the local values gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace platform {
namespace {

// Holds each transform's world position, rotation and scale against a pose worked out from the
// local values by recursion. The tests build the same fixed tree, read poses so that there is
// something kept, make one change and compare again. The order matters: without the earlier read,
// the pose would first be worked out after the change and a stale one could not show. The later
// tests cover a destroyed object, a clone and the version number that goes with a pose.
struct Pose {
  Vec3 p;
  Quat q;
  Vec3 s;
};

// The pose from the locals alone, walking up the parents, as an uncached transform did.
Pose reference(const Transform& t) {
  // A root's world pose is its local one, taken as it is with no normalising, and the recursion
  // ends here.
  if (t.parent() == nullptr) return {t.local_position(), t.local_rotation(), t.local_scale()};
  const Pose up = reference(*t.parent());
  // The parent's scale applies first, then its rotation, then its position. D's local position
  // (-2, 0, 1) under A's scale (2, 1.5, 0.5) becomes (-4, 0, 0.5), is turned by A's rotation and
  // added to (3, 1, -2). Floats round at each step, so another order of the same sums could fail
  // the exact comparison.
  return {up.p + up.q * scale(up.s, t.local_position()), (up.q * t.local_rotation()).normalized(),
          scale(up.s, t.local_scale())};
}

// Compares with plain equality and no tolerance, so even a last-bit difference fails; the label
// names the change and the object.
void expect_exact(const Transform& t, const std::string& what) {
  const Pose r = reference(t);
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  const Vec3 s = t.lossy_scale();
  const std::string where = what + ": " + t.object().name();
  EXPECT_EQ(p.x, r.p.x) << where;
  EXPECT_EQ(p.y, r.p.y) << where;
  EXPECT_EQ(p.z, r.p.z) << where;
  EXPECT_EQ(q.x, r.q.x) << where;
  EXPECT_EQ(q.y, r.q.y) << where;
  EXPECT_EQ(q.z, r.q.z) << where;
  EXPECT_EQ(q.w, r.q.w) << where;
  EXPECT_EQ(s.x, r.s.x) << where;
  EXPECT_EQ(s.y, r.s.y) << where;
  EXPECT_EQ(s.z, r.s.z) << where;
}

// A (turned, scaled) -> B -> C -> chain of 20 below C; D a second child of A; E a root of
// its own. Every pose is read once first, so that each is kept when the change comes.
struct Tree {
  Tree() {
    a = &rt.create_object("A");
    b = &rt.create_object("B", a);
    c = &rt.create_object("C", b);
    d = &rt.create_object("D", a);
    e = &rt.create_object("E");
    a->transform().set_position({3, 1, -2});
    a->transform().set_rotation(Quat::euler(10, 35, 5));
    a->transform().set_local_scale({2, 1.5f, 0.5f});
    b->transform().set_local_position({1, 2, 3});
    b->transform().set_local_rotation(Quat::euler(0, -20, 40));
    c->transform().set_local_position({0.5f, 0, 4});
    c->transform().set_local_scale({1, 3, 1});
    d->transform().set_local_position({-2, 0, 1});
    e->transform().set_position({-7, 0, 9});
    e->transform().set_rotation(Quat::euler(0, 120, 0));
    // Each new object becomes the parent of the next, from L0 under C down to L19, which ends up
    // as `leaf`, 22 levels below A.
    SceneObject* up = c;
    for (int i = 0; i < 20; ++i) {
      up = &rt.create_object("L" + std::to_string(i), up);
      up->transform().set_local_position({0.1f * static_cast<float>(i), 1, 0.3f});
      up->transform().set_local_rotation(Quat::euler(3, 7, 11));
    }
    leaf = up;
  }
  // The pointers lead into this tree's own runtime; in a copy they would still point at the
  // objects of the first one.
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  std::vector<SceneObject*> all() const {
    std::vector<SceneObject*> out;
    // Starts from the two objects that are roots at first. When a change puts E below the leaf, E
    // is listed twice, once through A and once on its own, which only repeats a check.
    for (SceneObject* root : {a, e})
      walk_subtree(*root, [&](SceneObject& o) {
        out.push_back(&o);
        return Walk::Into;
      });
    return out;
  }
  void read_all() {
    for (SceneObject* o : all()) (void)o->transform().position();
  }

  // The tests unpack a Tree by position, so changing the order of these members changes what their
  // names are bound to.
  Runtime rt;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  SceneObject* c = nullptr;
  SceneObject* d = nullptr;
  SceneObject* e = nullptr;
  SceneObject* leaf = nullptr;
};

TEST(PoseCache, EveryKeptPoseIsTheFreshPoseAfterEachChange) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
  };
  const std::vector<Case> cases = {
      {"local position of the root", [](Tree& f) { f.a->transform().set_local_position({9, 8, 7}); }},
      {"local rotation in the middle", [](Tree& f) { f.b->transform().set_local_rotation(Quat::euler(5, 6, 7)); }},
      {"local scale of the root", [](Tree& f) { f.a->transform().set_local_scale({0.25f, 4, 1}); }},
      {"local euler angles", [](Tree& f) { f.c->transform().set_local_euler_angles({30, 0, 60}); }},
      {"world position of a child", [](Tree& f) { f.b->transform().set_position({0, 10, 0}); }},
      {"world rotation of a child", [](Tree& f) { f.c->transform().set_rotation(Quat::euler(0, 90, 0)); }},
      {"world position and rotation",
       [](Tree& f) { f.b->transform().set_position_and_rotation({1, 1, 1}, Quat::euler(45, 0, 0)); }},
      {"world euler angles", [](Tree& f) { f.a->transform().set_euler_angles({0, 200, 0}); }},
      {"translate in its own space", [](Tree& f) { f.b->transform().translate({0, 0, 5}); }},
      {"translate in world space", [](Tree& f) { f.a->transform().translate({1, 0, 0}, Space::World); }},
      {"rotate in its own space", [](Tree& f) { f.b->transform().rotate({0, 15, 0}); }},
      {"rotate in world space", [](Tree& f) { f.c->transform().rotate({0, 15, 0}, Space::World); }},
      {"rotate about an axis", [](Tree& f) { f.a->transform().rotate(Vec3{1, 1, 0}, 33); }},
      {"rotate about an axis in world space",
       [](Tree& f) { f.b->transform().rotate(Vec3{0, 0, 1}, 12, Space::World); }},
      {"rotate around a point", [](Tree& f) { f.a->transform().rotate_around({0, 0, 0}, Vec3::up(), 70); }},
      {"look at a point", [](Tree& f) { f.b->transform().look_at(Vec3{20, 5, -3}); }},
      {"look at another transform", [](Tree& f) { f.a->transform().look_at(f.e->transform()); }},
      {"reparent keeping the world pose", [](Tree& f) { f.b->transform().set_parent(&f.e->transform()); }},
      {"reparent keeping the local pose",
       [](Tree& f) { f.b->transform().set_parent(&f.e->transform(), false); }},
      {"out to a root", [](Tree& f) { f.c->transform().set_parent(nullptr, false); }},
      {"a root under a deep leaf", [](Tree& f) { f.e->transform().set_parent(&f.leaf->transform(), false); }},
      {"the same change twice, read in between",
       [](Tree& f) {
         // The read between the two changes brings the leaf up to date, so the second change has
         // to make it stale all over again.
         f.a->transform().set_local_position({1, 1, 1});
         (void)f.leaf->transform().position();
         f.a->transform().set_local_position({2, 2, 2});
       }},
      {"a child changed, then its parent, no read between",
       [](Tree& f) {
         // C's branch is already out of date when A changes. If the spreading of a change stopped
         // at the first stale object it met, B and D must still be reached.
         f.c->transform().set_local_position({0, 0, 1});
         f.a->transform().set_local_rotation(Quat::euler(0, 1, 0));
       }},
  };
  for (const Case& k : cases) {
    Tree f;
    // Gives every change a set of kept poses to outdate.
    f.read_all();
    k.change(f);
    for (SceneObject* o : f.all()) expect_exact(o->transform(), k.what);
  }
}

TEST(PoseCache, ADeepLeafFollowsEveryMoveOfTheRoot) {
  Tree t;
  // Bound by reference, since a Tree cannot be copied; the names follow the order of its members.
  auto& [rt, a, b, c, d, e, leaf] = t;
  for (int i = 0; i < 5; ++i) {
    (void)leaf->transform().position();
    a->transform().rotate({0, 10, 0});
    a->transform().translate({0, 0, 1});
    // This check reads the leaf again too, so each round starts from a pose kept after the
    // previous move.
    expect_exact(leaf->transform(), "after move " + std::to_string(i));
  }
}

TEST(PoseCache, AnObjectTakenOutByItsDestroyIsPosedAsARoot) {
  Tree t;
  auto& [rt, a, b, c, d, e, leaf] = t;
  t.read_all();
  rt.destroy_immediate(*b);  // its memory stays until the end of a frame
  // Asserted, not just expected, because the last check rests on it: world and local position need
  // to be equal only for a root. B goes from a place under A to its plain local (1, 2, 3).
  ASSERT_EQ(b->transform().parent(), nullptr);
  expect_exact(b->transform(), "destroyed");
  expect_exact(c->transform(), "destroyed");
  EXPECT_EQ(b->transform().position(), b->transform().local_position());
}

TEST(PoseCache, AClonePlacedUnderAParentFollowsIt) {
  Tree t;
  auto& [rt, a, b, c, d, e, leaf] = t;
  // The template reads its root's pose while it is built, so the pose is kept from then.
  const TemplateRef tpl = make_template("Spot", [](SceneObject& root) {
    root.transform().set_local_position({0, 0, 2});
    (void)root.transform().position();
  });
  // B's pose is kept before the clone arrives, so the clone is placed under a parent that has
  // already been read.
  t.read_all();
  SceneObject& clone = rt.instantiate(tpl, b->transform());
  expect_exact(clone.transform(), "clone");
  // The template's root stood at (0, 0, 2), so a clone still using the pose kept there would have
  // an x of exactly 0.
  EXPECT_NE(clone.transform().position().x, 0.0f);
}

TEST(PoseCache, ThePoseVersionChangesWithTheWorldPoseOnly) {
  Tree t;
  auto& [rt, a, b, c, d, e, leaf] = t;
  // The numbers are only compared for being the same or different; nothing here relies on how far
  // or which way they move.
  const std::uint64_t leaf_before = leaf->transform().pose_version();
  const std::uint64_t e_before = e->transform().pose_version();
  EXPECT_EQ(leaf->transform().pose_version(), leaf_before);  // reading changes nothing
  a->transform().translate({1, 0, 0});
  EXPECT_NE(leaf->transform().pose_version(), leaf_before);
  EXPECT_EQ(e->transform().pose_version(), e_before);  // another tree
  // Taken after A's move, because D is A's child and that move changed its pose as well.
  const std::uint64_t d_before = d->transform().pose_version();
  c->transform().set_local_scale({2, 2, 2});
  EXPECT_EQ(d->transform().pose_version(), d_before);  // a sibling's branch
}

}  // namespace
}  // namespace platform
