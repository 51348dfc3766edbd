// The place before the home on the real main story: the first click, the
// door's key and its turn, the key dropped on the door before and after the
// skull part, the filled helmet; and the wicket's pumpkins: the first show, moves, reset,
// skip, the scripted solution, a reload mid-game and a damaged save.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "game/levels/level/rm_nearhome/rm_nearhome.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using eng::Json;
using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kRoom = "rm_nearhome";
// The start layout: the piece standing on each place 1 to 9.
constexpr std::array<int, 9> kLayout = {6, 4, 5, 7, 1, 3, 8, 9, 2};

// Looks the module up afresh on each call, so the reference holds good after a reload. The cast is
// not checked, so the room must have been entered before this is used.
game::RmNearhome& Room() { return *dynamic_cast<game::RmNearhome*>(eng::Mod(kRoom)); }
game::Wicket& Board() { return *Room().wicket(); }

std::string Piece(int k) { return "spr_wicket_pumpkin_" + std::to_string(k); }
std::string Face(int k) { return "spr_wicket_face_" + std::to_string(k); }

// The place each piece stands on, from the objects.
std::array<int, 9> PlaceOfPieces() {
  // Index is the piece less one and the value is its place, so pumpkin 6 standing on place 1 gives
  // out[5] = 1. The places come from the objects' own coordinates, so the tests see what the
  // screen shows and not what the board has stored.
  std::array<int, 9> out{};
  for (int k = 1; k <= 9; ++k) out[size_t(k - 1)] = Board().PlaceAt({eng::O(Piece(k)).x(), eng::O(Piece(k)).y()});
  return out;
}

// The piece standing on each place, from the objects.
std::array<int, 9> Layout() {
  // Inverts PlaceOfPieces. A piece whose place comes back below 1 is left out, and a place nobody
  // stands on keeps its 0. Since kLayout has no 0, a board with such a piece can't pass for a
  // finished one.
  std::array<int, 9> out{};
  const std::array<int, 9> at = PlaceOfPieces();
  for (int k = 1; k <= 9; ++k)
    if (at[size_t(k - 1)] >= 1) out[size_t(at[size_t(k - 1)] - 1)] = k;
  return out;
}

// Gives a reference into the live save, so the tests use it both to read what the board wrote and
// to plant or erase a state. They ask for it again after each reload.
Json& Record(StoryRoom& r) { return game::Ensure(r.save(), {"progress", "std", "win_wicket"}); }

// The board's start as the saved state writes it.
Json SavedLayout(const std::array<int, 9>& layout) {
  // The saved list runs by piece, not by place: with kLayout, place 1 holds pumpkin 6, so the
  // first home's position goes into record 5. The layout must hold each of 1 to 9 once, because a
  // 0 would index before the array.
  Json out = Json::array();
  std::array<std::pair<double, double>, 9> at{};
  for (int p = 1; p <= 9; ++p) {
    const game::WicketPos home = Board().homes()[size_t(p - 1)];
    at[size_t(layout[size_t(p - 1)] - 1)] = {home.x, home.y};
  }
  for (const auto& [x, y] : at) out.push_back({{"pos_x", x}, {"pos_y", y}});
  return out;
}

// The skull put into the pumpkin: the board fades in and is reset.
void SkullIn(StoryRoom& r) {
  r.Enter(kRoom, "use_skull");
  r.OpenZoom("gzz_nearhome_wicket");
  // A failed assertion in a helper leaves only the helper. The calling test runs on, so its later
  // failures may be mere consequences of this one.
  ASSERT_EQ(r.Zoom(), "zz_wicket");
  r.DragOn("inv_skull", "gfx_wicket_skull_zone");
}

TEST(Nearhome, TheFirstClickLeansInUnderTheLockThenOpensTheZoomInsWithOneArrivalRemark) {
  StoryRoom r;
  // The final false leaves the arrival running, so the steps below can stop it 1.5 s in, between
  // the end of the opening and the end of the first click.
  r.Enter(kRoom, "opn_nearhome", {}, {}, false);
  r->Advance(1.0);
  svtest::Spy bbt("interface", {"BBTShow"});
  r->Advance(0.5);
  EXPECT_TRUE(r.Done("opn_nearhome"));
  EXPECT_FALSE(r.Done("clk_firstclicknearhome"));
  EXPECT_TRUE(r.Locked()) << "the room leans in under the lock";
  EXPECT_GT(eng::O(kRoom).scale_x(), 1.0);
  r.Settle();
  EXPECT_TRUE(r.Done("clk_firstclicknearhome"));
  EXPECT_FALSE(r.Locked());
  EXPECT_DOUBLE_EQ(eng::O(kRoom).scale_x(), 1.0);
  for (const char* g : {"gzz_nearhome_wicket", "gzz_nearhome_doortohome", "gzz_nearhome_figurine"})
    EXPECT_TRUE(r.On(g)) << g;
  // The spy was put on after 1 s, before the opening ended, so this one call covers the rest of
  // the arrival. The same spy stays on through the reload below, where the count must not grow.
  EXPECT_EQ(bbt.count("BBTShow(bbt_opn_nearhome, {})"), 1u);
  r->profiles().Save();
  r.Reload();
  EXPECT_EQ(bbt.count("BBTShow(bbt_opn_nearhome, {})"), 1u) << "no remark at a later entry";
  EXPECT_TRUE(r.On("gzz_nearhome_doortohome"));
}

TEST(Nearhome, TheKeysTurnOpensTheHomeOnlyOnceTheGlowHasFlashedAndAReloadShowsTheSame) {
  StoryRoom r;
  r.Enter(kRoom, "get_skull1");
  r.OpenZoom("gzz_nearhome_doortohome");
  // Input on the large zone is the door's gate: off while the skull part lies there, on as soon as
  // it is taken. The next test drops the key on this same zone.
  EXPECT_FALSE(eng::O("obj_doortohome_homekey_zone").input()) << "the door takes no key before the skull part";
  svtest::Spy inv("interface", {"InventoryItemAdd"});
  r.Press("gfx_doortohome_skull1");
  EXPECT_TRUE(r.Done("get_skull1"));
  EXPECT_EQ(inv.calls().size(), 1u);
  EXPECT_TRUE(r.InBar("inv_skull"));
  EXPECT_TRUE(eng::O("obj_doortohome_homekey_zone").input());
  r.DragOn("inv_homekey", "gfx_doortohome_homekey_zone");
  EXPECT_TRUE(r.Done("use_homekey"));
  r.Tap("gfx_doortohome_clk_homekey_zone");
  // The order matters here: the zoom-in closes, then the exit appears, then the glow flashes, and
  // only then is the key's turn marked done. Waiting for each stage by its own condition shows a
  // swapped step as a failure.
  ASSERT_TRUE(Until(r, [&] { return r.Zoom().empty(); })) << "the zoom-in closes first, always";
  EXPECT_FALSE(r.On("gzz_nearhome_doortohome"));
  EXPECT_TRUE(r.Locked());
  ASSERT_TRUE(Until(r, [&] { return r.On("grm_nearhome_home"); }));
  EXPECT_TRUE(r.Locked()) << "the exit stands, the glow still flashes";
  EXPECT_FALSE(r.Done("clk_homekey"));
  // The two steps bracket the flash: still locked 0.9 s after the exit appeared, free and marked
  // done by 1.1 s. A change to the length of the glow has to keep within these limits or move
  // them.
  r->Advance(0.9);
  EXPECT_TRUE(r.Locked());
  r->Advance(0.2);
  EXPECT_TRUE(r.Done("clk_homekey"));
  EXPECT_FALSE(r.Locked());
  // The same reading is taken after the played scene and again after a reload. The two are built
  // along different paths, by animation and by the load, and any difference in door, key, exit or
  // gate shows in one comparison.
  const auto look = [] {
    return std::make_tuple(eng::Exists("spr_nearhome_door"), eng::Exists("spr_nearhome_key"),
                           eng::O("spr_nearhome_open_door").alpha(), eng::O("grm_nearhome_home").visible(),
                           eng::O("grm_nearhome_home").input(), eng::O("gzz_nearhome_doortohome").visible());
  };
  const auto live = look();
  r->profiles().Save();
  r.Reload();
  EXPECT_EQ(look(), live);
  EXPECT_TRUE(r.On("grm_nearhome_home"));
}

// The key's extra drop place over the whole door: a wrong use while the
// skull part still lies there, the key's turn once it is taken.
TEST(Nearhome, TheKeyDroppedAnywhereOnTheDoorTurnsOnlyOnceTheSkullPartIsTaken) {
  for (const bool skull_taken : {false, true}) {
    SCOPED_TRACE(skull_taken ? "skull part taken" : "skull part still there");
    StoryRoom r;
    // The key is granted out of turn through the extra event, so it can be in the bar while the
    // skull part still lies on the door.
    r.Enter(kRoom, "get_skull1", {"get_homekey"});
    r.OpenZoom("gzz_nearhome_doortohome");
    if (skull_taken) r.Press("gfx_doortohome_skull1");
    ASSERT_EQ(r.Done("get_skull1"), skull_taken);
    svtest::Spy sounds("common_impl", {"SoundSfx"});
    r.DragOn("inv_homekey", "obj_doortohome_homekey_zone");
    EXPECT_EQ(r.Done("use_homekey"), skull_taken);
    // Refusal is measured three ways: the event stays open, the wrong-use sound plays once, and
    // the key remains in the bar. A key that was used up without its event would leave the player
    // stuck.
    EXPECT_EQ(sounds.count("SoundSfx(reserved/aud_wrong_apply)"), skull_taken ? 0u : 1u);
    EXPECT_EQ(r.InBar("inv_homekey"), !skull_taken);
    if (!skull_taken) {
      EXPECT_TRUE(eng::Exists("spr_doortohome_skull1")) << "the skull part is still there to take";
      continue;
    }
    EXPECT_TRUE(r.On("gfx_doortohome_clk_homekey_zone")) << "the key stands ready to turn";
    r.Press("gfx_doortohome_clk_homekey_zone");
    EXPECT_TRUE(Until(r, [&] { return r.Done("clk_homekey"); }));
  }
}

TEST(Nearhome, TheFilledHelmetFliesInAndTheCompleteFigureClosesHalfASecondLater) {
  StoryRoom r;
  r.Enter(kRoom, "use_helmet");
  ASSERT_TRUE(r.InBar("inv_helmet"));
  r.OpenZoom("gzz_nearhome_figurine");
  // Cleared just before the drop, so the single rating prompt counted below belongs to this scene
  // and not to the entry.
  r->platform().ClearLog();
  r.DragOn("inv_helmet", "gfx_figurine_helmet_zone", false);
  // Stops at the very moment the filled helmet is granted. The zoom-in is then still open and the
  // lock still held, and only the Settle below lets the closing run.
  ASSERT_TRUE(Until(r, [&] { return r.Done("get_helmetwithwater"); }));
  EXPECT_TRUE(r.Done("use_helmet"));
  EXPECT_EQ(r.Zoom(), "zz_figurine");
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(r->platform().Count("rating_prompt"), 1u);
  r.Settle();
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(r.InBar("inv_helmetwithwater"));
  EXPECT_FALSE(r.InBar("inv_helmet"));
  EXPECT_FALSE(eng::O("gzz_nearhome_figurine").visible());
}

TEST(Wicket, TheFirstShowPlaysTheWrongSoundMovesToTheStartAndSavesItAtItsEnd) {
  StoryRoom r;
  r.Enter(kRoom, "use_skull");
  r.OpenZoom("gzz_nearhome_wicket");
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  r.DragOn("inv_skull", "gfx_wicket_skull_zone", false);
  ASSERT_TRUE(Until(r, [&] { return r.Done("use_skull"); }));
  EXPECT_TRUE(r.Locked()) << "the reset holds the lock";
  // The start flag is written before the board has moved and the state only after. A quit in
  // between therefore leaves a started game with no state rather than a half-moved board.
  EXPECT_FALSE(Record(r).contains("state")) << "saved only once the board stands";
  EXPECT_EQ(Record(r)["start"], 1);
  EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_wrong)"), 1u);
  ASSERT_TRUE(Until(r, [&] { return !r.Locked(); }, 2));
  EXPECT_EQ(Layout(), kLayout);
  EXPECT_EQ(Record(r)["state"], SavedLayout(kLayout));
  // Piece 9 is the gap, on place 8 in kLayout, so only eight faces are checked. In kLayout no
  // piece stands on the place of its own number, hence none may be lit.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(eng::O(Face(k)).alpha(), 0) << "no face lit at the start: " << k;
  EXPECT_FALSE(eng::Exists("anm_wicket_anm_pumpkin"));
  EXPECT_TRUE(r.On("obj_wicket_win_wicket_zoom"));
}

// The phone's back key while the skull's preview plays: the room keeps its
// own HUD, the board is set unseen, and the next opening shows the game.
TEST(Wicket, TheBackKeyDuringTheSkullsPreviewLeavesTheRoomItsOwnHud) {
  // Three moments spread over the preview, since the back key may fall before, during or near the
  // end of its steps and the outcome must be the same.
  for (double at : {0.1, 0.5, 0.9}) {
    SCOPED_TRACE(at);
    StoryRoom r("level", "std", "android");
    r.Enter(kRoom, "use_skull");
    r.OpenZoom("gzz_nearhome_wicket");
    r.DragOn("inv_skull", "gfx_wicket_skull_zone", false);
    r->Advance(at);
    r->input().Back();
    r.Settle();
    EXPECT_EQ(r.Zoom(), "");
    EXPECT_TRUE(r.Done("use_skull"));
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(game::cmn().current_mg.empty());
    EXPECT_FALSE(eng::O("int_button_skip").visible());
    EXPECT_FALSE(eng::O("int_button_reset").visible());
    EXPECT_TRUE(eng::O("int_button_hint").visible());
    // The start is saved although the zoom-in was left early, so the next opening finds a complete
    // board and has no need of the preview.
    EXPECT_EQ(Record(r)["state"], SavedLayout(kLayout));
    r.OpenZoom("gzz_nearhome_wicket");
    EXPECT_EQ(Layout(), kLayout);
    EXPECT_EQ(game::cmn().current_mg, "wicket");
    EXPECT_TRUE(eng::O("int_button_skip").visible());
  }
}

// A board saved with every pumpkin home, its win cut short by a quit: the
// wicket opens as the board shows.
TEST(Wicket, ABoardSavedSolvedWinsAsItShows) {
  StoryRoom r;
  SkullIn(r);
  Record(r)["state"] = SavedLayout({1, 2, 3, 4, 5, 6, 7, 8, 9});
  r.CloseZoom();
  r->profiles().Save();
  r.Reload();
  // Nothing is pressed after this: opening the zoom-in on a board with each piece on its own place
  // has to be enough to win.
  r.OpenZoom("gzz_nearhome_wicket");
  r.Settle();
  EXPECT_TRUE(r.Done("win_wicket"));
  EXPECT_FALSE(r.Locked());
}

TEST(Wicket, APumpkinNextToTheGapSwapsAnotherOnlyPulsesAndOneArrivingHomeLightsItsFace) {
  StoryRoom r;
  SkullIn(r);
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  // Pumpkin 6 stands on place 1, away from the gap on place 8.
  r.Tap(Piece(6));
  EXPECT_TRUE(r.Locked());
  r.Settle();
  EXPECT_EQ(Layout(), kLayout) << "a wrong pumpkin changes nothing";
  EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_wrong)"), 1u);
  EXPECT_EQ(Record(r)["state"], SavedLayout(kLayout));
  // Pumpkin 3 on place 6 is joined to the gap.
  r.Tap(Piece(3));
  r->Advance(0.2);
  EXPECT_TRUE(r.Locked());
  r.Settle();
  std::array<int, 9> after = kLayout;
  // Indexes are places less one: 5 is place 6 with pumpkin 3, 7 is place 8 with the gap. The
  // result is 6, 4, 5, 7, 1, 9, 8, 3, 2.
  std::swap(after[5], after[7]);
  EXPECT_EQ(Layout(), after);
  EXPECT_EQ(Record(r)["state"], SavedLayout(after)) << "saved after the move";
  EXPECT_FALSE(r.Locked());
  // The scripted solution's seventh move brings pumpkin 1 home.
  const auto& hash = game::Wicket::kHash;
  // With the state gone but the start flag kept, the reload gives the start layout again. The
  // scripted solution is valid only from there, not from the board after pumpkin 3 has moved.
  Record(r).erase("state");
  r.Reload();
  r.OpenZoom("gzz_nearhome_wicket");
  svtest::Spy glow("common_impl", {"SoundSfx"});
  // The list is read from its end, so the first press is its last entry. Six presses stop just
  // short of the move that lights the first face.
  for (size_t i = 0; i < 6; ++i) r.Press(Piece(hash[hash.size() - 1 - i]));
  EXPECT_EQ(eng::O(Face(1)).alpha(), 0);
  // Forgets the sounds of the first six moves, so the count below is that of the seventh alone.
  glow.clear();
  r.Press(Piece(1));
  EXPECT_EQ(PlaceOfPieces()[0], 1);
  EXPECT_EQ(eng::O(Face(1)).alpha(), 1);
  EXPECT_EQ(glow.count("SoundSfx(aud_xx_glow)"), 1u);
}

TEST(Wicket, ResetBringsBackTheStartWithItsSoundAndSkipWinsOnceSavingNothing) {
  struct Case {
    const char* name;
    bool moved;  // a move made before the button
    bool skip;
  };
  const Case cases[] = {{"reset at the start", false, false},
                        {"reset mid-game", true, false},
                        {"skip mid-game", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRoom r;
    SkullIn(r);
    if (c.moved) r.Press(Piece(3));
    // A copy, not a reference, so it still holds the board as it was before the button when it is
    // compared at the end.
    const Json saved = Record(r)["state"];
    svtest::Spy sounds("common_impl", {"SoundSfx"});
    if (c.skip)
      r.PressSkip();
    else
      r.Tap(rmtest::kHudReset);
    EXPECT_TRUE(r.Locked());
    if (!c.skip) {
      // The sound depends on whether there is anything to put back: the move sound after a move,
      // the wrong sound when the board already stands at its start.
      EXPECT_EQ(sounds.count(c.moved ? "SoundSfx(aud_mmg_move3)" : "SoundSfx(aud_mmg_wrong)"), 1u);
      if (!c.moved) {
        r->Advance(0.35);
        EXPECT_NE(eng::O(Piece(1)).angle(), 0) << "a piece in place turns";
      }
      r.Settle();
      EXPECT_EQ(Layout(), kLayout);
      EXPECT_EQ(Record(r)["state"], SavedLayout(kLayout));
      EXPECT_EQ(eng::O(Piece(1)).angle(), 0);
      EXPECT_FALSE(r.Locked());
      continue;
    }
    EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_move3)"), 1u);
    r->Advance(1.5);
    EXPECT_FALSE(r.Done("win_wicket")) << "the lights play first";
    // Skip and reset are both pressed while the win's lights play, with no waiting in between.
    // Either one taking effect would show as a second win sound or as a changed saved state.
    qvtest::PressOn(r.engine(), rmtest::kHudSkip, 0);
    qvtest::PressOn(r.engine(), rmtest::kHudReset, 0);
    r.Settle();
    EXPECT_TRUE(r.Done("win_wicket"));
    EXPECT_EQ(sounds.count("SoundSfx(aud_win_wicket)"), 1u) << "one win, whatever is pressed during the lights";
    EXPECT_EQ(Record(r)["state"], saved) << "the skip writes nothing";
    EXPECT_TRUE(r.On("grm_nearhome_atchapel"));
    EXPECT_FALSE(r.On("gzz_nearhome_wicket"));
    EXPECT_EQ(r.Zoom(), "");
    EXPECT_FALSE(r.Locked());
  }
}

TEST(Wicket, AReloadMidGameShowsTheSavedBoardAtOnceAndChangesNothingInTheRoom) {
  StoryRoom r;
  SkullIn(r);
  r.Press(Piece(3));
  std::array<int, 9> after = kLayout;
  std::swap(after[5], after[7]);
  r.CloseZoom();
  r->profiles().Save();
  r.Reload();
  EXPECT_EQ(Record(r)["start"], 1);
  EXPECT_FALSE(r.On("grm_nearhome_atchapel"));
  EXPECT_TRUE(eng::Exists("spr_nearhome_gate"));
  EXPECT_TRUE(r.On("gzz_nearhome_wicket"));
  r.OpenZoom("gzz_nearhome_wicket");
  EXPECT_EQ(Layout(), after);
  // The hover light follows the pumpkin's place: pumpkin 3 now stands on 8.
  eng::E().input().MoveTo(qvtest::MiddleOf(eng::E(), Piece(3)));
  r.Settle(2);
  // Lights are numbered by place and pumpkins by piece. After the swap, hovering pumpkin 3 must
  // light 8, and a light 3 here would mean the piece's number was used.
  EXPECT_EQ(eng::O("spr_wicket_light_8").alpha(), 1);
  EXPECT_EQ(eng::O("spr_wicket_light_3").alpha(), 0);
}

TEST(Wicket, TheDebugStepPlaysTheScrambleBackwardsAndSolvesTheBoardIn51Steps) {
  StoryRoom r;
  SkullIn(r);
  eng::Module* zz = eng::Mod("zz_wicket");
  ASSERT_TRUE(zz && zz->Has("SmartScreenShotStep"));
  // The loop ends early on a win but is capped at 51 steps, so a solution that grows longer fails
  // at the check below instead of running on.
  for (int step = 0; step < 51 && !r.Done("win_wicket"); ++step) {
    eng::Call("zz_wicket", "SmartScreenShotStep");
    eng::Call("zz_wicket", "SmartScreenShotStep");  // pressed again while it plays: dropped
    // Long enough for one step to finish. With a shorter wait the next call would also be dropped
    // and the 51 steps would not suffice.
    r->Advance(0.6);
  }
  r.Settle();
  EXPECT_TRUE(r.Done("win_wicket"));
  EXPECT_TRUE(r.On("grm_nearhome_atchapel"));
}

TEST(Wicket, ADamagedSavedBoardGivesTheStartAndATraceLine) {
  // Each case breaks a different rule of the saved list: nine records, one piece to a place,
  // positions that are real places, numbers for coordinates, and a list at all.
  const std::map<std::string, std::function<void(Json&)>> damages = {
      {"eight records", [](Json& s) { s.erase(s.size() - 1); }},
      {"two pieces on one place", [](Json& s) { s[1] = s[0]; }},
      {"a place off the board", [](Json& s) { s[0]["pos_x"] = 1.5; }},
      {"a text for a number", [](Json& s) { s[2]["pos_y"] = "7"; }},
      {"not a list", [](Json& s) { s = Json::object(); }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    StoryRoom r;
    SkullIn(r);
    r.Press(Piece(3));
    Json state = Record(r)["state"];
    damage(state);
    Record(r)["state"] = state;
    r.CloseZoom();
    r.Reload();
    r.OpenZoom("gzz_nearhome_wicket");
    EXPECT_EQ(Layout(), kLayout);
    EXPECT_TRUE(r.Lines("saved state of wicket (win_wicket) is damaged"));
    r.Press(Piece(3));
    // Most telling for the case that is not a list: the planted object can only have become an
    // array if the board wrote its state anew.
    EXPECT_TRUE(Record(r)["state"].is_array()) << "playable again";
  }
}

}  // namespace
