// The bonus chapter's progress events in story order and its current
// objectives.
#include "game/levels/levelext/levelext.h"

namespace game {

// Supplies two fixed tables of event names for the bonus chapter, one flat and one grouped.
// BonusProgressNames builds its vector on the first call and hands out a reference to that same
// vector from then on, whereas BonusLevelTasks makes a new JSON array per call. Neither keeps
// other state or needs the other to be called first. They are tied by spelling alone: the names in
// the task array also stand in the progress list and come in the same order there, so renaming or
// moving an event means looking at both.
const std::vector<std::string>& BonusProgressNames() {
  // A function-local static is built once, when control first passes here, and lives to the end of
  // the run, so callers may keep the reference. Position carries the order, so a new event goes
  // where it happens in the story, not at the end. Numbered pieces may share one use event:
  // get_ringext1 to get_ringext4 come before the single use_ringext, while use_shieldext1 and
  // use_shieldext2 are separate entries. The strings win_detailsext and get_detailsext are
  // repeated in the mg_detailsext mini-game and must be spelled alike there.
  static const std::vector<std::string> names = {
      // the chapter's opening, 47 events in a fixed order
      "opn_entrypointext", "dlg_entrypointext_risalionext1", "get_rubybirdext", "win_bookshoext", "get_booksext",
      "use_booksext", "get_emeraldbirdext", "get_pounderext", "use_rubybirdext", "use_emeraldbirdext",
      "get_crystaldropext", "get_sofalegext", "use_sofalegext", "clk_booksremoveext", "clk_sofamovingext",
      "get_veggieamuletext", "use_veggieamuletext", "win_buffetext", "get_limonext", "use_limonext",
      "clk_windowsilext", "win_stormext", "opn_towngatesext", "get_heartext1", "get_bagext", "get_pawext",
      "get_handleext", "use_handleext", "win_wagonext", "get_pickext", "use_pickext", "opn_squareext",
      "clk_firstentersquareext", "get_foxext", "get_heartext2", "clk_firstentertreeext", "get_dryadext",
      "use_foxext", "use_dryadext", "get_codeext", "get_clayext", "get_gryphonpicext", "use_codeext", "win_bagext",
      "get_forcepsext", "get_scarfext", "get_ringext1",
      // the rest of the chapter
      "use_heartext", "get_starext", "use_forcepsext", "use_clayext", "use_scarfext", "get_moonext", "get_ringext2",
      "opn_gatewayext", "clk_firstentergatewayext", "get_sunext", "clk_onsquarewithsunext", "use_starext",
      "use_moonext", "use_sunext", "opn_onstoneext", "win_onstoneext", "use_fireamuletext_gatewayext",
      "get_gloveext", "use_gloveext", "get_pinext", "get_ringext3", "get_cogext", "use_pinext", "get_ringext4",
      "get_sawbaseext", "use_ringext", "win_warriorext", "get_bladeext", "get_crystalskullext", "use_bladeext",
      "use_cogext", "get_sawext", "use_sawext", "opn_lakeext", "clk_firstenterlakeext", "get_hookropeext",
      "use_hookropeext", "get_wingext", "use_pawext", "use_wingext", "use_gryphonpicext", "win_signboardext",
      "get_spindleext", "use_spindleext", "get_webext", "get_gumext", "get_spoonext", "use_spoonext", "get_resinext",
      "get_hosebaseext", "use_resinext", "use_gumext", "get_hosepipeext", "use_hosepipeext", "clk_openwaterext",
      "win_gatewayext", "get_deviceext", "get_towerkeyext", "get_sketchext1", "use_towerkeyext", "clk_towerkeyext",
      "opn_firstfloorext", "dlg_firstfloorext_milenaext1", "get_medalionbaseext", "get_ballerinaext",
      "use_ballerinaext", "get_medalionwingsext", "get_awlext", "get_knobext1", "use_awlext",
      "get_sparklingstoneext", "get_sketchext2", "use_crystalskullext", "get_skullcrownext", "get_knobext2",
      "use_skullcrownext", "use_knobext", "opn_magicskullsext", "win_magicskullsext", "use_appleext",
      "use_medalionwingsext", "use_sparklingstoneext", "use_crystaldropext", "get_medalionext", "use_medalionext",
      "dlg_firstfloorext_milenaext2", "get_silvermedalext", "use_fireamuletext_firstfloorext", "win_magicext",
      "clk_barrierdownext", "opn_relicshallext", "clk_firstenterrelicext", "dlg_relicshallext_princessext1",
      "get_potionlistext", "get_shieldext1", "clk_milkpourext", "get_milkext", "use_milkext", "get_catext",
      "get_shieldext2", "use_shieldext1", "use_shieldext2", "get_bronzemedalext", "get_unicornhornext",
      "use_unicornhornext", "get_goldenmedalext", "get_heatherext", "use_bronzemedalext", "use_silvermedalext",
      "use_goldenmedalext", "get_sketchext3", "get_oilext", "use_oilext", "clk_bucketext", "clk_bucketext2",
      "get_spokeext1", "get_bucketext", "use_bucketext", "use_sketchext", "win_detailsext", "get_detailsext",
      "use_detailsext", "get_balconykeyext", "get_pollenext", "get_flowerext", "use_balconykeyext",
      "clk_balconykeyclkext", "opn_ruinesext", "clk_firstenterruinesext", "get_cupext1", "use_cupext1",
      "get_brushext", "get_coinext", "use_coinext", "get_glassext", "get_axeext", "use_axeext", "get_spokeext2",
      "get_spokeext3", "get_spokeext4", "use_spokeext", "use_webext", "get_ropesext", "get_tuftext", "use_brushext",
      "get_maneext", "get_compasarrowext", "get_compassbaseext", "use_compasarrowext", "use_glassext",
      "get_southext", "use_southext", "clk_gat_compassext", "get_compasext", "use_compasext", "win_globeext",
      "get_tearsext", "use_tearsext", "use_tuftext", "use_flowerext", "use_maneext", "use_pollenext",
      "use_heatherext", "get_ingredientsext", "use_ingredientsext", "use_pounderext", "clk_dragontearsext",
      "clk_webext", "clk_dustext", "clk_heatherext", "clk_maneext", "clk_flowerext", "clk_usepunderext",
      "get_levitationext", "use_levitationext", "use_ropesext", "opn_nearfountext", "dlg_nearfountext_princessext2",
      "use_deviceext", "dlg_nearfountext_princessext3", "get_discbaseext", "get_spearext",
      "use_spearext", "clk_penext", "clk_pen_rewext", "get_golemheartext", "get_scissorsext",
      "clk_firstenterracksext", "use_catext", "get_potionamuletext", "use_potionamuletext", "get_waterstoneext",
      "get_featherext", "get_harpyamuletext", "use_scissorsext", "clk_paperext", "get_groundstoneext",
      "get_cupext2", "use_cupext2", "get_firestoneext", "get_vaultwheelext", "use_vaultwheelext", "win_racksext",
      "get_pliersext", "get_airstoneext", "use_pliersext", "get_phoenixamuletext", "use_phoenixamuletext",
      "use_harpyamuletext", "get_inkext", "use_airstoneext", "use_firestoneext", "use_waterstoneext",
      "use_groundstoneext", "get_magicdiscext", "use_magicdiscext", "opn_onpanelhoext", "win_onpanelhoext",
      "dlg_nearfountext_princessext4", "use_sphereext", "use_golemheartext", "clk_golemheartext",
      "get_parchmentext", "use_inkext", "use_featherext", "clk_signorderext", "get_golemorderext",
      "use_golemorderext", "opn_fountext", "clk_firstenterfountext", "use_fireamuletext_fountext", "win_duelext",
      "clk_outroext",
  };
  // Handing out a const reference means no call copies the strings and a caller cannot alter the
  // shared list.
  return names;
}

// A reader of this array must accept two shapes: the first entry is an array of two names, the
// second a plain string. In each pair the first name stands earlier in the progress list than the
// second, as get_medalionbaseext does before use_medalionext. The value is returned whole, so a
// caller may change its copy without touching later calls.
eng::Json BonusLevelTasks() {
  // Calling array() by name fixes the outer type whatever the braces hold. An inner pair stays an
  // array too, because its elements are strings and not key and value pairs.
  return eng::Json::array({
      {"win_bookshoext", "get_sofalegext"},
      "opn_towngatesext",
      "opn_squareext",
      "clk_firstentergatewayext",
      "use_fireamuletext_gatewayext",
      "get_deviceext",
      {"get_medalionbaseext", "use_medalionext"},
      "get_potionlistext",
      "clk_firstenterruinesext",
      "dlg_nearfountext_princessext2",
      {"dlg_nearfountext_princessext4", "opn_fountext"},
  });
}

}  // namespace game
