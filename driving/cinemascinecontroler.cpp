#include "driving/cinemascinecontroler.h"

#include <cmath>

#include "platform/cinematic/virtual_camera.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

using namespace platform;

namespace {
constexpr float kStep = 0.025f;
}

void cinemascinecontroler::on_start() {
  VirtualCamera* cam = camera.get();
  dolly = cam != nullptr ? cam->tracked_dolly() : nullptr;
}

void cinemascinecontroler::on_update() {
  if (!rt().service<Input>().key_down(KeyCode::Space)) return;
  if (dolly == nullptr || !camera) {
    rt().log().error("cinemascinecontroler: no dolly to run");
    return;
  }
  if (!std::isfinite(tracklenght) || !std::isfinite(spede)) {
    rt().log().error("cinemascinecontroler: the track length and step time must be numbers");
    return;
  }
  // Runs in progress go on: overlapping runs set the path position in turn.
  start_routine(run());
}

Routine cinemascinecontroler::run() {
  for (float p = 0; p <= tracklenght; p += kStep) {
    // The dolly belongs to the camera: gone with it, the run ends.
    if (!camera) co_return;
    dolly->path_position = p;
    co_await wait_seconds(spede);
    // Past 2^19 a step no longer changes a float: a longer track would never end.
    if (p + kStep == p) {
      rt().log().error("cinemascinecontroler: the track is too long to run to its end");
      co_return;
    }
  }
}
