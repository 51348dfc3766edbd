/*
 * Starts the replay level: it puts up a fresh set of widgets, builds the progress records for the
 * hub and the listed scenes, loads the inventory module and then hands the resolved place to
 * Common's LevelLoad. The order counts, as the record and the widgets must stand before the place
 * is loaded. The inventory module answers the calls made to level_inv with handlers that do
 * nothing on reset or skip.
 */
#include "game/levels/levelscr/levelscr.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/replay.h"
#include "game/levels/common/story_level.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {
// Effects and the popup take the running count (7 and 11); the window its
// own 1444.
const WidgetRow kReplayWidgets[] = {
    {InterfaceWidget_Pause, "", 2000},
    {InterfaceWidget_BtnHint, "", 11},
    {InterfaceWidget_BtnSkip, "", 11},
    {InterfaceWidget_BtnInfo, "", 9},
    {InterfaceWidget_BtnReset, "", 9},
    {InterfaceWidget_TaskPanel, "", 9},
    {InterfaceWidget_Effects, "", std::nullopt},
    {InterfaceWidget_DialogHo, "", 30},
    {InterfaceWidget_Lock, "LockAdd", std::nullopt},
    {InterfaceWidget_ItemPanel, "", 9},
    {InterfaceWidget_Popup, "", std::nullopt},
    {InterfaceWidget_BlackBarText, "", 1500},
    {InterfaceWidget_Dialog, "", 30},
    {InterfaceWidget_DialogVideo, "", 30},
    {InterfaceWidget_DialogStory, "", 30},
    {InterfaceWidget_Window, "", std::nullopt},
    {InterfaceWidget_Tutorial, "", 30},
    {InterfaceWidget_PanelNotification, "PanelNotificationAdd", 10},
    {InterfaceWidget_Dialog_Hint, "DialogHintAdd", 20},
    {InterfaceWidget_Button_Task, "ButtonTaskAdd", 20},
    {InterfaceWidget_PanelHoPair, "PanelhopairAdd", 9},
};
}  // namespace

// Built at the first call and kept for the run, so the reference stays valid. Mini-games add only
// a win, as they get no opening event here.
const std::vector<std::string>& ReplayProgressNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> n = {std::string("opn_") + ShortName(kReplayHub)};
    for (const ReplayScene& s : ReplayMiniGames()) n.push_back("win_" + ShortName(s.name));
    for (const ReplayScene& s : ReplayHoScenes()) {
      n.push_back("opn_" + ShortName(s.name));
      n.push_back("win_" + ShortName(s.name));
    }
    return n;
  }();
  return kNames;
}

Levelscr::Levelscr() : eng::Module("levelscr") {
  Def("Start", [this](const eng::Args& a) -> eng::Value { return Start(eng::Arg(a, 0)), eng::Value(); });
}

std::string Levelscr::StartPlace(const eng::Value& param) {
  // A nil parameter becomes an empty name before the lists are asked.
  return ReplayStartPlace(param.is_nil() ? "" : param.str(), "levelscr");
}

void Levelscr::Start(const eng::Value& param) {
  // A panel left from an earlier level goes: the replay gets fresh ones.
  intf().WidgetRemove({InterfaceWidget_TaskPanel});
  intf().WidgetRemove({InterfaceWidget_ItemPanel});
  // Runs after the removals above, so the task and item panels are created anew.
  AddWidgets(kReplayWidgets);
  BuildStoryGame({kReplayHub}, ReplayProgressNames(), eng::Json::array());
  if (eng::Load(kLevelscrInvPath)) eng::Call("levelscr_inv", "Init");
  const std::string place = StartPlace(param);
  eng::Log("in levelscr.Start(param) => param = " + place);
  // The place is the resolved one, not the raw parameter: a name that is not accepted ends at the
  // hub. In that case the wish in the save is dropped below; an empty parameter or the hub's own
  // name leaves it alone.
  if (Common* c = Common::Get()) c->LevelLoad("levelscr", "scr", place, {});
  // After the load, which reads the record anew: no end may take the name.
  if (place == kReplayHub && !param.is_nil() && !param.str().empty() && param.str() != kReplayHub)
    Save()["MOD_MASTERSCR_GOTO_ROOM"] = false;
}

LevelscrInv::LevelscrInv() : eng::Module("levelscr_inv") {
  Def("Init", [this](const eng::Args&) -> eng::Value {
    // Callers that use the general name level_inv reach this module from here on.
    eng::E().modules().Alias("level_inv", name());
    return {};
  });
  Def("Reset", [](const eng::Args&) -> eng::Value { return {}; });
  Def("Skip", [](const eng::Args&) -> eng::Value { return {}; });
}

}  // namespace game
