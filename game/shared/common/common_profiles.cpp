// The save record's common part, profile selection and check, progress
// reset, game modes and the interface timers.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"

namespace game {

namespace {
// MenuLoad's repair walks the same four types; a type added here needs adding there too.
const char* const kProgressTypes[] = {"std", "ext", "scr", "sgm"};
// These become the keys of gamemode_custom, all on in a new record. UpdateGameMode reads
// sparkle_area by this name.
const char* const kCustomSwitches[] = {"skip", "hint", "cursor", "plus_inv", "sparkle_area", "tutorial", "tasks", "text"};
}  // namespace

void Common::ProfileInit() {
  eng::Log("common: ProfileInit");
  Json& rec = eng::E().profiles().NewRecord();
  // A record made before ProjectSet has run carries no project entry.
  if (has_project_) rec["project"] = project_;
  rec["gamemode"] = 0;
  Json custom = Json::object();
  for (const char* s : kCustomSwitches) custom[s] = true;
  custom["hint_value"] = 60;
  custom["skip_value"] = 60;
  rec["gamemode_custom"] = custom;
  rec["inventory_autohide"] = false;
  rec["currentprogress"] = "std";
  rec["progress"] = Json::object();
  for (const char* t : kProgressTypes) ProgressReset(t, nullptr);
  // After the resets, which therefore leave the new achievements alone.
  eng::CallIf("common_impl", "ProfileInit");
}

// Of kept, only the won flag is carried over here; the rest is left to common_impl. It is read
// again after the type's progress has been replaced, so it must not point into that progress: pass
// a copy. Null means a plain fresh start.
void Common::ProgressReset(const std::string& type, const Json* kept) {
  Json& rec = Save();
  bool gamewin = kept && Flag(kept, "gamewin");
  // The whole type is replaced, so its event records go as well, while other types stay.
  // inventory_autohide below belongs to the record, so resetting one type turns it off for all.
  Ensure(rec, {"progress"})[type] = {
      {"common", {{"gamestart", false}, {"gamewin", gamewin}, {"chapter", "level"}, {"hinttimer", 0}}}};
  rec["inventory_autohide"] = false;
  eng::CallIf("common_impl", "ProgressReset", {type, kept ? eng::Value(*kept) : eng::Value()});
}

// Only spaces at the ends are cut, not tabs or inner spaces. "  Ann B " has b = 2 and e = 6, so 5
// characters remain: "Ann B". A name of spaces alone gives an empty text.
std::string Common::ProfileNameTrim(const std::string& name) {
  size_t b = name.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = name.find_last_not_of(' ');
  return name.substr(b, e - b + 1);
}

void Common::ProfileSet(const std::string& profile, bool needcheck) {
  eng::Log("common: ProfileSet");
  eng::Engine& e = eng::E();
  e.profiles().Select(profile);
  ProfileInit();
  // The check runs when needcheck is false. MenuLoad passes true and so just gets a fresh record,
  // saved without any window.
  if (!needcheck) ProfileCheck();
  e.profiles().Save();
}

void Common::ProfileCheck() {
  eng::Log("common: ProfileCheck");
  eng::Engine& e = eng::E();
  eng::CurrentProfile cur = e.profiles().Current();
  if (cur.answer == eng::ProfileAnswer::Damaged) {
    DialogWindowShow("common", eng::Value("corrupt"), false);
    return;
  }
  if (cur.answer == eng::ProfileAnswer::None) {
    eng::CallIf("rm_menu", "SetProfileText", {""});
    DialogWindowShow("addprofile", eng::Value("new"), false);
    return;
  }
  auto names = e.profiles().List();
  // The dialog counts profiles from 1, so the first in the list is sent as 1.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == cur.name) eng::CallIf("dialog", "SetProfileCurrent", {static_cast<int>(i + 1)});
  // Only a failed load opens the window; any other result carries on with the record in hand.
  if (e.profiles().Load() == eng::LoadResult::Failed) {
    DialogWindowShow("common", eng::Value("corrupt"), false);
    return;
  }
  UpdateGameMode(GameModeOf(Save()));
  eng::Obj fps("tmr_common_fps");
  if (fps.exists()) {
    // The Common is looked up again when the timer fires, as the level may have changed within
    // that second.
    fps.timer_start(1.0, [] {
      if (Common* c = Common::Get()) c->FpsCheck(true);
    });
  }
}

void Common::ProjectSet() {
  project_ = {{"name", eng::Str("window_title_ce")},
              {"version", eng::E().config().Str("project_version", "")}};
  has_project_ = true;
  // The banner is for start-up only and is left out when coming back from a game.
  if (!from_game_) {
    eng::Log("****************************************");
    eng::Log(project_["name"].get<std::string>() + " " + project_["version"].get<std::string>());
    eng::Log("****************************************");
  }
  CheaterReset();
}

void Common::UpdateGameMode(int mode) {
  int realmode = mode;
  const Json& rec = Save();
  // Mode 3 goes out as 0 only when the saved mode is 3 as well and sparkle_area is on. Listeners
  // then get mode 0 with realmode 3; with the switch off, both are 3.
  if (mode == 3 && GameModeOf(rec) == 3 && Truthy(Find(rec, {"gamemode_custom", "sparkle_area"}))) mode = 0;
  eng::CallIf("common_impl", "UpdateGameMode", {mode});
  eng::Send(eng::msg::kGameModeUpdate, {{"mode", mode}, {"realmode", realmode}});
}

int Common::GetGameMode() const { return GameModeOf(Save()); }

void Common::SaveInterfaceTimers() {
  std::string type = CurrentProgress();
  if (!cmn_->current_mg.empty()) {
    std::string ev = "win_" + cmn_->current_mg;
    // Only a step begun and not yet done keeps its skip time. FlagSet must answer false for a null
    // record, since the body writes through r.
    if (Json* r = ProgressRecord(type, ev); FlagSet(r, "start") && !FlagSet(r, "done")) {
      double v = eng::CallIf("interface", "ButtonSkipGetTime").num(0);
      (*r)["skiptimer"] = v;
      eng::Log("save skip for < " + ev + " > =  " + eng::Value(v).str());
    }
  }
  double hint = eng::CallIf("interface", "ButtonHintGetTime").num(0);
  // LevelLoad reads this back to restore the hint button, and treats a value above the button's
  // own maximum as damaged.
  CommonRecord(type)["hinttimer"] = hint;
  eng::Log("Save HINT = " + eng::Value(hint).str());
  eng::CallIf("common_impl", "SaveInterfaceTimers");
}

void Common::SoundDeviceCheck() {
  eng::Log("common: SoundDeviceCheck");
  is_sounddevicechecked = true;
  eng::Engine& e = eng::E();
  // Without a sound device the start stops at this window: no profile is selected or checked yet,
  // and other windows are held back. Coming from a game skips the test.
  if (!e.platform().facts.sound_device && !from_game_) {
    is_enabled_show_window = false;
    DialogWindowShow("common", eng::Value("noaudio"), false);
    return;
  }
  ProfileSet(e.profiles().Current().name, false);
}

void Common::CheaterReset() {
  eng::Engine& e = eng::E();
  if (!e.platform().facts.debug) return;
  constexpr const char* kCheater = "assets/shared/cheater/mod_cheater";
  // The old instance is destroyed before the module is loaded anew, as this runs after every level
  // load and again from ProjectSet.
  if (eng::Mod("cheater")) eng::CallIf("cheater", "Destroy");
  // A build that does not include the module simply goes without it.
  if (!e.modules().Known(kCheater)) return;
  if (eng::Load(kCheater)) eng::Call("cheater", "Init");
}

}  // namespace game
