// The pairs seen open together by the order runs that CTest runs which those
// runs do not yet take both ways. What the game hands over by itself is no
// pair and is not noted (see the pair notion in order.cpp); these stay:
// - most a player can take both ways, but no follower comes back to a
//   moment with both open and the other one first: a broad follower keeps
//   to the order of the run it follows only until an owed event turns it,
//   and meets pairs of its own that no later run follows; one that keeps
//   to a run exactly turns once, at the (run, moment) with the most owed
//   orders, and the chain's few such runs reach only the best moments:
//   these are owed at moments that serve fewer;
// - the south piece before the signboard's spokes, or the second spoke
//   before the first: the axe's timers hand them over 3.75 s and 6.8 s
//   after the drop; a quick player presses first, the bot's pick-up is
//   slower.
// The cover check fails on a gap not listed here and tells those listed
// that are no longer gaps.
#pragma once

namespace sweep {

inline constexpr const char* kOrderGaps[] = {
    // The main story.
    "clk_firstclickaltar/use_frostyscroll",
    "clk_skeletontouch/use_oldtablet",
    "get_basreliefpart1/clk_clickpetal1_1",
    "get_basreliefpart1/clk_clickpetal1_2",
    "get_basreliefpart1/clk_clickpetal1_3",
    "get_brokencrossbow/opn_treasuryho",
    "get_brokencrossbow/win_treasuryho",
    "get_crossbowtrigger/use_wolfbaby",
    "get_gembettle/opn_balcony",
    "get_helmet/opn_reaperho",
    "get_helmet/win_reaperho",
    "get_kingportrait/opn_floormosaic",
    "get_kingportrait/win_floormosaic",
    "get_lantern/use_wrench_fontain",
    "get_magfigurine1/opn_floormosaic",
    "get_magfigurine1/win_floormosaic",
    "get_minotaurfigurine/clk_pickstrones",
    "get_minotaurfigurine/get_mosaicpart3",
    "get_mosaicpart1/use_redcrystal",
    "get_mosaicpart3/clk_pickstones2",
    "get_rose2/use_rune1",
    "get_sealofstrength/use_manticorafigurine",
    "get_skull2/use_helmetwithwater",
    "get_spoke/use_rune1",
    "use_chesshorse/use_drink",
    "use_guardianamulet/use_sealofstrength",
    "use_meat/use_horseshoe1",
    "use_meat/use_horseshoe2",
    "use_spoke/get_rose2",
    "use_spoke/get_rune1",
    // The bonus chapter.
    "dlg_nearfountext_princessext2/get_cupext2",
    "get_compassbaseext/use_flowerext",
    "get_crystaldropext/clk_sofamovingext",
    "get_deviceext/get_spearext",
    "get_sawbaseext/use_ringext",
    "get_spokeext4/use_southext",
    "opn_ruinesext/use_heatherext",
    "use_appleext/use_medalionwingsext",
    "use_brushext/use_flowerext",
    "use_coinext/use_flowerext",
};

}  // namespace sweep
