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
//   slower;
// - the first glow shard before the gem: the shard takes the gem along in
//   its own code, which no table of the kit says, so the pair is none but
//   the runs cannot tell.
// The cover check fails on a gap not listed here and tells those listed
// that are no longer gaps.
#pragma once

namespace sweep {

inline constexpr const char* kOrderGaps[] = {
    // The main story.
    "clk_clickpetal1_3/use_magiccrossbow",
    "clk_firstclickaltar/use_frostyscroll",
    "clk_skeletontouch/use_oldtablet",
    "get_basreliefpart1/clk_clickpetal1_1",
    "get_basreliefpart1/clk_clickpetal1_2",
    "get_basreliefpart1/clk_clickpetal1_3",
    "get_brokencrossbow/opn_treasuryho",
    "get_brokencrossbow/win_treasuryho",
    "get_coin/use_diamond",
    "get_crossbowtrigger/use_wolfbaby",
    "get_emptybucket/use_boltcutter",
    "get_gem/use_glowshard1",
    "get_gembettle/opn_balcony",
    "get_gembettle/use_triplekey",
    "get_helmet/opn_reaperho",
    "get_helmet/win_reaperho",
    "get_kingportrait/opn_floormosaic",
    "get_kingportrait/use_kingcrown",
    "get_kingportrait/win_floormosaic",
    "get_lantern/use_wrench_fontain",
    "get_magfigurine1/opn_floormosaic",
    "get_magfigurine1/win_floormosaic",
    "get_minotaurfigurine/clk_pickstrones",
    "get_minotaurfigurine/get_mosaicpart3",
    "get_skull2/use_helmetwithwater",
    "use_chesshorse/use_drink",
    "use_chesshorse/use_manticorafigurine",
    "use_guardianamulet/use_sealofstrength",
    "use_helmet/use_manticorafigurine",
    "use_helmetwithwater/use_manticorafigurine",
    "use_helper_grill/use_boltcutter",
    "use_meat/use_horseshoe1",
    "use_meat/use_horseshoe2",
    // The bonus chapter.
    "get_compassbaseext/use_flowerext",
    "get_crystalskullext/use_hosepipeext",
    "get_cupext1/use_pollenext",
    "get_pollenext/use_balconykeyext",
    "get_sketchext2/use_medalionext",
    "get_spokeext4/use_southext",
    "opn_ruinesext/use_heatherext",
    "use_appleext/use_medalionwingsext",
    "use_brushext/use_flowerext",
    "use_coinext/use_flowerext",
    "use_hosepipeext/get_sketchext1",
};

}  // namespace sweep
