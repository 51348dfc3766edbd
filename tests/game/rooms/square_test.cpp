// The square on the real main story: its opening, the fire and the bucket,
// the companion at the grill, the key that leads to the gate game, and the
// chained angel with its talk.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/runtime.h"
#include "game/levels/common/sound.h"
#include "game/levels/level/rm_gateway/rm_gateway.h"
#include "game/levels/level/rm_square/rm_square.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::Playing;
using rmtest::StoryRoom;
using rmtest::Until;

// Plays the square through the main story's room fixture. The tests start from progress filled up
// to an event, then call the room's handlers directly or press its zones, and look at videos,
// sounds, the lock and the bar at chosen moments. Where a sequence can be watched, skipped or cut
// short by a reload, a loop runs it each way and checks that its results come once. The last test
// works differently: it reads the step tables of the square and the gateway and compares them with
// the freshly built scenes.
constexpr const char* kOpening = "vid_square_vid_osvald_ignite_213";
// Either of the two idle videos may be the one on show at a given moment, so the check below
// accepts both.
const char* const kIdle[] = {"vid_square_vid_angel_chain_1_statics_49", "vid_square_vid_angel_chain_2_statics_41"};

// Enters the square with the level switch's frames left to the test.
void EnterUnsettled(StoryRoom& r, const std::string& upto, const std::vector<std::string>& also = {}) {
  // The level must be started first: the progress is written into it, and the switch at the end
  // loads the room from that progress.
  r.StartLevel();
  for (const std::string& ev : game::G().progress_names) {
    // Stops before marking the named event, which is thus the first one open. A name that is not
    // in the list would leave every event marked done.
    if (ev == upto) break;
    r.Progress()[ev] = {{"done", 1}, {"start", 1}};
  }
  for (const std::string& ev : also) r.Progress()[ev] = {{"done", 1}, {"start", 1}};
  r.Progress()["common"]["currentroom"] = "rm_square";
  // Returns with the switch still under way; the caller advances the frames and can catch the
  // opening as it starts.
  game::Common::Get()->LevelSwitch("level", {});
}

// True when one of the videos exists and hangs under the angel's root. It does not ask whether the
// video is playing.
bool IdleVideoUnderItsRoot() {
  for (const char* v : kIdle)
    if (eng::Exists(v) && eng::O(v).parent().name() == "obj_square_vid_angel_root") return true;
  return false;
}

// opn_square is done as soon as the opening plays, clk_firstclick2 when it ends. A game left in
// between must show the opening again, and all three ways must reach the same scene with one
// remark.
TEST(Square, TheOpeningEndsOnceWhicheverWayAndAGameLeftDuringItShowsItAgain) {
  enum How { Skipped, Watched, Reloaded };
  for (How how : {Skipped, Watched, Reloaded}) {
    SCOPED_TRACE(how == Skipped ? "skipped" : how == Watched ? "watched" : "reloaded");
    StoryRoom r;
    EnterUnsettled(r, "opn_square");
    ASSERT_TRUE(Until(r, [] { return Playing(kOpening); }));
    svtest::Spy bbt("interface", {"BBTShow"});
    EXPECT_TRUE(r.Done("opn_square"));
    EXPECT_FALSE(r.Done("clk_firstclick2"));
    EXPECT_FALSE(eng::Exists("gfx_square_clk_firstclick2_zone"));
    EXPECT_EQ(eng::O(kOpening).parent().name(), "rm_square");
    // Passes as soon as the bar is hidden or has begun to fade; it need not be fully gone yet.
    EXPECT_FALSE(eng::O("int_inventory").visible() && eng::O("int_inventory").alpha() == 1)
        << "the widgets hide";
    if (how == Reloaded) {
      r->Advance(2);
      // The level is switched directly, without a settle, because settling would run the replayed
      // opening to its end.
      game::Common::Get()->LevelSwitch("level", {});
      r->Advance(0.05);
      ASSERT_TRUE(Until(r, [] { return Playing(kOpening); })) << "the opening plays again";
      // The spy is put in again after the level load, so that the remark of the replayed opening
      // is recorded.
      bbt.Install();
      EXPECT_FALSE(r.Done("clk_firstclick2"));
    }
    if (how == Skipped) {
      r->Advance(1);
      eng::Call("int_dialog_video", "SkipClick");
      // A skip marks the ending at once, before another frame passes.
      EXPECT_TRUE(r.Done("clk_firstclick2"));
    }
    r.Settle();
    EXPECT_TRUE(r.Done("clk_firstclick2"));
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_square, {})"), 1u) << "one ending, one remark";
    EXPECT_FALSE(eng::Exists(kOpening));
    EXPECT_TRUE(r.On("gfx_square_unlittorch_zone"));
    EXPECT_FALSE(r.On("gfx_square_dlg_square_angel1_zone")) << "the talk comes only from the release";
    EXPECT_NE(game::CommonImpl::Get()->smart_hint.GetNearestPrg().value_or(""), "dlg_square_angel1")
        << "the hint does not point at a talk that cannot start";
    // The fire has its own root object, which the bucket later removes together with the smoke.
    EXPECT_EQ(eng::O("vid_square_vid_fire_cicle_35").parent().name(), "obj_square_fire_root");
    EXPECT_TRUE(Playing("vid_square_vid_fire_cicle_35"));
    EXPECT_TRUE(game::SoundIsPlaying("aud_fire_env"));
    EXPECT_TRUE(IdleVideoUnderItsRoot());
    EXPECT_FALSE(r.Locked());
  }
}

// With the progress already past the opening, the room comes up in its normal state: the torch's
// zone open, the fire burning, and the fire's sound playing beside the room's own.
TEST(Square, ALaterEntryPlaysNoOpeningAndTheFireSoundsUntilTheBucket) {
  StoryRoom r;
  r.Enter("rm_square", "use_unlittorch");
  EXPECT_FALSE(Playing(kOpening));
  EXPECT_TRUE(r.On("gfx_square_unlittorch_zone"));
  EXPECT_TRUE(Playing("vid_square_vid_fire_cicle_35"));
  EXPECT_TRUE(game::SoundIsPlaying("aud_fire_env"));
  EXPECT_TRUE(game::SoundIsPlaying("aud_square_env"));
  // The unlit torch lights and is taken without a click; the bucket's zone follows.
  EXPECT_FALSE(r.On("gfx_square_bucket_zone"));
  // One call has to carry both events, lighting the torch and taking it, with no further input.
  eng::Call("rm_square", "use_unlittorch", {""});
  r.Settle();
  EXPECT_TRUE(r.Done("get_torch"));
  EXPECT_TRUE(r.InBar("inv_torch"));
  EXPECT_TRUE(r.On("gfx_square_bucket_zone"));
}

// Follows the fire from the bucket's drop to its end, then reloads to see that the room is rebuilt
// with the fire out and the animations at their frame instead of playing them.
TEST(Square, TheBucketPutsTheFireOutByItsTimelineAndAReloadKeepsItOut) {
  StoryRoom r;
  r.Enter("rm_square", "use_bucket");
  ASSERT_TRUE(r.InBar("inv_bucket"));
  eng::Call("rm_square", "use_bucket", {"inv_bucket"});
  // The burning loop and its sound stop within the call itself, while the smoke's video is only
  // attached there.
  EXPECT_FALSE(eng::Exists("vid_square_vid_fire_cicle_35"));
  EXPECT_EQ(eng::O("vid_square_vid_fire_demph_89").parent().name(), "obj_square_fire_root");
  EXPECT_FALSE(Playing("vid_square_vid_fire_demph_89")) << "the smoke starts on the next frame";
  EXPECT_FALSE(game::SoundIsPlaying("aud_fire_env"));
  EXPECT_TRUE(r.Locked());
  r->Advance(0.05);
  EXPECT_TRUE(Playing("vid_square_vid_fire_demph_89"));
  eng::Obj still("anm_square_anm_static_fire");
  // Counted from the drop, 0.05 + 0.8 = 0.85 s: the still fire is at full alpha. At 1.55 s it is
  // about half, at 2.2 s it is gone.
  r->Advance(0.8);
  EXPECT_EQ(still.alpha(), 1);
  r->Advance(0.7);
  EXPECT_NEAR(still.alpha(), 0.5, 0.05);
  r->Advance(0.65);
  EXPECT_EQ(still.alpha(), 0);
  r.Settle();
  EXPECT_TRUE(r.Done("use_bucket"));
  EXPECT_FALSE(eng::Exists("obj_square_fire_root"));
  EXPECT_TRUE(r.On("grm_square_lake"));
  EXPECT_TRUE(eng::O("grm_square_lake_focus").animating(eng::Prop::Alpha)) << "the glow pulses";
  EXPECT_FALSE(r.InBar("inv_bucket"));
  EXPECT_FALSE(r.Locked());
  r.Reload();
  EXPECT_FALSE(eng::Exists("obj_square_fire_root"));
  // The video object may exist after a reload as long as it does not play.
  EXPECT_FALSE(eng::Exists("vid_square_vid_fire_cicle_35") && Playing("vid_square_vid_fire_cicle_35"));
  EXPECT_EQ(eng::O("anm_square_anm_use_bucket").seq(), "use_bucket");
  // Both bucket animations are restored straight to frame 24.
  EXPECT_EQ(eng::O("anm_square_anm_use_bucket").frame(), 24);
  EXPECT_EQ(eng::O("anm_square_anm_use_bucket1").frame(), 24);
  EXPECT_FALSE(game::SoundIsPlaying("aud_fire_env"));
  EXPECT_TRUE(r.On("grm_square_lake"));
}

// The companion first jumps, then barks in the zoom-in, and is called back afterwards. The test
// makes sure that these stages do not overlap.
TEST(Square, TheCompanionBarksOnlyAfterItsJumpAndComesBack) {
  StoryRoom r;
  r.Enter("rm_square", "use_helper_grill");
  r.OpenZoom("gzz_square_grill");
  ASSERT_EQ(r.Zoom(), "zz_grill");
  svtest::Spy bbt("interface", {"BBTShow", "HelperJump", "HelperReturn"});
  eng::Call("rm_square", "use_helper_grill", {"obj_helper_cursor_drag"});
  // The spy writes a callback argument as "function". The room hands one to the jump so that it
  // can go on when the jump is over.
  EXPECT_EQ(bbt.count("HelperJump(function)"), 1u) << bbt.calls().size();
  EXPECT_TRUE(r.Locked());
  // The drop zone is deleted in the same call, so the companion cannot be dropped there a second
  // time.
  EXPECT_FALSE(eng::Exists("gfx_grill_helper_grill_zone"));
  EXPECT_FALSE(Playing("vid_grill_vid_dog_bark_37"));
  ASSERT_TRUE(Until(r, [] { return Playing("vid_grill_vid_dog_bark_37"); }, 10));
  EXPECT_FALSE(Playing("vid_helper_vid_dojump")) << "the bark waits for the jump's end";
  EXPECT_EQ(eng::O("vid_grill_vid_dog_bark_37").parent().name(), "obj_grill_vid_root");
  r.Settle();
  EXPECT_TRUE(r.Done("use_helper_grill"));
  EXPECT_EQ(bbt.count("HelperReturn()"), 1u);
  EXPECT_EQ(bbt.count("BBTShow(bbt_grill_after_dog, {})"), 1u);
  EXPECT_TRUE(r.On("gfx_grill_feather_zone"));
  EXPECT_FALSE(eng::Exists("obj_grill_vid_root"));
  EXPECT_EQ(eng::O("anm_grill_anm_cat_static").alpha(), 1);
  EXPECT_FALSE(r.Locked());
}

// Turning the key always leads to the gate game and closes the zoom-in. What differs is the
// zoom-in's gate in the room: it goes when nothing is left inside and stays while the code has not
// been taken.
TEST(Square, TheKeysTurnEntersTheGateGameOnceTheZoomInIsOutOfTheWay) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "the zoom-in complete" : "the code still there");
    StoryRoom r;
    // The last list keeps get_code undone in the second round, so the zoom-in is not complete when
    // the key turns.
    r.Enter("rm_square", "use_bronzekey", {}, complete ? std::vector<std::string>{} : std::vector<std::string>{"get_code"});
    r.OpenZoom("gzz_square_togateway");
    ASSERT_EQ(r.Zoom(), "zz_togateway");
    EXPECT_TRUE(eng::O("gfx_togateway_bronzekey_zone").input()) << "the handle is taken";
    // The drop puts the key in place and opens a second zone; the click on that zone is what turns
    // it.
    eng::Call("rm_square", "use_bronzekey", {""});
    r.Settle();
    ASSERT_TRUE(r.On("gfx_togateway_clk_bronzekey_zone"));
    r.Click("gfx_togateway_clk_bronzekey_zone");
    r.Settle();
    EXPECT_TRUE(r.Done("clk_bronzekey"));
    EXPECT_EQ(r.Shown(), "mg_gatemg");
    EXPECT_EQ(r.Zoom(), "");
    EXPECT_EQ(eng::O("gzz_square_togateway").visible(), !complete) << "an open zoom-in keeps its gate";
    EXPECT_TRUE(eng::O("gmg_square_gatemg").visible());
    EXPECT_TRUE(eng::O("spr_square_mmgback").visible());
  }
  // The game won: the square shows the open gate, live and after a reload.
  StoryRoom r;
  r.Enter("mg_gatemg", "win_gatemg");
  ASSERT_EQ(r.Shown(), "mg_gatemg");
  // Marked done before the handler runs, as a real win would leave it. The square is not on show
  // yet, so its closed gate must still be there.
  game::cmn().SetEventDone("win_gatemg");
  game::cmn().CallEventHandler("win_gatemg");
  EXPECT_TRUE(eng::Exists("spr_square_gate_close")) << "the room's handler waits for the square";
  game::Common::Get()->GotoRoom("rm_square");
  r.Settle();
  // The same checks run twice, first on the room entered after the win and then on the one rebuilt
  // by the reload at the end of the first pass.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "reloaded" : "live");
    EXPECT_FALSE(eng::O("gmg_square_gatemg").visible() || eng::O("gmg_square_gatemg").input());
    EXPECT_FALSE(eng::Exists("spr_square_gate_close"));
    EXPECT_FALSE(eng::Exists("spr_square_mmgback"));
    EXPECT_TRUE(eng::O("spr_square_gate_open").visible());
    r.Reload();
  }
}

// The plate holds a note: it never counts as complete, so it stays open and
// keeps its gate after its last event.
TEST(Square, ThePlateStaysOpenWithItsGateAfterEveryEvent) {
  // get_twoheart is marked done in addition to the events before use_torch, since the use_twoheart
  // step below depends on that item.
  StoryRoom r;
  r.Enter("rm_square", "use_torch", {"get_twoheart"});
  r.OpenZoom("gzz_square_plate");
  ASSERT_EQ(r.Zoom(), "zz_plate");
  // Run in story order, with the zoom-in and its gate checked after every step, so an early close
  // is reported under the step that caused it.
  for (const char* step : {"use_torch", "get_brokenboltcutter", "get_rune2", "use_twoheart", "get_token1"}) {
    SCOPED_TRACE(step);
    eng::Call("rm_square", step, {""});
    r.Settle();
    EXPECT_TRUE(r.Done(step));
    EXPECT_EQ(r.Zoom(), "zz_plate");
    EXPECT_TRUE(eng::O("gzz_square_plate").visible());
  }
  EXPECT_TRUE(r.InBar("inv_brokenboltcutter"));
  EXPECT_FALSE(eng::O("inv_brokenboltcutter").drag()) << "a compound item, opened by a click";
  EXPECT_TRUE(eng::O("spr_plate_door_tr").visible());
  EXPECT_FALSE(eng::Exists("anm_plate_anm_idle_ivy"));
}

// Release video, talk and closing video form one chain that saves its events only at the very end.
// Each round skips a different link, or quits before the end, and the rose must be given once
// while a quit puts everything back.
TEST(Angel, TheReleaseTheTalkAndTheClosingVideoEndOnceWhicheverIsSkipped) {
  enum How { Watched, TalkSkipped, ReleaseSkipped, ClosingSkipped, QuitBeforeTheEnd };
  // Indexed by the enumerator, so the texts must stay in the same order as How.
  const char* names[] = {"watched", "talk skipped at step 1", "release video skipped", "closing video skipped",
                         "quit before the closing video's end"};
  for (How how : {Watched, TalkSkipped, ReleaseSkipped, ClosingSkipped, QuitBeforeTheEnd}) {
    SCOPED_TRACE(names[how]);
    StoryRoom r;
    r.Enter("rm_square", "clk_firstenterzzagel");
    ASSERT_TRUE(r.InBar("inv_boltcutter"));
    ASSERT_TRUE(eng::Exists("gfx_square_dlg_square_angel1_zone"));
    EXPECT_FALSE(r.On("gfx_square_dlg_square_angel1_zone")) << "nothing offers the talk before the release";
    {
      // Pressed before the release, the talk's zone starts nothing.
      const eng::Point2 at = eng::O("gfx_square_dlg_square_angel1_zone").world();
      // Raw pointer input at the zone's place, because the zone is off and is not expected to take
      // a press.
      r->input().MoveTo(at);
      r->input().Down(at);
      r->input().Up(at);
      r.Settle();
      EXPECT_FALSE(game::CommonImpl::Get()->conversation.running()) << "no talk before the release";
      EXPECT_TRUE(eng::Exists("gfx_square_dlg_square_angel1_zone"));
      EXPECT_FALSE(r.Locked());
    }
    EXPECT_TRUE(IdleVideoUnderItsRoot());
    r.OpenZoom("gzz_square_angel");
    // Opening the zoom-in is enough to finish this event; nothing inside has to be pressed.
    EXPECT_TRUE(r.Done("clk_firstenterzzagel")) << "the first look";
    EXPECT_EQ(r.Zoom(), "zz_angel") << "it stays open";
    // The event has no hint entry, so the hint never sends the player to it.
    EXPECT_EQ(game::CommonImpl::Get()->hint.count("clk_firstenterzzagel"), 0u);
    {
      // The first look belongs to the angel's zoom-in, though nothing counts it.
      const auto* t = dynamic_cast<game::RmSquare*>(eng::Mod("rm_square"))->kit().TableOf("clk_firstenterzzagel");
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->zz, "zz_angel");
    }
    svtest::Spy spy("interface", {"InventoryItemAdd", "BBTShow"});
    eng::Call("rm_square", "use_boltcutter", {"inv_boltcutter"});
    // The bolt cutter leaves the bar at once, but use_boltcutter stays open until the closing
    // video ends. A quit in that gap must therefore hand the item back.
    EXPECT_FALSE(r.InBar("inv_boltcutter"));
    ASSERT_TRUE(Until(r, [] { return Playing("vid_square_vid_angel_is_fly"); }, 5));
    EXPECT_FALSE(eng::O("gzz_square_angel").visible());
    EXPECT_EQ(r.Zoom(), "");
    EXPECT_FALSE(r.Done("use_boltcutter"));
    if (how == ReleaseSkipped) eng::Call("int_dialog_video", "SkipClick");
    game::CommonImpl* impl = game::CommonImpl::Get();
    ASSERT_TRUE(Until(r, [impl] { return impl->conversation.running(); }, 10));
    // Despite its name, spr_square_chain shows while the angel is free: it is hidden again once a
    // quit has chained the angel.
    EXPECT_TRUE(eng::O("spr_square_chain").visible());
    EXPECT_FALSE(eng::Exists("obj_square_vid_angel_root"));
    if (how == TalkSkipped) {
      // Skips the whole talk at its first step. The rose, which is otherwise given at the second
      // continue, must still be handed over.
      eng::Call("common_impl", "SkipClick");
    } else {
      eng::Call("common_impl", "ContinueClick");
      r->Advance(0.5);
      // The first continue gives nothing yet; the rose comes with the second, along with the
      // give_end sequence.
      EXPECT_EQ(spy.count("InventoryItemAdd(inv_rose, spr_square_rose5, function)"), 0u);
      eng::Call("common_impl", "ContinueClick");
      EXPECT_EQ(eng::O("anm_square_angel1").seq(), "give_end");
    }
    ASSERT_TRUE(Until(r, [] { return Playing("vid_square_vid_angel_is_fly_2"); }, 5));
    EXPECT_EQ(spy.count("InventoryItemAdd(inv_rose, spr_square_rose5, function)"), 1u) << "the rose, once";
    // The rose is on its way to the bar, but its event still waits for the closing video like the
    // other two.
    EXPECT_FALSE(r.Done("get_rose5"));
    if (how == QuitBeforeTheEnd) {
      r.Reload();
      // None of the three events may be kept alone. A half-saved chain would leave the angel freed
      // without the talk or the rose.
      EXPECT_FALSE(r.Done("use_boltcutter") || r.Done("dlg_square_angel1") || r.Done("get_rose5"));
      EXPECT_TRUE(r.InBar("inv_boltcutter")) << "the bolt cutter is back";
      EXPECT_FALSE(eng::O("spr_square_chain").visible()) << "chained again";
      EXPECT_TRUE(eng::O("gzz_square_angel").visible());
      EXPECT_TRUE(IdleVideoUnderItsRoot());
      // This round ends here, since the checks below expect the chain to be finished.
      continue;
    }
    if (how == ClosingSkipped) eng::Call("int_dialog_video", "SkipClick");
    r.Settle();
    // All three events are done together after the closing video, whether it was watched or
    // skipped.
    EXPECT_TRUE(r.Done("use_boltcutter") && r.Done("dlg_square_angel1") && r.Done("get_rose5"));
    EXPECT_EQ(spy.count("BBTShow(bbt_square_after_dlg_angel1, {})"), 1u);
    EXPECT_EQ(spy.count("InventoryItemAdd(inv_rose, spr_square_rose5, function)"), 1u);
    EXPECT_TRUE(eng::O("inv_rose").drag()) << "the fifth part makes the rose whole";
    r.Reload();
    EXPECT_TRUE(eng::O("spr_square_chain").visible());
    EXPECT_FALSE(eng::O("gzz_square_angel").visible());
    EXPECT_FALSE(eng::Exists("obj_square_vid_angel_root"));
    EXPECT_FALSE(r.InBar("inv_boltcutter"));
  }
}

}  // namespace

namespace {

// Every object a step of either room names stands in the room's scene, in
// its start look: what a handler switches on starts off, every other zone
// of a pick-up or a drop starts shown and lies on the screen.
TEST(SquareAndGateway, TheScenesHoldEveryObjectTheirStepsName) {
  StoryRoom r;
  // No event is marked done, so both rooms are seen as they stand before any step has run.
  r.StartLevel();
  for (const char* room : {"rm_square", "rm_gateway"}) {
    SCOPED_TRACE(room);
    // The cast gives null for the gateway's module, which is then tried with its own class; the
    // tables come from whichever one fits.
    auto* m = dynamic_cast<game::RmSquare*>(eng::Mod(room));
    const game::kit::RoomKit* kit = m ? &m->kit() : nullptr;
    if (!kit) {
      auto* g = dynamic_cast<game::RmGateway*>(eng::Mod(room));
      ASSERT_NE(g, nullptr);
      kit = &g->kit();
    }
    using game::kit::Look;
    // Objects that some step turns on, with the way it does so. emplace keeps the first way found
    // when several steps name the same object.
    std::map<std::string, Look::Kind> switched_on;
    // An Input look counts only with a value above 0, as 0 switches the input off.
    for (const auto& t : kit->tables())
      for (const auto& s : t.steps)
        for (const auto* looks : {&s.begins, &s.looks, &s.opens})
          for (const Look& l : *looks)
            if (l.kind == Look::On || l.kind == Look::Show || l.kind == Look::Appear ||
                (l.kind == Look::Input && l.value > 0))
              switched_on.emplace(l.obj, l.kind);
    // Counts the zones really checked, so that the test cannot pass with every one of them
    // skipped.
    size_t zones = 0;
    for (const auto& t : kit->tables()) {
      if (!t.zz_gate.empty()) {
        EXPECT_TRUE(eng::Exists(t.zz_gate)) << t.zz_gate;
      }
      for (const auto& s : t.steps) {
        // A step may leave any of these names empty; only the filled ones have to exist.
        for (const std::string& o : {s.zone, s.from, s.anim}) {
          if (!o.empty()) {
            EXPECT_TRUE(eng::Exists(o)) << s.event << ": " << o;
          }
        }
        for (const auto* looks : {&s.begins, &s.looks, &s.opens})
          for (const auto& l : *looks) EXPECT_TRUE(eng::Exists(l.obj)) << s.event << ": " << l.obj;
        // The player's own pick-ups and drops; a talk or a win may be
        // started by the story itself.
        const bool pressed = s.form == game::kit::Form::Get || s.form == game::kit::Form::Use;
        // Leaves out talks and wins, steps without a zone, zones already reported missing, and
        // zones that a handler opens later. The last group is checked below for the opposite
        // start.
        if (!pressed || s.zone.empty() || !eng::Exists(s.zone) || switched_on.count(s.zone)) continue;
        ++zones;
        eng::Obj z(s.zone);
        EXPECT_TRUE(z.visible() && z.active() && z.input()) << s.event << ": " << s.zone << " starts shown and pressable";
        const eng::Point2 at = z.world();
        // The zone's world point must lie strictly inside the 1366 by 768 screen; a point exactly
        // on the border fails too.
        EXPECT_TRUE(at.x > 0 && at.x < 1366 && at.y > 0 && at.y < 768)
            << s.event << ": " << s.zone << " at " << at.x << ", " << at.y;
      }
    }
    EXPECT_GT(zones, 0u);
    for (const auto& [obj, kind] : switched_on) {
      // A missing object has already failed in the loop above, so it is not reported again.
      if (!eng::Exists(obj)) continue;
      eng::Obj o(obj);
      // What a handler opens for the player to press lies on the screen too.
      if (obj.rfind("gfx_", 0) == 0 || obj.rfind("grm_", 0) == 0 || obj.rfind("gzz_", 0) == 0) {
        const eng::Point2 at = o.world();
        EXPECT_TRUE(at.x > 0 && at.x < 1366 && at.y > 0 && at.y < 768) << obj << " at " << at.x << ", " << at.y;
      }
      // What counts as on depends on the look. For Show it is visibility alone, while an Input
      // object may start visible as long as it takes no input. The full On needs visible, active
      // and input together.
      const bool on = kind == Look::Show     ? o.visible()
                      : kind == Look::Appear ? o.visible() && o.active()
                      : kind == Look::Input  ? o.input()
                                             : o.visible() && o.active() && o.input();
      EXPECT_FALSE(on) << obj << " is switched on by a handler, so it starts off";
    }
  }
}

}  // namespace
