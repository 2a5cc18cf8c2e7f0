// Banners under the no-ads flag: the banner component's rule, the code-driven manager's own
// banner, and a control's reload through the full-screen manager.
#include "ads/GameBanner.h"
#include "ads/YD_admeneger.h"
#include "ads/adconector.h"
#include "ads/adsmeneger.h"
#include "ads/interstitialad.h"
#include "ads/rewardedads.h"
#include "tests/ads/ad_fixture.h"

namespace ads_test {
namespace {

class Banner : public AdFixture {
 protected:
  void SetUp() override {
    ads.initialize();
    frames(1);
  }
  GameBanner& menu_banner() {
    build_one = [](Runtime& r) { r.create_object("Banner").add<GameBanner>(); };
    rt.open_scene_now(1);
    return *rt.find_path("Banner")->get<GameBanner>();
  }
};

TEST_F(Banner, TheNoAdsFlagStopsTheComponentsLoadShowAndHide) {
  rt.prefs().set_int("dezads", 1);
  GameBanner& b = menu_banner();
  seconds(BannerComponent::kLoadDelay + 0.1);
  EXPECT_FALSE(b.view());
  EXPECT_TRUE(ads.banners().empty());

  // Cleared: a load makes one bottom-centre view.
  rt.prefs().set_int("dezads", 0);
  b.load();
  frames(1);
  ASSERT_TRUE(b.view());
  EXPECT_EQ(b.view()->position(), 34);
  EXPECT_EQ(b.view()->size(), BannerSize::Standard);
  EXPECT_TRUE(b.view()->is_visible());

  // Set again: the view already up stays, whatever is asked of the component.
  rt.prefs().set_int("dezads", 1);
  const BannerRef up = b.view();
  b.load();
  b.hide();
  b.show();
  EXPECT_EQ(b.view(), up);
  EXPECT_TRUE(up->is_visible());
  EXPECT_EQ(ads.banners().size(), 1u);
  // Disabled and enabled again, the view is shown again without asking.
  rt.prefs().set_int("dezads", 0);
  b.object().set_active(false);
  EXPECT_FALSE(up->is_visible());
  rt.prefs().set_int("dezads", 1);
  b.object().set_active(true);
  EXPECT_TRUE(up->is_visible());
  EXPECT_EQ(b.class_name(), "BannerComponent");
}

TEST_F(Banner, TheCodeManagersBannerFollowsTheFlag) {
  build_one = [](Runtime& r) {
    SceneObject& o = r.create_object("AdsMeneger");
    auto& m = o.add<adsmeneger>();
    m.adsnumber = 99;
    m.interstital = o.add<interstitialad>();
    m.rewarded = o.add<rewardedads>();
  };
  rt.open_scene_now(1);
  frames(1);
  adsmeneger& m = *rt.find_path("AdsMeneger")->get<adsmeneger>();
  ASSERT_TRUE(m.bannerAdView);
  EXPECT_EQ(m.bannerAdView->position(), 34);

  // Twice: the first view goes, a second is made and loaded.
  const BannerRef first = m.bannerAdView;
  m.ShowBanner();
  EXPECT_FALSE(first);
  frames(1);
  ASSERT_TRUE(m.bannerAdView);
  EXPECT_TRUE(m.bannerAdView->is_loaded());

  // Under the flag the view stays on screen and the manager forgets it; a later banner, once
  // the flag is cleared, leaves that old view alone.
  rt.prefs().set_int("dezads", 1);
  const BannerRef kept = m.bannerAdView;
  m.ShowBanner();
  EXPECT_EQ(m.bannerAdView, kept);
  m.Destroybanner();
  EXPECT_FALSE(m.bannerAdView);
  EXPECT_TRUE(kept);
  rt.prefs().set_int("dezads", 0);
  m.ShowBanner();
  EXPECT_TRUE(kept);
  EXPECT_EQ(ads.banners().size(), 2u);
  m.Destroybanner();
  m.Destroybanner();  // nothing held: only the field is cleared
  EXPECT_EQ(ads.banners().size(), 1u);
}

TEST_F(Banner, AControlReloadsTheBannerThroughTheFullScreenManager) {
  build_one = [](Runtime& r) {
    auto& banner = r.create_object("Banner").add<GameBanner>();
    banner.load_on_its_own = false;
    r.create_object("YD_admeneger").add<YD_admeneger>().baner = banner;
    r.create_object("Button").add<adconector>();
  };
  rt.open_scene_now(1);
  frames(1);
  rt.find_path("Button")->get<adconector>()->LoadBanner();
  EXPECT_EQ(ads.banners().size(), 1u);

  // With no manager in the scene the control says so and does nothing.
  build_two = [](Runtime& r) { r.create_object("Button").add<adconector>(); };
  rt.load_scene(2);
  frames(2);
  const std::size_t before = errors();
  rt.find_path("Button")->get<adconector>()->LoadBanner();
  EXPECT_EQ(errors(), before + 1);
  EXPECT_EQ(ads.banners().size(), 1u);  // the kept banner's
}

}  // namespace
}  // namespace ads_test
