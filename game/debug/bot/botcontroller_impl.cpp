// The game's own help for the bot: events its generic steps cannot play.
#include "game/debug/bot/botcontroller_impl.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/debug/bot/botcontroller.h"

namespace game {

BotControllerImpl::BotControllerImpl() : Module("botcontroller_impl") {
  Def("Init", [this](const eng::Args&) -> eng::Value { return Init(), eng::Value(); });
}

void BotControllerImpl::Init() {
  BotController* bot = Bot();
  if (!bot) return;
  // The globe's find game is won directly rather than played.
  bot->AddActionHandler("win_globeext", [] {
    if (PlayerActs("win", "win_globeext")) return true;
    eng::Log("AddActionHandler win_globeext!");
    ByName("rm_firstfloorext.win_globeext");
    eng::CallIf("rm_firstfloorext", "win_globeext");
    return true;
  });
  // These small games' wins only end a game already solved, and a touch
  // outside the board shuts their zoom-in: open it by its zone as a player
  // would, then skip the game as the skip button does.
  for (const char* game : {"warriorext", "racksext"}) {
    const std::string win = std::string("win_") + game, middle = std::string(game) + "_" + win;
    bot->AddActionHandler(win, [win, overlay = "obj_" + middle + "_zoom", zone = "gfx_" + middle + "_zone"] {
      BotController* b = Bot();
      if (!b) return false;
      if (eng::Exists(overlay) && !eng::O(overlay).input()) {
        eng::Log("AddActionHandler " + win + ": open");
        b->BotTryObjClick(zone);
      } else {
        eng::Log("AddActionHandler " + win + ": skip");
        b->BotTrySkipMg(true);
      }
      return true;
    });
  }
}

}  // namespace game
