// The pairs seen open together by the order runs that CTest runs which those
// runs do not yet take both ways. What the game hands over by itself is no
// pair and is not noted (see the pair notion in order.cpp); these stay:
// - a player can take them both ways, but no follower of the chain came
//   back to a moment with both open and the other one first: each that
//   keeps to a run turns at one (run, moment), the next best the files
//   before it leave, and the chain's few reach only the best;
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
    "use_helper_grill/use_diamond",
    // The bonus chapter.
    "get_deviceext/get_cupext2",
    "get_spokeext4/use_southext",
};

}  // namespace sweep
