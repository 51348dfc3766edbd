#include "game/levels/common/replay.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

void EndReplay(bool keep_records) {
  Json& rec = Save();
  const Json* key = Find(rec, {"MOD_MASTERSCR_GOTO_ROOM"});
  if (!keep_records && key && key->is_string()) {
    const std::string short_name = ShortName(key->get<std::string>());
    Json* win = ProgressRecord(CurrentProgress(), "win_" + short_name);
    if (!short_name.empty() && FlagSet(win, "done")) {
      EnsureObject(rec, {"progress", "scr"})["win_" + short_name] = {{"done", 0}, {"start", 0}};
      if (Json* opn = ProgressRecord("scr", "opn_" + short_name); opn && opn->is_object()) (*opn)["done"] = 0;
    }
  }
  rec["is_scr"] = true;
  rec["MOD_MASTERSCR_GOTO_ROOM"] = false;
  if (Common* c = Common::Get())
    c->LevelSwitch("menu", eng::Value("game"));
  else
    eng::Log("EndReplay: no framework to switch levels");
}

}  // namespace game
