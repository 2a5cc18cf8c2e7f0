/*
 * Checks the minimap, the traffic system and the virtual camera's dolly, each on a fresh Runtime.
 * The minimap takes over its target's ground position and heading during a step. The traffic
 * system turns a density into child vehicles at once and moves them in later steps while its root
 * is active. The camera has no dolly until one is added.
 */
#include <gtest/gtest.h>

#include "platform/cinematic/virtual_camera.h"
#include "platform/core/runtime.h"
#include "platform/minimap/minimap.h"
#include "platform/traffic/traffic_system.h"

namespace platform {
namespace {

TEST(Minimap, FollowsItsTargetOnTheGroundPlane) {
  Runtime rt;
  auto& map = rt.create_object("minimap");
  map.transform().set_position({0, 50, 0});
  auto& mini = map.add<Minimap>();
  EXPECT_EQ(mini.target(), nullptr);
  auto& car = rt.create_object("car");
  car.transform().set_position({10, 2, -4});
  car.transform().set_euler_angles({0, 90, 0});
  mini.set_target(&car.transform());
  rt.step(0.02);
  // Only x and z come from the car; the map keeps its own height of 50 instead of the car's 2.
  EXPECT_TRUE(near(map.transform().position(), {10, 50, -4}));
  EXPECT_NEAR(map.transform().euler_angles().y, 90.0f, 1e-3f);
  rt.destroy(car);
  // The target reads as null right after the destroy, with no step between, and the map then stays
  // where it was.
  EXPECT_EQ(mini.target(), nullptr);
  rt.step(0.02);
  EXPECT_TRUE(near(map.transform().position(), {10, 50, -4}));
}

TEST(TrafficSystem, DensityIsANumberOfPlainVehiclesUnderItsRoot) {
  Runtime rt;
  auto& root = rt.create_object("traffic");
  auto& traffic = root.add<TrafficSystem>();
  traffic.max_vehicles = 5;
  traffic.set_density(3);
  EXPECT_EQ(traffic.density(), 3);
  ASSERT_EQ(traffic.vehicles().size(), 3u);
  EXPECT_EQ(traffic.vehicles()[0]->parent(), &root);
  EXPECT_EQ(traffic.vehicles()[0]->components().size(), 0u);  // no car controller, nothing
  // Density clamps to 0 and max_vehicles: 9 becomes 5 and -1 becomes 0, and the vehicle list
  // follows without a step.
  traffic.set_density(9);
  EXPECT_EQ(traffic.density(), 5);
  EXPECT_EQ(traffic.vehicles().size(), 5u);
  traffic.set_density(-1);
  EXPECT_EQ(traffic.density(), 0);
  EXPECT_TRUE(traffic.vehicles().empty());
}

TEST(TrafficSystem, DrivesWhileItsRootIsOnAndStopsAsAWhole) {
  Runtime rt;
  auto& root = rt.create_object("traffic");
  auto& traffic = root.add<TrafficSystem>();
  traffic.speed = 10;
  traffic.set_density(2);
  SceneObject* first = traffic.vehicles()[0];
  rt.run_frames(10, 0.02);  // 0.2 s at 10 m/s
  EXPECT_NEAR(first->transform().local_position().z, 2.0f, 1e-4f);
  root.set_active(false);
  EXPECT_FALSE(first->active_in_hierarchy());
  rt.run_frames(10, 0.02);
  EXPECT_NEAR(first->transform().local_position().z, 2.0f, 1e-4f);
  traffic.set_density(4);  // switched off, the density still takes
  root.set_active(true);
  EXPECT_EQ(traffic.vehicles().size(), 4u);
  // Index 3 was made while the root was off, and comes on together with it.
  EXPECT_TRUE(traffic.vehicles()[3]->active_in_hierarchy());
}

TEST(TrafficSystem, VehiclesFromTheTemplate) {
  Runtime rt;
  auto& traffic = rt.create_object("traffic").add<TrafficSystem>();
  // The builder adds nothing; the name with (Clone) is enough to show that the vehicle came from
  // the template.
  traffic.vehicle_template = make_template("Sedan", [](SceneObject&) {});
  traffic.set_density(1);
  EXPECT_EQ(traffic.vehicles()[0]->name(), "Sedan(Clone)");
}

TEST(VirtualCamera, TrackedDollyPathPosition) {
  Runtime rt;
  auto& cam = rt.create_object("vcam").add<VirtualCamera>();
  EXPECT_EQ(cam.tracked_dolly(), nullptr);
  cam.add_tracked_dolly().path_position = 0.5f;
  ASSERT_NE(cam.tracked_dolly(), nullptr);
  // Adding again hands back the existing dolly, so a pointer taken earlier still leads to the one
  // in use.
  EXPECT_EQ(&cam.add_tracked_dolly(), cam.tracked_dolly());
  cam.tracked_dolly()->path_position = 0.975f;
  EXPECT_EQ(cam.tracked_dolly()->path_position, 0.975f);
}

}  // namespace
}  // namespace platform
