// The bonus chapter's square before the fountain on the real chapter: the
// princess's talks and the device, the mechanism, the golem and the racks
// with the three-wheel lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/levels/common/common_impl.h"
#include "game/levels/levelext/rm_nearfountext/rm_nearfountext.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/hoscenes/ho_scenes_env.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::BonusRoom;
using rmtest::Remarks;

constexpr const char* kRoom = "rm_nearfountext";
constexpr const char* kJoins = "vid_nearfountext_vid_princess_joins_mechanism_110";
constexpr const char* kPrincess1 = "vid_nearfountext_vid_princess_stat_1_61";
constexpr const char* kGolem = "anm_golemext_anm_golem";
constexpr const char* kGolemGate = "gzz_nearfountext_golemext";
constexpr const char* kOverlay = "obj_racksext_win_racksext_zoom";

// The fixture shared by the tests below: a BonusRoom with helpers for talks, looping videos and
// the three-wheel lock. The lock is watched from two sides, its saved state through Saved() and
// the pictures on its wheels through Wheel(), because the two part on a winning move and on a
// skip.
struct Near : BonusRoom {
  bool Until(const std::function<bool()>& cond, double max = 10) { return rmtest::Until(*this, cond, max); }
  // Dereferences the result of Find without a check, so call it only after Enter has brought the
  // room up.
  game::RmNearfountext& Room() { return *engine().modules().Find<game::RmNearfountext>(kRoom); }
  bool Talking() { return game::CommonImpl::Get()->conversation.running(); }
  // Reads the talk to its end, or skips it at its first phrase.
  void EndTalk(bool skip) {
    // Waits for the skip button to take input and not just for the talk to run, since a click sent
    // earlier would be lost. A failed ASSERT here leaves only this helper; the calling test goes
    // on.
    ASSERT_TRUE(Until([this] { return Talking() && qvtest::Takes(engine(), "obj_int_dialog_character_skip"); }, 3));
    if (skip) {
      Click("obj_int_dialog_character_skip");
    } else {
      // At most four clicks, so a talk that hangs fails at the last check instead of looping for
      // ever. A talk that needs more than four clicks would need a higher bound. The second of
      // waiting lets each phrase come up before it is clicked on.
      for (int i = 0; i < 4 && Talking(); ++i) {
        (*this)->Advance(1);
        Click("obj_int_dialog_character_input");
      }
    }
    Settle();
    EXPECT_FALSE(Talking());
  }
  // A video counts as looping only while it also hangs on a parent, because these rooms take a
  // video off the scene by detaching it.
  static bool Loops(const char* v) { return rmtest::Playing(v) && eng::O(v).parent().exists(); }
  // Falls back to a null Json when the record holds no state, which the tests read as a lock that
  // has saved nothing yet.
  eng::Json Saved() { return Progress()["win_racksext"].value("state", eng::Json()); }
  // The lock's zoom-in opened and its overlay opened by its zone.
  void OpenLock() {
    // The order matters: the zone that opens the overlay lies inside the zoom-in, and it leads to
    // the overlay only once the wheel is mounted. The tests therefore enter at win_racksext before
    // they call this.
    OpenZoom("gzz_nearfountext_racksext");
    Settle();
    Press("gfx_racksext_win_racksext_zone");
    ASSERT_TRUE(On(kOverlay));
  }
  // Gives the picture now on wheel w, to be compared with Pic(v), the picture of value v. So
  // Wheel(1) == Pic(2) says that the first wheel shows a 2.
  std::string Wheel(int w) { return eng::O("spr_racksext_" + std::to_string(w) + "_1").res(); }
  std::string Pic(int v) { return "assets/levels/levelext/rm_nearfountext/zz_racksext/" + std::to_string(v); }
};

// The device's video leads into the third talk, read or skipped: the disc
// base comes once, and the device counts as used only once the talk ends.
TEST(NearFountain, TheDeviceLeadsIntoTheThirdTalkWhichHandsTheDiscBaseOnceAndMarksTheDeviceLast) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "read");
    Near r;
    r.Enter(kRoom, "use_deviceext");
    ASSERT_TRUE(r.InBar("inv_deviceext"));
    EXPECT_TRUE(r.Until([] { return Near::Loops(kPrincess1); }, 4));
    svtest::Spy bbt("interface", {"BBTShow"});
    svtest::Spy marks("int_button_task", {"Update_FromSetEventDone"});
    svtest::Spy order("common_impl", {"SetEventDone"});
    // Handing over order makes both spies write into one log. Without it the remark, which goes
    // through the interface, could not be placed among the events, which go through common_impl.
    svtest::Spy order_ui("interface", {"BBTShow"}, order);
    // With false the drag is not played out to its end, so the checks below can catch the video,
    // the lock and the talk on the way.
    r.DragOn("inv_deviceext", "gfx_nearfountext_deviceext_zone", false);
    ASSERT_TRUE(r.Until([] { return rmtest::Playing(kJoins); }, 1));
    EXPECT_FALSE(r.InBar("inv_deviceext"));
    EXPECT_FALSE(Near::Loops(kPrincess1)) << "the first loop made way";
    EXPECT_TRUE(r.Locked());
    ASSERT_TRUE(r.Until([&] { return r.Talking(); }, 8));
    // The item leaves the bar at the drop but the step is marked only after the talk. A game left
    // in between relies on this gap: the step still reads as undone, so the load can hand the
    // device back.
    EXPECT_FALSE(r.Done("use_deviceext")) << "not yet, though the device is gone";
    EXPECT_FALSE(eng::O(kJoins).parent().exists());
    r.EndTalk(skip);
    EXPECT_EQ(r.Count("inv_discbaseext"), 1);
    EXPECT_FALSE(eng::O("inv_discbaseext").drag());
    for (const char* ev : {"dlg_nearfountext_princessext3", "get_discbaseext", "use_deviceext"})
      EXPECT_TRUE(r.Done(ev)) << ev;
    const auto& m = marks.calls();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back(), "Update_FromSetEventDone(use_deviceext)") << "the device is marked last";
    EXPECT_EQ(std::count(m.begin(), m.end(), "Update_FromSetEventDone(use_deviceext)"), 1);
    // The last filter is left open because the remark is logged with its arguments; the full line,
    // with its empty braces, comes back in the expected list.
    EXPECT_EQ(order.Among({"SetEventDone(dlg_nearfountext_princessext3)", "SetEventDone(get_discbaseext)",
                           "SetEventDone(use_deviceext)", "BBTShow(bbt_after_princessext3"}),
              (std::vector<std::string>{"SetEventDone(dlg_nearfountext_princessext3)", "SetEventDone(get_discbaseext)",
                                        "BBTShow(bbt_after_princessext3, {})", "SetEventDone(use_deviceext)"}))
        << "the talk, its disc base, the remark, then the device";
    EXPECT_EQ(Remarks(bbt, "bbt_after_princessext3"), 1u);
    EXPECT_TRUE(r.On("obj_nearfountext_princess_bbt"));
    EXPECT_FALSE(r.Locked());
    // Either of two loops may be running by now, so both are accepted.
    EXPECT_TRUE(r.Until([] { return Near::Loops("vid_nearfountext_vid_princess_stat_2_50") ||
                                    Near::Loops("vid_nearfountext_vid_princess_tune_130"); }, 6));
    // Saved and loaded again to show that replaying the finished steps does not hand out a second
    // disc base.
    r->profiles().Save();
    r.Reload();
    EXPECT_EQ(r.Count("inv_discbaseext"), 1);
  }
}

TEST(NearFountain, AGameLeftDuringTheThirdTalkGivesTheDeviceBack) {
  Near r;
  r.Enter(kRoom, "use_deviceext");
  r.DragOn("inv_deviceext", "gfx_nearfountext_deviceext_zone", false);
  ASSERT_TRUE(r.Until([&] { return r.Talking(); }, 8));
  // Saved in the middle of the talk, with the device out of the bar and its step unmarked. The
  // load has to go by the step and not by the bar: the device, its zone and the princess's first
  // loop all return, and no disc base is given.
  r->profiles().Save();
  r.Reload();
  EXPECT_TRUE(r.InBar("inv_deviceext"));
  EXPECT_FALSE(r.Done("use_deviceext"));
  EXPECT_FALSE(r.InBar("inv_discbaseext"));
  EXPECT_TRUE(r.On("gfx_nearfountext_deviceext_zone"));
  EXPECT_TRUE(r.Until([] { return Near::Loops(kPrincess1); }, 4));
}

// The second talk from its zone; the fourth starts by itself on the return
// from the won scene, once.
TEST(NearFountain, TheSecondTalkOpensTheDevicesPlaceAndTheFourthStartsByItselfOnce) {
  {
    // The block ends this game before the second one is built below.
    Near r;
    r.Enter(kRoom, "dlg_nearfountext_princessext2");
    EXPECT_FALSE(r.On("gfx_nearfountext_deviceext_zone"));
    svtest::Spy task("interface", {"SetTask"});
    r.Press("gfx_nearfountext_dlg_nearfountext_princessext2_zone");
    r.EndTalk(false);
    EXPECT_EQ(task.count("SetTask(leveltask_ce_10)"), 1u);
    EXPECT_TRUE(r.Done("dlg_nearfountext_princessext2"));
    EXPECT_TRUE(r.On("gfx_nearfountext_deviceext_zone"));
  }
  // The scene's last find, the player back from its won dialog.
  Near r;
  // Set before Enter, which runs it ahead of the load, so the scene's record is already in place
  // when the level comes up.
  r.before_load = [&r] { r.Progress()["win_onpanelhoext"] = hoscenes::PanelRecord(game::ho::Keys(12), 3, true); };
  r.Enter(kRoom, "win_onpanelhoext");
  ASSERT_TRUE(r.On("gho_nearfountext_onpanelhoext"));
  // The spot is measured while the gate still answers. Later it has to be pressed by coordinates,
  // since a gate that is shut can no longer be found by where it takes input.
  const eng::Point2 gate_at = qvtest::MiddleOf(r.engine(), "gho_nearfountext_onpanelhoext");
  // A press where the gate stood, which the won scene no longer answers.
  auto press_gate = [&r, gate_at] {
    r->input().MoveTo(gate_at);
    r->input().Down(gate_at);
    r->input().Up(gate_at);
    r.Settle();
    return r.Shown();
  };
  r.Press("gho_nearfountext_onpanelhoext");
  ASSERT_EQ(r.Shown(), "ho_onpanelhoext");
  ASSERT_TRUE(r.Until([&r] { return qvtest::Takes(r.engine(), "spr_onpanelhoext_mmm"); }, 6));
  // Created before the last find and kept through the reload, so its single call at the end covers
  // both: the fourth talk started by itself once, and the load did not start it again.
  svtest::Spy talks("common_impl", {"Start"});
  svtest::Spy task("interface", {"SetTask"});
  r.Click("spr_onpanelhoext_mmm");
  ASSERT_TRUE(r.Until([&r] { return qvtest::Takes(r.engine(), "spr_int_dialog_ho"); }, 6));
  qvtest::PressOn(r.engine(), "spr_int_dialog_ho", 0);  // the won picture closes the dialog
  ASSERT_TRUE(r.Until([&] { return r.Talking(); }, 6));
  EXPECT_EQ(r.Shown(), kRoom);
  r.EndTalk(false);
  EXPECT_TRUE(r.Done("dlg_nearfountext_princessext4"));
  EXPECT_EQ(task.count("SetTask(leveltask_ce_11)"), 1u);
  EXPECT_EQ(press_gate(), kRoom) << "the won scene's gate shuts";
  r->profiles().Save();
  r.Reload();
  // Two seconds give a talk that starts by itself the time to show up before it is ruled out.
  r->Advance(2);
  EXPECT_FALSE(r.Talking());
  EXPECT_EQ(talks.calls().size(), 1u);
  EXPECT_EQ(press_gate(), kRoom);
}

TEST(NearFountain, TheMechanismsDiscWaitsForTheSpearAndOpensTheScenesGate) {
  Near r;
  r.Enter(kRoom, "get_spearext");
  r.Give("inv_magicdiscext");
  r.Settle();
  r.OpenZoom("gzz_nearfountext_mechanismext");
  // The disc is already in the bar, yet its zone stays off until the spear is taken out. Placing
  // the disc is then the last step here: it shuts the zoom-in, removes its gate and turns on the
  // scene's gate.
  EXPECT_FALSE(r.On("gfx_mechanismext_magicdiscext_zone"));
  r.Press("obj_mechanismext_spear_click");
  EXPECT_TRUE(r.InBar("inv_spearext"));
  EXPECT_FALSE(eng::O("obj_mechanismext_spear_click").input());
  EXPECT_TRUE(r.On("gfx_mechanismext_magicdiscext_zone"));
  r.DragOn("inv_magicdiscext", "gfx_mechanismext_magicdiscext_zone");
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(r.On("gzz_nearfountext_mechanismext"));
  EXPECT_TRUE(r.On("gho_nearfountext_onpanelhoext"));
  EXPECT_NEAR(eng::O("spr_nearfountext_magicdisc").alpha(), 1, 1e-9);
  r.Press("gho_nearfountext_onpanelhoext");
  EXPECT_EQ(r.Shown(), "ho_onpanelhoext");
}

// Heart and sphere in either order, live and after a reload: the parchment
// comes alive once all three golem steps are done, whatever their order.
TEST(NearFountain, TheGolemTakesTheHeartAndTheSphereInEitherOrder) {
  for (bool sphere_first : {true, false}) {
    SCOPED_TRACE(sphere_first ? "sphere first" : "heart first");
    Near r;
    // Enter brings the story up to the step named and leaves that step undone. The third argument
    // lists further steps to count as done, the fourth steps to leave undone although they come
    // earlier. Here both steps of the heart are held back, so that either item can go in first.
    r.Enter(kRoom, "use_sphereext", {}, {"use_golemheartext", "clk_golemheartext"});
    r.Give("inv_sphereext");
    r.Give("inv_golemheartext");
    r.Settle();
    r.OpenZoom(kGolemGate);
    if (sphere_first) {
      r.DragOn("inv_sphereext", "gfx_golemext_sphereext_zone");
      // With no heart in place yet, the sphere marks the heart's click as done as well. The heart
      // is then the only step left, and dropping it brings the golem alive straight away through
      // golem2.
      EXPECT_TRUE(r.Done("clk_golemheartext")) << "no heart click is needed";
      EXPECT_FALSE(r.On("spr_golemext_parchmentext"));
      r.DragOn("inv_golemheartext", "gfx_golemext_golemheartext_zone", false);
      // A look early in the sequence, before Settle, because the parchment has to answer from its
      // start and not from its end.
      r->Advance(0.2);
      EXPECT_EQ(eng::O(kGolem).seq(), "golem2");
      EXPECT_TRUE(r.On("spr_golemext_parchmentext")) << "alive as golem2 starts";
      r.Settle();
    } else {
      r.DragOn("inv_golemheartext", "gfx_golemext_golemheartext_zone");
      EXPECT_EQ(eng::O("anm_golemext_anm_golem_heart").seq(), "heartgolem");
      EXPECT_TRUE(eng::O("obj_golemext_clk_golemheartext_zone").input());
      r.DragOn("inv_sphereext", "gfx_golemext_sphereext_zone");
      EXPECT_FALSE(r.Done("clk_golemheartext"));
      // The heart has two click zones. The obj_ one answers while the sphere is missing; the
      // sphere removes it and turns on the gfx_ one, whose click plays golem3 and finishes the
      // golem.
      EXPECT_FALSE(eng::Exists("obj_golemext_clk_golemheartext_zone"));
      ASSERT_TRUE(r.On("gfx_golemext_clk_golemheartext_zone"));
      EXPECT_DOUBLE_EQ(eng::O("gfx_golemext_clk_golemheartext_zone").z(), 29);
      EXPECT_FALSE(r.On("spr_golemext_parchmentext"));
      r.Tap("gfx_golemext_clk_golemheartext_zone");
      r->Advance(0.2);
      EXPECT_EQ(eng::O(kGolem).seq(), "golem3");
      EXPECT_TRUE(r.On("spr_golemext_parchmentext")) << "alive as golem3 starts";
      EXPECT_FALSE(eng::Exists("anm_golemext_anm_golem_heart"));
      r.Settle();
    }
    r->profiles().Save();
    r.Reload();
    EXPECT_TRUE(r.On("spr_golemext_parchmentext"));
    EXPECT_FALSE(eng::Exists("anm_golemext_anm_golem_heart"));
    EXPECT_FALSE(eng::Exists("obj_golemext_clk_golemheartext_zone"));
    EXPECT_FALSE(eng::Exists("gfx_golemext_clk_golemheartext_zone"));
    // The heart-first game ended on golem3 when played live, yet it loads as golem2 too: a load
    // replays the steps in the story's order, not in the order the player did them.
    EXPECT_EQ(eng::O(kGolem).seq(), "golem2") << "the later of the two in the story's order";
  }
}

// The heart put in before the sphere, its record damaged: the load plays it
// again after the sphere, and the click it needs still comes to the player.
TEST(NearFountain, AHeartPlayedAgainAfterTheSphereLeavesItsClickToThePlayer) {
  Near r;
  r.Enter(kRoom, "clk_golemheartext");
  ASSERT_TRUE(r.Done("use_sphereext") && r.Done("use_golemheartext"));
  // A null in place of the record makes the load treat the heart as not yet used, while the sphere
  // stays done. The heart returns to the bar and its click is open again, which is the one way to
  // have the heart go in after the sphere without the click being marked.
  r.Progress()["use_golemheartext"] = nullptr;
  ASSERT_EQ(r.QuitAndRestart(), "");
  ASSERT_FALSE(r.Done("use_golemheartext"));
  ASSERT_TRUE(r.InBar("inv_golemheartext"));
  r.OpenZoom(kGolemGate);
  r.DragOn("inv_golemheartext", "gfx_golemext_golemheartext_zone");
  ASSERT_TRUE(r.Done("use_golemheartext"));
  ASSERT_TRUE(r.On("gfx_golemext_clk_golemheartext_zone"));
  r.Press("gfx_golemext_clk_golemheartext_zone");
  r.Settle();
  EXPECT_TRUE(r.Done("clk_golemheartext"));
  EXPECT_TRUE(r.On("spr_golemext_parchmentext"));
  EXPECT_FALSE(r.Locked());
}

// The cup's record names its picture, which takes input only once the bag
// is cut: the HUD's hint leads to the cup only then.
TEST(NearFountain, TheHintLeadsToTheCupOnlyOnceTheBagIsCut) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "uncut");
    Near r;
    // Nothing else of the golem is to do: the scissors and the heart still lie elsewhere.
    r.Enter(kRoom, cut ? "get_cupext2" : "use_scissorsext", {"clk_paperext", "get_groundstoneext"},
            {"get_scissorsext", "get_golemheartext"});
    EXPECT_EQ(game::CommonImpl::Get()->hint.at("get_cupext2").get_obj, "spr_golemext_cupext2");
    r.OpenZoom(kGolemGate);
    // The trace keeps growing, so the search starts from its length before the press. Otherwise an
    // earlier hint could be taken for this one.
    const size_t mark = r->trace().lines().size();
    ASSERT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_hint_button"), "obj_int_button_hint_button");
    bool cup = false;
    for (size_t i = mark; i < r->trace().lines().size(); ++i)
      cup |= r->trace().lines()[i].find("Hint show for < get_cupext2 >") != std::string::npos;
    EXPECT_EQ(cup, cut);
  }
}

TEST(NearFountain, ThePaperOpensTheNoteAndItsClosedNoteStaysInTheZoomIn) {
  Near r;
  r.Enter(kRoom, "clk_paperext");
  r.OpenZoom(kGolemGate);
  svtest::Spy bbt("interface", {"BBTShow"});
  r.Tap("gfx_golemext_clk_paperext_zone");
  // The two steps stand on either side of the 0.3 s delay: at 0.25 s the paper is still whole, at
  // 0.40 s it has lost its input and begun to fade.
  r->Advance(0.25);
  EXPECT_NEAR(eng::O("obj_golemext_paper").alpha(), 1, 1e-9) << "the paper waits 0.3 s";
  r->Advance(0.15);
  EXPECT_FALSE(eng::O("obj_golemext_paper").input());
  EXPECT_LT(eng::O("obj_golemext_paper").alpha(), 1) << "then fades";
  r.Settle();
  EXPECT_EQ(Remarks(bbt, "bbt_golemext_note"), 1u);
  EXPECT_TRUE(r.Done("clk_paperext"));
  // The first pass checks the note as the live fade left it, then saves and reloads; the second
  // checks that the load puts it in the same spot with the same picture and input.
  for (int reload = 0; reload < 2; ++reload) {
    SCOPED_TRACE(reload ? "reloaded" : "live");
    EXPECT_DOUBLE_EQ(eng::O("spr_golemext_paper2").x(), -138);
    EXPECT_DOUBLE_EQ(eng::O("spr_golemext_paper2").y(), 222);
    EXPECT_TRUE(eng::O("spr_golemext_paper2").input());
    EXPECT_EQ(eng::O("spr_golemext_paper2").res(), "assets/levels/levelext/rm_nearfountext/zz_golemext/paper2");
    r->profiles().Save();
    r.Reload();
    r.OpenZoom(kGolemGate);
  }
}

// The order given with the paper unread: the gate fades but keeps its
// input, the zoom-in closes all the same, the golem rises 0.5 s later, and
// the zoom-in can be finished; its last step hides the gate.
TEST(NearFountain, TheOrderClosesTheZoomInCompleteOrNotAndTheGolemRisesInTheRoom) {
  Near r;
  r.Enter(kRoom, "use_golemorderext", {}, {"clk_paperext"});
  r.Give("inv_golemorderext");
  r.Settle();
  r.OpenZoom(kGolemGate);
  r.DragOn("inv_golemorderext", "gfx_golemext_golemorderext_zone", false);
  r->Advance(0.1);
  // Out of sight but still taking input. The paper is still unread inside, so a gate that also
  // lost its input would leave the zoom-in impossible to finish.
  EXPECT_DOUBLE_EQ(eng::O(kGolemGate).alpha(), 0);
  EXPECT_TRUE(eng::O(kGolemGate).input());
  EXPECT_EQ(eng::O("vid_nearfountext_vid_golem_revived_240").parent().name(), "obj_nearfountext_obj_zzz");
  ASSERT_TRUE(r.Until([&] { return r.Zoom().empty(); }, 3));
  // Until returns as soon as the zoom-in no longer counts as open, which is before the delay has
  // run out, so the video must not have started at this point.
  EXPECT_FALSE(rmtest::Playing("vid_nearfountext_vid_golem_revived_240")) << "0.5 s after the close begins";
  ASSERT_TRUE(r.Until([] { return rmtest::Playing("vid_nearfountext_vid_golem_revived_240"); }, 1));
  EXPECT_FALSE(r.Done("use_golemorderext"));
  r.Settle();
  EXPECT_TRUE(r.Done("use_golemorderext"));
  EXPECT_TRUE(r.On("grm_nearfountext_fountext"));
  EXPECT_TRUE(eng::O("grm_nearfountext_fountext_focus").animating(eng::Prop::Alpha));
  EXPECT_FALSE(eng::Exists("spr_nearfountext_r_door"));
  EXPECT_TRUE(r.Until([] { return Near::Loops("vid_nearfountext_vid_golem_stat_83"); }, 4));
  EXPECT_TRUE(eng::O(kGolemGate).input()) << "the paper is still to read";
  r.OpenZoom(kGolemGate);
  r.Press("gfx_golemext_clk_paperext_zone");
  // Reading the paper is the last thing to do in this zoom-in, and only now may the gate go; the
  // longer wait leaves time for the closing.
  r.Settle(5);
  EXPECT_FALSE(r.On(kGolemGate));
}

// From the begin state the four moves, each saved but the winning one; the
// win's lights at the end of the last roll, the win action 1 s later.
TEST(NearFountain, TheLockSavesEachMoveButTheWinningOneAndOpensTheDoorAfterItsLights) {
  Near r;
  r.Enter(kRoom, "use_vaultwheelext", {}, {"use_catext", "get_potionamuletext"});
  r.Give("inv_vaultwheelext");
  r.Settle();
  r.OpenZoom("gzz_nearfountext_racksext");
  r.Settle();
  r.DragOn("inv_vaultwheelext", "gfx_racksext_vaultwheelext_zone");
  ASSERT_TRUE(r.On(kOverlay)) << "the mounted wheel opens the overlay";
  EXPECT_EQ(r.Wheel(1), r.Pic(1));
  // The lock begins at 1, 2, 3 and opens at 3, 1, 4. Two turns up take wheel 1 from 1 to 3 and one
  // turn down takes wheel 2 from 2 to 1; the turn up of wheel 3 from 3 to 4, made after the loop,
  // wins.
  const struct {
    const char* arrow;
    eng::Json saved;
  } moves[] = {{"obj_racksext_arr_up_1", {2, 2, 3}}, {"obj_racksext_arr_up_1", {3, 2, 3}},
               {"obj_racksext_arr_dn_2", {3, 1, 3}}};
  for (const auto& m : moves) {
    r.Tap(m.arrow);
    r->Advance(0.2);
    EXPECT_TRUE(r.Locked()) << "under the lock while it rolls";
    r.Settle();
    EXPECT_EQ(r.Saved(), m.saved);
    EXPECT_FALSE(r.Locked());
  }
  EXPECT_EQ(r.Wheel(2), r.Pic(1));
  r.Tap("obj_racksext_arr_up_3");
  // Counted from the tap, the checks fall at 0.45, 0.95 and 1.65 s. The roll is over by the first,
  // so the win action, one second after it, must come after the second and before the third.
  r->Advance(0.45);
  EXPECT_GT(eng::O("spr_racksext_light_number_1").alpha(), 0) << "the lights at the roll's end";
  r->Advance(0.5);
  EXPECT_TRUE(r.On(kOverlay)) << "the win action waits a second";
  r->Advance(0.7);
  // The pliers can already be taken while the win is not yet marked; the mark comes when the win
  // action has run to its end.
  EXPECT_FALSE(r.Done("win_racksext"));
  EXPECT_TRUE(r.On("spr_racksext_pliersext"));
  r.Settle();
  EXPECT_TRUE(r.Done("win_racksext"));
  EXPECT_EQ(r.Saved(), eng::Json({3, 1, 3})) << "the winning state is not saved";
  EXPECT_EQ(eng::O("anm_racksext_anm_code").seq(), "code_open");
  EXPECT_FALSE(eng::Exists("gfx_racksext_win_racksext_zone"));
  EXPECT_NEAR(eng::O("spr_nearfountext_code").alpha(), 0, 1e-9);
  EXPECT_EQ(r.Zoom(), "zz_racksext") << "no close test: the pliers wait";
  EXPECT_FALSE(r.Locked());
  // Reopened after the win, the wheels show the goal.
  r.CloseZoom();
  r.OpenZoom("gzz_nearfountext_racksext");
  // The saved state still says 3 for this wheel. A lock that is won shows the goal and does not go
  // by what was saved.
  EXPECT_EQ(r.Wheel(3), r.Pic(4));
}

TEST(NearFountain, AWheelWrapsAndOnlyWholeValuesFromOneToFourAreRead) {
  EXPECT_EQ(game::RackTurn(4, true), 1);
  EXPECT_EQ(game::RackTurn(1, false), 4);
  EXPECT_EQ(game::RackTurn(2, true), 3);
  // A state is read only if it is an array of exactly three whole numbers from 1 to 4. Repeats are
  // fine, and so is 2.0, but not 1.5 or a number held as text. 4294967298 is 2 to the 32nd plus 2
  // and would turn into a valid 2 if cut to 32 bits, so the range must be tested before narrowing.
  const struct {
    eng::Json saved;
    bool read;
  } cases[] = {{{2, 1, 4}, true},   {{1, 1, 1}, true},     {{0, 1, 2}, false}, {{5, 1, 2}, false},
               {{1, 2}, false},     {{1, 2, 3, 4}, false}, {{1.5, 2, 3}, false}, {{"1", 2, 3}, false},
               {eng::Json::object(), false}, {{2.0, 1, 4}, true}, {{1e10, 1, 4}, false},
               {{4294967298ll, 1, 4}, false}};
  for (const auto& c : cases) EXPECT_EQ(game::ReadRack(c.saved).has_value(), c.read) << c.saved.dump();
}

// A partly turned lock, reloaded, shows its values and goes on from them;
// a tampered one starts afresh with a trace line.
TEST(NearFountain, AReloadedLockShowsItsSavedValuesAndATamperedOneStartsAfresh) {
  for (bool tampered : {false, true}) {
    SCOPED_TRACE(tampered ? "tampered" : "saved");
    Near r;
    r.before_load = [&r, tampered] {
      r.Progress()["win_racksext"] = {{"done", 0}, {"start", 1},
                                      {"state", tampered ? eng::Json({"../x", 9, 1}) : eng::Json({2, 1, 4})}};
    };
    r.Enter(kRoom, "win_racksext");
    r.OpenLock();
    // One bad value drops the whole state, not just its own wheel: the tampered record has a 1 for
    // the third wheel, but that wheel shows the 3 of the begin state.
    const int first = tampered ? 1 : 2;
    EXPECT_EQ(r.Wheel(1), r.Pic(first));
    EXPECT_EQ(r.Wheel(3), r.Pic(tampered ? 3 : 4));
    EXPECT_EQ(r.Lines("is damaged"), tampered);
    r.Press("obj_racksext_arr_dn_1");
    // Turning down wraps at the bottom: the fresh lock goes from 1 to 4, the saved one from 2 to
    // 1.
    EXPECT_EQ(r.Saved()[0], first == 1 ? 4 : first - 1) << "goes on from what it shows";
    EXPECT_FALSE(r.Done("win_racksext"));
  }
}

// Reset saves the begin state at once and rolls all three; skip rolls to the
// goal and wins once; neither reaches the lock before the wheel, elsewhere
// or mid-win.
TEST(NearFountain, ResetAndSkipReachOnlyAPlayableLockAndSkipWinsOnce) {
  {
    Near r;
    r.Enter(kRoom, "use_vaultwheelext");
    r.OpenZoom("gzz_nearfountext_racksext");
    r.Settle();
    // The lock object exists from the first opening, before the wheel is mounted. Its existence is
    // therefore no sign that it can be played, and Skip and Reset must test for more than that.
    ASSERT_NE(r.Room().lock(), nullptr) << "built at the first opening";
    EXPECT_FALSE(qvtest::OffersResetOrSkip(r.engine())) << "the HUD offers neither";
    // No press reaches the room's dispatch here; asked all the same, it refuses.
    eng::Call(kRoom, "Skip");
    eng::Call(kRoom, "Reset");
    r.Settle();
    EXPECT_FALSE(r.Done("win_racksext")) << "no lock before the wheel";
    EXPECT_TRUE(r.Saved().is_null());
  }
  Near r;
  r.before_load = [&r] { r.Progress()["win_racksext"] = {{"done", 0}, {"start", 1}, {"state", {2, 1, 4}}}; };
  r.Enter(kRoom, "win_racksext");
  r.OpenLock();
  r.CloseZoom();
  EXPECT_FALSE(qvtest::Takes(r.engine(), "obj_int_button_reset")) << "nothing in the room";
  r.OpenLock();
  ASSERT_EQ(qvtest::PressReset(r.engine(), 0), "obj_int_button_reset");
  // Still in the middle of the roll, yet the state already reads 1, 2, 3, so a quit during the
  // roll keeps the reset. Wheel 3 goes from 4 back to 3, hence the picture on its downward strip.
  r->Advance(0.2);
  EXPECT_EQ(r.Saved(), eng::Json({1, 2, 3})) << "saved at once";
  EXPECT_NE(eng::O("spr_racksext_3_dn").res(), "") << "rolling down";
  r.Settle();
  EXPECT_EQ(r.Wheel(1), r.Pic(1));
  EXPECT_FALSE(r.Locked());
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  ASSERT_EQ(qvtest::PressSkip(r.engine(), 0), "obj_int_button_skip_button");
  r->Advance(0.2);
  // Mid-win the buttons find the input held.
  for (const char* b : {"obj_int_button_skip_button", "obj_int_button_reset"})
    EXPECT_NE(qvtest::PressOn(r.engine(), b, 0), b);
  r->Advance(1);
  EXPECT_NE(qvtest::PressOn(r.engine(), "obj_int_button_skip_button", 0), "obj_int_button_skip_button");
  r.Settle();
  EXPECT_TRUE(r.Done("win_racksext"));
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_mmg_win)"), 1u);
  EXPECT_EQ(sfx.count("SoundSfx(aud_opn_racksext)"), 1u) << "one win action";
  // These are the values the reset left behind. The skip goes to the goal without writing it, and
  // the win is known by its mark alone.
  EXPECT_EQ(r.Saved(), eng::Json({1, 2, 3})) << "a skip saves nothing";
  EXPECT_EQ(r.Wheel(2), r.Pic(1));
}

TEST(NearFountain, ClosingTheZoomInWithTheOverlayOpenHidesTheGameAndItsZoneOpensItAgain) {
  Near r;
  r.Enter(kRoom, "win_racksext");
  r.OpenLock();
  EXPECT_EQ(game::cmn().current_mg, "racksext");
  r.CloseZoom();
  // The current mini-game is a value shared by the whole game, so closing the zoom-in has to clear
  // it even though the overlay was never closed by itself. The overlay does not come back with the
  // zoom-in; the player opens it again by its zone.
  EXPECT_NE(game::cmn().current_mg, "racksext");
  r.OpenZoom("gzz_nearfountext_racksext");
  EXPECT_FALSE(r.On(kOverlay));
  EXPECT_TRUE(r.On("gfx_racksext_win_racksext_zone"));
  r.Press("gfx_racksext_win_racksext_zone");
  EXPECT_TRUE(r.On(kOverlay));
}

// The amulets in either order: the first shows its single look, the second
// opens the door to the ink.
TEST(NearFountain, TheSecondAmuletInEitherOrderOpensTheInksDoor) {
  for (bool phoenix_first : {true, false}) {
    SCOPED_TRACE(phoenix_first ? "phoenix first" : "harpy first");
    Near r;
    r.Enter(kRoom, "use_phoenixamuletext");
    r.Give("inv_phoenixamuletext");
    r.Give("inv_harpyamuletext");
    r.Settle();
    r.OpenZoom("gzz_nearfountext_racksext");
    r.Settle();
    const char* first = phoenix_first ? "phoenixamuletext" : "harpyamuletext";
    const char* second = phoenix_first ? "harpyamuletext" : "phoenixamuletext";
    // Taken before either amulet goes in, so that the first one can be shown to leave the door
    // where it was. Only the second moves it, to 157.
    const double door_x = eng::O("spr_nearfountext_door_biramulet").x();
    r.DragOn(std::string("inv_") + first, std::string("gfx_racksext_") + first + "_zone");
    EXPECT_EQ(eng::O("anm_racksext_anm_amulet_hh").seq(), phoenix_first ? "hh_bird_amulet_2" : "hh_bird_amulet_1");
    EXPECT_NEAR(eng::O(phoenix_first ? "spr_nearfountext_biramulet_2" : "spr_nearfountext_biramulet_1").alpha(), 1, 1e-9);
    EXPECT_FALSE(r.On("spr_racksext_inkext"));
    EXPECT_EQ(eng::O("spr_nearfountext_door_biramulet").x(), door_x);
    EXPECT_FALSE(r.Locked());
    r.DragOn(std::string("inv_") + second, std::string("gfx_racksext_") + second + "_zone");
    EXPECT_TRUE(r.On("spr_racksext_inkext"));
    EXPECT_EQ(eng::O("spr_nearfountext_door_biramulet").x(), 157);
    EXPECT_EQ(eng::O("anm_racksext_anm_amulet_win").seq(), "bird_amulet_open");
    // The single look belongs to the state with one amulet in place; the opening sequence takes
    // over and the single look is removed.
    EXPECT_FALSE(eng::Exists("anm_racksext_anm_amulet_hh"));
    EXPECT_FALSE(r.Locked());
    r.Press("gfx_racksext_inkext");
    EXPECT_EQ(r.Zoom(), "") << "the ink is the last of the ten";
  }
}

TEST(NearFountain, TheMouseAsksForTheCatUntilItComes) {
  Near r;
  r.Enter(kRoom, "use_catext");
  r.OpenZoom("gzz_nearfountext_racksext");
  r.Settle();
  svtest::Spy bbt("interface", {"BBTShow"});
  // A copy of the whole progress, compared after the remark, so that a change to any record would
  // show and not just one to the cat's step.
  const eng::Json before = r.Progress();
  r.Tap("gfx_racksext_catext_zone");
  r->Advance(0.1);
  EXPECT_TRUE(r.Locked());
  // The zone is off while the remark plays, so a second tap cannot stack another one, and it comes
  // back afterwards to receive the cat.
  EXPECT_FALSE(eng::O("gfx_racksext_catext_zone").input());
  EXPECT_EQ(Remarks(bbt, "bbt_need_catext"), 1u);
  r.Settle();
  EXPECT_TRUE(r.On("gfx_racksext_catext_zone"));
  EXPECT_EQ(r.Progress(), before) << "nothing saved";
  ASSERT_TRUE(r.InBar("inv_catext"));
  r.DragOn("inv_catext", "gfx_racksext_catext_zone");
  EXPECT_TRUE(r.Done("use_catext"));
  EXPECT_TRUE(r.On("spr_racksext_potionamuletext"));
}

// The compound items these rooms hand out open their views from the bar.
TEST(NearFountain, TheCompassBaseTheDiscBaseAndTheParchmentOpenTheirViews) {
  const struct {
    const char* upto;
    const char* room;
    const char* item;
  } items[] = {{"use_compasarrowext", "rm_ruinesext", "inv_compassbaseext"},
               {"use_airstoneext", kRoom, "inv_discbaseext"},
               {"use_inkext", kRoom, "inv_parchmentext"}};
  for (const auto& i : items) {
    SCOPED_TRACE(i.item);
    Near r;
    r.Enter(i.room, i.upto);
    ASSERT_TRUE(r.InBar(i.item));
    EXPECT_FALSE(eng::O(i.item).drag());
    // Adding 4 steps over the inv_ at the front of the name: inv_discbaseext gives discbaseext,
    // and so the view inv_complex_discbaseext.
    EXPECT_EQ(r.OpenView(i.item), std::string("inv_complex_") + (i.item + 4));
  }
}

// Reset and skip in the room or its other zoom-ins leave a playable lock
// alone.
TEST(NearFountain, ResetAndSkipOutsideTheRacksChangeNothing) {
  Near r;
  // The state 2, 1, 4 is neither the begin state nor the goal. A Reset that got through would show
  // as 1, 2, 3 in Saved(); a Skip would not show there, as it saves nothing, which is why the
  // win's mark is checked too.
  r.before_load = [&r] { r.Progress()["win_racksext"] = {{"done", 0}, {"start", 1}, {"state", {2, 1, 4}}}; };
  r.Enter(kRoom, "win_racksext");
  r.OpenLock();
  r.CloseZoom();
  for (const char* gate : {"", "gzz_nearfountext_golemext", "gzz_nearfountext_mechanismext"}) {
    SCOPED_TRACE(gate);
    if (*gate) r.OpenZoom(gate);
    EXPECT_FALSE(qvtest::OffersResetOrSkip(r.engine())) << "the HUD offers neither";
    // No press reaches the room's dispatch here; asked all the same, it refuses.
    eng::Call(kRoom, "Skip");
    eng::Call(kRoom, "Reset");
    r.Settle();
    EXPECT_FALSE(r.Done("win_racksext"));
    EXPECT_EQ(r.Saved(), eng::Json({2, 1, 4}));
    if (*gate) r.CloseZoom();
  }
}

}  // namespace
