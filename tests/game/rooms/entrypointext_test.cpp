// The bonus chapter's first room on the real chapter: the intro, the talk
// with its bird, the search in the room, the birds in the buffet, the chip
// puzzle and the window into the storm.
#include <gtest/gtest.h>

#include "game/levels/common/sound.h"
#include "game/levels/levelext/rm_entrypointext/rm_entrypointext.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using game::BuffetChips;
using game::chips::Board;
using rmtest::BonusRoom;

constexpr const char* kRoom = "rm_entrypointext";
const std::vector<std::string> kKeys = {"aaa", "bbb", "ccc", "ddd", "eee", "fff",
                                        "ggg", "hhh", "iii", "jjj", "kkk", "lll"};

game::RmEntrypointext& Room() { return *dynamic_cast<game::RmEntrypointext*>(eng::Mod(kRoom)); }

std::string Find(const std::string& key) { return "spr_entrypointext_" + key; }

// The remark's shows since the spy was installed.
size_t Remarks(const svtest::Spy& spy, const std::string& id) {
  size_t n = 0;
  for (const std::string& c : spy.calls()) n += c.rfind("BBTShow(" + id + ",", 0) == 0;
  return n;
}

// A press where the hit test finds the object (a zone its own press
// deletes gives no name back).
void Press(BonusRoom& r, const std::string& obj, double settle = 30) {
  ASSERT_TRUE(qvtest::Takes(r.engine(), obj)) << obj;
  qvtest::PressOn(r.engine(), obj, settle);
}

bool Visible(const std::string& o) { return eng::Exists(o) && eng::O(o).visible(); }

// How many of the bar's slots hold the item.
int Count(BonusRoom& r, const std::string& item) {
  int n = 0;
  if (auto* bar = r.engine().modules().Find<game::IntInventory>("int_inventory"))
    for (const auto& e : bar->objects()) n += e.name == item ? 1 : 0;
  return n;
}

TEST(BonusEntry, TheIntroEndsOnceSkippedOrWatchedAndAReloadMidwayPlaysItAgain) {
  enum Road { Skipped, Watched, Reloaded };
  for (Road road : {Skipped, Watched, Reloaded}) {
    SCOPED_TRACE(road == Skipped ? "skipped" : road == Watched ? "watched" : "reloaded");
    BonusRoom r;
    r.Fresh();
    r->Advance(0.1);
    svtest::Spy bbt("interface", {"BBTShow"});
    ASSERT_EQ(r.Shown(), kRoom);
    EXPECT_EQ(eng::O("vid_entrypointext_vid_intro").parent().name(), kRoom) << "the intro plays in the room";
    EXPECT_FALSE(eng::O("obj_int_dialog_video_skip").input()) << "no skip before a second";
    if (road == Reloaded) {
      r->Advance(3);
      r.engine().profiles().Save();
      game::Common::Get()->LevelSwitch("levelext", {});
      r->Advance(0.1);
      bbt.Install();
      EXPECT_FALSE(r.Done("opn_entrypointext"));
    }
    if (road == Watched) {
      r->Advance(21);
    } else {
      r->Advance(0.8);
      EXPECT_TRUE(eng::O("vid_entrypointext_vid_intro").video_playing());
      EXPECT_NE(qvtest::PressOn(r.engine(), "obj_int_dialog_video_skip", 0), "obj_int_dialog_video_skip");
      r->Advance(1.2);
      EXPECT_EQ(qvtest::PressOn(r.engine(), "obj_int_dialog_video_skip", 0), "obj_int_dialog_video_skip");
      // The video's end may still come: it changes nothing.
      r->Advance(25);
    }
    r.Settle();
    EXPECT_TRUE(r.Done("opn_entrypointext"));
    EXPECT_FALSE(eng::Exists("vid_entrypointext_vid_intro"));
    EXPECT_TRUE(r.On("gfx_entrypointext_dlg_entrypointext_risalionext1_zone"));
    EXPECT_EQ(Remarks(bbt, "bbt_opn_entrypointext"), 1u);
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(eng::Exists("int_inventory") && eng::O("int_inventory").visible()) << "the HUD is back";
    // A later entry plays nothing.
    r.Reload();
    EXPECT_FALSE(eng::Exists("vid_entrypointext_vid_intro") && eng::O("vid_entrypointext_vid_intro").video_playing());
    EXPECT_TRUE(r.On("gfx_entrypointext_dlg_entrypointext_risalionext1_zone"));
  }
}

// Left during the intro or in its fade, by a quit or by the back key's
// menu on a phone: the entry is not marked yet, and the next start from the
// menu plays the intro again to its end.
TEST(BonusEntry, AQuitBeforeTheIntroHasFadedPlaysItAgainAtTheNextStart) {
  using rmtest::LeftBy;
  for (LeftBy way : {LeftBy::Quit, LeftBy::MenuByBackKey, LeftBy::QuitInTheFade}) {
    SCOPED_TRACE(int(way));
    rmtest::StoryRoom r = rmtest::RoomFor(way);
    ASSERT_NO_FATAL_FAILURE(rmtest::LeaveTheVideo(r, kRoom, "opn_entrypointext", "vid_entrypointext_vid_intro", way));
    // The menu's way in settles the game: the intro played again has ended.
    EXPECT_TRUE(r.Done("opn_entrypointext"));
    EXPECT_FALSE(eng::Exists("vid_entrypointext_vid_intro"));
    EXPECT_TRUE(r.On("gfx_entrypointext_dlg_entrypointext_risalionext1_zone"));
    EXPECT_TRUE(game::SoundIsPlaying("aud_entrypointext_env"));
    EXPECT_FALSE(r.Locked());
  }
}

// The talk from its zone: read to the end, or skipped at its first or third
// phrase; the window's video skipped, its own end coming later.
TEST(BonusEntry, TheTalkGivesTheBirdOnceHoweverItEndsAndTheSearchStartsAfterTheWindow) {
  for (int skip_at : {0, 1, 3}) {
    SCOPED_TRACE("skip at " + std::to_string(skip_at));
    BonusRoom r;
    r.Enter(kRoom, "dlg_entrypointext_risalionext1");
    ASSERT_EQ(r.Shown(), kRoom);
    EXPECT_FALSE(eng::O("obj_entrypointext_win_bookshoext_root").input()) << "the search waits for the talk";
    svtest::Spy bbt("interface", {"BBTShow"});
    Press(r, "gfx_entrypointext_dlg_entrypointext_risalionext1_zone", 3);
    for (int n = 1; n <= 3; ++n) {
      if (n == skip_at) {
        r.Click("obj_int_dialog_character_skip");
        break;
      }
      r.Click("obj_int_dialog_character_input");
      r->Advance(2);
    }
    r->Advance(1.2);
    ASSERT_TRUE(eng::O("vid_entrypointext_vid_window").video_playing()) << "the window's video after a second";
    EXPECT_TRUE(r.InBar("inv_rubybirdext"));
    r->Advance(0.5);
    ASSERT_EQ(qvtest::PressOn(r.engine(), "obj_int_dialog_video_skip", 0), "obj_int_dialog_video_skip");
    EXPECT_TRUE(r.Locked()) << "until the panel is in";
    r->Advance(20);
    r.Settle();
    EXPECT_EQ(Count(r, "inv_rubybirdext"), 1);
    EXPECT_TRUE(r.Done("get_rubybirdext"));
    EXPECT_TRUE(r.Done("dlg_entrypointext_risalionext1"));
    EXPECT_EQ(Remarks(bbt, "bbt_after_vidwindowext"), 1u) << "one finish";
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(Visible("spr_entrypointext_win_bookshoext_taskpanel"));
    EXPECT_EQ(eng::O("spr_entrypointext_win_bookshoext_taskpanel").alpha(), 1);
    EXPECT_TRUE(eng::O("obj_entrypointext_win_bookshoext_root").input());
    EXPECT_EQ(qvtest::PressOn(r.engine(), Find("aaa")), Find("aaa")) << "the finds take clicks now";
  }
}

// The search with its twelfth find: the lock, the dialog 0.3 s later, the
// books and the camera move once the dialog closes.
TEST(BonusEntry, TheTwelfthFindShowsTheBooksAndClosingTheDialogMovesTheCameraBeforeTheGates) {
  BonusRoom r;
  r.Enter(kRoom, "win_bookshoext");
  svtest::Spy bbt("interface", {"BBTShow"});
  ASSERT_TRUE(Visible("spr_entrypointext_win_bookshoext_taskpanel"));
  for (size_t i = 0; i + 1 < kKeys.size(); ++i) ASSERT_EQ(qvtest::PressOn(r.engine(), Find(kKeys[i])), Find(kKeys[i]));
  EXPECT_EQ(eng::O("txt_entrypointext_task_main").shown().find("1") != std::string::npos, true);
  EXPECT_NE(qvtest::PressOn(r.engine(), Find(kKeys[0])), Find(kKeys[0])) << "a found one takes no click";
  qvtest::PressOn(r.engine(), Find("lll"), 0);
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(r.Progress()["win_bookshoext"]["state"]["find"].size(), 12u) << "saved before the pause";
  r->Advance(0.35);
  EXPECT_TRUE(r.Done("win_bookshoext"));
  EXPECT_TRUE(r.Done("get_booksext"));
  EXPECT_EQ(eng::O("spr_entrypointext_booksext").parent().name().find("int_dialog_ho") != std::string::npos ||
                eng::O("spr_entrypointext_booksext").parent().name().find("dialog") != std::string::npos,
            true);
  r.Settle();
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(r.InBar("inv_booksext")) << "the books wait for the dialog's close";
  EXPECT_FALSE(r.On("gzz_entrypointext_sofaext"));
  r.Click("obj_int_dialog_ho_exit");
  EXPECT_TRUE(r.Locked());
  r->Advance(0.6);
  EXPECT_EQ(Remarks(bbt, "bbt_after_winbookshoext"), 1u);
  r->Advance(0.4);
  EXPECT_NEAR(eng::O(kRoom).scale_x(), 1.3, 1e-6);
  EXPECT_FALSE(r.On("gzz_entrypointext_sofaext")) << "the gates wait for the camera";
  r.Settle();
  EXPECT_NEAR(eng::O(kRoom).scale_x(), 1, 1e-6);
  EXPECT_NEAR(eng::O(kRoom).x(), 512, 1e-6);
  EXPECT_TRUE(r.InBar("inv_booksext"));
  EXPECT_TRUE(r.On("gzz_entrypointext_sofaext"));
  EXPECT_TRUE(r.On("gzz_entrypointext_buffetext"));
  EXPECT_FALSE(Visible("spr_entrypointext_win_bookshoext_taskpanel"));
  EXPECT_FALSE(r.Locked());
}

// A quit inside the pause after the twelfth find: every find is saved and
// the win is not, so the restart wins the search at once and the sofa and
// the buffet open.
TEST(BonusEntry, AQuitInsideTheLastFindsPauseWinsTheSearchAtTheRestart) {
  BonusRoom r;
  r.Enter(kRoom, "win_bookshoext");
  for (size_t i = 0; i + 1 < kKeys.size(); ++i) ASSERT_EQ(qvtest::PressOn(r.engine(), Find(kKeys[i])), Find(kKeys[i]));
  qvtest::PressOn(r.engine(), Find("lll"), 0);
  r->Advance(0.1);
  const eng::Json left = r.Quit();
  ASSERT_FALSE(left["win_bookshoext"]["done"] == 1);
  BonusRoom again;
  again.Resume(left);
  EXPECT_TRUE(again.Done("win_bookshoext"));
  again.Click("obj_int_dialog_ho_exit");
  again.Settle();
  EXPECT_TRUE(again.InBar("inv_booksext"));
  EXPECT_TRUE(again.On("gzz_entrypointext_sofaext"));
  EXPECT_TRUE(again.On("gzz_entrypointext_buffetext"));
  EXPECT_FALSE(again.Locked());
}

TEST(BonusEntry, ASearchReloadedMidwayShowsWhatIsLeftAndTheHintGoesToTheLaterOfTwo) {
  BonusRoom r;
  r.Enter(kRoom, "win_bookshoext");
  for (size_t i = 0; i < 5; ++i) qvtest::PressOn(r.engine(), Find(kKeys[i]));
  r.Reload();
  ASSERT_TRUE(Visible("spr_entrypointext_win_bookshoext_taskpanel"));
  EXPECT_NE(eng::O("txt_entrypointext_task_main").shown().find("7"), std::string::npos);
  for (size_t i = 0; i < kKeys.size(); ++i) {
    EXPECT_EQ(eng::O(Find(kKeys[i])).alpha(), i < 5 ? 0 : 1) << kKeys[i];
    EXPECT_EQ(eng::O(Find(kKeys[i])).input(), i >= 5) << kKeys[i];
  }
  // Two left: the pointer always goes to the later one.
  for (size_t i = 5; i < 10; ++i) qvtest::PressOn(r.engine(), Find(kKeys[i]));
  for (int round = 0; round < 5; ++round) {
    r.engine().trace().Clear();
    game::CommonImpl::Get()->hint["win_bookshoext"].customhint();
    EXPECT_EQ(r.engine().trace().Count(Find("kkk")), 0u);
  }
}

// A tampered search state gives the empty search; so does the talk's start.
TEST(BonusEntry, OnlyTheTaskKeysCountAndTheTalkEmptiesAnEarlierState) {
  const char* bad[] = {R"({"find":{"zzz":true}})", R"({"find":{"aaa":1}})", R"({"find":["aaa"]})", R"([1])"};
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    BonusRoom r;
    r.Enter(kRoom, "win_bookshoext");
    r.Progress()["win_bookshoext"] = {{"done", 0}, {"start", 1}, {"state", eng::Json::parse(b)}};
    r.Reload();
    for (const std::string& k : kKeys) EXPECT_EQ(eng::O(Find(k)).alpha(), 1) << k;
    EXPECT_GE(r.engine().trace().Count("win_bookshoext"), 1u);
  }
  BonusRoom r;
  r.Enter(kRoom, "dlg_entrypointext_risalionext1");
  r.Progress()["win_bookshoext"] = {{"done", 0}, {"start", 1}, {"state", {{"find", {{"aaa", true}}}}}};
  r.Reload();
  EXPECT_EQ(eng::O(Find("aaa")).alpha(), 0);
  qvtest::PressOn(r.engine(), "gfx_entrypointext_dlg_entrypointext_risalionext1_zone", 0);
  EXPECT_EQ(r.Progress()["win_bookshoext"]["state"], eng::Json({{"find", eng::Json::object()}}));
  EXPECT_EQ(eng::O(Find("aaa")).alpha(), 1) << "every find back in place";
}

// Either bird second opens both doors with one sequence; the same look
// after a reload.
TEST(BonusEntry, WhicheverBirdComesSecondOpensTheDoorsAndAReloadAgrees) {
  for (bool ruby_first : {true, false}) {
    SCOPED_TRACE(ruby_first ? "ruby first" : "emerald first");
    BonusRoom r;
    r.Enter(kRoom, "use_rubybirdext");
    r.OpenZoom("gzz_entrypointext_buffetext");
    ASSERT_EQ(r.Zoom(), "zz_buffetext");
    struct Bird {
      std::string event, item, zone;
    };
    std::vector<Bird> order = {{"use_rubybirdext", "inv_rubybirdext", "gfx_buffetext_rubybirdext_zone"},
                               {"use_emeraldbirdext", "inv_emeraldbirdext", "gfx_buffetext_emeraldbirdext_zone"}};
    if (!ruby_first) std::swap(order[0], order[1]);
    r.DragOn(order[0].item, order[0].zone);
    EXPECT_TRUE(r.Done(order[0].event));
    EXPECT_TRUE(Visible("anm_buffetext_anm_buffet_use_door1") && Visible("anm_buffetext_anm_buffet_use_door2"));
    EXPECT_FALSE(r.On("spr_buffetext_crystaldropext"));
    r.Reload();
    r.OpenZoom("gzz_entrypointext_buffetext");
    r.DragOn(order[1].item, order[1].zone, false);
    r->Advance(1.25);
    EXPECT_FALSE(eng::Exists("anm_buffetext_anm_buffet_use_door1"));
    EXPECT_EQ(eng::O("anm_buffetext_anm_buffet_doors").seq(), "open_door3");
    EXPECT_TRUE(eng::O("anm_buffetext_anm_buffet_doors").playing());
    r.Settle();
    EXPECT_TRUE(r.Done(order[1].event));
    const auto look = [] {
      return std::to_string(eng::Exists("anm_buffetext_anm_buffet_doors")) +
             std::to_string(Visible("spr_entrypointext_lemon")) + std::to_string(Visible("spr_entrypointext_zz_buffet_open")) +
             std::to_string(eng::Exists("spr_entrypointext_littlebird1")) +
             std::to_string(eng::Exists("spr_buffetext_crystaldropext") && eng::O("spr_buffetext_crystaldropext").input());
    };
    EXPECT_EQ(look(), "01101");
    r.Reload();
    EXPECT_EQ(look(), "01101");
  }
}

// The ruby bird may go in before the pounder is taken: the pounder then
// hangs under the first door, and is still taken there, live and after a
// reload.
TEST(BonusEntry, ThePounderIsTakenAfterTheRubyBirdWentInFirst) {
  for (bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "after a reload" : "live");
    BonusRoom r;
    r.Enter(kRoom, "get_pounderext");
    r.OpenZoom("gzz_entrypointext_buffetext");
    r.DragOn("inv_rubybirdext", "gfx_buffetext_rubybirdext_zone");
    ASSERT_TRUE(r.Done("use_rubybirdext"));
    ASSERT_EQ(eng::O("obj_buffetext_pounderext").parent().name(), "anm_buffetext_anm_buffet_use_door1");
    if (reload) {
      r->profiles().Save();
      r.Reload();
      r.OpenZoom("gzz_entrypointext_buffetext");
    }
    Press(r, "gfx_buffetext_pounderext");
    EXPECT_TRUE(r.Done("get_pounderext"));
    EXPECT_TRUE(r.InBar("inv_pounderext"));
    EXPECT_TRUE(r.On("gfx_buffetext_emeraldbirdext_zone"));
  }
}

// The puzzle's rules on the board alone.
TEST(BuffetChips, DropsTurnsAndSavedBoards) {
  using namespace game::chips;
  EXPECT_EQ(Angle(1, 1), 0);
  EXPECT_DOUBLE_EQ(Angle(3, 3), 4.188);
  EXPECT_DOUBLE_EQ(Angle(4, 2), 1.57);
  EXPECT_DOUBLE_EQ(Angle(4, 3), 3.141);
  // A drop on a taken socket sends the chip there back to its start.
  Board b = Begin();
  b = Drop(b, 2, 1);
  b = Drop(b, 3, 1);
  EXPECT_EQ(b[0].chip, 3);
  for (const Socket& s : b) EXPECT_NE(s.chip, 2);
  b = Drop(b, 3, 0);
  EXPECT_EQ(b[0].chip, 0) << "dropped far: the socket is free";
  EXPECT_EQ(ReadBoard(WriteBoard(Goal())), Goal());
  for (const char* bad : {"[[0,1],[0,2],[0,3],[0,3],[0,2]]", "[[0,2],[0,2],[0,3],[0,3],[0,2],[0,2]]",
                          "[[1,1],[1,1],[0,3],[0,3],[0,2],[0,2]]", "[[7,1],[0,2],[0,3],[0,3],[0,2],[0,2]]",
                          "[[0,1],[0,0],[0,3],[0,3],[0,2],[0,2]]", "[[0,1],[0,4],[0,3],[0,3],[0,2],[0,2]]",
                          "[[0,1.5],[0,2],[0,3],[0,3],[0,2],[0,2]]", "{\"a\":1}"})
    EXPECT_FALSE(ReadBoard(eng::Json::parse(bad)).has_value()) << bad;
  EXPECT_EQ(DropLift("android", false), 100);
  EXPECT_EQ(DropLift("ios", false), 75);
  EXPECT_EQ(DropLift("ios", true), 50);
  EXPECT_EQ(DropLift("pc", true), 0);
}

// The buffet with the puzzle's mini-zoom open, as the amulet leaves it.
struct Chips : BonusRoom {
  explicit Chips(const eng::Json& state = nullptr) {
    Enter(kRoom, "win_buffetext");
    if (!state.is_null()) {
      Progress()["win_buffetext"] = {{"done", 0}, {"start", 1}, {"state", state}};
      Reload();
    }
    OpenZoom("gzz_entrypointext_buffetext");
    EXPECT_EQ(qvtest::PressOn(engine(), "gfx_buffetext_win_buffetext_zone"), "gfx_buffetext_win_buffetext_zone");
  }
  BuffetChips& game() { return *Room().chips(); }
  Board Saved() {
    const auto b = game::chips::ReadBoard(Progress()["win_buffetext"]["state"]);
    EXPECT_TRUE(b.has_value()) << Progress()["win_buffetext"].dump();
    return b.value_or(Board{});
  }
};

TEST(BuffetChips, TheDebugScriptWinsFromTheBeginAndTheBreadbasketGivesTheLemon) {
  Chips c;
  ASSERT_TRUE(BuffetChips::ZoomOpen());
  for (int n = 1; n <= 16; ++n) {
    eng::Call("common_impl", "Nothing");
    eng::Mod("zz_buffetext") ? eng::Call("zz_buffetext", "SmartScreenShotStep") : eng::Value();
    c->Advance(0.4);
  }
  EXPECT_EQ(c.engine().trace().Count(" step autogame"), 16u);
  c.Settle();
  EXPECT_TRUE(c.Done("win_buffetext"));
  EXPECT_FALSE(BuffetChips::ZoomOpen());
  EXPECT_TRUE(c.On("spr_buffetext_limonext"));
  EXPECT_EQ(eng::O("anm_buffetext_anm_idle_breadbasket").seq(), "open_breadbasket");
  c.Reload();
  EXPECT_TRUE(c.On("spr_buffetext_limonext"));
  EXPECT_TRUE(eng::Exists("spr_entrypointext_door_open") && eng::O("spr_entrypointext_door_open").visible());
}

// The room's win, called with the mini-zoom closed (as the play bot calls
// it), leaves the mini-zoom closed: open, it would lie over the lemon.
TEST(BuffetChips, AWinWithTheMiniZoomClosedLeavesTheLemonToPress) {
  Chips c;
  ASSERT_TRUE(BuffetChips::ZoomOpen());
  qvtest::PressOn(c.engine(), "obj_buffetext_win_buffetext_zoom");
  c.Settle();
  ASSERT_FALSE(BuffetChips::ZoomOpen());
  eng::Call(kRoom, "win_buffetext");
  c.Settle();
  EXPECT_TRUE(c.Done("win_buffetext"));
  EXPECT_FALSE(BuffetChips::ZoomOpen());
  EXPECT_TRUE(qvtest::Takes(c.engine(), "gfx_buffetext_limonext"));
  qvtest::PressOn(c.engine(), "gfx_buffetext_limonext");
  EXPECT_TRUE(c.Done("get_limonext"));
}

TEST(BuffetChips, ResetsLightAndFullSkipAndATamperedBoard) {
  {
    SCOPED_TRACE("light reset");
    Chips c;
    const double a2 = eng::O("spr_buffetext_b2").angle();
    c.engine().trace().Clear();
    ASSERT_EQ(qvtest::PressReset(c.engine(), 0), "obj_int_button_reset");
    c->Advance(0.2);
    EXPECT_GT(eng::O("spr_buffetext_b2").angle(), a2) << "a wiggle";
    c.Settle();
    EXPECT_NEAR(eng::O("spr_buffetext_b2").angle(), a2, 1e-6);
    EXPECT_EQ(c.engine().trace().Count("aud_mmg_clk8"), 0u);
  }
  {
    SCOPED_TRACE("full reset");
    Board b = game::chips::Begin();
    b[1] = {2, 1};
    Chips c(game::chips::WriteBoard(b));
    ASSERT_EQ(qvtest::PressReset(c.engine(), 0), "obj_int_button_reset");
    EXPECT_EQ(c.Saved(), game::chips::Begin()) << "saved at once";
    c.Settle();
    EXPECT_NEAR(eng::O("obj_buffetext_a2").x(), -205, 1e-6);
    EXPECT_FALSE(c.Done("win_buffetext"));
  }
  {
    SCOPED_TRACE("skip");
    Chips c;
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    ASSERT_EQ(qvtest::PressSkip(c.engine(), 0), "obj_int_button_skip_button");
    // A second press while the skip plays finds the input locked.
    EXPECT_NE(qvtest::PressOn(c.engine(), "obj_int_button_skip_button", 0), "obj_int_button_skip_button");
    c.Settle();
    EXPECT_TRUE(c.Done("win_buffetext"));
    EXPECT_EQ(sfx.count("SoundSfx(aud_opn_buffet)"), 1u) << "one win";
  }
  {
    SCOPED_TRACE("tampered");
    Chips c(eng::Json::parse("[[1,1],[1,1],[0,3],[0,3],[0,2],[0,2]]"));
    EXPECT_EQ(c.game().state, game::chips::Begin());
  }
  {
    SCOPED_TRACE("buttons elsewhere");
    BonusRoom r;
    r.Enter(kRoom, "win_buffetext");
    r.OpenZoom("gzz_entrypointext_windowsillext");
    EXPECT_FALSE(qvtest::Takes(r.engine(), "obj_int_button_skip_button")) << "no skip offered here";
    // Nothing a player presses reaches it; the room's dispatch still refuses.
    eng::Call(kRoom, "Skip");
    r.Settle();
    EXPECT_FALSE(r.Done("win_buffetext"));
  }
}

// A drag by the player's hand: a far drop sends the chip back, a drop on a
// taken socket sends the other chip back; a turn locks, then saves.
TEST(BuffetChips, DragsAndTurnsByHand) {
  Chips c;
  auto drag = [&c](int chip, eng::Point2 to) {
    const std::string spr = "spr_buffetext_a" + std::to_string(chip);
    // The press starts the drag; the held mouse carries it and drops it.
    ASSERT_TRUE(qvtest::Takes(c.engine(), spr)) << spr;
    c.engine().input().MoveTo(eng::O(spr).world());
    c.engine().input().Down(eng::O(spr).world());
    c.engine().input().Move(to);
    c.engine().input().Release(to);
    c.Settle();
  };
  drag(1, eng::O("spr_buffetext_b1").world());
  EXPECT_EQ(c.game().state[0].chip, 1);
  EXPECT_EQ(c.Saved()[0].chip, 1) << "a save per move";
  drag(2, eng::O("spr_buffetext_b1").world());
  EXPECT_EQ(c.game().state[0].chip, 2);
  EXPECT_NEAR(eng::O("obj_buffetext_a1").x(), 60, 1e-6) << "the displaced chip at its start";
  drag(2, {900, 100});
  EXPECT_EQ(c.game().state[0].chip, 0);
  EXPECT_NEAR(eng::O("obj_buffetext_a2").x(), -205, 1e-6);
  EXPECT_EQ(c.engine().platform().facts.name, "pc");
  qvtest::PressOn(c.engine(), "spr_buffetext_b2", 0);
  EXPECT_TRUE(c.Locked());
  c->Advance(0.3);
  EXPECT_FALSE(c.Locked());
  EXPECT_EQ(c.Saved()[1].step, 3);
}

// The latch: the sill closes, the window opens and the storm is entered;
// the storm won, its gate goes and the way to the town gates opens.
TEST(BonusEntry, TheLatchLeadsIntoTheStormAndItsWinOpensTheTownGatesExit) {
  BonusRoom r;
  r.Enter(kRoom, "clk_windowsilext");
  EXPECT_FALSE(r.On("grm_entrypointext_towngatesext")) << "not around the storm";
  r.OpenZoom("gzz_entrypointext_windowsillext");
  ASSERT_EQ(r.Zoom(), "zz_windowsillext");
  Press(r, "gfx_windowsillext_clk_windowsilext_zone");
  EXPECT_EQ(r.Shown(), "mg_stormext");
  EXPECT_TRUE(r.Done("clk_windowsilext"));
  r.Progress()["win_stormext"] = {{"done", 1}, {"start", 1}};
  r.Progress()["common"]["currentroom"] = kRoom;
  r.Reload();
  EXPECT_FALSE(eng::O("gmg_entrypointext_stormext").visible());
  EXPECT_TRUE(r.On("grm_entrypointext_towngatesext"));
  EXPECT_TRUE(Visible("anm_entrypointext_open_window"));
  EXPECT_FALSE(eng::Exists("spr_entrypointext_lock_closed"));
  EXPECT_FALSE(eng::O("gzz_entrypointext_windowsillext").visible());
  EXPECT_EQ(r.engine().trace().Count("why input is on"), 0u);
}

}  // namespace
