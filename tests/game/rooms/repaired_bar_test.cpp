// A damaged record of a step that nothing after it shows done: the level load
// leaves the step to be played again, and the bar follows. What the step gives
// is not in it, and what the step takes (the base item of the view it
// finishes) stays, until the step is played; the load's trace line names each
// item. Saved one step past the damaged one, then a quit, the damage, and the
// next start through the menu, as a player has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/rooms/story_room_env.h"

namespace {

using eng::Json;
using rmtest::StoryRoom;

struct Case {
  const char* level;
  const char* type;
  const char* room;     // where the save stands
  const char* damaged;  // its record replaced
  const char* item;
  bool given;  // the step gives the item (else its end takes it)
  // A press in the item's view that plays the step again ("" for none).
  const char* again = "";
  // The save stands one step past this one (the damaged one when "").
  const char* upto = "";
};

const Case kCases[] = {
    // A hidden-object scene's win and its reward.
    {"level", "std", "rm_cave", "win_secrets", "inv_shawl", true},
    // A mini-scene's win that hands out a compound item, and one whose own
    // handlers hand out an item.
    {"level", "std", "rm_chapel", "win_chandelier", "inv_plafond", true},
    {"level", "std", "rm_cave", "win_chestminiho", "inv_goldhorse", true},
    // A game's win, whose prize its own code hands over.
    {"levelext", "ext", "rm_firstfloorext", "win_magicext", "inv_fireamuletext", true},
    // The last pick-up of a view, which finishes it: its base item stays.
    {"levelext", "ext", "rm_towngatesext", "get_sawbaseext", "inv_bagext", false, "gfx_bagext_sawbaseext"},
    // A view's click, and the base item it finishes.
    {"levelext", "ext", "rm_fountext", "clk_signorderext", "inv_parchmentext", false,
     "gfx_parchmentext_clk_signorderext_zone", "get_golemorderext"},
};

// The damages a whole record and its done flag take.
const Json kDamages[] = {nullptr, "x", Json::object()};

// The event that follows `ev` in the level's list, the main story running.
std::string After(const std::string& level, const std::string& ev) {
  const std::vector<std::string> names = level == "levelext" ? game::BonusProgressNames() : game::G().progress_names;
  auto it = std::find(names.begin(), names.end(), ev);
  return it == names.end() || it + 1 == names.end() ? "" : *(it + 1);
}

// The item stands in the bar where the player sees it: its slot shown.
bool Shown(StoryRoom& r, const std::string& item) {
  return r.InBar(item) && eng::Exists(item) && eng::O(item).visible();
}

TEST(RepairedBar, AStepPlayedAgainLeavesTheBarAsBeforeItAndTheTraceNamesTheItem) {
  for (const Case& c : kCases)
    for (const Json& d : kDamages) {
      SCOPED_TRACE(std::string(c.damaged) + " = " + d.dump());
      StoryRoom r(c.level, c.type);
      // The story's list is the running game's.
      r.StartLevel();
      r.Enter(c.room, After(c.level, *c.upto ? c.upto : c.damaged));
      ASSERT_EQ(r.InBar(c.item), c.given) << "undamaged, the step has done its part";
      r.Progress()[c.damaged] = d;
      ASSERT_EQ(r.QuitAndRestart(), "");
      r.Settle();
      EXPECT_FALSE(r.Done(c.damaged));
      EXPECT_EQ(Shown(r, c.item), !c.given) << "the bar as it was before the step";
      const auto& lines = r.engine().trace().lines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(std::string("/") + c.damaged + " is played again") != std::string::npos &&
               l.find(c.item) != std::string::npos;
      })) << "the load's line names " << c.item;
      if (!*c.again) continue;
      // The player opens the view from the bar and plays the step again: the
      // view is finished, and its base leaves the bar.
      ASSERT_TRUE(r.ShowInBar(c.item));
      r.Press(c.item);
      ASSERT_EQ(eng::CallIf("interface", "GetCurrentComplexInv").str(), std::string("inv_complex_") + (c.item + 4));
      r.Press(c.again);
      EXPECT_TRUE(r.Done(c.damaged));
      EXPECT_FALSE(r.InBar(c.item));
    }
}

}  // namespace
