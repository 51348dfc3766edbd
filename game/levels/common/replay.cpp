/*
 * Resets the saved records of a replayed scene and returns to the menu; EndReplay must read the
 * scene's name from the save before it overwrites that key with false.
 */
#include "game/levels/common/replay.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

void ClearReplayRecords(const std::string& short_name, const std::string& type) {
  EnsureObject(Save(), {"progress", type})["win_" + short_name] = {{"done", 0}, {"start", 0}};
  // Only an existing "opn_" record is touched, and its other fields stay, whereas the "win_"
  // record above is created or replaced whole.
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
    // A scene not marked done keeps its records as they are.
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
