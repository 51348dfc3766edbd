#include "game/levels/common/replay.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

const std::array<ReplayScene, kReplayCount>& ReplayMiniGames() {
  static const std::array<ReplayScene, kReplayCount> kList = {{
      {"mg_gatemg", false},
      {"mg_creatures", false},
      {"mg_totower", false},
      {"mg_spherevisions", false},
      {"mg_aboutbook", false},
      {"mg_sorcery", false},
      {"mg_blazon", false},
      {"mg_subwater", false},
      {"mg_shieldmg", false},
      {"mg_stormext", true},
      {"mg_magicext", true},
      {"mg_detailsext", true},
      {"mg_duelext", true},
  }};
  return kList;
}

const std::array<ReplayScene, kReplayCount>& ReplayHoScenes() {
  static const std::array<ReplayScene, kReplayCount> kList = {{
      {"ho_secrets", false},
      {"ho_guardroom", false},
      {"ho_den", false},
      {"ho_shine", false},
      {"ho_gryphonho", false},
      {"ho_reaperho", false},
      {"ho_treasuryho", false},
      {"ho_mirrorho", false},
      {"ho_regaleho", false},
      {"ho_floormosaic", false},
      {"ho_onstoneext", true},
      {"ho_magicskullsext", true},
      {"ho_onpanelhoext", true},
  }};
  return kList;
}

std::string ReplayFolderSuffix(const std::string& scene) {
  for (const auto* list : {&ReplayMiniGames(), &ReplayHoScenes()})
    for (const ReplayScene& s : *list)
      if (scene == s.name) return s.bonus ? "ext" : "";
  return "";
}

bool IsReplayScene(const std::string& scene) {
  for (const auto* list : {&ReplayMiniGames(), &ReplayHoScenes()})
    for (const ReplayScene& s : *list)
      if (scene == s.name) return true;
  return false;
}

std::string ReplayStartPlace(const std::string& place, const std::string& who) {
  if (place.empty() || place == kReplayHub) return kReplayHub;
  if (IsReplayScene(place)) return place;
  eng::Log(who + ": no replay scene " + place + ", entering the hub");
  return kReplayHub;
}

void ClearReplayRecords(const std::string& short_name, const std::string& type) {
  EnsureObject(Save(), {"progress", type})["win_" + short_name] = {{"done", 0}, {"start", 0}};
  if (Json* opn = ProgressRecord(type, "opn_" + short_name); opn && opn->is_object()) (*opn)["done"] = 0;
}

void FocusGlow(const std::string& glow, bool on) {
  if (eng::Exists(glow)) ld().Anim.Light(glow, on);
}

void EndReplay(bool keep_records) {
  Json& rec = Save();
  const Json* key = Find(rec, {"MOD_MASTERSCR_GOTO_ROOM"});
  if (!keep_records && key && key->is_string()) {
    const std::string short_name = ShortName(key->get<std::string>());
    Json* win = ProgressRecord(CurrentProgress(), "win_" + short_name);
    if (!short_name.empty() && FlagSet(win, "done")) ClearReplayRecords(short_name);
  }
  rec["is_scr"] = true;
  rec["MOD_MASTERSCR_GOTO_ROOM"] = false;
  if (Common* c = Common::Get())
    c->LevelSwitch("menu", eng::Value("game"));
  else
    eng::Log("EndReplay: no framework to switch levels");
}

}  // namespace game
