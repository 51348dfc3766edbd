// The hall on the real main story: its looks rebuilt by a reload, the
// timelines of the truck, the blazon and the balcony key, and the cabinet
// exit's hover doors.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/levels/level/rm_hall/rm_hall.h"
#include "game/shared/common/events.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kRoom = "rm_hall";
constexpr const char* kDoors = "anm_hall_anm_doors_cabinet_hol";
constexpr const char* kDoorsZone = "gfx_roomdoors_win_roomdoors_zone";

// The hall and its zoom-ins as a player sees them; the lock's mini-zoom is
// laid out anew by its next opening.
std::map<std::string, std::string> Look() {
  return rmtest::SceneLook({kRoom, "zz_blazonzz", "zz_floorzz", "zz_truck", "zz_balconydoors", "zz_roomdoors"},
                           {"obj_roomdoors_win_roomdoors_zoom"});
}

void Use(StoryRoom& r, const std::string& piece, const std::string& place) {
  StoryRoom::Give("inv_" + piece);
  r.DragOn("inv_" + piece, "gfx_" + place + "_" + piece + "_zone");
}

// Whatever the player did live, a level load shows the same hall.
TEST(Hall, AReloadShowsTheLookThePlayLeft) {
  auto mosaics = [](std::vector<std::string> order) {
    return [order](StoryRoom& r) {
      r.OpenZoom("gzz_hall_floorzz");
      for (const std::string& p : order) Use(r, p, "floorzz");
      if (!r.Zoom().empty()) r.CloseZoom();
    };
  };
  auto rewards = [](std::vector<std::string> items) {
    return [items](StoryRoom& r) {
      game::Common::Get()->GotoRoom("mg_blazon");
      r.Settle();
      for (const std::string& i : items) eng::Call("mg_blazon", "get_" + i);
      r.Settle();
      if (r.Shown() != kRoom) game::Common::Get()->GotoRoom(kRoom);
      r.Settle();
    };
  };
  const struct {
    const char* what;
    const char* upto;
    std::vector<std::string> undo;
    std::function<void(StoryRoom&)> play;
  } cases[] = {
      {"the cog", "use_cog", {}, [](StoryRoom& r) {
         r.OpenZoom("gzz_hall_truck");
         Use(r, "cog", "truck");
       }},
      {"the door lock only started", "win_roomdoors", {}, [](StoryRoom& r) {
         r.OpenZoom("gzz_hall_roomdoors");
         r.Press(kDoorsZone);
         r.Press("obj_roomdoors_arr_2");
         r.CloseZoom();
       }},
      {"the door lock solved by its arrows", "win_roomdoors", {}, [](StoryRoom& r) {
         r.OpenZoom("gzz_hall_roomdoors");
         r.Press(kDoorsZone);
         for (int n : game::doors::kSolve) r.Press("obj_roomdoors_arr_" + std::to_string(n));
         ASSERT_TRUE(r.Done("win_roomdoors"));
       }},
      {"one mosaic piece", "use_mosaicbird", {}, mosaics({"mosaicbird"})},
      {"two pieces, flower first", "use_mosaicbird", {}, mosaics({"mosaicflower", "mosaicberries"})},
      {"all three, bird last", "use_mosaicbird", {}, mosaics({"mosaicberries", "mosaicflower", "mosaicbird"})},
      {"all three, bird first", "use_mosaicbird", {}, mosaics({"mosaicbird", "mosaicflower", "mosaicberries"})},
      {"one blazon reward", "get_goldenwheel", {}, rewards({"goldenwheel"})},
      {"both blazon rewards", "get_goldenwheel", {}, rewards({"signet", "goldenwheel"})},
      {"the balcony's flare gun", "use_flaregun", {}, [](StoryRoom& r) {
         game::cmn().SetEventDone("use_flaregun");
         game::cmn().CallEventHandler("use_flaregun_end");
         r.Settle();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoryRoom r;
    r.Enter(kRoom, c.upto, {}, c.undo);
    ASSERT_EQ(r.Shown(), kRoom);
    c.play(r);
    ASSERT_EQ(r.Shown(), kRoom);
    ASSERT_EQ(r.Zoom(), "");
    const auto live = Look();
    r->profiles().Save();
    r.Reload();
    EXPECT_EQ(rmtest::LookDiff(live, Look()), "");
  }
}

TEST(Hall, TheLooksOfTheTruckTheMosaicAndTheBlazonGate) {
  {
    StoryRoom r;
    r.Enter(kRoom, "get_magfigurine2");
    EXPECT_EQ(eng::O("anm_hall_anm_truck").seq(), "truck_final");
    EXPECT_EQ(eng::O("anm_hall_anm_truck").frame(), 9);
    EXPECT_FALSE(eng::O("gzz_hall_truck").visible());
    EXPECT_TRUE(r.On("gzz_hall_roomdoors"));
    EXPECT_FALSE(eng::O("grm_hall_cabinet").visible()) << "no cabinet exit before the lock is won";
  }
  {
    StoryRoom r;
    r.Enter(kRoom, "use_mosaicbird");
    r.OpenZoom("gzz_hall_floorzz");
    Use(r, "mosaicflower", "floorzz");
    Use(r, "mosaicbird", "floorzz");
    EXPECT_EQ(r.Zoom(), "zz_floorzz");
    EXPECT_FALSE(eng::O("gho_hall_floormosaic").visible()) << "not with two pieces";
    EXPECT_EQ(eng::O("anm_floorzz_anm_floorzz_flyamulet").seq(), "flyamulet");
    Use(r, "mosaicberries", "floorzz");
    EXPECT_TRUE(r.On("gho_hall_floormosaic")) << "the third piece opens the scene's gate";
    EXPECT_FALSE(eng::Exists("anm_floorzz_anm_floorzz_freshamulet"));
    EXPECT_FALSE(eng::Exists("anm_floorzz_anm_floorzz_floweramulet"));
    EXPECT_EQ(eng::O("anm_floorzz_anm_floorzz_flyamulet").seq(), "openamulet");
    EXPECT_EQ(r.Zoom(), "") << "the floor is complete";
    EXPECT_FALSE(r.Locked());
  }
  {
    // One reward of the blazon game leaves its gate; the second takes it.
    StoryRoom r;
    r.Enter(kRoom, "get_signet");
    EXPECT_TRUE(r.On("gmg_hall_blazon"));
    r.Enter(kRoom, "use_goldenwheel");
    EXPECT_FALSE(eng::O("gmg_hall_blazon").visible());
    EXPECT_FALSE(eng::Exists("spr_hall_goldenwheel") || eng::Exists("spr_hall_signet"));
    EXPECT_EQ(eng::O("spr_hall_mg_opencap").alpha(), 1);
  }
}

// The cog: the zoom-in shuts when its wheel has turned, the truck rolls in
// the hall 0.51 s later, and only then is the use marked; the input stays
// locked throughout, and the touch zone is marked with it.
TEST(Hall, TheCogRollsTheTruckAsideAfterItsZoomInShuts) {
  StoryRoom r;
  r.Enter(kRoom, "use_cog", {}, {"clk_touchtruck"});
  r.OpenZoom("gzz_hall_truck");
  StoryRoom::Give("inv_cog");
  r.DragOn("inv_cog", "gfx_truck_cog_zone", false);
  EXPECT_TRUE(r.Locked());
  ASSERT_TRUE(Until(r, [&] { return r.Zoom().empty(); }, 3));
  EXPECT_FALSE(eng::O("gzz_hall_truck").visible());
  EXPECT_TRUE(eng::O("obj_anm_doors_cabinet_hol").input());
  EXPECT_EQ(eng::O("anm_hall_anm_truck").seq(), "truck_final");
  EXPECT_FALSE(eng::O("anm_hall_anm_truck").playing()) << "it waits for the zoom-in to shrink";
  ASSERT_TRUE(Until(r, [] { return eng::O("anm_hall_anm_truck").playing(); }, 1.5));
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.Done("use_cog"));
  ASSERT_TRUE(Until(r, [&] { return r.Done("use_cog"); }, 3));
  EXPECT_TRUE(r.Done("clk_touchtruck"));
  EXPECT_TRUE(r.On("gfx_hall_clk_touchtruck_zone")) << "its zone stays until a reload";
  EXPECT_TRUE(r.On("gzz_hall_roomdoors"));
  r.Settle();
  EXPECT_FALSE(r.Locked());
  r->profiles().Save();
  r.Reload();
  EXPECT_FALSE(eng::Exists("gfx_hall_clk_touchtruck_zone"));
}

// The finished blazon leads into its game while the zoom-in shrinks: no
// zoom-in is left open and nothing takes input before the game has faded in.
TEST(Hall, TheBlazonLeadsStraightIntoItsGame) {
  StoryRoom r;
  r.Enter(kRoom, "use_blazonpart");
  r.OpenZoom("gzz_hall_blazonzz");
  StoryRoom::Give("inv_blazonpart");
  eng::O("inv_blazonpart").drag(true);
  r.DragOn("inv_blazonpart", "gfx_blazonzz_blazonpart_zone", false);
  bool took_input = false;
  ASSERT_TRUE(Until(r, [&] {
    if (r.Shown() != "mg_blazon") return false;
    return eng::O("mg_blazon").input() && eng::O("mg_blazon").active();
  }, 5));
  for (double t = 0; t < 0.5; t += 0.05) {
    took_input |= !r.Locked() && r.Zoom() != "";
    r->Advance(0.05);
  }
  r.Settle();
  EXPECT_FALSE(took_input);
  EXPECT_TRUE(r.Done("use_blazonpart"));
  EXPECT_EQ(r.Shown(), "mg_blazon");
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_EQ(eng::O("anm_blazonzz_anm_shields").frame(), 9);
}

// The key's touch: marked once the door has opened in the zoom-in, then the
// right door swings in the hall and the zoom-in shuts last.
TEST(Hall, TheKeyTouchOpensTheRightDoorBehindTheZoomIn) {
  StoryRoom r;
  r.Enter(kRoom, "clk_triplekeytouch");
  r.OpenZoom("gzz_hall_balconydoors");
  r.Tap("gfx_balconydoors_clk_triplekeytouch_zone");
  ASSERT_TRUE(Until(r, [&] { return r.Done("clk_triplekeytouch"); }, 5));
  EXPECT_TRUE(eng::O("anm_hall_anm_door_balcony1_right").playing()) << "swinging behind the zoom-in";
  EXPECT_EQ(eng::O("anm_hall_anm_door_balcony1_right").frame(), 0);
  EXPECT_FALSE(r.Locked());
  r.Settle();
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_TRUE(r.On("grm_hall_balcony"));
  EXPECT_FALSE(eng::O("gzz_hall_balconydoors").visible());
  EXPECT_EQ(eng::O("anm_hall_anm_door_balcony1_right").frame(), 9);
}

// The cabinet exit's doors follow the pointer from the frame they stand at;
// the leave after a press keeps them open, once.
TEST(Hall, TheCabinetExitsDoorsTurnBackFromWhereTheyStand) {
  StoryRoom r;
  r.Enter(kRoom, "opn_cabinet");
  ASSERT_TRUE(r.On("grm_hall_cabinet"));
  EXPECT_EQ(eng::O(kDoors).seq(), "doors_cabinet_grm_open");
  EXPECT_EQ(eng::O(kDoors).frame(), 0);
  eng::Call(kRoom, "grm_mleave");
  ASSERT_EQ(eng::O(kDoors).seq(), "doors_cabinet_grm_close");
  eng::O(kDoors).play_from("doors_cabinet_grm_close", 5);  // halfway shut
  eng::Call(kRoom, "grm_menter");
  EXPECT_EQ(eng::O(kDoors).seq(), "doors_cabinet_grm_open");
  EXPECT_EQ(eng::O(kDoors).frame(), 7);
  EXPECT_TRUE(eng::O(kDoors).playing());
  r.Settle();

  eng::Call(kRoom, "grm_mdown");
  eng::Call(kRoom, "grm_mleave");
  EXPECT_EQ(eng::O(kDoors).seq(), "doors_cabinet_grm_open") << "the leave after the press keeps them open";
  eng::Call(kRoom, "grm_mleave");
  EXPECT_EQ(eng::O(kDoors).seq(), "doors_cabinet_grm_close") << "the next leave closes them";
  r.Settle();
  EXPECT_EQ(r.Shown(), "rm_cabinet");
  // The king's first talk greets the first entry; skipped, it frees the way back.
  EXPECT_EQ(qvtest::PressOn(r.engine(), "obj_int_dialog_character_skip"), "obj_int_dialog_character_skip");
  r.Settle();

  // Back in the hall, the press still leads in, though the hovers are gone.
  game::Common::Get()->GotoRoom(kRoom);
  r.Settle();
  EXPECT_FALSE(eng::O("grm_hall_cabinet").handler(eng::Ev::Enter));
  EXPECT_EQ(qvtest::PressOn(r.engine(), "grm_hall_cabinet", 0), "grm_hall_cabinet");
  r.Settle();
  EXPECT_EQ(r.Shown(), "rm_cabinet");
}

// Reset and skip act only on the door lock's zoom-in: elsewhere the HUD
// offers neither, and their clicks leave the built lock as it is.
TEST(Hall, ResetAndSkipElsewhereChangeNothing) {
  StoryRoom r;
  r.Enter(kRoom, "win_roomdoors");
  r.OpenZoom("gzz_hall_roomdoors");
  ASSERT_EQ(r.Zoom(), "zz_roomdoors");
  r.Press("gfx_roomdoors_win_roomdoors_zone");
  auto* hall = dynamic_cast<game::RmHall*>(eng::Mod(kRoom));
  ASSERT_TRUE(hall && hall->doors() && hall->doors()->built());
  ASSERT_TRUE(qvtest::Takes(r.engine(), "obj_int_button_skip_button")) << "in its zoom-in the HUD has both";
  // One turn, so that a reset would show.
  r.Press("obj_roomdoors_arr_1");
  const eng::Json saved = r.Progress()["win_roomdoors"]["state"];
  ASSERT_FALSE(saved.is_null());
  r.CloseZoom();
  for (const char* gate : {"", "gzz_hall_floorzz"}) {
    SCOPED_TRACE(gate);
    if (*gate) r.OpenZoom(gate);
    EXPECT_FALSE(qvtest::Takes(r.engine(), "obj_int_button_skip_button"));
    EXPECT_FALSE(qvtest::Takes(r.engine(), "obj_int_button_reset"));
    eng::Send(game::Event_ButtonSkip_Click, {{"skip_ready", true}});
    eng::Send(game::Event_ButtonReset_Click, eng::Json::object());
    r.Settle();
    EXPECT_FALSE(r.Done("win_roomdoors"));
    EXPECT_EQ(r.Progress()["win_roomdoors"]["state"], saved);
    if (*gate) r.CloseZoom();
  }
}

}  // namespace
