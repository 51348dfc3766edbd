// The bonus chapter's fountain on the real chapter: the fairy's video at
// the first entry, the duel's music, and the fire amulet into the duel.
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/hubs.h"
#include "tests/game/levels/story_env.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::BonusRoom;
using rmtest::Remarks;

constexpr const char* kRoom = "rm_fountext";
constexpr const char* kVideo = "vid_fountext_vid_fairy";
constexpr const char* kZone = "gfx_fountext_fireamuletext_fountext_zone";
constexpr const char* kMusic = "aud_duelext_mus";

// How often the menu button was shown or hidden since the spy was installed.
size_t Hud(const svtest::Spy& spy, bool shown) {
  const std::string call = std::string("WidgetSetVisible(InterfaceWidget_BtnMenu, ") + (shown ? "true" : "false");
  size_t n = 0;
  for (const std::string& c : spy.calls()) n += c.rfind(call, 0) == 0;
  return n;
}

struct Fountain : BonusRoom {
  bool Until(const std::function<bool()>& cond, double max = 10) { return rmtest::Until(*this, cond, max); }
  static bool Music() { return game::SoundIsPlaying(kMusic); }
  // The object hangs in the room's tree, where it is seen.
  static bool InRoom(const std::string& obj, const std::string& room) {
    if (!eng::Exists(obj)) return false;
    for (eng::Obj o = eng::O(obj).parent(); o.exists(); o = o.parent())
      if (o.name() == room) return true;
    return false;
  }
};

// Watched, skipped, or skipped with the video's own end coming in the fade:
// one end step, one remark, the amulet's place and the music.
TEST(Fountain, TheFairysVideoEndsOnceHoweverItEnds) {
  enum Way { Watched, Skipped, SkippedThenEnded };
  for (Way way : {Watched, Skipped, SkippedThenEnded}) {
    SCOPED_TRACE(int(way));
    Fountain r;
    r.Enter(kRoom, "opn_fountext", {}, {}, false);
    r->Advance(0.1);
    svtest::Spy bbt("interface", {"BBTShow", "WidgetSetVisible"});
    ASSERT_TRUE(r.Until([] { return rmtest::Playing(kVideo); }, 3));
    EXPECT_EQ(eng::O(kVideo).parent().name(), kRoom);
    EXPECT_TRUE(r.Done("opn_fountext"));
    EXPECT_FALSE(Fountain::Music());
    EXPECT_FALSE(r.On(kZone));
    if (way == Watched) {
      ASSERT_TRUE(r.Until([&] { return r.Done("clk_firstenterfountext"); }, 8));
    } else {
      EXPECT_FALSE(qvtest::Takes(r.engine(), "obj_int_dialog_video_skip")) << "no skip at once";
      ASSERT_TRUE(r.Until([&] { return qvtest::Takes(r.engine(), "obj_int_dialog_video_skip"); }, 3));
      // Skipped just before its end: the video's own end comes in the fade.
      if (way == SkippedThenEnded) r->Advance(5.7 - 1.2);
      ASSERT_TRUE(rmtest::Playing(kVideo));
      r.Click("obj_int_dialog_video_skip");
    }
    EXPECT_TRUE(r.Done("clk_firstenterfountext"));
    EXPECT_TRUE(r.On(kZone));
    r->Advance(0.1);
    EXPECT_TRUE(Fountain::Music()) << "without waiting for the fade";
    EXPECT_EQ(Remarks(bbt, "bbt_opn_fountext"), 0u);
    r.Settle();
    EXPECT_FALSE(eng::Exists(kVideo));
    EXPECT_EQ(Hud(bbt, true), 1u) << "the HUD back after the fade";
    EXPECT_EQ(Remarks(bbt, "bbt_opn_fountext"), 1u);
    EXPECT_FALSE(r.Locked());
  }
}

// Left during the video, by a quit or by the back key's menu on a phone,
// the next start from the menu plays it again; skipped, then quit in its
// fade, the next start plays none. Either way the amulet's place waits.
TEST(Fountain, AQuitDuringTheVideoPlaysItAgainAtTheNextStartAndOneAfterItsSkipDoesNot) {
  using rmtest::LeftBy;
  for (LeftBy way : {LeftBy::Quit, LeftBy::MenuByBackKey, LeftBy::QuitInTheFade}) {
    SCOPED_TRACE(int(way));
    rmtest::StoryRoom r = rmtest::RoomFor(way);
    ASSERT_NO_FATAL_FAILURE(rmtest::LeaveTheVideo(r, kRoom, "opn_fountext", kVideo, way));
    // Played again, the video went as it faded; else the level start kept it
    // unattached.
    const bool skipped = way == LeftBy::QuitInTheFade;
    EXPECT_EQ(eng::Exists(kVideo), skipped) << "the video at the next start";
    if (skipped) {
      EXPECT_FALSE(eng::O(kVideo).parent().exists());
    }
    EXPECT_TRUE(r.Done("clk_firstenterfountext"));
    EXPECT_TRUE(r.On(kZone));
    EXPECT_TRUE(Fountain::Music());
    EXPECT_FALSE(r.Locked());
  }
}

// The video's record damaged after the entry was marked, as a quit during
// the video leaves it: the entry shows nothing of the video, which plays
// again.
TEST(Fountain, ADamagedRecordOfTheVideoPlaysItAgain) {
  Fountain r;
  r.before_load = [&r] { r.Progress()["clk_firstenterfountext"] = "damaged"; };
  r.Enter(kRoom, "clk_firstenterfountext", {"opn_fountext"}, {}, false);
  EXPECT_TRUE(r.Until([&] { return rmtest::Playing(kVideo) && qvtest::Takes(r.engine(), rmtest::kVideoSkip); }, 3));
  r.Tap(rmtest::kVideoSkip);
  r.Settle();
  EXPECT_TRUE(r.Done("clk_firstenterfountext"));
  EXPECT_TRUE(r.On(kZone));
  EXPECT_FALSE(r.Locked());
}

TEST(Fountain, ALaterEntryPlaysTheMusicFromItsOpenAndLeavingStopsIt) {
  Fountain r;
  r.Enter(kRoom, "use_fireamuletext_fountext", {}, {}, false);
  r->Advance(0.1);
  svtest::Spy hud("interface", {"WidgetSetVisible"});
  r.Settle();
  EXPECT_FALSE(rmtest::Playing(kVideo));
  EXPECT_EQ(Hud(hud, false), 0u) << "the HUD stays";
  EXPECT_TRUE(Fountain::Music());
  EXPECT_TRUE(r.On(kZone));
  r.Press("grm_fountext_nearfountext");
  EXPECT_EQ(r.Shown(), "rm_nearfountext");
  EXPECT_FALSE(Fountain::Music());
  // Once the fountain is entered, the princess no longer stands before it,
  // on the way back and after a reload.
  for (int reload = 0; reload < 2; ++reload) {
    SCOPED_TRACE(reload ? "reloaded" : "back");
    r->Advance(4);
    for (const char* v : {"vid_nearfountext_vid_princess_stat_2_50", "vid_nearfountext_vid_princess_tune_130"})
      EXPECT_FALSE(Fountain::InRoom(v, "rm_nearfountext")) << v;
    EXPECT_FALSE(r.On("obj_nearfountext_princess_bbt"));
    r->profiles().Save();
    r.Reload();
  }
}

// The amulet plays nothing and leads straight into the duel; after a reload
// the gate stands there and nothing enters the duel by itself.
TEST(Fountain, TheAmuletEntersTheDuelAtOnceAndAReloadLeavesTheGate) {
  Fountain r;
  r.Enter(kRoom, "use_fireamuletext_fountext");
  r.Give("inv_fireamuletext");
  r.Settle();
  r.DragOn("inv_fireamuletext", kZone);
  EXPECT_TRUE(r.Done("use_fireamuletext_fountext"));
  EXPECT_EQ(r.Shown(), "mg_duelext");
  EXPECT_FALSE(r.InBar("inv_fireamuletext")) << "its other uses are done";
  r.Progress()["common"]["currentroom"] = kRoom;
  r->profiles().Save();
  r.Reload();
  EXPECT_EQ(r.Shown(), kRoom);
  EXPECT_TRUE(r.On("gmg_fountext_duelext"));
  EXPECT_FALSE(eng::Exists(kZone));
  EXPECT_FALSE(r.InBar("inv_fireamuletext"));
  r.Press("gmg_fountext_duelext");
  EXPECT_EQ(r.Shown(), "mg_duelext");
}

// The debug starts of the chapter's last part: each lands in its room with
// the way on open.
TEST(Fountain, TheLastThreeDebugStartsLandWithTheWayOnOpen) {
  const struct {
    const char* key;
    const char* room;
    const char* open;  // what the start leaves to press
  } starts[] = {{"7", "rm_ruinesext", "gzz_ruinesext_guardext"},
                {"8", "rm_nearfountext", "gzz_nearfountext_racksext"},
                {"6", "rm_nearfountext", "grm_nearfountext_fountext"}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s.key);
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.debug = true;
    opt.platform.editor = true;
    lvtest::StoryEnv env(std::move(opt));
    env.Start();
    env.Settle();
    env.Switch("levelext", eng::Value(s.key));
    env.Settle();
    EXPECT_EQ(game::Room::Get()->GetCurrent(), s.room);
    EXPECT_TRUE(eng::Exists(s.open) && eng::O(s.open).visible() && eng::O(s.open).input());
    EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
    if (std::string(s.key) == "6") {
      EXPECT_EQ(qvtest::PressOn(env.engine(), s.open), s.open);
      EXPECT_EQ(game::Room::Get()->GetCurrent(), kRoom);
    }
  }
}

}  // namespace
