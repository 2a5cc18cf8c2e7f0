// The menu scene's trophy rewards: the first-start bonus, and the milestone and daily-reward
// panels with the main menu's buttons that open them.
//   FirstStart                                  the first-start bonus, active at open
//   Canvas/MainMenu/Milestones, DailyReward     open the panels
//   Canvas/MissionRewards/Total, Sum, Rows/Row1..Row6, Collect (Label), Close
//   Canvas/DailyReward/Amount, Collect, Collected, Waiting, Close
#include "missions/dailyreward.h"
#include "missions/firststart.h"
#include "missions/misionsrewards.h"
#include "platform/ui/bind.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

constexpr int kMilestones = 6;
// Row i needs 1 + 2i completed missions and pays 2 + 4i trophies; written out rather than
// formatted at every menu build.
struct Milestone {
  const char* row;
  const char* text;
};
constexpr Milestone kMilestoneRows[kMilestones] = {
    {"Row1", "1 mission: +2"},   {"Row2", "3 missions: +6"},  {"Row3", "5 missions: +10"},
    {"Row4", "7 missions: +14"}, {"Row5", "9 missions: +18"}, {"Row6", "11 missions: +22"},
};
const Color kCollectedTint{0.4f, 0.8f, 0.4f, 1};

// A main-menu button that opens `panel`, and the panel's own button that closes it.
void opened_by(Runtime& rt, MenuScene& menu, const char* name, SceneObject& panel) {
  UI_BIND(button(rt, name, *menu.main_menu).on_click, panel, SceneObject, set_active, true);
  UI_BIND(button(rt, "Close", panel).on_click, panel, SceneObject, set_active, false);
}

void add_milestones(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  SceneObject& panel = object(rt, "MissionRewards", menu.canvas, false);
  auto& list = panel.add<misionsrewards>();
  list.totalcompletedmissions = label(rt, "Total", panel);
  list.sumadeincasatxt = label(rt, "Sum", panel);
  SceneObject& rows = object(rt, "Rows", &panel);
  for (int i = 0; i < kMilestones; ++i) {
    const Milestone& m = kMilestoneRows[static_cast<std::size_t>(i)];
    SceneObject& row = object(rt, m.row, &rows);
    row.add<Image>();
    label(rt, "Text", row, m.text);
  }
  list.contentHandle = rows;
  list.collect6edcolor = kCollectedTint;
  Button& collect = button(rt, "Collect", panel);
  label(rt, "Label", collect.object(), "Collect");
  list.colectbtn = collect.object();
  UI_BIND(collect.on_click, list, misionsrewards, Colect);
  opened_by(rt, menu, "Milestones", panel);
}

void add_daily_reward(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  SceneObject& panel = object(rt, "DailyReward", menu.canvas, false);
  auto& daily = panel.add<dailyreward>();
  Text& amount = label(rt, "Amount", panel);
  Button& collect = button(rt, "Collect", panel);
  label(rt, "Label", collect.object(), "Collect");
  SceneObject& collected = object(rt, "Collected", &panel, false);
  label(rt, "Text", collected, "Collected today, come back tomorrow");
  SceneObject& waiting = object(rt, "Waiting", &panel, false);
  label(rt, "Text", waiting, "Drive on a map first");
  daily.ammount = amount;
  daily.colectable = {collect.object(), amount.object()};
  daily.wascolectedtext = collected;
  daily.waitingforcolectafterstart = waiting;
  UI_BIND(collect.on_click, daily, dailyreward, COllect);
  opened_by(rt, menu, "DailyReward", panel);
}

}  // namespace

void add_menu_rewards(MenuScene& menu) {
  object(*menu.rt, "FirstStart").add<firststart>();
  add_milestones(menu);
  add_daily_reward(menu);
}

}  // namespace scenes
