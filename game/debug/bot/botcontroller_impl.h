// Handlers the game gives the play bot where its generic steps fall short.
#pragma once

#include "engine/module.h"

namespace game {

class BotControllerImpl : public eng::Module {
 public:
  BotControllerImpl();
  void Init();
};

}  // namespace game
