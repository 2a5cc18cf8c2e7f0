// Look-ups by type give exactly what a walk of the tree gives, whether the classes can tell at
// once that there is none or the tree has to be walked: members active or not, destroyed, freed,
// kept across loads, and reached through a base or an interface beside Component.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/template.h"

namespace platform::testing {
namespace {

// Builds small object trees in a fresh Runtime for each case, changes them through the runtime's
// own calls, and compares its look-ups by component type and by tag with plain recursive walks
// written here. The table cases share one path: a function plays the changes, the look-ups are
// held against the walk, and they are asked again after more frames have run. A separately written
// count or object name guards against the walk and the look-up sharing one mistake. The classes
// below differ in how their bases are arranged, since that decides which casts from Component
// succeed.
class Marker : public Component {};
class Other : public Component {};
// Stands beside Component, not under it, so a look-up for it has to cast across the object from
// its Component part, and the pointer found may hold a different address from the component's.
class Iface {
 public:
  virtual ~Iface() = default;
  int tag = 7;
};
// Component is not the first base here: a wrong pointer adjustment shows.
class Mixed : public Iface, public Marker {};
class Derived : public Marker {};
// No case adds one, so its look-ups must come back empty in whatever tree they are asked.
class Never : public Component {};
// The shapes of class a look-up may answer from the types alone, or only with a component:
// final, deep, several bases, an interface reached twice (a dynamic_cast finds none) or
// privately (none either), one reached through a virtual base.
class Leaf final : public Marker {};
// Three steps below Component, so one instance counts in the look-ups for Marker, Derived and Deep
// alike.
class Deep : public Derived {};
class IfaceA : public Iface {};
class IfaceB : public Iface {};
// Holds two separate Iface parts, which makes a cast to Iface ambiguous and therefore null;
// look-ups for Marker, IfaceA and Twice must still find it.
class Twice : public Marker, public IfaceA, public IfaceB {};
// Found as Other and as Hidden but not as Iface, because a run-time cast reaches public bases
// only.
class Hidden : public Other, private Iface {};
class VIface : public virtual Iface {};
// Where the virtual Iface part lies is known only from the object itself, not from the static
// types. There is just one such part, so a look-up for Iface does find it.
class Virtual : public Component, public VIface {};
class FinalMixed final : public Iface, public Other {};

// The tree walk every look-up must agree with: active objects, parent first in child order,
// each object's components in order, destroyed ones left out.
template <class T>
void walk(const SceneObject& o, std::vector<T*>& out) {
  // Returning here drops the whole branch, not just this object: nothing below an inactive parent
  // is active in the hierarchy.
  if (o.destroyed() || !o.active_in_hierarchy()) return;
  // Two matching components on one object give two entries, in the order the object holds them.
  for (const auto& c : o.components())
    if (!c->destroyed())
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  // Children come after the object's own components, and each child's whole branch is finished
  // before the next child starts.
  for (std::size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i), out);
}
template <class T>
std::vector<T*> reference(Runtime& rt) {
  std::vector<T*> out;
  // The active scene goes first, so a kept object comes after whatever the current scene holds.
  // The cast gives both entries one pointer type, which the braced list needs for its element type
  // to be deduced.
  for (const Scene* s : {&rt.active_scene(), static_cast<const Scene*>(&rt.persistent_scene())})
    for (const SceneObject* r : s->roots()) walk(*r, out);
  return out;
}

template <class T>
void expect_agrees(Runtime& rt, const std::string& label) {
  const std::vector<T*> want = reference<T>(rt);
  // The vectors compare pointer by pointer, so a missing entry, a duplicate, a different order or
  // a wrongly adjusted base all fail.
  EXPECT_EQ(rt.find_all<T>(), want) << label;
  // The first match has to be the front of the walk's list, not merely some match, and null when
  // the list is empty.
  EXPECT_EQ(rt.find_first<T>(), want.empty() ? nullptr : want.front()) << label;
}
// Asks for the types one after another on the same tree, so whatever the runtime keeps from one
// look-up is in place when the next type is asked.
void expect_all_agree(Runtime& rt, const std::string& label) {
  expect_agrees<Marker>(rt, label + " Marker");
  expect_agrees<Other>(rt, label + " Other");
  expect_agrees<Iface>(rt, label + " Iface");
  expect_agrees<Mixed>(rt, label + " Mixed");
  expect_agrees<Derived>(rt, label + " Derived");
  expect_agrees<Never>(rt, label + " Never");
  expect_agrees<Leaf>(rt, label + " Leaf");
  expect_agrees<Deep>(rt, label + " Deep");
  expect_agrees<IfaceA>(rt, label + " IfaceA");
  expect_agrees<Twice>(rt, label + " Twice");
  expect_agrees<Hidden>(rt, label + " Hidden");
  expect_agrees<VIface>(rt, label + " VIface");
  expect_agrees<Virtual>(rt, label + " Virtual");
  expect_agrees<FinalMixed>(rt, label + " FinalMixed");
}

struct Case {
  const char* name;
  std::function<void(Runtime&)> play;  // builds and changes the tree, frames included
  std::size_t markers;                 // how many Marker look-ups find at the end
};

// The names double as failure labels. Each function gets a Runtime of its own, so scene numbers
// and object names can repeat from case to case.
const Case kCases[] = {
    {"nothing of the type was ever made", [](Runtime& rt) { rt.create_object("a").add<Other>(); }, 0},
    {"only on an inactive object",
     [](Runtime& rt) {
       auto& o = rt.create_object("off");
       o.add<Marker>();
       o.set_active(false);
       rt.create_object("on").add<Other>();
     },
     0},
    {"under an inactive parent, then the parent comes back",
     [](Runtime& rt) {
       auto& p = rt.create_object("p");
       // The parent is switched off before the child exists, so the Derived is added while
       // inactive and must become findable through the parent's change alone.
       p.set_active(false);
       rt.create_object("c", &p).add<Derived>();
       rt.step(0.02);
       p.set_active(true);
     },
     1},
    {"destroyed in this frame",
     [](Runtime& rt) {
       auto& m = rt.create_object("m").add<Marker>();
       rt.step(0.02);
       // No frame runs after this, so the component is marked destroyed while its object is still
       // active; the look-up must already leave it out.
       rt.destroy(m);
     },
     0},
    {"the component and then its object destroyed, another left",
     [](Runtime& rt) {
       auto& o = rt.create_object("o");
       auto& m = o.add<Marker>();
       rt.create_object("left").add<Marker>();
       // The component goes first and then the object holding it, so one Marker is covered by two
       // destroys. Only the one on "left" may remain, since the one on "now" is destroyed at once.
       rt.destroy(m);
       rt.destroy(o);
       rt.destroy_immediate(rt.create_object("now").add<Marker>());
     },
     1},
    {"the first one made freed, a later one still there",
     [](Runtime& rt) {
       auto& first = rt.create_object("first");
       first.add<Mixed>();
       auto& later = rt.create_object("later");
       later.add<Mixed>();
       // With the later one inactive, no active Mixed is left while the first is freed; it has to
       // be found again once it is switched back on.
       later.set_active(false);
       rt.destroy(first);
       rt.run_frames(3, 0.02);  // first's memory is gone
       later.set_active(true);
     },
     1},
    {"tree order, not the order made",
     [](Runtime& rt) {
       // The walk gives a's Mixed, a1's Derived, the two Markers on a0 and then b's Marker, five
       // in all, although b's was the first to be added.
       auto& a = rt.create_object("a");
       auto& b = rt.create_object("b");
       b.add<Marker>();
       rt.create_object("a1", &a).add<Derived>();
       a.add<Mixed>();
       auto& a0 = rt.create_object("a0", &a);
       a0.add<Marker>();
       a0.add<Other>();
       a0.add<Marker>();
     },
     5},
    {"kept across a load, the scene's own gone",
     [](Runtime& rt) {
       rt.register_scene(1, "One", [](Runtime& r) { r.create_object("scene").add<Marker>(); });
       rt.register_scene(2, "Two", [](Runtime& r) { r.create_object("two").add<Other>(); });
       rt.open_scene_now(1);
       auto& kept = rt.create_object("kept");
       kept.add<Derived>();
       // Until this call the object belongs to scene One and would go with it. The step after
       // load_scene lets the load go through, leaving the Derived as the one Marker.
       rt.keep_across_loads(kept);
       rt.load_scene(2);
       rt.step(0.02);
     },
     1},
    {"every shape of class, asked before and after one of each is freed",
     [](Runtime& rt) {
       auto& a = rt.create_object("a");
       a.add<Leaf>();
       a.add<Deep>();
       a.add<Twice>();
       a.add<Hidden>();
       a.add<Virtual>();
       a.add<FinalMixed>();
       auto& b = rt.create_object("b", &a);
       Leaf& leaf = b.add<Leaf>();
       b.add<Twice>();
       b.add<Virtual>();
       // Asking here makes the runtime answer for each shape while two of some exist, so that the
       // frees below happen after it has already given answers.
       expect_all_agree(rt, "every shape, before any is freed");
       rt.destroy(leaf);
       // The Marker look-up had five: Leaf, Deep and Twice on a, Leaf and Twice on b. Losing b's
       // Leaf and a's Twice leaves three.
       rt.destroy(*a.get<Twice>());
       rt.run_frames(3, 0.02);
     },
     3},
    {"the first of each freed before any look-up, the later ones still there",
     [](Runtime& rt) {
       auto& first = rt.create_object("first");
       first.add<Twice>();
       first.add<Virtual>();
       first.add<Leaf>();
       auto& later = rt.create_object("later");
       later.add<Twice>();
       later.add<Virtual>();
       later.add<Leaf>();
       // No look-up has been made yet, so the first answers for these shapes must come from the
       // later object alone. Its Twice and Leaf are the two Markers; Virtual is not one.
       rt.destroy(first);
       rt.run_frames(3, 0.02);
     },
     2},
    {"every one gone with its scene",
     [](Runtime& rt) {
       rt.register_scene(1, "One", [](Runtime& r) { r.create_object("scene").add<Mixed>(); });
       rt.register_scene(2, "Two", [](Runtime& r) { r.create_object("two").add<Other>(); });
       rt.open_scene_now(1);
       rt.step(0.02);
       rt.load_scene(2);
       rt.step(0.02);
     },
     0},
};

// Each case is asked three times: straight after its changes, once more with nothing changed, and
// after three frames in which destroyed things can be freed.
TEST(LookUpByType, AgreesWithTheTreeWalk) {
  for (const Case& c : kCases) {
    Runtime rt;
    c.play(rt);
    expect_all_agree(rt, c.name);
    // Checked against a number written by hand, because the walk and the look-up could agree and
    // both be wrong.
    EXPECT_EQ(rt.find_all<Marker>().size(), c.markers) << c.name;
    // Asked again (the classes have learnt the answer) and after more frames.
    expect_all_agree(rt, std::string(c.name) + ", again");
    rt.run_frames(3, 0.02);
    expect_all_agree(rt, std::string(c.name) + ", frames later");
  }
}

TEST(LookUpByType, ReachesTheRightPartOfAComponentWithTwoBases) {
  Runtime rt;
  auto& o = rt.create_object("o");
  o.add<Other>();
  // Added after an Other, so the look-ups on the object have to pass over a component that does
  // not match before they reach this one.
  Mixed& m = o.add<Mixed>();
  EXPECT_EQ(o.get<Marker>(), static_cast<Marker*>(&m));
  EXPECT_EQ(o.get<Iface>(), static_cast<Iface*>(&m));
  // Reads through the pointer found: one that was not moved to the Iface part would not be
  // pointing at this field.
  EXPECT_EQ(o.get<Iface>()->tag, 7);
  EXPECT_EQ(o.get_all<Marker>(), (std::vector<Marker*>{&m}));
  EXPECT_EQ(o.get_in_children<Iface>(), static_cast<Iface*>(&m));
  EXPECT_EQ(o.get_all_in_children<Mixed>(), (std::vector<Mixed*>{&m}));
  EXPECT_EQ(rt.find_first<Iface>(), static_cast<Iface*>(&m));
}

TEST(LookUpByType, KeptLookUpFollowsTheFirstOne) {
  Runtime rt;
  // Asked before any Marker exists, so that an empty answer is the first thing that could be kept;
  // it must not outlast the add below.
  EXPECT_EQ(rt.find_first_kept<Marker>(), nullptr);
  auto& a = rt.create_object("a");
  Marker& first = a.add<Marker>();
  EXPECT_EQ(rt.find_first_kept<Marker>(), &first);
  // The component still exists at the same address, so a kept pointer has to be checked for being
  // active as well as for being alive.
  a.set_active(false);
  EXPECT_EQ(rt.find_first_kept<Marker>(), nullptr);
  Marker& second = rt.create_object("b").add<Derived>();
  EXPECT_EQ(rt.find_first_kept<Marker>(), &second);
  // Destroys the object, not the component, and no frame runs before the next look-up; the
  // inactive first Marker must not be offered in its place.
  rt.destroy(second.object());
  EXPECT_EQ(rt.find_first_kept<Marker>(), nullptr);
}

// Tags: the exact text reads back, and a look-up by tag finds what a walk comparing the texts
// finds, in the same order.
void walk_tagged(const SceneObject& o, std::string_view tag, std::vector<const SceneObject*>& out) {
  // Ends the branch the same way as the component walk, so a tagged child under an inactive parent
  // is not listed.
  if (o.destroyed() || !o.active_in_hierarchy()) return;
  if (o.tag() == tag) out.push_back(&o);
  for (std::size_t i = 0; i < o.child_count(); ++i) walk_tagged(*o.child(i), tag, out);
}
void expect_tag_look_ups_agree(Runtime& rt, std::string_view tag, const std::string& label) {
  std::vector<const SceneObject*> want;
  for (const Scene* s : {&rt.active_scene(), static_cast<const Scene*>(&rt.persistent_scene())})
    for (const SceneObject* r : s->roots()) walk_tagged(*r, tag, want);
  const std::vector<SceneObject*> all = rt.find_all_with_tag(tag);
  // The walk collects pointers to const, so the result is copied into a vector of the same type
  // before the two can be compared.
  EXPECT_EQ(std::vector<const SceneObject*>(all.begin(), all.end()), want) << label;
  EXPECT_EQ(rt.find_with_tag(tag), want.empty() ? nullptr : want.front()) << label;
}

TEST(LookUpByTag, ReadsBackEveryTextAndFindsInTreeOrder) {
  const std::string long_tag(200, 'x');
  // The length is given because the constructor would otherwise stop at the nul and make "a",
  // which is a text of its own in the list.
  const std::string with_nul("a\0b", 3);
  // Chosen to be easily mixed up: two differ only in case, one is the beginning of another, and
  // one equals "a" up to its nul. "Untagged" is also what an object given no tag reads back.
  const std::vector<std::string> texts = {"Player", "player", "Play", "", long_tag, with_nul, "a", "Untagged"};
  Runtime rt;
  // Two of each tag, one of them a child made before its parent's sibling, one inactive.
  auto& first = rt.create_object("first");
  auto& second = rt.create_object("second");
  auto& off = rt.create_object("off");
  std::vector<SceneObject*> tagged;
  for (const std::string& t : texts) {
    SceneObject& under_second = rt.create_object("c", &second);
    SceneObject& under_first = rt.create_object("c", &first);
    SceneObject& hidden = rt.create_object("h", &off);
    for (SceneObject* o : {&under_second, &under_first, &hidden}) o->set_tag(t);
    // Three entries per text, always in this order, so entry 3k is under `second`, 3k + 1 under
    // `first` and 3k + 2 under `off`.
    tagged.insert(tagged.end(), {&under_second, &under_first, &hidden});
  }
  off.set_active(false);
  rt.create_object("plain");

  for (std::size_t i = 0; i < tagged.size(); ++i) {
    // Undoes that layout: entry 4 belongs to texts[1], "player", and is the one under `first`.
    const std::string& t = texts[i / 3];
    EXPECT_EQ(tagged[i]->tag(), t) << i;
    EXPECT_TRUE(tagged[i]->compare_tag(t)) << i;
    for (const std::string& other : texts) {
      if (other == t) continue;
      EXPECT_FALSE(tagged[i]->compare_tag(other)) << i << " against " << other.size();
    }
  }
  EXPECT_EQ(rt.find_path("plain")->tag(), "Untagged");
  for (const std::string& t : texts) expect_tag_look_ups_agree(rt, t, "tag of " + std::to_string(t.size()));
  // The one under `first` comes before the one under `second`, whatever the order made.
  EXPECT_EQ(rt.find_with_tag("Player"), tagged[1]);
  EXPECT_EQ(rt.find_all_with_tag("Untagged").size(), 5u);  // the active parents, two set, plain

  // A text no object was ever given, then given after the look-up.
  EXPECT_EQ(rt.find_with_tag("Never"), nullptr);
  EXPECT_TRUE(rt.find_all_with_tag("Never").empty());
  EXPECT_FALSE(first.compare_tag("Never"));
  first.set_tag("Never");
  EXPECT_EQ(rt.find_with_tag("Never"), &first);
  // Tagged again: the old tag no longer finds it.
  tagged[1]->set_tag("Other");
  // The copy under `second` is next in tree order; the third holder sits under the inactive `off`
  // and does not count.
  EXPECT_EQ(rt.find_with_tag("Player"), tagged[0]);
  EXPECT_EQ(tagged[1]->tag(), "Other");
  rt.destroy(*tagged[0]);
  // One object still carries "Player", but it is inactive, so the answer is null and not that
  // object.
  EXPECT_EQ(rt.find_with_tag("Player"), nullptr);
}

// Where one object or a few hold a tag, the look-up may answer from the tag's holders; every
// case must still give what the walk gives.
struct TagCase {
  const char* name;
  std::function<void(Runtime&)> play;
  const char* finds_a;  // the name of what find_with_tag("A") gives at the end, or null
};

// Makes a root when no parent is given. The cases get the object back by name with find_path, as
// nothing is returned.
void tagged(Runtime& rt, const char* name, const char* tag, SceneObject* parent = nullptr) {
  rt.create_object(name, parent).set_tag(tag);
}

const TagCase kTagCases[] = {
    {"one holder", [](Runtime& rt) { tagged(rt, "a", "A"); }, "a"},
    {"one holder under an inactive parent",
     [](Runtime& rt) {
       auto& p = rt.create_object("p");
       tagged(rt, "a", "A", &p);
       p.set_active(false);
     },
     nullptr},
    {"one holder inactive itself, another tag active",
     [](Runtime& rt) {
       tagged(rt, "a", "A");
       rt.find_path("a")->set_active(false);
       tagged(rt, "b", "B");
     },
     nullptr},
    {"the holder destroyed this frame",
     [](Runtime& rt) {
       tagged(rt, "a", "A");
       rt.destroy(*rt.find_path("a"));
     },
     nullptr},
    {"the holder freed, its memory given to an object of another tag",
     [](Runtime& rt) {
       tagged(rt, "a", "A");
       rt.destroy(*rt.find_path("a"));
       // The frames let the old holder be freed before the new objects are made, so anything still
       // pointing at it could now reach an object tagged "B" or "C".
       rt.run_frames(3, 0.02);
       tagged(rt, "b", "B");
       tagged(rt, "c", "C");
     },
     nullptr},
    {"freed and the same tag given to a new object",
     [](Runtime& rt) {
       tagged(rt, "old", "A");
       rt.destroy(*rt.find_path("old"));
       rt.run_frames(3, 0.02);
       tagged(rt, "new", "A");
     },
     "new"},
    {"two holders, the first made under the second's later sibling",
     [](Runtime& rt) {
       auto& p1 = rt.create_object("p1");
       auto& p2 = rt.create_object("p2");
       // Made first but under the second root, so the walk meets "under1" before it.
       tagged(rt, "under2", "A", &p2);
       tagged(rt, "under1", "A", &p1);
     },
     "under1"},
    {"two holders, one inactive",
     [](Runtime& rt) {
       tagged(rt, "first", "A");
       tagged(rt, "second", "A");
       rt.find_path("first")->set_active(false);
     },
     "second"},
    {"tagged again and back",
     [](Runtime& rt) {
       tagged(rt, "a", "A");
       tagged(rt, "b", "A");
       // The object leaves the holders of "A" and joins them again, and must be found there once
       // more, ahead of nothing else, since b then gives the tag up.
       rt.find_path("a")->set_tag("B");
       rt.find_path("a")->set_tag("A");
       rt.find_path("b")->set_tag("Untagged");
     },
     "a"},
    {"a holder in a prototype only",
     [](Runtime& rt) {
       rt.prototype(make_template("proto", [](SceneObject& root) { root.set_tag("A"); }));
       tagged(rt, "b", "B");
     },
     nullptr},
    {"a holder cloned from a template",
     [](Runtime& rt) { rt.instantiate(make_template("proto", [](SceneObject& root) { root.set_tag("A"); })); },
     "proto(Clone)"},
    {"reparented under an inactive object",
     [](Runtime& rt) {
       auto& off = rt.create_object("off");
       off.set_active(false);
       tagged(rt, "a", "A");
       // Only the parent changes here; the tag and the object's own active setting stay as they
       // were.
       rt.find_path("a")->transform().set_parent(&off.transform());
     },
     nullptr},
    {"kept across a scene change, and the old scene's holder waiting to be freed",
     [](Runtime& rt) {
       rt.register_scene(1, "S", [](Runtime& r) { tagged(r, "in_scene", "B"); });
       tagged(rt, "kept", "A");
       rt.keep_across_loads(*rt.find_path("kept"));
       // Lies in the scene being replaced. As the active scene is searched before the persistent
       // one, this object would hide "kept" if it were still counted.
       tagged(rt, "old", "A");
       tagged(rt, "old_b", "B");
       rt.load_scene(1);
       rt.step(0.02);
     },
     "kept"},
    {"many holders made and destroyed, one left",
     [](Runtime& rt) {
       // Leaves a hundred destroyed holders behind, one per frame, before the single live one is
       // made.
       for (int i = 0; i < 100; ++i) {
         tagged(rt, "gone", "A");
         rt.destroy(*rt.find_path("gone"));
         rt.step(0.02);
       }
       tagged(rt, "left", "A");
     },
     "left"},
};

TEST(LookUpByTag, FewHoldersGiveWhatTheWalkGives) {
  for (const TagCase& c : kTagCases) {
    Runtime rt;
    c.play(rt);
    for (const char* t : {"A", "B", "C", "Untagged", "Never"})
      expect_tag_look_ups_agree(rt, t, std::string(c.name) + ", tag " + t);
    SceneObject* a = rt.find_with_tag("A");
    // Null becomes "none" on both sides, so that a failure prints names instead of addresses.
    EXPECT_EQ(a == nullptr ? std::string("none") : a->name(), c.finds_a == nullptr ? "none" : c.finds_a) << c.name;
    rt.run_frames(3, 0.02);
    for (const char* t : {"A", "B", "C", "Untagged"})
      expect_tag_look_ups_agree(rt, t, std::string(c.name) + ", frames later, tag " + t);
  }
}

TEST(LookUpByTag, ManyDistinctTagsKeepTheirTexts) {
  Runtime rt;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 2000; ++i) {
    SceneObject& o = rt.create_object("o");
    o.set_tag("tag number " + std::to_string(i));
    objects.push_back(&o);
  }
  // A second loop, so that each text is read back only after all 2000 have been stored, not while
  // it is the newest.
  for (int i = 0; i < 2000; ++i) {
    const std::string t = "tag number " + std::to_string(i);
    EXPECT_EQ(objects[i]->tag(), t);
    EXPECT_EQ(rt.find_with_tag(t), objects[i]);
  }
}

TEST(LookUpByTag, EachRuntimeKnowsOnlyItsOwnTags) {
  // The same texts given in another order in each runtime: neither finds the other's objects,
  // nor mistakes one of its tags for another.
  Runtime one;
  // "A" is the first text given in `one` but the second in `two`, so the order of arrival must not
  // be taken for the tag itself across runtimes.
  Runtime two;
  SceneObject& a1 = one.create_object("a");
  a1.set_tag("A");
  SceneObject& b2 = two.create_object("b");
  b2.set_tag("B");
  SceneObject& a2 = two.create_object("a");
  a2.set_tag("A");
  EXPECT_EQ(one.find_with_tag("B"), nullptr);
  EXPECT_EQ(one.find_with_tag("A"), &a1);
  EXPECT_EQ(two.find_with_tag("A"), &a2);
  EXPECT_EQ(two.find_with_tag("B"), &b2);
  EXPECT_EQ(a1.tag(), "A");
  EXPECT_EQ(b2.tag(), "B");
}

}  // namespace
}  // namespace platform::testing
