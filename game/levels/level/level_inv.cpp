/*
 * Builds the main story's inventory module. The constructor gives the base class a factory for the
 * compound items and the table of multi-part items, then fills use_add, which pairs a dragged item
 * and a zone with a room action, a named string or a function. It only registers Init, which takes
 * over the module name and starts the compound items. These parts are tied together by plain
 * strings, so an event, zone or ProcessGet name has to change at both ends.
 */
#include "game/levels/level/level_inv.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/level/level_inv_items.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

// Passed to the base as a function because the items need a reference to the module, which is
// still being constructed at that point.
std::unique_ptr<CompoundItems> MakeItems(eng::Module& inv) { return std::make_unique<MainItems>(inv); }

std::vector<MultiPartItem> MultiPartItems() {
  // The compound items report to these rows by name: taking the bag's rose2 goes to
  // ProcessGetRoseAll, the princess's bag sends get_mosaicpart1 to ProcessGetMosaicpartAll. A part
  // need not be a pickup, as win_floormosaic shows.
  return {
      {"ProcessGetKeypartAll", "inv_keypart", {"get_keypart1", "get_keypart2", "get_keypart3"}},
      {"ProcessGetMagfigurineAll",
       "inv_magfigurine",
       {"get_magfigurine1", "get_magfigurine2", "win_floormosaic"},
       true,
       {{"win_floormosaic", 3}}},
      {"ProcessGetBlazonpartAll",
       "inv_blazonpart",
       {"get_blazonpart1", "get_blazonpart2", "get_blazonpart3", "get_blazonpart4"}},
      {"ProcessGetChipAll", "inv_chip", {"get_chip1", "get_chip2", "get_chip3"}},
      {"ProcessGetBasreliefpartAll",
       "inv_basreliefpart",
       {"get_basreliefpart1", "get_basreliefpart2", "get_basreliefpart3", "get_basreliefpart4"}},
      {"ProcessGetHornAll", "inv_horn", {"get_horn1", "get_horn2"}},
      {"ProcessGetSkullAll", "inv_skull", {"get_skull1", "get_skull2", "get_skull3", "get_skull4"}},
      {"ProcessGetMosaicpartAll", "inv_mosaicpart", {"get_mosaicpart1", "get_mosaicpart2", "get_mosaicpart3"}},
      {"ProcessGetRoseAll", "inv_rose", {"get_rose1", "get_rose2", "get_rose3", "get_rose4", "get_rose5"}, false},
      {"ProcessGetFluteandnotesAll", "inv_fluteandnotes", {"get_fluteandnotes1", "get_fluteandnotes2"}},
  };
}

// The castle gate waves its flags at the king's amulet and changes nothing.
void KingAmuletOnWrongGate() {
  // The end callback holds its own copy of the lock, so the lock outlives this function and is
  // released when the flags stop.
  SharedLock lock = TakeShared();
  ld().AnimPlay("anm_castlegate_anm_castlegate", "hhflags", [lock] { lock->Release(); });
}

}  // namespace

LevelInv::LevelInv() : StoryInv("level_inv", "level", MakeItems, MultiPartItems()) {
  auto act = [](const char* place, const char* action, const char* item = "") {
    return StoryInv::PlaceAction(place, action, item);
  };
  // The use_ actions pass the item's name on; the idle_ actions leave it empty. The stable rows
  // grow with the order of work: the saddle answers on the meat, file and bridle zones, the bridle
  // on the first two, the file on the meat alone.
  use_add = {
      {"inv_star1", {{"gfx_todarkstreet_star2_zone", act("rm_lake", "use_star1", "inv_star1"), ""}}},
      {"inv_star2", {{"gfx_todarkstreet_star1_zone", act("rm_lake", "use_star2", "inv_star2"), ""}}},
      {"inv_cup1", {{"gfx_basrelief_cup2_zone", act("rm_entrypoint", "use_cup1", "inv_cup1"), ""}}},
      {"inv_cup2", {{"gfx_basrelief_cup1_zone", act("rm_entrypoint", "use_cup2", "inv_cup2"), ""}}},
      {"inv_file", {{"gfx_stable_meat_zone", act("rm_darkstreet", "idle_meat"), ""}}},
      {"inv_bridle",
       {{"gfx_stable_meat_zone", act("rm_darkstreet", "idle_meat"), ""},
        {"gfx_stable_file_stable_zone", act("rm_darkstreet", "idle_file_stable"), ""}}},
      {"inv_saddle",
       {{"gfx_stable_meat_zone", act("rm_darkstreet", "idle_meat"), ""},
        {"gfx_stable_file_stable_zone", act("rm_darkstreet", "idle_file_stable"), ""},
        {"gfx_stable_bridle_zone", act("rm_darkstreet", "idle_bridle"), ""}}},
      {"inv_coin", {{"gfx_coach_diamond_zone", std::string("coin_on_coach_diamond"), ""}}},
      {"inv_meat", {{"obj_stable_meat_zone_dop", act("rm_darkstreet", "use_meat", "inv_meat"), ""}}},
      {"inv_bowl", {{"zz_homefireplace", act("rm_home", "use_bowl_homefireplace", "inv_bowl"), ""}}},
      {"inv_homekey", {{"obj_doortohome_homekey_zone", act("rm_nearhome", "use_homekey", "inv_homekey"), ""}}},
      {"inv_sherifwithbucket",
       {{"obj_kingrose_sherifwithbucket_zone_dop_4",
         act("rm_nearcastle", "use_sherifwithbucket", "inv_sherifwithbucket"), ""}}},
      {"inv_kingamulet", {{"obj_castlegate_wrongzone", std::function<void()>(KingAmuletOnWrongGate), ""}}},
      {"obj_helper_cursor_drag",
       {{"gfx_kingrose_sherifwithbucket_zone", std::string("sherif_kingrose_wrong"), ""},
        {"gfx_channels_sherifwithflashhelmet_zone", std::string("bbt_wrong_sherif_on_dark"), ""},
        {"gfx_balcony_flaregun_zone", std::string("bbt_wrong_sherif_on_griffin"), ""},
        {"gfx_channels_decoy_zone", std::string("bbt_wrong_sherif_on_raven"), ""}}},
  };
  PublishInvSetDropable();
  Def("Init", this, &LevelInv::Init);
}

void LevelInv::Init() {
  // A bonus inventory module of an earlier level may still hold the name.
  eng::E().modules().Alias("level_inv", "level_inv");
  // Comes after the alias, so the compound items start with the name already pointing at this
  // module.
  compound_->Init();
}

}  // namespace game
