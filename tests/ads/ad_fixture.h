#pragma once
// A runtime with the local ad service and small scenes built by each test: scene 0 holds the
// service's initialiser, scenes 1 and 2 whatever the test puts there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ad_components.h"
#include "platform/ads/ad_service.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"

namespace ads_test {

using namespace platform;

inline constexpr double kDt = 0.02;

class AdFixture : public ::testing::Test {
 protected:
  AdFixture() : ads(rt.service<AdService>()) {
    rt.register_scene(0, "Boot", [](Runtime& r) { r.create_object("AdInitializer").add<AdInitializer>(); });
    rt.register_scene(1, "One", [this](Runtime& r) {
      if (build_one) build_one(r);
    });
    rt.register_scene(2, "Two", [this](Runtime& r) {
      if (build_two) build_two(r);
    });
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(kDt);
  }
  void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }

  // The initialiser's scene has run until the service is ready, with a full-screen ad loaded.
  void boot_with_ad_loaded() {
    rt.open_scene_now(0);
    frames(2);
    ASSERT_TRUE(AdInitializer::instance(rt) && AdInitializer::instance(rt)->is_initialized);
    ads.interstitial().load();
    frames(1);
    ASSERT_TRUE(ads.interstitial().is_loaded());
  }

  int pref(const char* key, int def = -999) { return rt.prefs().get_int(key, def); }
  bool logged(const char* text) { return rt.log().has(text); }
  std::size_t errors() const {
    std::size_t n = 0;
    for (const LogLine& l : rt.log().lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
  }

  Runtime rt;
  AdService& ads;
  std::function<void(Runtime&)> build_one;
  std::function<void(Runtime&)> build_two;
};

}  // namespace ads_test
