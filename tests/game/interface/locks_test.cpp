/*
 * Works the click blockers by calling the interface's lock operations by name and judges them from
 * the player's side, by which object takes a click at a given point. The fixture puts one target
 * in the room and one panel in the interface, both under the lock, so a target's name means the
 * way is free and a blocker's name means it is on. The tests cover repeated switching, reach at
 * the screen edges, and blockers that are on together.
 */
#include "game/interface/int_lock.h"
#include "tests/game/interface/fixture.h"

namespace {

using game::IntLock;
using qvtest::InterfaceTest;

class LocksTest : public InterfaceTest {
 protected:
  LocksTest() {
    StartInterface();
    // The lock calls appear on the interface only with LockAdd, so this check has to run before
    // it.
    EXPECT_FALSE(eng::Has("interface", "LockShow"));
    eng::Call("interface", "LockAdd", {7});
    // Something to click: a room object and a panel widget.
    eng::Create(eng::Kind::Sprite, "gfx_room_door", eng::LevelRoot()).pos(300, 300).size(100, 100).input(true);
    // The z of 30 is far below the lock's 1490, so a blocker that is on must win over this panel
    // as well as over the room.
    eng::Create(eng::Kind::Sprite, "int_panel", eng::InterfaceRoot()).pos(700, 700).size(100, 100).input(true).z(30);
  }
  // Gives the name of the object that took the click, or an empty string when nothing did.
  std::string HitAt(double x, double y) {
    eng::Object* o = ClickAt(x, y);
    return o ? o->name : "";
  }
  void Lock(const char* op, const eng::Args& a = {}) { eng::Call("interface", op, a); }
  bool AnyCustom() { return eng::Call("int_lock", "IsAnyCustomNow").truthy(); }
};

TEST_F(LocksTest, BlockersAreFlagsThatAnyCallerSwitches) {
  EXPECT_EQ(eng::O("int_lock").z(), 1490);
  EXPECT_EQ(HitAt(300, 300), "gfx_room_door");

  // A story action locks twice; the end of another releases once.
  Lock("LockShow");
  Lock("LockShow");
  EXPECT_EQ(HitAt(300, 300), IntLock::kGeneral);
  EXPECT_EQ(HitAt(700, 700), IntLock::kGeneral);
  // A counter would still stand at 1 after two shows and one hide, and the door would stay
  // covered.
  Lock("LockHide");
  EXPECT_EQ(HitAt(300, 300), "gfx_room_door");

  // The room fade's blocker and the general one know nothing of each other.
  Lock("LockShowRm");
  Lock("LockShow");
  Lock("LockHideRm");
  EXPECT_EQ(HitAt(700, 700), IntLock::kGeneral);
  Lock("LockHide");
  Lock("LockShowTask");
  EXPECT_EQ(HitAt(700, 700), IntLock::kTask);
  Lock("LockHideTask");
  EXPECT_EQ(HitAt(700, 700), "int_panel");
}

// On the widest screen the field reaches 171 px past each side of the
// 1024 game area, where the HUD anchors its menu and map buttons.
TEST_F(LocksTest, EveryBlockerCoversTheWidestScreenToItsEdges) {
  // The field runs from -171 to 1195 (1024 + 171), so these points lie 6 and 5 px inside its
  // edges.
  for (double x : {-165.0, 1190.0})
    eng::Create(eng::Kind::Sprite, x < 0 ? "int_edge_left" : "int_edge_right", eng::InterfaceRoot())
        .pos(x, 20)
        .size(10, 10)
        .input(true)
        .z(12);
  const struct {
    const char* show;
    const char* hide;
    std::string blocker;
  } cases[] = {
      {"LockShow", "LockHide", IntLock::kGeneral},
      {"LockShowRm", "LockHideRm", IntLock::kRoom},
      {"LockShowTask", "LockHideTask", IntLock::kTask},
      {"LockShowCustom", "LockHideCustom", IntLock::CustomName("fade")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocker);
    // rfind with position 0 is a starts-with test: the named blocker alone needs its name as an
    // argument.
    const eng::Args a = c.blocker.rfind("obj_int_lock_custom_", 0) == 0 ? eng::Args{"fade"} : eng::Args{};
    Lock(c.show, a);
    EXPECT_EQ(HitAt(-165, 20), c.blocker);
    EXPECT_EQ(HitAt(1190, 20), c.blocker);
    Lock(c.hide, a);
    EXPECT_EQ(HitAt(-165, 20), "int_edge_left");
  }
}

TEST_F(LocksTest, NamedBlockerIsOneCopyOfTheGeneralOne) {
  Lock("LockShowCustom", {"noteanim"});
  Lock("LockShowCustom", {"noteanim"});
  std::string named = IntLock::CustomName("noteanim");
  eng::Obj b(named), g(IntLock::kGeneral);
  ASSERT_TRUE(b.exists());
  EXPECT_EQ(b.parent().name(), "int_lock");
  EXPECT_EQ(b.get()->kind, eng::Kind::Node);
  EXPECT_DOUBLE_EQ(b.x(), g.x());
  EXPECT_DOUBLE_EQ(b.rect().w, g.rect().w);
  EXPECT_DOUBLE_EQ(b.rect().h, g.rect().h);
  EXPECT_TRUE(b.input());
  // The copy is on while its model stays off, so switching one must not touch the other.
  EXPECT_FALSE(g.input());
  EXPECT_TRUE(AnyCustom());
  EXPECT_EQ(HitAt(300, 300), named);

  // Two ons and one off leave it off.
  Lock("LockHideCustom", {"noteanim"});
  EXPECT_FALSE(AnyCustom());
  EXPECT_EQ(HitAt(300, 300), "gfx_room_door");
}

TEST_F(LocksTest, NamedAndGeneralBlockersAreIndependent) {
  Lock("LockShowCustom", {"flashback"});
  Lock("LockShowCustom", {"mmgzoom"});
  Lock("LockShow");
  Lock("LockHide");
  // Both named blockers are on, and the one shown later takes the click; releasing it uncovers the
  // earlier one.
  EXPECT_EQ(HitAt(300, 300), IntLock::CustomName("mmgzoom"));
  Lock("LockHideCustom", {"mmgzoom"});
  EXPECT_TRUE(AnyCustom());
  EXPECT_EQ(HitAt(300, 300), IntLock::CustomName("flashback"));
  Lock("LockShow");
  Lock("LockHideCustom", {"flashback"});
  EXPECT_FALSE(AnyCustom());
  EXPECT_EQ(HitAt(300, 300), IntLock::kGeneral);
}

TEST_F(LocksTest, ReleasingANameNeverShownMakesNothing) {
  Lock("LockHideCustom", {"complex"});
  EXPECT_FALSE(eng::Exists(IntLock::CustomName("complex")));
  EXPECT_FALSE(AnyCustom());
}

}  // namespace
