// The dark street on the real main story: the tokens into the creatures
// game, the slots' refusal, the broom's catch, the cellar's small game and
// the stable's chain.
#include <gtest/gtest.h>

#include "game/levels/level/rm_darkstreet/rm_darkstreet.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;

game::RmDarkstreet& Room() { return *dynamic_cast<game::RmDarkstreet*>(eng::Mod("rm_darkstreet")); }
std::string Current() { return game::Common::Get()->GetCurrentRoom(); }

// Steps the clock a frame at a time until `done` holds (at most `max` s).
template <class F>
bool Until(StoryRoom& r, F done, double max = 10) {
  for (double t = 0; t < max; t += 0.02) {
    if (done()) return true;
    r->Advance(0.02);
  }
  return done();
}

TEST(Darkstreet, TheSecondTokenTakesTheFileLightsTheGateAndEntersTheGameInEitherOrder) {
  for (bool first1 : {true, false})
    for (bool file : {true, false})
      for (bool twig : {true, false}) {
        SCOPED_TRACE(std::string(first1 ? "token 1 first" : "token 2 first") + (file ? ", file taken" : "") +
                     (twig ? ", twig used" : ""));
        std::vector<std::string> undo;
        if (!file) undo = {"get_file", "use_file_lake"};
        if (!twig) undo.insert(undo.end(), {"use_twig", "get_twoheart"});
        StoryRoom r;
        r.Enter("rm_darkstreet", "use_token1", {"use_magicbroom", "get_token2", "get_saddle"}, undo);
        ASSERT_EQ(r.Shown(), "rm_darkstreet");
        r.OpenZoom("gzz_darkstreet_signboard");
        ASSERT_EQ(r.Zoom(), "zz_signboard");
        const std::string first = first1 ? "1" : "2", second = first1 ? "2" : "1";
        r.DragOn("inv_token" + first, "gfx_signboard_token" + first + "_zone");
        EXPECT_TRUE(r.Done("use_token" + first));
        EXPECT_FALSE(r.Locked()) << "the first token unlocks at once";
        EXPECT_FALSE(r.On("gmg_darkstreet_creatures"));
        EXPECT_EQ(r.Done("get_file"), file);
        EXPECT_EQ(eng::O("spr_darkstreet_tr_f" + first).alpha(), 1);
        // The file must be in before the second token counts.
        bool file_before = false;
        game::cmn().AddSubscriber("use_token" + second + "_end", [&] { file_before = r.Done("get_file"); });
        svtest::Spy inv("interface", {"InventoryItemAdd"});
        r.DragOn("inv_token" + second, "gfx_signboard_token" + second + "_zone", false);
        ASSERT_TRUE(Until(r, [&] { return r.Done("use_token" + second); }));
        EXPECT_TRUE(file_before);
        size_t files = 0;
        for (const std::string& call : inv.calls()) files += call.rfind("InventoryItemAdd(inv_file,", 0) == 0;
        EXPECT_EQ(files, file ? 0u : 1u);
        EXPECT_TRUE(r.On("gmg_darkstreet_creatures"));
        EXPECT_TRUE(r.Locked()) << "locked until the game is entered";
        EXPECT_EQ(r.Zoom(), "") << "the signboard closes, complete or not";
        EXPECT_EQ(eng::O("gzz_darkstreet_signboard").visible(), !twig) << "an unfinished signboard keeps its gate";
        r->Advance(0.45);
        EXPECT_EQ(Current(), "rm_darkstreet");
        r->Advance(0.1);
        EXPECT_EQ(Current(), "mg_creatures") << "entered 0.51 s after the end steps";
        r.Settle();
        EXPECT_EQ(r.Shown(), "mg_creatures");
        EXPECT_FALSE(r.Locked());
        EXPECT_TRUE(r.InBar("inv_file"));
        // The game's way back leads to the street, its gate still open.
        EXPECT_EQ(qvtest::PressOn(r.engine(), "grm_creatures_darkstreet"), "grm_creatures_darkstreet");
        r.Settle();
        EXPECT_EQ(r.Shown(), "rm_darkstreet");
        EXPECT_TRUE(r.On("gmg_darkstreet_creatures"));
      }
}

TEST(Darkstreet, AReloadShowsTheCreaturesGateBetweenTheTokensAndTheStatuetteOnly) {
  struct Case {
    const char* upto;
    bool gate, opened, dolphin;
  } cases[] = {{"use_token2", false, false, false},
               {"win_creatures", true, false, false},
               {"get_elfstatuette", true, true, true},
               {"use_elfstatuette", false, true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.upto);
    StoryRoom r;
    r.Enter("rm_darkstreet", k.upto);
    EXPECT_EQ(r.On("gmg_darkstreet_creatures"), k.gate);
    EXPECT_EQ(eng::O("spr_darkstreet_mmg_open").alpha(), k.opened ? 1 : 0);
    EXPECT_EQ(eng::O("spr_darkstreet_dolphin").alpha(), k.dolphin ? 1 : 0);
  }
}

// A record saved with a zoom-in as its room (an older game's) opens the
// zoom-in's room, the zoom-in shut and opened again by its gate.
TEST(Darkstreet, ASavedZoomInAsTheRoomEntersItsRoom) {
  StoryRoom r;
  r.Enter("zz_signboard", "use_token1", {"use_magicbroom", "get_token2", "get_saddle"});
  EXPECT_EQ(r.Shown(), "rm_darkstreet");
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_EQ(r.Progress()["common"]["currentroom"], "rm_darkstreet");
  r.OpenZoom("gzz_darkstreet_signboard");
  EXPECT_EQ(r.Zoom(), "zz_signboard");
  r.DragOn("inv_token1", "gfx_signboard_token1_zone");
  EXPECT_TRUE(r.Done("use_token1"));
}

TEST(Darkstreet, TheSlotsGlowOnlyWhereATokenIsMissingAndNeverLeaveTheInputLocked) {
  for (int placed : {0, 1, 2}) {
    SCOPED_TRACE(placed);
    StoryRoom r;
    std::vector<std::string> also;
    if (placed >= 1) also.push_back("use_token1");
    if (placed == 2) also.push_back("use_token2");
    r.Enter("rm_darkstreet", "use_token1", also);
    // Both tokens in, the signboard is complete and its gate gone: only a
    // debug jump still opens it.
    if (placed == 2) eng::O("gzz_darkstreet_signboard").enable(true);
    r.OpenZoom("gzz_darkstreet_signboard");
    // A press on an empty slot; with both filled no slot is left to press.
    if (placed < 2)
      r.Tap("gfx_signboard_token2_zone");
    else
      eng::Call("rm_darkstreet", "idle_token");
    EXPECT_EQ(r.Locked(), placed < 2);
    r->Advance(0.2);
    EXPECT_NEAR(eng::O("spr_signboard_subroot_f_light_1").alpha(), placed >= 1 ? 0 : 1, 0.1);
    EXPECT_NEAR(eng::O("spr_signboard_subroot_f_light_2").alpha(), placed == 2 ? 0 : 1, 0.1);
    r->Advance(0.25);
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(eng::O("spr_signboard_subroot_f_light_2").alpha(), 0);
  }
}

TEST(Darkstreet, TheNettingWaitsForTheBroomsPassAndTheCaughtBroomRestsAfterAReload) {
  StoryRoom r;
  r.Enter("rm_darkstreet", "use_netting");
  eng::Obj broom("anm_darkstreet_broom");
  EXPECT_EQ(broom.seq(), "static_broom");
  EXPECT_TRUE(broom.playing());
  // A room left and entered again loops it afresh.
  r.Progress()["common"]["currentroom"] = "rm_darkstreet";
  r.Reload();
  EXPECT_TRUE(eng::O("anm_darkstreet_broom").playing());
  r->Advance(0.5);
  r.DragOn("inv_netting", "gfx_darkstreet_netting_zone", false);
  EXPECT_TRUE(r.Locked()) << "locked at the drop";
  EXPECT_EQ(eng::O("anm_darkstreet_broom").seq(), "static_broom") << "the running pass plays out";
  ASSERT_TRUE(Until(r, [] { return eng::O("anm_darkstreet_broom").seq() == "cath_broom"; }, 2));
  r.Settle();
  EXPECT_TRUE(r.Done("use_netting"));
  EXPECT_TRUE(r.InBar("inv_magicbroom"));
  EXPECT_FALSE(r.Locked());
  for (bool reloaded : {false, true}) {
    SCOPED_TRACE(reloaded ? "reloaded" : "live");
    if (reloaded) r.Reload();
    eng::Obj b("anm_darkstreet_broom");
    EXPECT_EQ(b.seq(), "cath_broom_end");
    EXPECT_FALSE(b.playing());
  }
}

// The cellar with its game under way.
struct Cellar : StoryRoom {
  Cellar() {
    Enter("rm_darkstreet", "get_horseshoe2");
    OpenZoom("gzz_darkstreet_cellar");
    Press("gfx_cellar_horseshoe2");
  }
  eng::Json& Saved() { return Progress()["win_cellarminiho"]["state"]; }
  void Find(const std::string& key) {
    Click("spr_cellar_" + key);
    Settle();
  }
};

TEST(CellarGame, TheHorseshoeStartsItAndEachFindIsSavedTheMeatLeavingTheStreetWithFff) {
  Cellar c;
  EXPECT_EQ(c.Saved(), (eng::Json{{"find", eng::Json::object()}}));
  EXPECT_FALSE(c.Locked());
  EXPECT_EQ(eng::O("spr_cellar_task_panel").parent().name(), "int_frame_subroom_impl");
  EXPECT_EQ(eng::O("spr_cellar_task_panel").alpha(), 1);
  EXPECT_EQ(eng::O("spr_cellar_ho_close_dark").alpha(), 0);
  c.Find("fff");
  EXPECT_FALSE(eng::Exists("spr_darkstreet_meat")) << "gone with the find, before the win";
  EXPECT_EQ(c.Saved(), (eng::Json{{"find", {{"fff", true}}}}));
  svtest::Spy hints("common_impl", {"HintShowAnm"});
  c.PressHint();
  c.Settle();
  c.Find("aaa");
  c.PressHint();
  c.Settle();
  EXPECT_EQ(hints.calls(), (std::vector<std::string>{"HintShowAnm(spr_cellar_aaa)", "HintShowAnm(spr_cellar_bbb)"}))
      << "the first unfound in task order";
  // Closed and opened again: the panel comes back, the cover is gone.
  c.CloseZoom();
  EXPECT_FALSE(eng::O("spr_cellar_task_panel").parent().exists());
  c.OpenZoom("gzz_darkstreet_cellar");
  EXPECT_EQ(eng::O("spr_cellar_task_panel").alpha(), 1);
  EXPECT_FALSE(eng::Exists("spr_cellar_ho_close_dark"));
  // A reload in the middle: found ones stay invisible and inert.
  c.Reload();
  EXPECT_FALSE(eng::Exists("spr_darkstreet_meat"));
  c.OpenZoom("gzz_darkstreet_cellar");
  for (const char* k : {"aaa", "fff"}) {
    EXPECT_EQ(eng::O(std::string("spr_cellar_") + k).alpha(), 0) << k;
    EXPECT_FALSE(eng::O(std::string("spr_cellar_") + k).input()) << k;
  }
  EXPECT_TRUE(eng::O("spr_cellar_bbb").input());
  EXPECT_EQ(eng::O("spr_cellar_task_panel").alpha(), 1);
}

TEST(CellarGame, TheLastFindSavesAtOnceWinsAfterAPauseAndTheMeatComesWithTheDialogsClose) {
  Cellar c;
  for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee"}) c.Find(k);
  svtest::Spy inv("interface", {"InventoryItemAdd"});
  c.Click("spr_cellar_fff");
  EXPECT_EQ(c.Saved()["find"].size(), 6u) << "the last find is saved at once";
  EXPECT_TRUE(c.Locked());
  c->Advance(0.25);
  EXPECT_FALSE(c.Done("win_cellarminiho"));
  EXPECT_EQ(c.Zoom(), "zz_cellar");
  c->Advance(0.1);
  EXPECT_TRUE(c.Done("win_cellarminiho")) << "marked as the dialog opens";
  EXPECT_EQ(c.Zoom(), "");
  EXPECT_FALSE(eng::O("gzz_darkstreet_cellar").visible());
  EXPECT_FALSE(c.Locked());
  c.Settle();
  EXPECT_EQ(inv.count("InventoryItemAdd(inv_meat, spr_cellar_meat)"), 0u);
  c.TapWhenOffered(rmtest::kWonClose);
  c.Settle();
  EXPECT_EQ(inv.count("InventoryItemAdd(inv_meat, spr_cellar_meat)"), 1u);
  // Asked again, as no press can: still one meat.
  eng::Call("rm_darkstreet", "win_cellarminiho");
  EXPECT_EQ(inv.count("InventoryItemAdd(inv_meat, spr_cellar_meat)"), 1u) << "one meat";
  c.Reload();
  EXPECT_TRUE(c.InBar("inv_meat"));
}

TEST(CellarGame, AQuitBeforeTheWinWinsAtTheNextOpeningAndADamagedStateStartsAfresh) {
  {
    Cellar c;
    for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee", "fff"}) c.Click(std::string("spr_cellar_") + k);
    c.Reload();  // within the 0.3 s
    EXPECT_FALSE(c.Done("win_cellarminiho"));
    c.OpenZoom("gzz_darkstreet_cellar");
    c.Settle();
    EXPECT_TRUE(c.Done("win_cellarminiho"));
    c.TapWhenOffered(rmtest::kWonClose);
    c.Settle();
    EXPECT_TRUE(c.InBar("inv_meat"));
  }
  for (const char* bad : {R"({"find":{"zzz":true}})", R"({"find":{"aaa":1}})", R"({"find":[]})",
                          R"({"find":{},"unmark":{}})", R"([1])"}) {
    SCOPED_TRACE(bad);
    Cellar c;
    c.Saved() = eng::Json::parse(bad);
    c.Reload();
    c.OpenZoom("gzz_darkstreet_cellar");
    EXPECT_TRUE(c.Lines("saved state of cellarminiho"));
    EXPECT_TRUE(eng::O("spr_cellar_aaa").input());
    EXPECT_FALSE(Room().cellar()->found("aaa"));
  }
}

// The phone's back key before the task panel has shown: its wait goes with
// the cellar, so no later zoom-in's frame gets the panel, and the next
// opening shows it and takes finds.
TEST(CellarGame, LeftBeforeItsPanelShowsTheCellarTakesThePanelsWaitAlong) {
  for (double at : {0.1, 0.45}) {
    SCOPED_TRACE(at);
    StoryRoom r("level", "std", "android");
    r.Enter("rm_darkstreet", "get_horseshoe2");
    r.OpenZoom("gzz_darkstreet_cellar");
    eng::Call("rm_darkstreet", "get_horseshoe2");
    r->Advance(at);
    r->input().Back();
    r.Settle();
    EXPECT_EQ(r.Zoom(), "");
    EXPECT_FALSE(eng::O("spr_cellar_task_panel").parent().exists()) << "on no frame";
    EXPECT_FALSE(r.Locked());
    r.OpenZoom("gzz_darkstreet_cellar");
    EXPECT_EQ(eng::O("spr_cellar_task_panel").parent().name(), "int_frame_subroom_impl");
    EXPECT_EQ(eng::O("spr_cellar_task_panel").alpha(), 1);
    r.Press("spr_cellar_aaa");
    EXPECT_EQ(r.Progress()["win_cellarminiho"]["state"], (eng::Json{{"find", {{"aaa", true}}}}));
  }
}

// The back key or a quit between the last find and its win: the win comes
// with the close, or at the next opening after the restart.
TEST(CellarGame, TheBackKeyOrAQuitInsideTheWinsPauseStillWins) {
  for (bool back : {true, false}) {
    SCOPED_TRACE(back ? "back" : "quit");
    StoryRoom r("level", "std", "android");
    r.Enter("rm_darkstreet", "get_horseshoe2");
    r.OpenZoom("gzz_darkstreet_cellar");
    eng::Call("rm_darkstreet", "get_horseshoe2");
    r.Settle();
    for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee"}) r.Press(std::string("spr_cellar_") + k);
    r.Tap("spr_cellar_fff");
    r->Advance(0.1);
    if (back) {
      r->input().Back();
      r.Settle();
      EXPECT_TRUE(r.Done("win_cellarminiho"));
      EXPECT_FALSE(r.Locked());
      eng::Call("common_impl", "DialogHo_Hide");
      r.Settle();
      EXPECT_TRUE(r.InBar("inv_meat"));
      continue;
    }
    const eng::Json left = r.Quit();
    StoryRoom again;
    again.Resume(left);
    EXPECT_FALSE(again.Done("win_cellarminiho"));
    again.OpenZoom("gzz_darkstreet_cellar");
    again.Settle();
    EXPECT_TRUE(again.Done("win_cellarminiho"));
    EXPECT_FALSE(again.Locked());
  }
}

// The street reads the cellar's mark of "fff" from the cellar's record: a
// mark of another kind is no mark, and the street starts and leads on.
TEST(CellarGame, ADamagedMarkOfTheMeatLeavesTheStreetsStartAndItsExitsWhole) {
  for (const eng::Json& bad : {eng::Json(1), eng::Json("x"), eng::Json(nullptr), eng::Json::array(), eng::Json::object()}) {
    SCOPED_TRACE(bad.dump());
    StoryRoom r;
    const eng::Json state = {{"find", {{"aaa", true}, {"fff", bad}}}};
    r.before_load = [&] { r.Progress()["win_cellarminiho"] = {{"done", 0}, {"start", 1}, {"state", state}}; };
    r.Enter("rm_darkstreet", "win_cellarminiho");
    EXPECT_FALSE(r.Lines("script error"));
    EXPECT_TRUE(eng::Exists("spr_darkstreet_meat"));
    EXPECT_EQ(r.Progress()["win_cellarminiho"]["state"], state) << "the record is left as it was";
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(qvtest::PressOn(r.engine(), "grm_darkstreet_lake"), "grm_darkstreet_lake");
    EXPECT_EQ(Current(), "rm_lake");
  }
}

// The stable at a stage: every event before `upto` done, the bridle and the
// saddle held.
struct Stable : StoryRoom {
  explicit Stable(const std::string& upto) {
    Enter("rm_darkstreet", upto, {"use_horseshoe1", "use_horseshoe2", "win_saddlebag", "get_bridle", "get_saddle"});
    OpenZoom("gzz_darkstreet_stable");
  }
  bool Under(const std::string& video, const std::string& root) {
    return eng::Exists(video) && eng::O(video).parent().name() == root;
  }
};

TEST(Stable, AnItemTooEarlyIsRefusedWithItsStagesVideoAndTheLoopComesBack) {
  Stable s("use_meat");
  ASSERT_TRUE(s.Under("vid_stable_vid_griph_gyve_static_1", "obj_stable_vid_griph_gyve_root"));
  // Dropped as the player drags it from the bar.
  eng::Point2 from = eng::O("inv_bridle").world();
  eng::Object* hit = s->input().Down(from);
  ASSERT_NE(hit, nullptr);
  ASSERT_TRUE(s->input().DragStart(*hit));
  s->Advance(0.5);
  const eng::Point2 to = eng::O("gfx_stable_meat_zone").world();
  s->input().Move(to);
  s->input().Release(to);
  EXPECT_TRUE(s.Locked()) << "refused by the meat's zone";
  s->Advance(0.05);
  EXPECT_FALSE(s.Under("vid_stable_vid_griph_gyve_static_1", "obj_stable_vid_griph_gyve_root"));
  EXPECT_TRUE(s.Under("vid_stable_vid_griph_gyve_click", "zz_stable"));
  s.Settle();
  EXPECT_FALSE(s.Locked());
  EXPECT_FALSE(s.Done("use_bridle"));
  EXPECT_TRUE(s.Under("vid_stable_vid_griph_gyve_static_1", "obj_stable_vid_griph_gyve_root"));
  EXPECT_FALSE(s.Under("vid_stable_vid_griph_gyve_click", "zz_stable"));
}

// The meat's zone is the head; the animal's body around it takes the meat
// too.
TEST(Stable, TheMeatDroppedOnTheAnimalsBodyFeedsIt) {
  Stable s("use_meat");
  svtest::Spy bbt("interface", {"BBTShow"});
  eng::Scene& scene = s->scene();
  const eng::Object& body = *scene.Find("obj_stable_meat_zone_dop");
  const eng::Object& head = *scene.Find("gfx_stable_meat_zone");
  const eng::Rect b = scene.HitArea(body), h = scene.HitArea(head);
  const double body_bottom = scene.LocalToWorld(body, {b.x, b.y + b.h}).y;
  const double head_bottom = scene.LocalToWorld(head, {h.x, h.y + h.h}).y;
  ASSERT_LT(head_bottom + 20, body_bottom);
  s.DragTo("inv_meat", {qvtest::MiddleOf(s.engine(), "obj_stable_meat_zone_dop").x, (head_bottom + body_bottom) / 2});
  EXPECT_TRUE(s.Done("use_meat"));
  EXPECT_FALSE(s.InBar("inv_meat"));
  EXPECT_TRUE(bbt.calls().empty()) << "no wrong-use remark";
}

TEST(Stable, TheChainKeepsItsLockTimelineAndEachStageComesBackAlone) {
  Stable s("use_meat");
  s.DragOn("inv_meat", "gfx_stable_meat_zone");
  ASSERT_TRUE(s.Done("use_meat"));
  EXPECT_TRUE(s.On("gfx_stable_file_stable_zone"));
  // The file: its animation at once, the freeing video 1.85 s later.
  s.DragOn("inv_file", "gfx_stable_file_stable_zone", false);
  EXPECT_TRUE(eng::O("anm_stable_anim_use_file").playing());
  s->Advance(1.8);
  EXPECT_FALSE(s.Under("vid_stable_vid_griph_gyve_free", "zz_stable"));
  EXPECT_TRUE(s.Locked());
  s->Advance(0.15);
  EXPECT_TRUE(s.Under("vid_stable_vid_griph_gyve_free", "zz_stable"));
  s.Settle();
  EXPECT_TRUE(s.Done("use_file_stable"));
  EXPECT_TRUE(s.Under("vid_stable_vid_griph_1_static_1", "obj_stable_vid_griph_1_root"));
  // The bridle unlocks at 0.25 s while the loops still cross-fade.
  s.DragOn("inv_bridle", "gfx_stable_bridle_zone", false);
  s->Advance(0.2);
  EXPECT_TRUE(s.Locked());
  s->Advance(0.1);
  EXPECT_TRUE(s.Done("use_bridle"));
  EXPECT_FALSE(s.Locked());
  EXPECT_LT(eng::O("vid_stable_vid_griph_1a_static_1").alpha(), 1) << "still fading in";
  s.Settle();
  // The saddle by its timer of 0.5 s.
  s.DragOn("inv_saddle", "gfx_stable_saddle_zone", false);
  s->Advance(0.45);
  EXPECT_TRUE(s.Locked());
  s->Advance(0.1);
  EXPECT_TRUE(s.Done("use_saddle"));
  EXPECT_FALSE(s.Locked());
  s.Settle();
  EXPECT_TRUE(s.On("gfx_stable_hippogriff") || eng::O("gfx_stable_hippogriff").visible());
  s.Click("gfx_stable_hippogriff");
  s.Settle();
  EXPECT_TRUE(s.InBar("inv_hippogriff"));
  // Reloads per stage: only the present stage's loop stands under its root,
  // and its zone takes the next item.
  struct Stage {
    const char* upto;
    int set;  // index into `sets`
    const char* zone;
  } stages[] = {{"use_meat", 0, "gfx_stable_meat_zone"},
                {"use_file_stable", 0, "gfx_stable_file_stable_zone"},
                {"use_bridle", 1, "gfx_stable_bridle_zone"},
                {"use_saddle", 2, "gfx_stable_saddle_zone"},
                {"get_hippogriff", 3, "gfx_stable_hippogriff"}};
  const std::pair<const char*, const char*> sets[] = {
      {"vid_stable_vid_griph_gyve_static_1", "obj_stable_vid_griph_gyve_root"},
      {"vid_stable_vid_griph_1_static_1", "obj_stable_vid_griph_1_root"},
      {"vid_stable_vid_griph_1a_static_1", "obj_stable_vid_griph_1a_root"},
      {"vid_stable_vid_griph_2_static_2", "obj_stable_vid_griph_2_root"}};
  for (const Stage& st : stages) {
    SCOPED_TRACE(st.upto);
    Stable r(st.upto);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(r.Under(sets[i].first, sets[i].second), i == st.set) << sets[i].first;
    EXPECT_TRUE(eng::Exists(st.zone) && eng::O(st.zone).visible()) << st.zone;
  }
  StoryRoom taken;
  taken.Enter("rm_darkstreet", "use_hippogriff_lake");
  EXPECT_FALSE(eng::Exists("spr_darkstreet_griphon"));
  EXPECT_FALSE(eng::O("obj_darkstreet_videoroot").visible());
}

}  // namespace
