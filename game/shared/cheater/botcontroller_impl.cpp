// The game's own help for the bot: events its generic steps cannot play.
#include "game/shared/cheater/botcontroller_impl.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/cheater/botcontroller.h"

namespace game {

BotControllerImpl::BotControllerImpl() : Module("botcontroller_impl") {
  Def("Init", [this](const eng::Args&) -> eng::Value { return Init(), eng::Value(); });
}

void BotControllerImpl::Init() {
  BotController* bot = Bot();
  if (!bot) return;
  // The globe's find game is won directly rather than played.
  bot->AddActionHandler("win_globeext", [] {
    eng::Log("AddActionHandler win_globeext!");
    eng::CallIf("rm_firstfloorext", "win_globeext");
    return true;
  });
}

}  // namespace game
