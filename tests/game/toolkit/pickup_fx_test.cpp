// Pick-up effects and sparkles of finds, and the zoom of the box's small gem
// game.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "tests/game/services/services_env.h"
#include "tests/game/toolkit/toolkit_env.h"

namespace {

using game::CommonImpl;
using game::ld;

size_t HideSounds(const svtest::Spy& s) { return s.count("SoundSfx(reserved/aud_hide)"); }

TEST(PickupFx, OneSoundPerFrameForEachKind) {
  qvtest::GameEnv env;
  env.StartLevel();
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  for (int i = 0; i < 10; ++i) tktest::Sprite("spr_fxfind" + std::to_string(i), 10 * i, 0);
  // Ten finds in one frame share a single sound, as ten at once would pile up. The guard is about
  // the frame, not the object: the same find may sound again later.
  for (int i = 0; i < 10; ++i) ld().FxAnmObj("spr_fxfind" + std::to_string(i));
  EXPECT_EQ(HideSounds(sounds), 1u);
  for (int i = 0; i < 10; ++i) ld().FxBlickAnmObj("spr_fxfind" + std::to_string(i), true);
  EXPECT_EQ(HideSounds(sounds), 2u) << "the sparkles have their own guard";
  env->Advance(0.05);
  ld().FxAnmObj("spr_fxfind0");  // hidden by now? not yet: it still fades
  EXPECT_EQ(HideSounds(sounds), 3u) << "a later frame sounds again";
}

TEST(PickupFx, TheFindRisesOntoTheTopLayerAndFadesUnderMaskedParticles) {
  qvtest::GameEnv env;
  env.StartLevel();
  eng::Obj find = tktest::Sprite("spr_fxfind", 0, 0, "rm_fxhall").offset(4, 6).input(true);
  // Taken before the effect starts, because the find changes its parent: its local values may
  // change, but its place on the screen must not.
  const eng::Point2 world = find.world();
  tktest::Sprite("spr_fxhidden").visible(false);
  tktest::Sprite("spr_fxkept");
  ld().FxAnmObj("spr_fxfind");
  ld().FxAnmObj("spr_fxhidden");
  ld().FxAnmObj("spr_fxkept", true);
  // A find that is already hidden gets no effect, so no particle object is made for it.
  EXPECT_FALSE(eng::Exists("fx_item_name_collect_spr_fxhidden"));
  EXPECT_EQ(find.parent().name(), "int_top");
  EXPECT_EQ(find.world().x, world.x);
  EXPECT_EQ(find.world().y, world.y);
  EXPECT_FALSE(find.input());
  // The particle object's name is built from the find's name, which lets a test or a caller reach
  // it without a handle.
  eng::Obj ps("fx_item_name_collect_spr_fxfind");
  ASSERT_TRUE(ps.exists());
  EXPECT_EQ(ps.parent().name(), "int_top");
  EXPECT_EQ(ps.blend(), 2);
  EXPECT_EQ(ps.z(), 50);
  EXPECT_EQ(ps.x(), 4);
  EXPECT_EQ(ps.get()->fx_mask, "spr_fxfind");
  // The find stays fully opaque for about 0.3 s and is then faded out by 0.61 s, the sum of the
  // two steps.
  env->Advance(0.29);
  EXPECT_DOUBLE_EQ(find.alpha(), 1);
  env->Advance(0.32);
  EXPECT_FALSE(find.visible());
  EXPECT_FALSE(find.active());
  eng::Obj kept("spr_fxkept");
  // The second argument keeps the object itself: it is faded to alpha 0 as well but stays active
  // and visible, so its owner can use it again.
  EXPECT_TRUE(kept.active() && kept.visible());
  EXPECT_DOUBLE_EQ(kept.alpha(), 0);
  EXPECT_EQ(kept.parent().name(), "int_top");
  // 5.11 s after the start the particles have removed themselves.
  env->Advance(4.5);
  EXPECT_FALSE(ps.exists());
}

TEST(PickupFx, ANewSparkleReplacesTheOldAndRestartsItsTime) {
  qvtest::GameEnv env;
  env.StartLevel();
  tktest::Sprite("spr_fxgem", 0, 0, "rm_fxhall").z(3);
  ld().FxBlickAnmObj("spr_fxgem");
  // The second sparkle starts at 3 s. At 5.5 s a timer of the first would have removed it, as both
  // share one name, yet it lasts until about 5 s after its own start and is gone at 5.6 s of its
  // life or sooner.
  env->Advance(3);
  ld().FxBlickAnmObj("spr_fxgem");
  eng::Obj ps("fx_item_name_collectblick_spr_fxgem");
  EXPECT_EQ(ps.parent().name(), "rm_fxhall");
  // A sparkle stays with its object in the room, one step above it: 3 becomes 4. The pick-up
  // effect instead moves its object to the top layer.
  EXPECT_EQ(ps.z(), 4);
  env->Advance(2.5);
  EXPECT_TRUE(ps.exists()) << "the first timer is gone with its sparkle";
  env->Advance(2.6);
  EXPECT_FALSE(ps.exists());
  // The returned name is what the caller needs to remove a sparkle kept by the last argument. An
  // unknown object returns an empty name, so there is nothing to remove.
  EXPECT_EQ(ld().FxBlickAnmObj("spr_fxgem", false, "", true), "fx_item_name_collectblick_spr_fxgem");
  env->Advance(6);
  EXPECT_TRUE(ps.exists()) << "the caller removes a kept sparkle";
  EXPECT_EQ(ld().FxBlickAnmObj("spr_fxnothing"), "");
}

// --- the gem game's zoom ---------------------------------------------------------

constexpr const char* kZone = "gfx_fxbox_win_fxgem_zone";
constexpr const char* kOverlay = "obj_fxbox_win_fxgem_zoom";

// Leaves the player in the open box with the gem game set up but not yet opened. The hint ties the
// event to its zone and is stored before mmgZoomInit is called with that event's name.
void ToGem(qvtest::GameEnv& env) {
  env.hooks().events = {"opn_fxhall", "get_fxkey", "use_fxkey", "win_fxgem"};
  env.StartLevel();
  CommonImpl* impl = CommonImpl::Get();
  impl->hint["win_fxgem"] = {"click", "", "", kZone, "rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox", {}};
  game::Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
  eng::O(kZone).enable(true);
  ld().mmgZoomInit("win_fxgem", "reserved/aud_zoom_in");
}

void Click(qvtest::GameEnv& env, const std::string& obj) {
  eng::Point2 p = eng::O(obj).world();
  env->input().Down(p);
  env->input().Release(p);
}

TEST(MiniZoom, OpensAndClosesWithFadesThatTakeNoClicks) {
  qvtest::GameEnv env;
  ToGem(env);
  svtest::Spy mg("common_impl", {"MiniGameShow", "MiniGameHide"});
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  Click(env, kZone);
  eng::Obj overlay(kOverlay);
  // The overlay takes input from the first moment, which keeps clicks from the box beneath while
  // it fades in. It is baked for the length of the fade and released once alpha is 1.
  EXPECT_TRUE(overlay.input() && overlay.visible() && overlay.baked());
  EXPECT_FALSE(eng::O(kZone).input());
  // As with an open note, item drops are refused while the game is open, and allowed again as soon
  // as it starts to close.
  EXPECT_TRUE(CommonImpl::Get()->UseItemLock);
  EXPECT_EQ(sounds.count("SoundSfx(reserved/aud_zoom_in)"), 1u);
  EXPECT_EQ(mg.calls(), (std::vector<std::string>{"MiniGameShow(fxgem)"}));
  EXPECT_EQ(game::cmn().current_mg, "fxgem");
  // A click in the fade reaches nothing.
  Click(env, kOverlay);
  EXPECT_TRUE(overlay.input());
  // The fade is over by 0.51 s. Before that even a click on the overlay must not close it, as the
  // click above shows.
  env->Advance(0.51);
  EXPECT_DOUBLE_EQ(overlay.alpha(), 1);
  EXPECT_FALSE(overlay.baked());
  // The piece takes its own click; the empty overlay closes.
  bool piece = false;
  eng::O("spr_fxgem_piece").on(eng::Ev::Down, [&] { piece = true; });
  Click(env, "spr_fxgem_piece");
  EXPECT_TRUE(piece);
  // A click taken by a piece must not go on to the overlay, or each move in the game would close
  // it.
  EXPECT_TRUE(overlay.input());
  // Inside the picture: outside it lie the frame's close fields.
  env->input().Down({700, 200});
  env->input().Release({700, 200});
  EXPECT_FALSE(overlay.input());
  EXPECT_TRUE(eng::O(kZone).input());
  EXPECT_FALSE(CommonImpl::Get()->UseItemLock);
  env.Settle();
  EXPECT_FALSE(overlay.visible());
  // One show and one hide for a full round: the end of the fade must not report the hide a second
  // time.
  EXPECT_EQ(mg.calls(), (std::vector<std::string>{"MiniGameShow(fxgem)", "MiniGameHide(fxgem)"}));
}

TEST(MiniZoom, TheWinWhileOpenHidesTheGameOnce) {
  qvtest::GameEnv env;
  ToGem(env);
  Click(env, kZone);
  env.Settle();
  svtest::Spy mg("common_impl", {"MiniGameHide"});
  // The owner's win action: the game ends, the event is done, the zoom closes.
  eng::Obj(kZone).del();
  // The owner ends the game itself, before the event is marked done and the overlay is closed.
  // Closing afterwards must leave the game alone, so the spy sees this one call.
  eng::Call("common_impl", "MiniGameHide", {"fxgem", "mute_win"});
  game::cmn().SetEventDone("win_fxgem");
  // The overlay's handler is run directly, so the result does not depend on what lies under a
  // click point. The zone has been deleted by now, and closing has to cope with that.
  eng::E().Run(eng::O(kOverlay).handler(eng::Ev::Down), "win");
  env.Settle();
  EXPECT_EQ(mg.calls().size(), 1u);
  EXPECT_FALSE(eng::O(kOverlay).input());
  // Set up again for a done game: nothing changes.
  eng::O(kOverlay).off(eng::Ev::Down);
  // The handler was removed just before, so any handler found now would come from this call. For a
  // done event it must set none.
  ld().mmgZoomInit("win_fxgem");
  EXPECT_FALSE(eng::O(kOverlay).handler(eng::Ev::Down));
}

TEST(MiniZoom, ClosingTheZoomInPutsTheOverlayBack) {
  qvtest::GameEnv env;
  ToGem(env);
  Click(env, kZone);
  // Leaves in the middle of the opening fade, while the lock is on and the overlay is only partly
  // visible.
  env->Advance(0.2);
  game::Common::Get()->CloseSubRoom();
  env.Settle();
  eng::Obj overlay(kOverlay);
  EXPECT_FALSE(overlay.input());
  EXPECT_DOUBLE_EQ(overlay.alpha(), 0);
  EXPECT_TRUE(eng::O(kZone).input());
  EXPECT_FALSE(CommonImpl::Get()->UseItemLock);
  // The closing of the box cuts the fade short, so the fade's lock has to be lifted on this path
  // too.
  EXPECT_FALSE(eng::O("obj_int_lock_custom_mmgzoom").input());
  // A call for an unknown event has to return quietly.
  eng::Call("common_impl", "mmgZoomShow", {"win_fxnothing"});  // never set up
}

}  // namespace
