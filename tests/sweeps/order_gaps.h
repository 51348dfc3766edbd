// The pairs seen open together by the order runs that CTest runs which those
// runs do not take both ways. What the game hands over by itself is no pair
// and is not noted (see the pair notion in order.cpp); this stays: the south
// piece's use before the signboard's second spoke. The axe's timers hand the
// spokes over 3.75 s and 6.8 s after the drop (or as the zoom-in closes);
// a quick player takes the south piece, opens the compass base from the bar
// and lays the piece in before the second, but the bot presses once every
// 1.4 s and is too slow.
// The cover check fails on a gap not listed here and tells those listed
// that are no longer gaps.
#pragma once

namespace sweep {

inline constexpr const char* kOrderGaps[] = {
    // The main story.
    // The bonus chapter.
    "get_spokeext4/use_southext",
};

}  // namespace sweep
