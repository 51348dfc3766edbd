// The throne room on the real main story: the royal scene's finds shown in
// the room, the fire and its ambience, the castle model's pair in either
// order, and the cookie that brings the page boy out to hand over the crown
// part once, however his talk ends.
#include <gtest/gtest.h>

#include "game/levels/common/sound.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/rooms/story_room_env.h"

namespace {

using rmtest::Remarks;
using rmtest::StoryRoom;
using rmtest::Until;

// Puts the throne room at a chosen point of the story, plays a player's moves on it and reads back
// the scene objects, event marks, sounds and inventory bar. Each case builds its own StoryRoom, so
// nothing carries over from one to the next. Enter marks the earlier events done and loads the
// level, then drags and presses change the room. The tests that play moves also reload the level
// and check again, because the room has to be rebuilt from the saved progress alone. Moves made
// without settling leave the clock mid-animation, so that the order of steps can be checked.
constexpr const char* kRoom = "rm_throneroom";

// Gives the item just when the bar lacks it, since the events Enter marked may have put it there
// already and a second one would upset the counts. The settle runs in both cases, so a drag starts
// from a bar at rest.
void Have(StoryRoom& r, const std::string& item) {
  if (!r.InBar(item)) StoryRoom::Give(item);
  r.Settle();
}

TEST(Throneroom, TheRoomShowsTheRoyalScenesFindsAsFarAsItWasPlayed) {
  // These start at alpha 0 in the room and fade in to 1 once found.
  const char* const put[] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};
  // These stand in the room until found, then are hidden both by visibility and by alpha.
  const char* const taken[] = {"ggg", "hhh", "iii", "jjj", "kkk", "lll"};
  struct Case {
    const char* what;
    const char* upto;  // the first event not done
    // Kept as raw Json so that a case can hold a wrong value type, or an array where a table
    // belongs.
    eng::Json found;
    std::vector<std::string> shown;  // keys whose room object changed
  };
  // A find counts when its value is the boolean true: with aaa "yes", ggg 1 and hhh true, hhh
  // alone changes the room. A won scene shows all twelve whatever its table says, and one not yet
  // opened shows none even with two finds saved.
  const Case cases[] = {
      {"three found", "win_regaleho", {{"lll", true}, {"fff", true}, {"kkk", true}}, {"fff", "kkk", "lll"}},
      {"won", "use_cookie", {{"aaa", true}}, {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh", "iii", "jjj", "kkk", "lll"}},
      {"never opened", "opn_regaleho", {{"aaa", true}, {"ggg", true}}, {}},
      {"a find of another type", "win_regaleho", {{"aaa", "yes"}, {"ggg", 1}, {"hhh", true}}, {"hhh"}},
      {"no table of finds", "win_regaleho", eng::Json::array({"aaa"}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoryRoom r;
    // Written from before_load because Enter assigns a whole new record to each event it marks
    // done, which would wipe a state planted earlier. Both captured references outlive the call,
    // which happens inside Enter.
    r.before_load = [&r, &c] { r.Progress()["win_regaleho"]["state"] = {{"found", c.found}, {"obj_count", 3}}; };
    r.Enter(kRoom, c.upto);
    auto changed = [&c](const char* key) {
      return std::find(c.shown.begin(), c.shown.end(), key) != c.shown.end();
    };
    for (const char* k : put) {
      const std::string o = std::string("spr_throneroom_") + k;
      EXPECT_EQ(eng::O(o).alpha(), changed(k) ? 1 : 0) << o;
    }
    for (const char* k : taken) {
      const std::string o = std::string("spr_throneroom_") + k;
      EXPECT_EQ(eng::O(o).visible(), !changed(k)) << o;
      EXPECT_EQ(eng::O(o).alpha(), changed(k) ? 0 : 1) << o;
    }
  }
}

TEST(Throneroom, TheWaterPutsOutTheFireAndOpensTheSceneForGood) {
  StoryRoom r;
  r.Enter(kRoom, "use_waterbucket");
  EXPECT_TRUE(game::SoundIsPlaying("aud_throneroom_env"));
  EXPECT_TRUE(game::SoundIsPlaying("aud_fire_env"));
  // The scene's gate stays shut while the fire burns.
  EXPECT_FALSE(r.On("gho_throneroom_regaleho"));
  Have(r, "inv_waterbucket");
  r.OpenZoom("gzz_throneroom_fallentable");
  r.DragOn("inv_waterbucket", "gfx_fallentable_waterbucket_zone");
  EXPECT_TRUE(r.Done("use_waterbucket"));
  // The fire in the room is removed from the scene, while its counterpart in the zoom-in stays as
  // an object at alpha 0, hence the two kinds of check.
  EXPECT_FALSE(eng::Exists("anm_throneroom_anm_zz_fallentable_fire_static"));
  EXPECT_EQ(eng::O("anm_fallentable_anm_static").alpha(), 0) << "the fire in the zoom-in dies down";
  EXPECT_EQ(r.Zoom(), "") << "the table is done";
  EXPECT_FALSE(game::SoundIsPlaying("aud_fire_env"));
  EXPECT_TRUE(game::SoundIsPlaying("aud_throneroom_env"));
  EXPECT_TRUE(r.On("gho_throneroom_regaleho"));
  // After the load no water is poured, so the silence, the open gate and the missing fire must all
  // come from the saved event.
  r.Reload();
  EXPECT_FALSE(game::SoundIsPlaying("aud_fire_env"));
  EXPECT_TRUE(r.On("gho_throneroom_regaleho"));
  EXPECT_FALSE(eng::Exists("anm_throneroom_anm_zz_fallentable_fire_static"));
  // The scene won, its gate goes at the return and after every load.
  r.Progress()["opn_regaleho"] = {{"done", 1}, {"start", 1}};
  // The royal scene is not played here: both records are written by hand, and the load that
  // follows has to act on them.
  r.Progress()["win_regaleho"] = {{"done", 1}, {"start", 1}};
  r.Reload();
  EXPECT_FALSE(eng::O("gho_throneroom_regaleho").visible());
  EXPECT_FALSE(eng::O("gho_throneroom_regaleho").input());
}

TEST(Throneroom, TheModelsGateOpensWithTheSecondOfTheRoofAndTheCoatOfArmsInEitherOrder) {
  const std::pair<const char*, const char*> orders[] = {{"towerroof", "coatofarms"}, {"coatofarms", "towerroof"}};
  for (const auto& [first, second] : orders) {
    SCOPED_TRACE(std::string(first) + " first");
    StoryRoom r;
    // Both parts count as collected, and use_towerroof is set back to not done, so neither part is
    // on the model yet and either can go first.
    r.Enter(kRoom, "use_coatofarms", {"get_towerroof", "get_coatofarms"}, {"use_towerroof"});
    Have(r, std::string("inv_") + first);
    Have(r, std::string("inv_") + second);
    r.OpenZoom("gzz_throneroom_castlemodel");
    r.DragOn(std::string("inv_") + first, std::string("gfx_castlemodel_") + first + "_zone");
    EXPECT_TRUE(r.Done(std::string("use_") + first));
    // Playing alone would miss an animation that had already run to its end, so the frame must
    // still be 0 as well.
    EXPECT_FALSE(eng::O("anm_castlemodel_anm_use_gate_open").playing() ||
                 eng::O("anm_castlemodel_anm_use_gate_open").frame() > 0)
        << "the first plays only its own";
    EXPECT_FALSE(r.On("spr_castlemodel_shell"));
    EXPECT_FALSE(r.On("spr_castlemodel_starstone"));
    EXPECT_TRUE(eng::Exists("spr_throneroom_gate"));
    // Left unsettled, as settling would run past the gate's animation and its start could not be
    // seen.
    r.DragOn(std::string("inv_") + second, std::string("gfx_castlemodel_") + second + "_zone", false);
    ASSERT_TRUE(Until(r, [] { return eng::O("anm_castlemodel_anm_use_gate_open").playing(); }, 3))
        << "the second opens the gate after its own";
    // The mark comes after the animation, so progress saved while the gate moves still has the
    // second part unplaced.
    EXPECT_FALSE(r.Done(std::string("use_") + second)) << "marked once the gate is open";
    r.Settle();
    EXPECT_TRUE(r.Done(std::string("use_") + second));
    // Run once on the live room and once after a reload: both must give the same open model, with
    // the gate gone from the room and the animation object still on its opening sequence.
    auto model_open = [&r] {
      for (const char* o : {"spr_castlemodel_shell", "spr_castlemodel_starstone", "gfx_castlemodel_shell",
                            "gfx_castlemodel_starstone"})
        EXPECT_TRUE(r.On(o)) << o;
      EXPECT_FALSE(eng::Exists("spr_throneroom_gate"));
      EXPECT_EQ(eng::O("spr_throneroom_starstone").alpha(), 1);
      EXPECT_EQ(eng::O("spr_throneroom_towerroof").alpha(), 1);
      EXPECT_EQ(eng::O("spr_throneroom_coatofarms").alpha(), 1);
      EXPECT_EQ(eng::O("anm_castlemodel_anm_use_gate_open").seq(), "use_gate_open");
    };
    model_open();
    r.Reload();
    model_open();
    r.OpenZoom("gzz_throneroom_castlemodel");
    r.Press("gfx_castlemodel_shell");
    EXPECT_TRUE(r.Done("get_shell"));
    // Taking the shell in the zoom-in also removes its small copy from the room.
    EXPECT_FALSE(eng::Exists("spr_throneroom_shell"));
  }
}

// The cookie on the throne: the zoom-in closes though the throne holds more,
// the page boy talks 0.6 s later and gives the crown part once, whether his
// talk is read, skipped at its first phrase, or left by a quit and replayed.
TEST(Throneroom, TheCookieBringsThePageBoyOutAndHisCrownPartComesOnceHoweverHisTalkEnds) {
  enum End { Read, Skipped, Quit };
  for (End end : {Read, Skipped, Quit}) {
    SCOPED_TRACE(end == Read ? "read" : end == Skipped ? "skipped at phrase 1" : "quit and reloaded");
    StoryRoom r;
    r.Enter(kRoom, "use_cookie");
    Have(r, "inv_cookie");
    r.OpenZoom("gzz_throneroom_throne");
    // Held by pointer so that the quit case can start a fresh record, and the remark count at the
    // end covers just the attempt that finishes.
    auto bbt = std::make_unique<svtest::Spy>("interface", std::vector<std::string>{"BBTShow"});
    // Plays from the drop to one second into the talk and stops there, leaving each case to end
    // the talk its own way. A failed ASSERT in here leaves the lambda, not the test.
    auto give = [&r] {
      r.DragOn("inv_cookie", "gfx_throne_cookie_zone", false);
      EXPECT_TRUE(r.Locked());
      ASSERT_TRUE(Until(r, [&r] { return r.Zoom().empty(); }, 3)) << "the throne closes";
      EXPECT_TRUE(r.On("gzz_throneroom_throne")) << "its gate stays: the signet is still to come";
      EXPECT_TRUE(r.Locked());
      ASSERT_TRUE(Until(r, [] { return game::CommonImpl::Get()->conversation.running(); }, 3));
      EXPECT_FALSE(r.Done("use_cookie")) << "the talk marks the cookie";
      r->Advance(1);
    };
    give();
    // The level is loaded again in mid-talk, before use_cookie is marked, so the cookie must
    // return and no crown part may have been given. Count is used because InBar would not notice a
    // doubled item.
    if (end == Quit) {
      r.Click("obj_int_dialog_character_input");
      r->Advance(1);
      r.Reload();
      EXPECT_FALSE(r.Done("use_cookie"));
      EXPECT_EQ(r.Count("inv_crownpart"), 0);
      ASSERT_EQ(r.Count("inv_cookie"), 1) << "the cookie is back for another try";
      r.OpenZoom("gzz_throneroom_throne");
      EXPECT_TRUE(r.On("gfx_throne_cookie_zone"));
      bbt = std::make_unique<svtest::Spy>("interface", std::vector<std::string>{"BBTShow"});
      give();
    }
    if (end == Skipped) {
      r.Click("obj_int_dialog_character_skip");
    } else {
      // A talk replayed after the quit is read to its end by the same two presses as a first one.
      r.Click("obj_int_dialog_character_input");
      r->Advance(1);
      r.Click("obj_int_dialog_character_input");
    }
    r.Settle();
    EXPECT_EQ(r.Count("inv_crownpart"), 1);
    for (const char* e : {"get_crownpart", "use_cookie", "dlg_throneroom_pageboy"}) EXPECT_TRUE(r.Done(e)) << e;
    EXPECT_EQ(Remarks(*bbt, "bbt_after_page"), 1u);
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(eng::O("anm_throneroom_anm_static_page").visible()) << "the page boy stands at the throne again";
    EXPECT_FALSE(eng::Exists("anm_throneroom_anm_static_page_hid"));
    EXPECT_EQ(eng::O("anm_throne_anm_static1").seq(), "static1");
    // The crown part must neither vanish nor double on the load, and the used cookie must not come
    // back.
    r.Reload();
    EXPECT_EQ(r.Count("inv_crownpart"), 1);
    EXPECT_FALSE(r.InBar("inv_cookie"));
  }
}

TEST(Throneroom, TheFirstLookAtTheThroneHidesThePageBoyAndOpensItsPlaces) {
  StoryRoom r;
  r.Enter(kRoom, "clk_firstclickonthrone");
  svtest::Spy bbt("interface", {"BBTShow"});
  r.OpenZoom("gzz_throneroom_throne");
  r.Press("gfx_throne_clk_firstclickonthrone_zone");
  EXPECT_TRUE(r.Done("clk_firstclickonthrone"));
  EXPECT_EQ(Remarks(bbt, "bbt_after_pagehide"), 1u);
  // The throne has two still pictures: static2 once the page boy has hidden, and static1 again
  // after the cookie has brought him out.
  EXPECT_EQ(eng::O("anm_throne_anm_static1").seq(), "static2");
  EXPECT_FALSE(eng::O("anm_throneroom_anm_static_page").visible());
  EXPECT_TRUE(eng::O("anm_throneroom_anm_static_page_hid").visible());
  for (const char* o : {"spr_throne_brokencrown", "gfx_throne_brokencrown", "gfx_throne_cookie_zone", "gfx_throne_signet_zone"})
    EXPECT_TRUE(r.On(o)) << o;
  r.Press("gfx_throne_brokencrown");
  EXPECT_TRUE(r.InBar("inv_brokencrown"));
  EXPECT_FALSE(eng::O("inv_brokencrown").drag()) << "opened from the bar, never dragged";
  r.Reload();
  EXPECT_FALSE(eng::O("anm_throneroom_anm_static_page").visible());
  // The drag flag has to be cleared again when the bar is rebuilt by a load, not just at the
  // pick-up.
  EXPECT_FALSE(eng::O("inv_brokencrown").drag());
}

TEST(Throneroom, TheScepterShutsTheLockThenOpensTheDoorToTheHall) {
  StoryRoom r;
  r.Enter(kRoom, "use_scepter");
  Have(r, "inv_scepter");
  r.OpenZoom("gzz_throneroom_doorzz");
  // Left unsettled to follow the order: the zoom-in closes, the door plays in the room, and the
  // passage opens last, with the lock held up to then.
  r.DragOn("inv_scepter", "gfx_doorzz_scepter_zone", false);
  ASSERT_TRUE(Until(r, [&r] { return r.Zoom().empty(); }, 3));
  ASSERT_TRUE(Until(r, [] { return eng::O("anm_throneroom_anm_door_anim").playing(); }, 2))
      << "the door opens after the lock has closed";
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.On("grm_throneroom_hall"));
  r.Settle();
  EXPECT_TRUE(r.Done("use_scepter"));
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(r.On("grm_throneroom_hall"));
  // The glow's alpha keeps changing, so the running animation is checked and not a value.
  EXPECT_TRUE(eng::O("grm_throneroom_hall_focus").animating(eng::Prop::Alpha)) << "its glow pulses";
  r.Reload();
  EXPECT_TRUE(r.On("grm_throneroom_hall"));
  EXPECT_TRUE(eng::O("grm_throneroom_hall_focus").animating(eng::Prop::Alpha));
}

}  // namespace
