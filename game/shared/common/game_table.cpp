/*
 * Keeps the game table and the run state together in one engine module and numbers the versions of
 * event lists.
 */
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

GameUnit& Unit() { return eng::E().modules().Obtain<GameUnit>("game"); }
}  // namespace

uint64_t EventList::Next() {
  // The first version given is 1, so 0 stands for no list.
  static uint64_t last = 0;
  return ++last;
}

GameTable& G() { return Unit().table; }
RunState& Run() { return Unit().run; }

}  // namespace game
