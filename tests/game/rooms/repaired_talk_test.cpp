// A talk's damaged record at a level load: told done where what the talk
// gives, or the use it marks, is done; otherwise played again from its own
// zone, which the hint then points at. The main story's second talk with
// the king, led into by the chains key, and the bonus chapter's second talk
// with milena, led into by the medallion, are of the same form.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/levels/common/common_impl.h"
#include "tests/game/rooms/story_room_env.h"

namespace {

using rmtest::kTalkContinue;
using rmtest::StoryRoom;

using Json = eng::Json;

bool Talking() { return game::CommonImpl::Get() && game::CommonImpl::Get()->conversation.running(); }

// The ways a record is damaged: its done alone, with the talk's start kept
// (a start left on replays the talk's handlers as if it were done), or the
// whole record.
struct Damage {
  const char* what;
  Json value;
  bool whole;
};
const Damage kDamages[] = {
    {"done 7, started", Json{{"done", 7}, {"start", 1}}, true},
    {"done \"x\"", "x", false},
    {"saved as null", nullptr, true},
    {"a number", -1, true},
};

void DamageBeforeLoad(StoryRoom& r, const std::string& event, const Damage& d) {
  r.before_load = [&r, event, &d] {
    if (d.whole)
      r.Progress()[event] = d.value;
    else
      r.Progress()[event]["done"] = d.value;
  };
}

// The targets the HUD's hint runs its pointer at once pressed.
std::set<std::string> Hinted(StoryRoom& r) {
  r.PressHint();
  r->Advance(0.1);
  std::set<std::string> out;
  if (game::CommonImpl* impl = game::CommonImpl::Get())
    for (const auto& [key, value] : impl->hint_pointer.show_hint.items())
      if (eng::Exists("obj_hint_" + key)) out.insert(key);
  return out;
}

struct Talk {
  const char* level;
  const char* type;
  const char* room;
  const char* talk;
  const char* use;  // the use that leads into it, and which it marks
  int phrases;
  std::vector<std::string> gifts;  // its pick-ups, each with its item
  std::vector<std::string> items;
};
const Talk kTalks[] = {
    {"level", "std", "rm_cabinet", "dlg_cabinet_king2", "use_chainskey", 5,
     {"get_magicchains", "get_mothermedalion"}, {"inv_magicchains", "inv_mothermedalion"}},
    {"levelext", "ext", "rm_firstfloorext", "dlg_firstfloorext_milenaext2", "use_medalionext", 5,
     {"get_silvermedalext"}, {"inv_silvermedalext"}},
};

std::string ZoneOf(const Talk& t) {
  return "gfx_" + std::string(t.room).substr(3) + "_" + t.talk + "_zone";
}

// What the talk gives is done: the talk was. Its record is told done, the
// hint looks elsewhere, and nothing offers the talk again.
TEST(RepairedTalk, ADamagedTalkIsDoneWhereWhatItGivesIsDone) {
  for (const Talk& t : kTalks)
    for (const Damage& d : kDamages) {
      SCOPED_TRACE(std::string(t.talk) + ", " + d.what);
      StoryRoom r(t.level, t.type);
      DamageBeforeLoad(r, t.talk, d);
      // Everything up to the talk's last pick-up done.
      r.Enter(t.room, t.gifts.back(), {t.gifts.back()});
      EXPECT_TRUE(r.Done(t.talk));
      EXPECT_TRUE(r.Lines(std::string("/") + t.talk + " done, as "));
      EXPECT_FALSE(eng::Exists(ZoneOf(t)) && r.On(ZoneOf(t))) << "no zone offers the talk";
      EXPECT_EQ(Hinted(r).count(ZoneOf(t)), 0u);
      for (const std::string& item : t.items) EXPECT_EQ(r.Count(item), 1) << item;
      EXPECT_FALSE(Talking());
    }
}

// The talk done, the use that led into it damaged: the talk marks the use
// with its own, so it was done too, and its drop is not asked again.
TEST(RepairedTalk, ADamagedUseIsDoneWhereTheTalkItLedIntoIsDone) {
  for (const Talk& t : kTalks) {
    SCOPED_TRACE(t.use);
    StoryRoom r(t.level, t.type);
    DamageBeforeLoad(r, t.use, kDamages[0]);
    r.Enter(t.room, t.gifts.front());
    EXPECT_TRUE(r.Done(t.use));
    EXPECT_TRUE(r.Lines(std::string("/") + t.use + " done, as " + t.talk + " is"));
  }
}

// Nothing after the talk done: it is left to play again. The hint points at
// its zone, a press there starts it, and read to its end it gives its items
// once and marks all its events.
TEST(RepairedTalk, ADamagedTalkWithNothingAfterItPlaysAgainFromItsZone) {
  for (const Talk& t : kTalks)
    for (const Damage& d : kDamages) {
      SCOPED_TRACE(std::string(t.talk) + ", " + d.what);
      StoryRoom r(t.level, t.type);
      DamageBeforeLoad(r, t.talk, d);
      r.Enter(t.room, t.talk);
      EXPECT_TRUE(r.Done(t.use));
      EXPECT_FALSE(r.Done(t.talk));
      EXPECT_FALSE(r.Lines(std::string("/") + t.talk + " done, as "));
      EXPECT_EQ(Hinted(r), std::set<std::string>{ZoneOf(t)}) << "the hint points at the talk";
      r.Settle();
      r.Press(ZoneOf(t));
      EXPECT_TRUE(Talking()) << "the zone starts the talk";
      if (!Talking()) continue;
      for (int n = 1; n < t.phrases; ++n) r.TapWhenOffered(kTalkContinue);
      r.Settle();
      EXPECT_FALSE(Talking());
      EXPECT_TRUE(r.Done(t.talk));
      for (const std::string& g : t.gifts) EXPECT_TRUE(r.Done(g)) << g;
      for (const std::string& item : t.items) EXPECT_EQ(r.Count(item), 1) << item;
      EXPECT_FALSE(r.Locked());
    }
}

}  // namespace
