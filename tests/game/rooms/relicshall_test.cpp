// The bonus chapter's relics hall on the real chapter: the video of the
// princess found and her talk, the trophy stand's medals and cups, the
// spinning wheel, the bake that leads into the details game and the
// balcony door.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/levels/common/common_impl.h"
#include "game/levels/levelext/rm_relicshallext/rm_relicshallext.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::BonusRoom;
using rmtest::Remarks;
using rmtest::Visible;

constexpr const char* kRoom = "rm_relicshallext";
constexpr const char* kVideo = "vid_relicshallext_vid_princess_was_found_206";
const char* const kGates[] = {"gzz_relicshallext_balconydoorsext", "gzz_relicshallext_trophysext",
                              "gzz_relicshallext_bakeext", "gzz_relicshallext_spinningext"};

// Runs the clock until the video plays and the frame's skip button takes a
// press.
bool UntilSkip(BonusRoom& r) {
  return rmtest::Until(
      r, [&r] { return rmtest::Playing(kVideo) && qvtest::Takes(r.engine(), "obj_int_dialog_video_skip"); }, 5);
}

// The first entry's video ends by itself, by the skip, or by the skip with
// the video's own end coming during the fade: one talk each time, and the
// list handed over whether the talk is read or skipped.
TEST(RelicsHall, TheVideoEndsOnceAndTheTalkHandsTheListOverHoweverEitherEnds) {
  enum Way { Watched, Skipped, SkippedThenEnded };
  for (Way way : {Watched, Skipped, SkippedThenEnded}) {
    for (bool skip_talk : {false, true}) {
      SCOPED_TRACE(std::to_string(int(way)) + (skip_talk ? " talk skipped" : " talk read"));
      BonusRoom r;
      r.Enter(kRoom, "opn_relicshallext", {}, {}, false);
      r->Advance(0.1);
      svtest::Spy bbt("interface", {"BBTShow"});
      svtest::Spy talks("common_impl", {"Start"});
      svtest::Spy order("common_impl", {"SetEventDone"});
      svtest::Spy order_ui("interface", {"BBTShow"}, order);
      r->Advance(1.2);
      ASSERT_TRUE(rmtest::Playing(kVideo));
      EXPECT_EQ(eng::O(kVideo).parent().name(), "obj_relicshallext_videoroot");
      EXPECT_TRUE(r.Done("opn_relicshallext"));
      EXPECT_EQ(Remarks(bbt, "bbt_opn_relicshallext"), 1u) << "the arrival remark comes first";
      EXPECT_FALSE(Visible("int_inventory")) << "the HUD makes way";
      if (way == Watched) {
        r->Advance(3);
      } else {
        ASSERT_TRUE(UntilSkip(r));
        ASSERT_TRUE(rmtest::Playing(kVideo));
        ASSERT_EQ(r.Click("obj_int_dialog_video_skip"), "obj_int_dialog_video_skip");
        // The video's own end during the fade.
        if (way == SkippedThenEnded) eng::O(kVideo).video_seek(100000);
      }
      r->Advance(1.5);
      EXPECT_FALSE(eng::Exists(kVideo)) << "faded and deleted";
      EXPECT_FALSE(r.Done("clk_firstenterrelicext")) << "marked with the talk";
      if (skip_talk) {
        r.Click("obj_int_dialog_character_skip");
      } else {
        r.Click("obj_int_dialog_character_input");
        r->Advance(1);
        r.Click("obj_int_dialog_character_input");
      }
      r.Settle();
      EXPECT_EQ(talks.calls().size(), 1u) << "one talk";
      EXPECT_EQ(r.Count("inv_potionlistext"), 1);
      EXPECT_FALSE(eng::O("inv_potionlistext").drag());
      for (const char* ev : {"dlg_relicshallext_princessext1", "clk_firstenterrelicext", "get_potionlistext"})
        EXPECT_TRUE(r.Done(ev)) << ev;
      EXPECT_EQ(order.Among({"SetEventDone(dlg_relicshallext_princessext1)", "SetEventDone(clk_firstenterrelicext)",
                             "SetEventDone(get_potionlistext)", "BBTShow(bbt_after_princessext1"}),
                (std::vector<std::string>{"SetEventDone(dlg_relicshallext_princessext1)",
                                          "BBTShow(bbt_after_princessext1, {})", "SetEventDone(clk_firstenterrelicext)",
                                          "SetEventDone(get_potionlistext)"}))
          << "the talk, its remark, then the first entry and the list";
      for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
      EXPECT_EQ(Remarks(bbt, "bbt_after_princessext1"), 1u);
      EXPECT_FALSE(r.Locked());
      if (way == Watched && !skip_talk) {
        EXPECT_EQ(r.OpenView("inv_potionlistext"), "inv_complex_potionlistext");
      }
    }
  }
}

// Left during the video or in its fade before the talk, by a quit or by
// the back key's menu on a phone: the next start from the menu plays the
// video again, and it leads into the talk, which hands the list over.
TEST(RelicsHall, AQuitBeforeTheTalkPlaysTheVideoAgainAtTheNextStart) {
  using rmtest::LeftBy;
  for (LeftBy way : {LeftBy::Quit, LeftBy::MenuByBackKey, LeftBy::QuitInTheFade}) {
    SCOPED_TRACE(int(way));
    rmtest::StoryRoom r = rmtest::RoomFor(way);
    ASSERT_NO_FATAL_FAILURE(rmtest::LeaveTheVideo(r, kRoom, "opn_relicshallext", kVideo, way));
    EXPECT_FALSE(r.Done("clk_firstenterrelicext"));
    // The video played again has led into the talk.
    ASSERT_TRUE(rmtest::Until(r, [&] { return qvtest::Takes(r.engine(), rmtest::kTalkSkip); }, 3));
    EXPECT_FALSE(eng::Exists(kVideo));
    r.Tap(rmtest::kTalkSkip);
    r.Settle();
    EXPECT_TRUE(r.Done("clk_firstenterrelicext"));
    EXPECT_EQ(r.Count("inv_potionlistext"), 1);
    EXPECT_FALSE(r.Locked());
  }
}

TEST(RelicsHall, AGameLeftDuringTheTalkPlaysTheVideoAgainWithoutTheList) {
  BonusRoom r;
  r.Enter(kRoom, "opn_relicshallext", {}, {}, false);
  ASSERT_TRUE(UntilSkip(r));
  r.Click("obj_int_dialog_video_skip");
  r->Advance(1.5);
  ASSERT_TRUE(dynamic_cast<game::RmRelicshallext*>(eng::Mod(kRoom))->kit().Running("dlg_relicshallext_princessext1"));
  r.engine().profiles().Save();
  r.Reload(false);
  r->Advance(1.3);
  EXPECT_TRUE(rmtest::Playing(kVideo));
  EXPECT_FALSE(r.InBar("inv_potionlistext"));
  for (const char* g : kGates) EXPECT_FALSE(r.On(g)) << g;
  // A second entry after the talk: no video.
  ASSERT_TRUE(UntilSkip(r));
  r.Click("obj_int_dialog_video_skip");
  r->Advance(1.5);
  r.Click("obj_int_dialog_character_skip");
  r.Settle();
  r.Reload();
  EXPECT_FALSE(rmtest::Playing(kVideo));
  EXPECT_TRUE(r.InBar("inv_potionlistext"));
}

// The first entry's mark lost (its record damaged, read back as undone)
// while the talk after it kept its own: no video plays again and the hall
// takes the player's presses, at this entry and the next.
TEST(RelicsHall, AFirstEntryMarkLostAfterTheTalkReplaysNothingAndLeavesNoLock) {
  BonusRoom r;
  r.before_load = [&r] { r.Progress()["clk_firstenterrelicext"] = "damaged"; };
  r.Enter(kRoom, "clk_firstenterrelicext", {"dlg_relicshallext_princessext1", "get_potionlistext"});
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry ? "the next load" : "the load");
    r->Advance(3);
    r.Settle();
    EXPECT_FALSE(rmtest::Playing(kVideo));
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(r.Done("clk_firstenterrelicext")) << "the talk's mark comes back";
    EXPECT_TRUE(r.InBar("inv_potionlistext"));
    EXPECT_TRUE(qvtest::Takes(r.engine(), "gzz_relicshallext_trophysext")) << "a press reaches the hall";
    r.engine().profiles().Save();
    r.Reload(false);
  }
}

// The video's record damaged before the talk, the entry marked: the entry
// shows nothing of the video, which plays again and leads into the talk.
TEST(RelicsHall, ADamagedRecordOfTheVideoBeforeTheTalkPlaysBothAgain) {
  BonusRoom r;
  r.before_load = [&r] { r.Progress()["clk_firstenterrelicext"] = "damaged"; };
  r.Enter(kRoom, "clk_firstenterrelicext", {"opn_relicshallext"}, {}, false);
  ASSERT_TRUE(UntilSkip(r));
  r.Tap(rmtest::kVideoSkip);
  ASSERT_TRUE(rmtest::Until(r, [&] { return qvtest::Takes(r.engine(), rmtest::kTalkSkip); }, 3));
  r.Tap(rmtest::kTalkSkip);
  r.Settle();
  EXPECT_TRUE(r.Done("clk_firstenterrelicext"));
  EXPECT_EQ(r.Count("inv_potionlistext"), 1);
  EXPECT_FALSE(r.Locked());
}

// The medals in every order: only the third opens the mechanism, before it
// is marked; the sketch part and the room's cover follow it.
TEST(RelicsHall, OnlyTheThirdMedalOpensTheMechanismInEveryOrder) {
  std::array<const char*, 3> medals = {"bronzemedalext", "goldenmedalext", "silvermedalext"};
  do {
    SCOPED_TRACE(std::string(medals[0]) + " " + medals[1] + " " + medals[2]);
    BonusRoom r;
    r.Enter(kRoom, "get_shieldext1", {"get_goldenmedalext"},
            {"use_bronzemedalext", "use_silvermedalext", "use_goldenmedalext", "get_sketchext3"});
    for (const char* m : medals) r.Give(std::string("inv_") + m);
    r.Settle();
    r.OpenZoom("gzz_relicshallext_trophysext");
    const double cover_x = eng::O("spr_relicshallext_medal_cover").x();
    for (size_t k = 0; k < medals.size(); ++k) {
      const std::string ev = std::string("use_") + medals[k];
      EXPECT_FALSE(eng::O("spr_trophysext_sketchext3").input());
      r.DragOn(std::string("inv_") + medals[k], std::string("gfx_trophysext_") + medals[k] + "_zone", false);
      bool opened_unmarked = false;
      for (int i = 0; i < 100 && !r.Done(ev); ++i) {
        r->Advance(0.05);
        if (!r.Done(ev) && eng::Exists("anm_trophysext_anm_medal") &&
            eng::O("anm_trophysext_anm_medal").seq() == "open_medal" && eng::O("anm_trophysext_anm_medal").playing())
          opened_unmarked = true;
      }
      r.Settle();
      EXPECT_EQ(opened_unmarked, k == 2) << "use " << k + 1;
      EXPECT_EQ(eng::O("spr_relicshallext_medal_cover").x(), k == 2 ? 353 : cover_x);
    }
    EXPECT_TRUE(eng::O("spr_trophysext_sketchext3").input());
    for (const char* o : {"anm_trophysext_anm_gold", "anm_trophysext_anm_silver", "anm_trophysext_anm_bronze",
                          "anm_trophysext_anm_hh_medal"})
      EXPECT_FALSE(eng::Exists(o)) << o;
  } while (std::next_permutation(medals.begin(), medals.end()));
}

TEST(RelicsHall, AReloadWithTwoOrThreeMedalsShowsTheStandAsLeft) {
  for (bool three : {false, true}) {
    SCOPED_TRACE(three ? "three" : "two");
    BonusRoom r;
    std::vector<std::string> undo = {"use_goldenmedalext", "get_sketchext3"};
    if (three) undo = {"get_sketchext3"};
    r.Enter(kRoom, "get_shieldext1", {"use_bronzemedalext", "use_silvermedalext", "get_shieldext1"}, undo);
    if (three) {
      r.Progress()["use_goldenmedalext"] = {{"done", 1}, {"start", 1}};
      r.Reload();
    }
    EXPECT_TRUE(Visible("spr_trophysext_bronze") && Visible("spr_trophysext_silver"));
    EXPECT_NEAR(eng::O("spr_relicshallext_medal3").alpha(), 1, 1e-9);
    EXPECT_EQ(eng::Exists("anm_trophysext_anm_hh_medal"), !three);
    EXPECT_EQ(eng::O("spr_relicshallext_medal_cover").x() == 353, three);
    EXPECT_EQ(eng::O("spr_trophysext_sketchext3").input(), three);
    if (three) {
      EXPECT_EQ(eng::O("anm_trophysext_anm_medal").seq(), "open_medal");
      EXPECT_NEAR(eng::O("anm_trophysext_anm_medal").alpha(), 1, 1e-9);
    } else {
      EXPECT_TRUE(eng::O("gfx_trophysext_goldenmedalext_zone").input()) << "the third still takes its medal";
    }
  }
}

// The empty first stand answers every click until the first cup is placed,
// saving nothing; the cup frees the brush and the coin.
TEST(RelicsHall, TheEmptyStandAnswersEachClickUntilTheCupStandsThere) {
  BonusRoom r;
  r.Enter(kRoom, "use_cupext1", {"get_sketchext3"}, {"use_cupext1", "get_brushext", "get_coinext"});
  r.Give("inv_cupext1");
  r.Settle();
  r.OpenZoom("gzz_relicshallext_trophysext");
  const eng::Json before = r.Progress();
  svtest::Spy bbt("interface", {"BBTShow"});
  for (int k = 0; k < 2; ++k) {
    r.Tap("obj_trophysext_cupext1_zone2");
    r->Advance(0.1);
    EXPECT_TRUE(r.Locked());
    r.Settle();
    EXPECT_FALSE(r.Locked());
  }
  EXPECT_EQ(Remarks(bbt, "bbt_need_cupext1"), 2u);
  EXPECT_EQ(r.Progress(), before) << "nothing saved";
  EXPECT_FALSE(r.On("spr_trophysext_brushext"));
  r.DragOn("inv_cupext1", "gfx_trophysext_cupext1_zone");
  EXPECT_FALSE(eng::Exists("obj_trophysext_cupext1_zone2"));
  EXPECT_FALSE(eng::Exists("anm_trophysext_anm_hh_cup1"));
  EXPECT_TRUE(r.On("spr_trophysext_brushext") && r.On("spr_trophysext_coinext"));
  EXPECT_NEAR(eng::O("spr_relicshallext_potion_cup").alpha(), 1, 1e-9);
}

// The bake's second use, in either order, closes the zoom-in once and
// enters the details game; back with the details, the game's gate is gone.
TEST(RelicsHall, TheBakesSecondUseEntersTheDetailsGameInEitherOrder) {
  for (bool bucket_first : {true, false}) {
    SCOPED_TRACE(bucket_first ? "bucket first" : "sketch first");
    BonusRoom r;
    r.Enter(kRoom, "get_oilext", {"get_bucketext", "get_sketchext1", "get_sketchext2", "get_sketchext3"},
            {"get_oilext", "use_bucketext", "use_sketchext", "win_detailsext", "get_detailsext"});
    r.Give("inv_bucketext");
    r.Give("inv_sketchext");
    r.Settle();
    r.OpenZoom("gzz_relicshallext_bakeext");
    EXPECT_FALSE(r.On("gfx_bakeext_bucketext_zone")) << "the oil first";
    r.Press("gfx_bakeext_oilext");
    ASSERT_TRUE(r.On("gfx_bakeext_bucketext_zone"));
    const char* first = bucket_first ? "inv_bucketext" : "inv_sketchext";
    const char* second = bucket_first ? "inv_sketchext" : "inv_bucketext";
    auto zone = [](const char* item) { return std::string("gfx_bakeext_") + (item + 4) + "_zone"; };
    r.DragOn(first, zone(first));
    EXPECT_EQ(r.Zoom(), "zz_bakeext");
    EXPECT_FALSE(r.On("gmg_relicshallext_detailsext")) << "one use is not enough";
    r.DragOn(second, zone(second), false);
    while (r.Shown() != "mg_detailsext" && r->Busy()) r->Advance(0.05);
    r.Settle();
    EXPECT_EQ(r.Shown(), "mg_detailsext");
    EXPECT_EQ(r.Zoom(), "");
    EXPECT_FALSE(r.On("gzz_relicshallext_bakeext"));
    // The game's reward: the gate goes once the hall is entered again.
    r.Progress()["win_detailsext"] = {{"done", 1}, {"start", 1}};
    r.Progress()["get_detailsext"] = {{"done", 1}, {"start", 1}};
    r.Progress()["common"]["currentroom"] = kRoom;
    r.Reload();
    EXPECT_FALSE(r.On("gmg_relicshallext_detailsext"));
  }
}

// The balcony: the flower leaves the zoom-in open; the key's turn closes it
// before the door opens, and the ruins' exit opens with the open door.
TEST(RelicsHall, TheBalconyKeyClosesTheZoomInThenTheDoorOpensTheWayToTheRuins) {
  BonusRoom r;
  r.Enter(kRoom, "get_flowerext", {"get_balconykeyext"}, {"get_flowerext", "use_balconykeyext", "clk_balconykeyclkext"});
  r.Give("inv_balconykeyext");
  r.Settle();
  r.OpenZoom("gzz_relicshallext_balconydoorsext");
  r.Press("gfx_balconydoorsext_flowerext");
  EXPECT_TRUE(r.InBar("inv_flowerext"));
  EXPECT_EQ(r.Zoom(), "zz_balconydoorsext");
  EXPECT_TRUE(r.On("gfx_balconydoorsext_balconykeyext_zone"));
  r.DragOn("inv_balconykeyext", "gfx_balconydoorsext_balconykeyext_zone");
  EXPECT_TRUE(Visible("spr_relicshallext_key"));
  r.Tap("gfx_balconydoorsext_clk_balconykeyclkext_zone");
  while (r.Zoom() == "zz_balconydoorsext" && !r.Done("clk_balconykeyclkext")) r->Advance(0.05);
  EXPECT_FALSE(r.Done("clk_balconykeyclkext")) << "the zoom-in closes before the door opens";
  EXPECT_FALSE(r.On("grm_relicshallext_ruinesext"));
  r.Settle();
  EXPECT_TRUE(r.Done("clk_balconykeyclkext"));
  EXPECT_TRUE(r.On("grm_relicshallext_ruinesext"));
  EXPECT_TRUE(eng::O("grm_relicshallext_ruinesext_focus").animating(eng::Prop::Alpha));
  EXPECT_FALSE(eng::Exists("spr_relicshallext_close_door"));
  EXPECT_FALSE(r.On("gzz_relicshallext_balconydoorsext"));
  r.Reload();
  EXPECT_TRUE(r.On("grm_relicshallext_ruinesext"));
  EXPECT_NEAR(eng::O("spr_relicshallext_open_door").alpha(), 1, 1e-9);
}

// The spinning wheel: the milk and the wheel are independent; the rope
// flies from the wheel's animation; the last of the six closes the zoom-in.
TEST(RelicsHall, TheSpinningWheelsSixStepsCloseItWithTheLastOfThem) {
  BonusRoom r;
  r.Enter(kRoom, "clk_milkpourext", {"get_spokeext1", "get_spokeext2", "get_spokeext3", "get_spokeext4"},
          {"clk_milkpourext", "get_milkext", "use_spokeext", "use_webext", "get_ropesext", "get_tuftext"});
  r.Give("inv_spokeext");
  r.Give("inv_webext");
  eng::O("inv_spokeext").drag(true);
  r.Settle();
  r.OpenZoom("gzz_relicshallext_spinningext");
  r.DragOn("inv_spokeext", "gfx_spinningext_spokeext_zone");
  EXPECT_TRUE(r.On("gfx_spinningext_webext_zone"));
  EXPECT_NEAR(eng::O("spr_relicshallext_wheel").alpha(), 1, 1e-9);
  r.DragOn("inv_webext", "gfx_spinningext_webext_zone");
  EXPECT_TRUE(eng::O("obj_spinningext_rope_hint").input());
  svtest::Spy adds("interface", {"InventoryItemAdd"});
  r.Press("obj_spinningext_rope_hint");
  EXPECT_EQ(std::count_if(adds.calls().begin(), adds.calls().end(),
                          [](const std::string& c) {
                            return c.rfind("InventoryItemAdd(inv_ropesext, anm_spinningext_anm_static", 0) == 0;
                          }),
            1);
  r.Press("gfx_spinningext_tuftext");
  EXPECT_EQ(r.Zoom(), "zz_spinningext") << "the milk is still to come";
  r.Press("gfx_spinningext_clk_milkpourext_zone");
  r.Press("gfx_spinningext_milkext");
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(r.On("gzz_relicshallext_spinningext"));
  for (const char* i : {"inv_ropesext", "inv_tuftext", "inv_milkext"}) EXPECT_TRUE(r.InBar(i)) << i;
  r.Reload();
  EXPECT_NEAR(eng::O("spr_relicshallext_wheel").alpha(), 1, 1e-9);
  EXPECT_FALSE(eng::Exists("spr_relicshallext_plate"));
}

}  // namespace

// The potion list gives its ingredients only once all six are laid on it: a
// press on the pick-up's place before that gives nothing.
TEST(RelicsHall, ThePotionListGivesNoIngredientsBeforeTheyAreLaidOnIt) {
  BonusRoom r;
  r.Enter(kRoom, "get_potionlistext", {"get_potionlistext"});
  ASSERT_EQ(r.OpenView("inv_potionlistext"), "inv_complex_potionlistext");
  r.Click("gfx_potionlistext_ingredientsext");
  r.Settle();
  EXPECT_FALSE(r.Done("get_ingredientsext"));
  EXPECT_FALSE(r.InBar("inv_ingredientsext"));
  EXPECT_FALSE(r.Locked());
}

// Once the six are laid, a press on the pick-up gives it.
TEST(RelicsHall, ThePotionListGivesTheIngredientsOnceAllSixAreLaid) {
  BonusRoom r;
  const std::vector<std::string> laid = {"use_tearsext", "use_tuftext",  "use_flowerext",
                                         "use_maneext",  "use_pollenext", "use_heatherext"};
  std::vector<std::string> also = laid;
  also.push_back("get_potionlistext");
  r.Enter(kRoom, "get_potionlistext", also);
  ASSERT_EQ(r.OpenView("inv_potionlistext"), "inv_complex_potionlistext");
  r.Settle();
  EXPECT_EQ(r.Click("gfx_potionlistext_ingredientsext"), "gfx_potionlistext_ingredientsext");
  r.Settle();
  EXPECT_TRUE(r.Done("get_ingredientsext"));
  EXPECT_TRUE(r.InBar("inv_ingredientsext"));
}
