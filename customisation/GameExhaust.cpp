/*
 * Finds the particle system on the exhaust's own object before the package starts; later calls
 * play or stop it.
 */
#include "customisation/GameExhaust.h"

#include "platform/core/object.h"
#include "platform/render/renderer.h"

using namespace platform;

void GameExhaust::before_package_start() { exaustobj = object().get<ParticleSystem>(); }

void GameExhaust::Use_Smoke(bool use) {
  ParticleSystem* smoke = exaustobj.get();
  if (smoke == nullptr) return;
  if (use)
    smoke->play();
  else
    smoke->stop();
}
