// The main story's progress events in story order and its current
// objectives. A place's events stand where the story reaches them: every
// event after those whose results its handlers build on, each pick-up before
// its uses, chapter 1 before "get_bagprincess", chapter 2 before
// "opn_oldcastle".
#include "game/levels/level/level.h"

namespace game {

const std::vector<std::string>& MainProgressNames() {
  static const std::vector<std::string> names = {
      // chapter 1: the entry room, the cave and the square
      "opn_entrypoint", "get_helper", "clk_firstclick1", "use_helper_entrypoint", "get_lasso", "use_lasso",
      "get_shieldpart", "get_goldpendant", "use_shieldpart", "win_knight", "opn_cave", "get_princessamulet",
      "use_goldpendant", "get_secretkey", "get_bag", "use_secretkey", "opn_secrets", "win_secrets", "get_cup1",
      "use_shawl", "get_glass", "use_glass", "get_rose1", "get_cup2", "use_cup1", "use_cup2", "get_jack", "use_jack",
      "dlg_entrypoint_minotaur1", "opn_square",
      "opn_den",
      // chapter 2: from the tower on
      "get_bagprincess",
      // chapter 3: from the old castle on
      "opn_oldcastle",
      "clk_outro3",
  };
  return names;
}

eng::Json MainLevelTasks() {
  return eng::Json::array({
      "clk_firstclick1",
      "dlg_entrypoint_minotaur1",
      "clk_firstclick2",
      {"get_rose5", "use_bucket"},
      "clk_firstclick3",
      "dlg_lake_goblin1",
      "opn_neartower",
      "use_magiclantern",
      "clk_firstclick5",
      {"get_treasuremap", "get_parentsaddress"},
      "opn_forestglade",
      {"clk_firstclicknearhome", "clk_homekey"},
      "get_book",
      "get_sealofstrength",
      {"get_sealoflove", "opn_grievingangel"},
      {"dlg_grievingangel_rupert2", "win_bullseye"},
      {"get_bookofmagic", "use_bookofmagic"},
      {"opn_oldcastle", "win_onnotes"},
      {"dlg_oldcastle_princwithprincess", "clk_chipset"},
      {"dlg_nearcastle_princ2", "use_glue_nearcastle"},
      {"dlg_nearcastle_princ3", "use_cookie"},
      {"dlg_throneroom_pageboy", "opn_cabinet"},
      {"dlg_cabinet_king1", "clk_triplekeytouch"},
      {"opn_balcony", "use_flaregun"},
      {"dlg_balcony_osvald1", "dlg_cabinet_king2"},
      "use_mothermedalion",
  });
}

}  // namespace game
