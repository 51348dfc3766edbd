// The real bonus chapter on stand-ins, entered at one room with every event
// before a given one done, as a save at that point of the chapter holds them.
#pragma once

#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace rmtest {

struct BonusRoom : StoryRoom {
  BonusRoom() : StoryRoom("levelext", "ext") {}
  // A fresh profile's first start of the chapter, the clock at its entry.
  void Fresh() {
    StartLevel();
    game::Common::Get()->LevelSwitch(level, {});
  }
};

// The remark's shows since the spy was installed.
inline size_t Remarks(const svtest::Spy& spy, const std::string& id) {
  size_t n = 0;
  for (const std::string& c : spy.calls()) n += c.rfind("BBTShow(" + id + ",", 0) == 0;
  return n;
}

inline bool Visible(const std::string& o) { return eng::Exists(o) && eng::O(o).visible(); }

// How a player leaves a room's first-entry video: a quit while it plays,
// the way to the main menu in the in-game menu that the phone's back key
// opens, or a quit in its fade after the skip.
enum class LeftBy { Quit, MenuByBackKey, QuitInTheFade };

// A room of the chapter for that way out: on a phone for the back key.
inline StoryRoom RoomFor(LeftBy way) { return StoryRoom("levelext", "ext", way == LeftBy::MenuByBackKey ? "android" : ""); }

// The room entered at `entry`, its video left as `way` says, then the
// player's next start from the menu, which settles the game.
inline void LeaveTheVideo(StoryRoom& r, const std::string& room, const std::string& entry, const std::string& video,
                          LeftBy way) {
  r.Enter(room, entry, {}, {}, false);
  ASSERT_TRUE(Until(r, [&] { return Playing(video) && qvtest::Takes(r.engine(), kVideoSkip); }, 5));
  if (way == LeftBy::QuitInTheFade) {
    r.Tap(kVideoSkip);
    r->Advance(0.1);
    ASSERT_TRUE(eng::Exists(video)) << "the quit comes in the fade";
  } else if (way == LeftBy::MenuByBackKey) {
    r.engine().input().Back();
    ASSERT_TRUE(Until(r, [&] { return qvtest::Takes(r.engine(), "dialog_options_button_left"); }, 2));
    r.Tap("dialog_options_button_left");
    r.Settle();
  }
  ASSERT_EQ(r.QuitAndRestart(), "");
  ASSERT_EQ(r.Shown(), room);
}

}  // namespace rmtest
