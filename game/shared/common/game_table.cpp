#include "game/shared/common/game_table.h"

#include "engine/engine.h"

namespace game {

namespace {
class GameUnit : public eng::Module {
 public:
  GameUnit() : eng::Module("game") {}
  GameTable table;
  RunState run;
};

GameUnit& Unit() {
  auto* u = eng::E().modules().Find<GameUnit>("game");
  if (!u) u = static_cast<GameUnit*>(eng::E().modules().Put(std::make_unique<GameUnit>()));
  return *u;
}
}  // namespace

GameTable& G() { return Unit().table; }
RunState& Run() { return Unit().run; }

}  // namespace game
