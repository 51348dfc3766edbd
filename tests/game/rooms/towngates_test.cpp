// The bonus chapter's town gates on the real level: the eagle's flight at
// the first entry, the arch and the loophole, live and after a reload.
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/levels/levelext/rm_towngatesext/rm_towngatesext.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;

constexpr const char* kRoom = "rm_towngatesext";
constexpr const char* kEagle = "vid_towngatesext_vid_eagle_fly_84";
const char* const kGates[] = {"gzz_towngatesext_wagonext", "gzz_towngatesext_archext", "gzz_towngatesext_warriorext",
                              "gzz_towngatesext_loopholeext"};

struct Gates : StoryRoom {
  Gates() : StoryRoom("levelext", "ext") {}
  // Items other rooms give, put in the bar as those rooms would.
  void Give(const std::string& item) {
    eng::Call("interface", "InventoryItemAdd", {item, ""});
    Settle();
  }
  void Use(const std::string& event, const std::string& item) {
    eng::Call(kRoom, event, {item});
    Settle();
  }
  void Get(const std::string& event) {
    eng::Call(kRoom, event);
    Settle();
  }
  // A pick-up pressed where the hit test finds it; its zone goes with it.
  void Press(const std::string& zone) {
    EXPECT_TRUE(qvtest::Takes(engine(), zone)) << zone;
    qvtest::PressOn(engine(), zone);
  }
  bool Until(const std::function<bool()>& cond, double max = 10) {
    for (double t = 0; t < max && !cond(); t += 0.05) engine().Advance(0.05);
    return cond();
  }
  bool Visible(const std::string& o) { return eng::Exists(o) && eng::O(o).visible(); }
};

TEST(Towngates, TheEaglesFlightLocksTheGatesThenOpensThemWithTheRemarkOnce) {
  Gates r;
  // Texts off: the remark has a speaker, so it shows all the same.
  r.before_load = [&r] {
    r.save()["gamemode"] = 3;
    r.save()["gamemode_custom"]["text"] = false;
  };
  r.Enter(kRoom, "opn_towngatesext", {}, {}, false);
  ASSERT_TRUE(r.Until([] { return eng::Exists(kEagle) && eng::O(kEagle).video_playing(); }));
  svtest::Spy bbt("interface", {"BBTShow"});
  ASSERT_EQ(r.Shown(), kRoom);
  ASSERT_TRUE(eng::Exists(kEagle) && eng::O(kEagle).video_playing());
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.Done("opn_towngatesext"));
  for (const char* g : kGates) {
    qvtest::PressOn(r.engine(), g, 0);
    EXPECT_EQ(r.Zoom(), "") << g;
  }
  while (!r.Done("opn_towngatesext") && r->Busy()) r->Advance(0.05);
  EXPECT_TRUE(r.Done("opn_towngatesext"));
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(eng::Exists(kEagle));
  for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
  EXPECT_EQ(bbt.count("BBTShow(str_condorflyawayext_1, {})"), 1u);
  EXPECT_EQ(bbt.calls().size(), 1u) << "no arrival remark of the room's own";
  EXPECT_EQ(eng::O("spr_int_blackbartext_character_rizzalion").parent().name(), "obj_int_blackbartext_character_root")
      << "the speaker's portrait beside the remark";
  EXPECT_TRUE(game::SoundIsPlaying("aud_eagle_fly_voc"));

  bbt.clear();
  r.Reload();
  EXPECT_FALSE(eng::Exists(kEagle));
  for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
  EXPECT_TRUE(bbt.calls().empty());
  r.OpenZoom("gzz_towngatesext_archext");
  EXPECT_EQ(r.Zoom(), "zz_archext");
}

TEST(Towngates, ALevelLeftDuringTheFlightPlaysItAgain) {
  Gates r;
  r.Enter(kRoom, "opn_towngatesext", {}, {}, false);
  r->Advance(1);
  r.Reload(false);
  EXPECT_TRUE(r.Until([] { return eng::Exists(kEagle) && eng::O(kEagle).video_playing(); }));
  EXPECT_FALSE(r.Done("opn_towngatesext"));
  r.Settle();
  EXPECT_TRUE(r.Done("opn_towngatesext"));
  EXPECT_FALSE(r.Locked());
}

// The bag opens the pick's place; the pick opens the way to the square and
// closes the arch for good, whether the bag came in this load or before it.
TEST(Towngates, TheArchGivesAnUndraggableBagAndThePickOpensTheSquareLiveAndReloaded) {
  for (bool reload_between : {false, true}) {
    SCOPED_TRACE(reload_between ? "bag before a reload" : "in one go");
    Gates r;
    r.Enter(kRoom, "get_bagext", {}, {"get_bagext", "use_pickext"});
    r.Give("inv_pickext");
    r.OpenZoom("gzz_towngatesext_archext");
    EXPECT_FALSE(r.On("gfx_archext_pickext_zone")) << "the pick's place opens with the bag";
    r.Press("gfx_archext_bagext");
    EXPECT_TRUE(r.InBar("inv_bagext"));
    EXPECT_FALSE(eng::O("inv_bagext").drag()) << "opened from the bar, never dragged";
    EXPECT_FALSE(eng::Exists("spr_towngatesext_bagext"));
    EXPECT_EQ(r.Zoom(), "zz_archext");
    if (reload_between) {
      r.Reload();
      r.OpenZoom("gzz_towngatesext_archext");
    }
    svtest::Spy glow("port", {"GrmEventLightOn"});
    ASSERT_TRUE(r.On("gfx_archext_pickext_zone"));
    r.Use("use_pickext", "inv_pickext");
    EXPECT_TRUE(r.Done("use_pickext"));
    EXPECT_FALSE(r.InBar("inv_pickext"));
    EXPECT_EQ(glow.count("GrmEventLightOn(grm_towngatesext_squareext_focus)"), 1u);
    for (int reload = 0; reload < 2; ++reload) {
      SCOPED_TRACE(reload ? "reloaded" : "live");
      EXPECT_EQ(eng::O("anm_archext_anm_archext").seq(), "use_pick");
      EXPECT_FALSE(eng::Exists("spr_towngatesext_arch"));
      EXPECT_TRUE(r.Visible("spr_towngatesext_arch_1") && r.Visible("spr_towngatesext_arch_2"));
      EXPECT_TRUE(r.On("grm_towngatesext_squareext"));
      EXPECT_EQ(r.Zoom(), "") << "the arch's last step closes it";
      EXPECT_FALSE(r.On("gzz_towngatesext_archext"));
      EXPECT_TRUE(r.InBar("inv_bagext"));
      EXPECT_FALSE(eng::O("inv_bagext").drag());
      r.Reload();
    }
    EXPECT_EQ(qvtest::PressOn(r.engine(), "grm_towngatesext_squareext"), "grm_towngatesext_squareext");
    EXPECT_EQ(r.Shown(), "rm_squareext");
  }
}

TEST(Towngates, TheLoopholeWebFliesInWithTheSpindleAndTheSketchWaitsForTheStone) {
  Gates r;
  r.Enter(kRoom, "get_handleext", {}, {"get_handleext", "use_spindleext", "get_webext", "get_gumext", "get_spoonext",
                                       "use_awlext", "get_sparklingstoneext", "get_sketchext2"});
  r.OpenZoom("gzz_towngatesext_loopholeext");
  ASSERT_EQ(r.Zoom(), "zz_loopholeext");
  EXPECT_TRUE(r.On("gfx_loopholeext_spindleext_zone")) << "open from the start";
  r.Press("gfx_loopholeext_handleext");
  EXPECT_TRUE(r.InBar("inv_handleext"));
  EXPECT_TRUE(r.On("gfx_loopholeext_awlext_zone"));
  EXPECT_FALSE(eng::Exists("spr_towngatesext_handl"));

  r.Give("inv_spindleext");
  r.Use("use_spindleext", "inv_spindleext");
  EXPECT_TRUE(r.Done("use_spindleext"));
  EXPECT_TRUE(r.Done("get_webext")) << "the web comes without a click";
  EXPECT_TRUE(r.InBar("inv_webext"));
  EXPECT_FALSE(r.InBar("inv_spindleext"));
  EXPECT_FALSE(eng::Exists("anm_loopholeext_anm_loophole"));
  EXPECT_EQ(eng::O("anm_loopholeext_anm_cap").z(), 6);
  for (const char* o : {"spr_loopholeext_gumext", "spr_loopholeext_spoonext", "gfx_loopholeext_spoonext"})
    EXPECT_TRUE(r.On(o)) << o;
  r.Get("get_gumext");
  r.Get("get_spoonext");

  r.Give("inv_awlext");
  r.Use("use_awlext", "inv_awlext");
  for (int reload = 0; reload < 2; ++reload) {
    SCOPED_TRACE(reload ? "reloaded" : "live");
    EXPECT_EQ(eng::O("anm_loopholeext_anm_cap").seq(), "use_awl");
    EXPECT_TRUE(r.Visible("spr_loopholeext_sketchext2"));
    EXPECT_FALSE(qvtest::Takes(r.engine(), "gfx_loopholeext_sketchext2")) << "dead till the stone";
    EXPECT_TRUE(r.Visible("spr_towngatesext_cap_open") && !eng::Exists("spr_towngatesext_cap"));
    EXPECT_TRUE(r.InBar("inv_webext") && r.InBar("inv_gumext") && r.InBar("inv_spoonext"));
    EXPECT_FALSE(eng::Exists("spr_loopholeext_gumext_sh") || eng::Exists("spr_towngatesext_spoonext"));
    r.Reload();
    r.OpenZoom("gzz_towngatesext_loopholeext");
  }
  r.Press("gfx_loopholeext_sparklingstoneext");
  EXPECT_TRUE(qvtest::Takes(r.engine(), "gfx_loopholeext_sketchext2"));
  EXPECT_EQ(r.Zoom(), "zz_loopholeext");
  r.Press("gfx_loopholeext_sketchext2");
  EXPECT_TRUE(r.InBar("inv_sketchext"));
  EXPECT_EQ(eng::O("anm_sketchext").frame(), 1) << "the collector counted the part";
  EXPECT_EQ(r.Zoom(), "") << "the last pick-up closes the loophole";
  EXPECT_FALSE(r.On("gzz_towngatesext_loopholeext"));
  r.Reload();
  EXPECT_FALSE(r.On("gzz_towngatesext_loopholeext"));
  EXPECT_FALSE(eng::Exists("spr_towngatesext_sketchext2") || eng::Exists("spr_towngatesext_sparklingstoneext"));
}

TEST(Towngates, ResetAndSkipDoNothingOutsideTheWarrior) {
  Gates r;
  r.Enter(kRoom, "get_bagext");
  svtest::Spy spy("common_impl", {"MiniGameShow"});
  for (const char* gate : {"", "gzz_towngatesext_archext"}) {
    if (*gate) r.OpenZoom(gate);
    eng::Call(kRoom, "Reset");
    eng::Call(kRoom, "Skip");
    r.Settle();
    EXPECT_FALSE(r.Done("get_bagext"));
    EXPECT_FALSE(r.Locked());
  }
}

}  // namespace
