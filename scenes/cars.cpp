// The eight car models: root tagged "Masina" with the rigid body, the chassis collider and the
// car controller; the body (its collider tagged "Player"), wheels, headlight, exhaust, plates,
// the "spoilare" group of three spoilers, the driver model and the trailer hitch.
#include "scenes/cars.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/names.h"
#include "customisation/GameExhaust.h"
#include "customisation/nrinmatriculare.h"
#include "customisation/spoilers.h"
#include "customisation/storecolors.h"
#include "driving/DriverScript.h"
#include "driving/GameCarController.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/lamp.h"
#include "platform/vehicle/trailer.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

struct Power {
  float top_speed;      // km/h
  float engine_torque;  // N·m
  float brake_torque;   // N·m
};

struct CarModel {
  const char* name;
  Vec3 size;  // width, height, length of the body, metres
  float mass; // kg
  Color paint;
  std::optional<Power> power;  // the package's defaults where unset
};

// Catalogue order.
const CarModel kModels[kCarCount] = {
    {"Tico", {1.5f, 1.4f, 3.3f}, 700, Color{0.9f, 0.9f, 0.2f, 1}, Power{160, 1500, 2000}},
    {"e36", {1.7f, 1.4f, 4.4f}, 1300, Color{0.1f, 0.2f, 0.7f, 1}, Power{220, 3000, 2500}},
    {"Daciapr", {1.7f, 1.4f, 4.4f}, 1000, Color{0.8f, 0.8f, 0.8f, 1}, std::nullopt},
    {"Politie", {1.8f, 1.5f, 4.6f}, 1400, Color{0.1f, 0.1f, 0.5f, 1}, std::nullopt},
    {"autobuz", {2.5f, 3.0f, 11.0f}, 9000, Color{0.9f, 0.5f, 0.1f, 1}, std::nullopt},
    {"Trophycar", {1.9f, 1.3f, 4.5f}, 1400, Color{0.8f, 0.1f, 0.1f, 1}, std::nullopt},
    {"Adscar", {1.8f, 1.4f, 4.5f}, 1300, Color{0.2f, 0.7f, 0.3f, 1}, std::nullopt},
    {"Hiddencar", {1.8f, 1.3f, 4.3f}, 1200, Color{0.1f, 0.1f, 0.1f, 1}, std::nullopt},
};

constexpr float kChassisLift = 0.1f;  // the chassis clears the ground under the wheels

SceneObject& child(SceneObject& parent, std::string_view name, Vec3 local_position = {}) {
  SceneObject& o = object(parent.runtime(), name, &parent);
  o.transform().set_local_position(local_position);
  return o;
}

// The car models' materials, one set per run: every clone of a model shares its paint, and every
// model shares the rims, as a model's materials are shared; a new run starts from the editor's.
class CarMaterials final : public Service {
 public:
  explicit CarMaterials(Runtime& rt) : Service(rt), rims_(make_material("Rims", Color{0.7f, 0.7f, 0.7f, 1})) {}
  MaterialRef paint(const CarModel& m) {
    MaterialRef& p = paints_[m.name];
    if (!p) p = make_material(std::string(m.name) + "Paint", m.paint);
    return p;
  }
  MaterialRef rims() const { return rims_; }

 private:
  MaterialRef rims_;
  std::map<std::string, MaterialRef, std::less<>> paints_;
};

TemplateRef make_car(const CarModel& m) {
  return make_template(m.name, [m](SceneObject& root) {
    CarMaterials& materials = root.runtime().service<CarMaterials>();
    const MaterialRef body_paint = materials.paint(m);
    const MaterialRef rims = materials.rims();
    root.set_tag(tag::Masina);
    Rigidbody& rb = root.add<Rigidbody>();
    rb.mass = m.mass;
    const float body_height = m.size.y * 0.5f;
    root.add<BoxCollider>(Vec3{m.size.x, body_height, m.size.z}, Vec3{0, kChassisLift + body_height * 0.5f, 0});

    SceneObject& body = child(root, "Body", {0, kChassisLift + body_height, 0});
    body.set_tag(tag::Player);
    body.add<BoxCollider>(Vec3{m.size.x * 0.9f, body_height, m.size.z * 0.6f}, Vec3{0, body_height * 0.5f, 0});
    Renderer& paint = body.add<Renderer>();
    paint.local_bounds = {{0, 0, 0}, m.size * 0.5f};
    paint.set_material(body_paint);

    // Controller after the body so that its set-up sees the whole car.
    auto& car = root.add<GameCarController>();
    if (m.power) {
      car.top_speed = m.power->top_speed;
      car.engine_torque = m.power->engine_torque;
      car.brake_torque = m.power->brake_torque;
    }
    car.wheelbase = m.size.z * 0.6f;

    // The saved paint and rims come back whenever the car is enabled; a radio, no own cargo.
    storecolors& look = root.add<storecolors>();
    look.body = body_paint;
    look.roti = rims;

    SceneObject& wheels = child(root, "Wheels");
    const float half_track = m.size.x * 0.5f - 0.1f;
    const float half_base = car.wheelbase * 0.5f;
    struct Spot {
      const char* name;
      Vec3 at;
      Wheel* wheel;
    };
    const Spot spots[] = {{"FrontLeft", {-half_track, 0, half_base}, &car.front_left_wheel},
                          {"FrontRight", {half_track, 0, half_base}, &car.front_right_wheel},
                          {"RearLeft", {-half_track, 0, -half_base}, &car.rear_left_wheel},
                          {"RearRight", {half_track, 0, -half_base}, &car.rear_right_wheel}};
    for (const Spot& s : spots) {
      SceneObject& w = child(wheels, s.name, s.at);
      w.add<Renderer>().set_material(rims);
      s.wheel->model = w;
    }

    SceneObject& headlight = child(root, "Headlight", {0, kChassisLift + body_height * 0.5f, m.size.z * 0.5f});
    headlight.add<Lamp>().kind = LampKind::Headlight;
    headlight.add<Light>();

    SceneObject& exhaust = child(root, "Exhaust", {half_track * 0.5f, kChassisLift, -m.size.z * 0.5f});
    exhaust.add<ParticleSystem>();
    SceneObject& flame = child(exhaust, "Flame");
    flame.add<Renderer>();
    flame.set_active(false);
    exhaust.add<GameExhaust>().flame = flame;

    // Each plate shows the stored plate text on its own label.
    for (auto [name, z] : {std::pair{"PlateFront", 0.5f}, std::pair{"PlateRear", -0.5f}}) {
      SceneObject& plate = child(root, name, {0, kChassisLift, m.size.z * z});
      plate.set_tag(tag::plate);
      Text& number = plate.add<Text>();
      plate.add<nrinmatriculare>().nrinmatric = number;
    }

    SceneObject& holder = child(root, "spoilare", {0, kChassisLift + m.size.y, -m.size.z * 0.45f});
    spoilers& set = holder.add<spoilers>();
    for (const char* name : {"Spoiler1", "Spoiler2", "Spoiler3"}) {
      SceneObject& s = child(holder, name);
      s.add<Renderer>();
      s.set_active(false);
      set.spoilare.emplace_back(s);
    }

    SceneObject& driver = child(root, "Driver", {-half_track * 0.4f, kChassisLift + body_height, 0});
    DriverScript& model = driver.add<DriverScript>();
    model.driveanminator = driver.add<Animator>();
    model.a = child(driver, "Body");
    model.b = child(driver, "Head", {0, 0.5f, 0});

    // The hitch behind the rear bumper, at the height of a trailer's attach point.
    SceneObject& hitch = child(root, "Hitch", {0, 0.5f, -m.size.z * 0.5f - 0.3f});
    hitch.set_tag(tag::Player);
    hitch.add<SphereCollider>(0.3f).is_trigger = true;
    hitch.add<TrailerConnector>();
  });
}

std::vector<TemplateRef> build_templates() {
  std::vector<TemplateRef> out;
  out.reserve(kCarCount);
  for (const CarModel& m : kModels) out.push_back(make_car(m));
  return out;
}

}  // namespace

const std::vector<TemplateRef>& car_templates() {
  static const std::vector<TemplateRef> templates = build_templates();
  return templates;
}

std::string car_address(int index) {
  const auto& all = car_templates();
  if (index < 0 || index >= static_cast<int>(all.size())) return {};
  return "Cars/" + all[static_cast<std::size_t>(index)]->name;
}

}  // namespace scenes
