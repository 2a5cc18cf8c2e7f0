/*
 * Plays the intro as a routine that enlarges the logo step by step and then loads the menu scene.
 */
#include "frontend/mainscene.h"

#include "common/names.h"
#include "platform/core/runtime.h"

using namespace platform;

namespace {
constexpr float kLastStep = 40;
constexpr double kStepSeconds = 0.03;
}  // namespace

void mainscene::on_start() {
  start_routine(fade());
  // After the routine's first step, which has already run.
  rt().prefs().set_int(pref::st1, 1);
}

Routine mainscene::fade() {
  rt().log().info("Start Coroutine");
  float x = 1;
  for (;;) {
    if (SceneObject* logo = image.get()) {
      // The scale goes from 3.1 at x = 1 to 7 at x = 40; x = 41 ends the loop after 40 waits of
      // 0.03 s, about 1.2 s.
      const float s = x / 10 + 3;
      logo->transform().set_local_scale({s, s, s});
    }
    co_await wait_seconds(kStepSeconds);
    x = x + 1;
    if (x > kLastStep) {
      LoadNextscene();
      co_return;
    }
  }
}

void mainscene::LoadNextscene() { rt().load_scene(scene_build::kMenu); }
