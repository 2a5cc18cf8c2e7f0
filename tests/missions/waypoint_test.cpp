/*
 * Checks the on-screen marker that points at a mission's current checkpoint. GetActivemision()
 * hands it a container, and each frame it takes the last active child as target, projects it
 * through the camera, keeps the icon inside the screen and writes the distance in whole metres.
 * The tests move the checkpoints, step one frame and read the icon and label, since nothing is
 * updated between frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "mission_rig.h"
#include "platform/render/screen.h"

namespace missions_test {
namespace {

// The marker on a camera at the origin looking north, over a 1920 x 1080 screen, pointed at
// one checkpoint under a container.
class Marker : public ::testing::Test {
 protected:
  // With this icon the centre can reach x 32 to 1888 and y 24 to 1056, which are the limits the
  // table below expects.
  Marker() {
    rt.service<Screen>().set_size(1920, 1080);
    SceneObject& cam = rt.create_object("Main Camera");
    cam.set_tag("MainCamera");
    cam.add<Camera>();
    marker = &cam.add<WAIPOINT>();
    SceneObject& canvas = rt.create_object("Canvas");
    icon = &rt.create_object("Icon", &canvas).add<Image>();
    icon->size = {64, 48};  // pinned 32 px from the sides and 24 px from the top and bottom
    label = &rt.create_object("Distance", &canvas).add<Text>();
    marker->img = icon;
    marker->meter = label;
    container = &rt.create_object("Checkpoints");
    first = &rt.create_object("c0", container);
    second = &rt.create_object("c1", container);
    second->set_active(false);
    marker->GetActivemision(container);
  }
  Vec3 icon_at() const { return icon->object().transform().position(); }

  Runtime rt;
  WAIPOINT* marker = nullptr;
  Image* icon = nullptr;
  Text* label = nullptr;
  SceneObject* container = nullptr;
  SceneObject* first = nullptr;
  SceneObject* second = nullptr;
};

// The target is in world units, while x and y are the expected icon centre in pixels.
struct Aim {
  const char* name;
  Vec3 target;
  float x, y;
  const char* text;
};
void PrintTo(const Aim& a, std::ostream* os) { *os << a.name; }

class MarkerAim : public Marker, public ::testing::WithParamInterface<Aim> {};

TEST_P(MarkerAim, PinsTheIconAndShowsWholeMetres) {
  const Aim& a = GetParam();
  first->transform().set_position(a.target);
  rt.step(kFrame);
  EXPECT_NEAR(icon_at().x, a.x, 0.5f);
  EXPECT_NEAR(icon_at().y, a.y, 0.5f);
  EXPECT_EQ(icon_at().z, 0.0f);
  EXPECT_EQ(label->text, a.text);
}

// For {100, 0, 10} the distance is about 100.5, cut to "100m", and the icon stops at 1920 - 32 =
// 1888. Behind the camera only the side counts: {3, 0, -10} goes right and {-3, 0, -10} left, both
// about 10.4 away.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkerAim,
    ::testing::Values(Aim{"Ahead", {0, 0, 10}, 960, 540, "10m"},
                      Aim{"AheadFarRightIsClamped", {100, 0, 10}, 1888, 540, "100m"},
                      Aim{"AheadHighIsClamped", {0, 100, 10}, 960, 1056, "100m"},
                      Aim{"BehindOnTheRightGoesToTheRightEdge", {3, 0, -10}, 1888, 540, "10m"},
                      Aim{"BehindOnTheLeftGoesToTheLeftEdge", {-3, 0, -10}, 32, 540, "10m"},
                      Aim{"StraightBehindIsTheMiddleSoTheLeftEdge", {0, 0, -10}, 32, 540, "10m"},
                      // Exactly beside counts as ahead: a projection far right, clamped there.
                      Aim{"BesideCountsAsAhead", {10, 0, 0}, 1888, 540, "10m"},
                      Aim{"TruncatesTheDistance", {0, 0, 37.8f}, 960, 540, "37m"},
                      Aim{"TwelvePointNine", {0, 0, 12.9f}, 960, 540, "12m"},
                      Aim{"UnderAMetre", {0, 0, 0.5f}, 960, 540, "0m"}),
    [](const ::testing::TestParamInfo<Aim>& info) { return std::string(info.param.name); });

TEST_F(Marker, TheDistanceFollowsEveryFrameAndOverwritesAnyOtherText) {
  first->transform().set_position({0, 0, 10});
  rt.step(kFrame);
  EXPECT_EQ(label->text, "10m");
  first->transform().set_position({0, 0, 25.5f});
  rt.step(kFrame);
  EXPECT_EQ(label->text, "25m");
  label->text = "elsewhere";  // the same metres as last frame are still written back
  rt.step(kFrame);
  EXPECT_EQ(label->text, "25m");
}

TEST_F(Marker, OffsetMovesTheAimedPointButNotTheDistance) {
  first->transform().set_position({0, 0, 10});
  // Were the offset part of the distance, the point (0, 10, 10) would read "14m".
  marker->offset = {0, 10, 0};
  rt.step(kFrame);
  EXPECT_GT(icon_at().y, 540.0f);
  EXPECT_EQ(label->text, "10m");
}

TEST_F(Marker, LastShownCheckpointIsTheTarget) {
  first->transform().set_position({0, 0, 10});
  second->transform().set_position({0, 0, 20});
  rt.step(kFrame);
  EXPECT_EQ(marker->target.get(), first);
  // The first checkpoint is still active here, so it is the later place in the container that
  // decides.
  second->set_active(true);
  rt.step(kFrame);
  EXPECT_EQ(marker->target.get(), second);
  EXPECT_EQ(label->text, "20m");

  // Nothing shown: the marker keeps the last target.
  first->set_active(false);
  second->set_active(false);
  rt.step(kFrame);
  EXPECT_EQ(marker->target.get(), second);
}

TEST_F(Marker, WithoutATargetOrCameraItLeavesTheIconAlone) {
  // Without a container no target is found, and the label is left alone as well as the icon.
  marker->GetActivemision(nullptr);
  icon->object().transform().set_position({5, 6, 0});
  label->text = "old";
  rt.step(kFrame);
  EXPECT_EQ(icon_at(), (Vec3{5, 6, 0}));
  EXPECT_EQ(label->text, "old");

  marker->GetActivemision(container);
  first->transform().set_position({0, 0, 10});
  // The distance needs no projection, so the label still changes while the icon stays where it
  // was.
  rt.find_with_tag("MainCamera")->get<Camera>()->set_enabled(false);
  rt.step(kFrame);
  EXPECT_EQ(icon_at(), (Vec3{5, 6, 0}));
  EXPECT_EQ(label->text, "10m");
}

TEST_F(Marker, DisabledMarkerDoesNothing) {
  first->transform().set_position({0, 0, 10});
  marker->set_enabled(false);
  rt.step(kFrame);
  // The fixture has already called GetActivemision(), so an empty target shows that it is chosen
  // in the frame update and not in that call.
  EXPECT_FALSE(marker->target);
  EXPECT_EQ(label->text, "");
}

}  // namespace
}  // namespace missions_test
