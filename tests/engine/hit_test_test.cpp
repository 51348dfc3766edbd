// Hit testing, input delivery and the drop test.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/input.h"
#include "tests/support/pointer.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Ev;
using eng::Kind;
using eng::Obj;
using eng::Point2;

// Checks which object a pointer position reaches, how presses, hover and drags are delivered, and
// when a dragged item counts as lying on a target. The tests build a small scene through object
// handles, then either ask the scene for a hit or drive the input by hand and compare a log of
// event names in order. Pads write their presses to one shared list. The engine is declared before
// the level handle because members are initialised in declaration order, so it is up before the
// level root is asked for. The drop tests at the end run on the same fixture.
class HitTest : public ::testing::Test {
 protected:
  // A sprite that takes input, centred on (x, y).
  Obj Pad(const std::string& name, const Obj& parent, double x, double y, double w = 100, double h = 100) {
    Obj o = eng::Create(Kind::Sprite, name, parent);
    o.pos(x, y).size(w, h).input(true);
    // The handler keeps its own copy of the name, because it runs long after the caller's string
    // may be gone.
    o.on(Ev::Down, [this, name] { downs.push_back(name); });
    return o;
  }
  // A miss becomes an empty string, so hits and misses are compared the same way and no test has
  // to handle a null object.
  std::string Hit(double x, double y) {
    eng::Object* o = e->scene().HitTest({x, y});
    return o ? o->name : "";
  }

  qvtest::TestEngine e;
  Obj level = eng::LevelRoot();
  std::vector<std::string> downs;
};

TEST_F(HitTest, TopmostByZThenByTreeOrder) {
  Obj low = Pad("spr_low", level, 500, 400);
  // Local (0, 0) puts the child on its parent's centre, world (500, 400), so three pads compete
  // for that one point.
  Pad("spr_low_kid", low, 0, 0).z(100);  // a child's z counts among its siblings only
  Obj high = Pad("spr_high", level, 500, 400);
  high.z(1);
  Pad("spr_same_z_first", level, 200, 200);
  Pad("spr_same_z_second", level, 200, 200);
  Obj back = Pad("spr_back_z", level, 800, 200);
  back.z(-1);
  Pad("spr_front_z", level, 800, 200);
  // The z values run against the expected order: -50 under the interface still beats 50 under the
  // level, since z is not compared across the two roots.
  Pad("spr_ui", eng::InterfaceRoot(), 800, 600).z(-50);
  Pad("spr_level_top", level, 800, 600).z(50);

  EXPECT_EQ(Hit(500, 400), "spr_high");
  EXPECT_EQ(Hit(200, 200), "spr_same_z_second");
  EXPECT_EQ(Hit(800, 200), "spr_front_z");
  EXPECT_EQ(Hit(800, 600), "spr_ui") << "the interface lies above the whole level";
  // Removing the winner uncovers the subtree below it, where parent and child compete for the same
  // point.
  high.del();
  EXPECT_EQ(Hit(500, 400), "spr_low_kid") << "a child lies above its parent";
}

TEST_F(HitTest, AFullFieldBlockerAboveCatchesTheClick) {
  Pad("spr_button", level, 300, 300, 80, 40);
  // Centred on (512, 384), the blocker spans x 0..1024 and y 0..768 and so covers the button at
  // (300, 300).
  Obj blocker = Pad("spr_blocker", eng::InterfaceRoot(), 512, 384, 1024, 768);
  EXPECT_EQ(e->input().Down({300, 300}), blocker.get());
  EXPECT_EQ(downs, std::vector<std::string>{"spr_blocker"}) << "events do not pass through or bubble";
  // Hiding the blocker is enough to open the way: the same press now lands on the button, which
  // spans x 260..340 and y 280..320.
  blocker.visible(false);
  e->input().Down({300, 300});
  EXPECT_EQ(downs, (std::vector<std::string>{"spr_blocker", "spr_button"}));
}

TEST_F(HitTest, AnAncestorThatIsHiddenInactiveOrDeafSilencesItsSubtree) {
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    void (*silence)(Obj&);
  };
  const Case cases[] = {
      {"invisible", [](Obj& o) { o.visible(false); }},
      {"inactive", [](Obj& o) { o.active(false); }},
      {"input off", [](Obj& o) { o.input(false); }},
  };
  // The backdrop shows that a silenced subtree lets the point through to what lies beneath. It is
  // created first, so at equal z each room made later lies above it.
  Pad("spr_backdrop", level, 512, 384, 1024, 768);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Obj room = eng::Create(Kind::Node, "room_x", level);
    Obj hub = eng::Create(Kind::Node, "hub_x", room);
    Pad("spr_item", hub, 100, 100, 50, 50);
    EXPECT_EQ(Hit(100, 100), "spr_item");
    // The switch is thrown two levels above the item, so the hit test has to respect the whole
    // chain of ancestors and not just the direct parent.
    c.silence(room);
    EXPECT_EQ(Hit(100, 100), "spr_backdrop");
    // The names are used again in the next round, so the silenced room has to go first, together
    // with its item.
    room.del();
  }
  // An empty handle as parent leaves the pad outside both trees: it exists, yet no walk from a
  // root comes across it.
  Obj loose = Pad("spr_loose", Obj(), 100, 100, 50, 50);
  EXPECT_TRUE(loose.exists());
  EXPECT_EQ(Hit(100, 100), "spr_backdrop") << "a loose object takes no input";
  // Pad turns input on, so it must be turned off again here to get a deaf parent. The child keeps
  // its own input on and is still passed over.
  Obj deaf_sprite = Pad("spr_frame", level, 100, 100, 400, 400);
  deaf_sprite.input(false);
  Pad("spr_in_frame", deaf_sprite, 0, 0, 50, 50);
  EXPECT_EQ(Hit(100, 100), "spr_backdrop") << "a sprite parent takes no input by default, nor its children";
}

TEST_F(HitTest, TheCustomInputRectangleAndTheDrawOffsetPlaceTheHitArea) {
  Obj door = Pad("spr_door", level, 400, 400, 100, 100);
  // With the door at (400, 400) the area becomes x 400..430, y 400..600. It takes in (410, 550),
  // outside the drawn square, and leaves out (370, 370), inside it.
  door.rect(0, 0, 30, 200);  // in the object's own frame: right and below its position
  EXPECT_EQ(Hit(410, 550), "spr_door");
  EXPECT_EQ(Hit(370, 370), "") << "the drawn size no longer counts";
  // Without the rectangle the drawn size counts again, moved by the offset: x 450..550 instead of
  // 350..450. So (520, 400) hits and (380, 400), which the unmoved area would hold, does not.
  door.rect_off().offset(100, 0);
  EXPECT_EQ(Hit(520, 400), "spr_door");
  EXPECT_EQ(Hit(380, 400), "");
}

TEST_F(HitTest, RotatedAndScaledParentsCarryTheHitArea) {
  // Turned a quarter counter-clockwise (its x axis points up) and doubled.
  Obj arm = eng::Create(Kind::Node, "hub_arm", level);
  // The hand's 50 along the arm doubles to 100 and points up, which is towards smaller y: (500,
  // 300) becomes (500, 200).
  arm.pos(500, 300).angle(std::numbers::pi / 2).scale(2);
  Pad("spr_hand", arm, 50, 0, 20, 10);
  EXPECT_NEAR(Obj("spr_hand").world().x, 500, 1e-9);
  EXPECT_NEAR(Obj("spr_hand").world().y, 200, 1e-9);
  // The 20 x 10 area becomes 20 wide and 40 high in the world.
  EXPECT_EQ(Hit(508, 218), "spr_hand");
  // The area is x 490..510, y 180..220, and these probes sit near its corners and just outside it.
  // Scaled but not turned it would be x 480..520, y 190..210, and (515, 200) would wrongly count
  // as a hit.
  EXPECT_EQ(Hit(492, 182), "spr_hand");
  EXPECT_EQ(Hit(515, 200), "");
  EXPECT_EQ(Hit(500, 225), "");
}

TEST_F(HitTest, AnObjectScaledToNothingTakesNoInput) {
  Pad("spr_backdrop", level, 512, 384, 1024, 768);
  Obj popup = Pad("spr_popup", eng::InterfaceRoot(), 512, 384, 400, 300);
  // A zero scale has no inverse, so no point can be carried back into the popup's frame. Neither a
  // far point nor the popup's own centre may hit it.
  popup.scale(0);  // about to grow in from nothing
  EXPECT_EQ(Hit(100, 700), "spr_backdrop");
  EXPECT_EQ(Hit(512, 384), "spr_backdrop");
  popup.scale(1);
  Obj holder = eng::Create(Kind::Node, "hub_zero", eng::InterfaceRoot());
  // Only y collapses here. The probe's x of 5 is within the pad's half width of 25, so a test that
  // merely ignored the flattened axis would report a hit.
  holder.scale(1, 0);
  Pad("spr_inside", holder, 0, 0, 50, 50);
  EXPECT_EQ(Hit(5, 300), "spr_backdrop");
}

TEST_F(HitTest, HoverFollowsTheObjectUnderTheCursor) {
  std::vector<std::string> events;
  for (const char* n : {"spr_a", "spr_b"}) {
    // The name is compared as a std::string, because comparing two char pointers would compare
    // addresses. The pads span x 50..150 and 250..350, with a gap between them.
    Obj o = Pad(n, level, n == std::string("spr_a") ? 100 : 300, 100, 100, 100);
    o.on(Ev::Enter, [&events, n] { events.push_back(std::string("enter ") + n); });
    o.on(Ev::Leave, [&events, n] { events.push_back(std::string("leave ") + n); });
  }
  e->input().MoveTo({100, 100});
  // A move within the same pad must add no second enter. On the way to the next pad, the leave of
  // the old one comes before the enter of the new one.
  e->input().MoveTo({110, 100});
  e->input().MoveTo({300, 100});
  e->input().MoveTo({600, 600});
  EXPECT_EQ(events, (std::vector<std::string>{"enter spr_a", "leave spr_a", "enter spr_b", "leave spr_b"}));
}

TEST_F(HitTest, DragKeepsTheGrabOffsetAndTheDropHandlerRuns) {
  Obj key = Pad("spr_key", level, 100, 100, 40, 40);
  std::vector<std::string> events;
  key.on(Ev::DragStart, [&] { events.push_back("start"); });
  key.on(Ev::Drop, [&] { events.push_back("drop"); });
  // The refused start must also stay silent: the log checked at the end holds a single start.
  EXPECT_FALSE(e->input().DragStart(*key.get())) << "the drag flag is off";
  key.drag(true);
  // The grab offset comes from the cursor position at the start. The key's centre is 10 left of
  // and 10 below (110, 90), so a drag to (310, 290) puts it at (300, 300).
  e->input().MoveTo({110, 90});
  ASSERT_TRUE(e->input().DragStart(*key.get()));
  e->input().DragMove({310, 290});
  EXPECT_DOUBLE_EQ(key.x(), 300);
  EXPECT_DOUBLE_EQ(key.y(), 300);
  e->input().StopDrag();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "drop"}));
  EXPECT_EQ(e->input().dragged(), nullptr);
}

// A press on one object that starts a drag of another, which has no drag
// flag: the moves and the release go to the dragged one, no mouse up follows.
TEST_F(HitTest, ADragTheGameStartsFromAPressTakesTheMovesAndTheRelease) {
  Obj handle = Pad("spr_handle", level, 100, 100, 40, 40);
  Obj null = eng::Create(Kind::Sprite, "obj_null", level);
  null.pos(500, 500);
  std::vector<std::string> events;
  handle.on(Ev::Down, [&] {
    events.push_back("down");
    // The drag start event is delivered inside this call, which is why the log shows start between
    // down and started.
    EXPECT_TRUE(eng::StartDrag(null));
    events.push_back("started");
  });
  handle.on(Ev::Up, [&] { events.push_back("up"); });
  null.on(Ev::DragStart, [&] { events.push_back("start"); });
  null.on(Ev::DragMove, [&] { events.push_back("move"); });
  null.on(Ev::Drop, [&] { events.push_back("drop"); });
  e->input().Down({100, 100});
  // The dragged object moves by as much as the cursor, +20 and +30 from the press point, although
  // the press was 400 away from it: (500, 500) becomes (520, 530).
  e->input().Move({120, 130});
  EXPECT_DOUBLE_EQ(null.x(), 520);
  EXPECT_DOUBLE_EQ(null.y(), 530);
  e->input().Release({120, 130});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "start", "started", "move", "drop"}));
  EXPECT_EQ(e->input().dragged(), nullptr);
  EXPECT_FALSE(eng::StartDrag("obj_gone")) << "a missing object starts nothing";
  EXPECT_EQ(e->input().dragged(), nullptr);
}

// A drag that is not held: the release leaves it on, the moves with the
// button up drag it, and the next press drops it there; neither that press
// nor its release reaches the object under it.
TEST_F(HitTest, ADragThatIsNotHeldOutlivesItsReleaseAndTheNextPressDropsIt) {
  Obj chip = Pad("spr_chip", level, 100, 100, 40, 40);
  Obj other = Pad("spr_other", level, 300, 300, 40, 40);
  Obj handle = eng::Create(Kind::Sprite, "obj_handle", level);
  // The handle lies right on the chip but never gets input switched on, so the press still goes to
  // the chip.
  handle.pos(100, 100).real_drag(false);
  std::vector<std::string> events;
  chip.on(Ev::Down, [&] {
    events.push_back("down chip");
    eng::StartDrag(handle);
  });
  for (Obj* o : {&chip, &other}) {
    // The name is copied for each pad, as the handlers outlive this loop.
    const std::string n = o->name();
    o->on(Ev::Up, [&events, n] { events.push_back("up " + n); });
    if (n == "spr_other") o->on(Ev::Down, [&events] { events.push_back("down spr_other"); });
  }
  handle.on(Ev::DragMove, [&] { events.push_back("move"); });
  handle.on(Ev::Drop, [&] { events.push_back("drop"); });
  e->input().Down({100, 100});
  e->input().Release({100, 100});
  EXPECT_NE(e->input().dragged(), nullptr) << "the release keeps the drag";
  EXPECT_FALSE(e->input().held_drag());
  // The cursor goes from (100, 100) to (300, 300) and the handle with it, which puts it over
  // spr_other, the pad that must not notice the drop.
  e->input().Move({300, 300});
  EXPECT_DOUBLE_EQ(handle.x(), 300);
  e->input().Down({300, 300});
  e->input().Up({300, 300});
  EXPECT_EQ(e->input().dragged(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"down chip", "move", "drop"}));
  // The next press is a press again.
  e->input().Down({300, 300});
  EXPECT_EQ(events.back(), "down spr_other");
}

// The tests' pointer names what its press hit, also a zone that the press
// deletes, and nothing for a press that only drops a drag.
TEST_F(HitTest, ThePointerNamesWhatItsPressHit) {
  Obj zone = Pad("gfx_once", level, 100, 100, 40, 40);
  // The pad removes itself while its own press is being handled, so its name cannot be read from
  // the object once the press is over.
  zone.on(Ev::Down, [] { eng::O("gfx_once").del(); });
  Obj chip = Pad("spr_chip", level, 300, 300, 40, 40);
  Obj handle = eng::Create(Kind::Sprite, "obj_handle", level);
  handle.pos(300, 300).real_drag(false);
  chip.on(Ev::Down, [&] { eng::StartDrag(handle); });
  EXPECT_EQ(qvtest::PressOn(*e, "gfx_once"), "gfx_once");
  EXPECT_FALSE(eng::Exists("gfx_once"));
  // This press starts a drag that is not held, and that drag decides the outcome of the next press
  // on the same pad.
  EXPECT_EQ(qvtest::PressOn(*e, "spr_chip"), "spr_chip");
  ASSERT_NE(e->input().dragged(), nullptr);
  EXPECT_EQ(qvtest::PressOn(*e, "spr_chip"), "") << "the press drops the drag and reaches nothing";
  EXPECT_EQ(e->input().dragged(), nullptr);
}

// --- the drop test -------------------------------------------------------------

class DropTest : public HitTest {};

TEST_F(DropTest, TheDraggedPositionMustLieInTheTargetsArea) {
  Obj item = eng::Create(Kind::Sprite, "inv_key", eng::InterfaceRoot());
  // The zone spans x 350..450 and y 270..330, so (440, 320) is inside and (460, 300) is 10 too far
  // right. Item and zone live under different roots, so their local positions are not compared
  // directly.
  Obj zone = Pad("obj_door_zone", level, 400, 300, 100, 60);
  item.pos(440, 320);
  EXPECT_TRUE(eng::DropTest(item, zone));
  item.pos(460, 300);
  EXPECT_FALSE(eng::DropTest(item, zone));
  // The area is now x 400..480, y 270..330, and takes in the item that has just failed at (460,
  // 300).
  zone.rect(0, -30, 80, 60);
  EXPECT_TRUE(eng::DropTest(item, zone)) << "the custom rectangle counts";
  zone.size(0, 0).rect_off();
  EXPECT_FALSE(eng::DropTest(item, zone)) << "an object without an area takes no drop";
}

TEST_F(DropTest, WithAParentBothAreMeasuredInItsFrame) {
  // A zoomed room: the zone sits under a scaled holder below the parent given.
  Obj room = eng::Create(Kind::Node, "room_zoom", level);
  room.pos(100, 50).scale(1.5);
  Obj holder = eng::Create(Kind::Node, "hub_zoom_items", room);
  holder.pos(200, 100).scale(2);
  // The scales multiply to 3 and the holder lands at (400, 200), so the zone's centre is 400 + 35
  // * 3 = 505 and its size 120 by 60.
  Obj zone = Pad("obj_zoom_zone", holder, 35, 0, 40, 20);  // world: x 445..565, y 170..230
  Obj item = eng::Create(Kind::Sprite, "inv_key", eng::InterfaceRoot());

  struct Probe {
    double x, y;
    bool inside;
  };
  // The outer probes miss an edge by 5 units each, so a scale left out or applied twice changes
  // some answer.
  const Probe probes[] = {{505, 200, true}, {450, 175, true}, {560, 228, true},
                          {440, 200, false}, {505, 235, false}, {570, 200, false}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    item.pos(p.x, p.y);
    EXPECT_EQ(eng::DropTest(item, zone), p.inside);
    // Choosing the frame must not change the answer: world, outer room and direct parent are
    // different coordinates for the same two objects.
    EXPECT_EQ(eng::DropTest(item, zone, room), p.inside);
    EXPECT_EQ(eng::DropTest(item, zone, holder), p.inside);
  }
  // The area becomes x 475..535, y 140..260. It gains (505, 235) and loses (560, 200), the reverse
  // of what the unturned zone would answer.
  zone.angle(std::numbers::pi / 2);  // now 60 wide and 120 high around (505, 200)
  item.pos(505, 235);
  EXPECT_TRUE(eng::DropTest(item, zone, holder));
  item.pos(560, 200);
  EXPECT_FALSE(eng::DropTest(item, zone, holder));
}

TEST_F(DropTest, MissingObjectsAreTracedAndTakeNoDrop) {
  Obj zone = Pad("obj_zone", level, 400, 300);
  Obj item = eng::Create(Kind::Sprite, "inv_key", level);
  item.pos(400, 300);
  // Cleared so that the names found below can only come from the three calls that follow.
  e->trace().Clear();
  EXPECT_FALSE(eng::DropTest(Obj("inv_gone"), zone));
  EXPECT_FALSE(eng::DropTest(item, Obj("obj_gone")));
  // Item and zone both exist and the item is at the zone's centre, so the refusal comes from the
  // missing parent alone; there is no falling back to world coordinates.
  EXPECT_FALSE(eng::DropTest(item, zone, Obj("room_gone")));
  EXPECT_TRUE(e->trace().Contains("inv_gone"));
  EXPECT_TRUE(e->trace().Contains("obj_gone"));
  EXPECT_TRUE(e->trace().Contains("room_gone"));
}

TEST_F(DropTest, AnItemThatFollowsTheCursorIsTestedWhereTheCursorIs) {
  Obj room = eng::Create(Kind::Node, "room_hall", level);
  room.pos(-200, 0).scale(2);
  Obj zone = Pad("obj_chest_zone", room, 400, 200, 50, 50);  // world: 550..650, 350..450
  Obj slot = eng::Create(Kind::Node, "hub_slot", eng::InterfaceRoot());
  slot.pos(100, 700);
  Obj item = eng::Create(Kind::Sprite, "inv_key", slot);
  item.size(40, 40).drag(true);
  e->input().MoveTo({300, 300});
  e->runtime().Fly({.type = eng::FlightType::InventoryToCursor, .obj_name = "inv_key"});
  // The flight has to land before the item follows the cursor.
  e->Settle();
  ASSERT_TRUE(e->runtime().Follows(*item.get()));
  // The item's parent sits at (100, 700), so following has to work in world coordinates rather
  // than write the cursor into the local position.
  EXPECT_NEAR(item.world().x, 300, 1e-9);

  ASSERT_TRUE(e->input().DragStart(*item.get()));
  e->input().DragMove({600, 400});
  EXPECT_NEAR(item.world().x, 600, 1e-9);
  EXPECT_NEAR(item.world().y, 400, 1e-9);
  EXPECT_TRUE(eng::DropTest(item, zone, room));
  EXPECT_TRUE(eng::DropTest(item, zone));
  // The zone ends at x 650, so the item is now 10 past its right edge.
  e->input().DragMove({660, 400});
  EXPECT_FALSE(eng::DropTest(item, zone, room));
  e->runtime().StopFollow("inv_key");
  e->input().MoveTo({0, 0});
  EXPECT_NEAR(item.world().x, 660, 1e-9) << "after StopFollow the item stays";
}

// The bar drags an item whose node flies to the cursor and follows it: the
// item rides in its node, flying or following, and never drifts inside it.
TEST_F(DropTest, AnItemCarriedByItsNodeKeepsItsPlaceInIt) {
  Obj zone = Pad("obj_chest_zone", level, 600, 400, 50, 50);
  Obj node = eng::Create(Kind::Node, "itm_key", eng::InterfaceRoot());
  node.pos(100, 700);
  Obj item = eng::Create(Kind::Sprite, "inv_key", node);
  item.size(40, 40).drag(true);
  e->input().MoveTo({100, 700});
  ASSERT_TRUE(e->input().DragStart(*item.get()));
  e->runtime().Fly({.type = eng::FlightType::InventoryToCursor, .obj_name = "itm_key"});
  // The item counts as carried although the flight belongs to its parent node, so the drag has to
  // leave the item's own position alone.
  ASSERT_TRUE(e->runtime().Carried(*item.get()));
  e->input().DragMove({300, 300});  // while the node flies
  EXPECT_DOUBLE_EQ(item.x(), 0);
  EXPECT_DOUBLE_EQ(item.y(), 0);
  e->Settle();
  e->input().DragMove({600, 400});  // while it follows
  EXPECT_DOUBLE_EQ(item.x(), 0);
  EXPECT_NEAR(item.world().x, 600, 1e-9);
  EXPECT_TRUE(eng::DropTest(item, zone));
  e->runtime().StopFollow("itm_key");
  // With the node at rest, the same drag goes back to moving the item itself.
  e->input().DragMove({500, 300});  // nothing carries it any more
  EXPECT_NEAR(item.world().x, 500, 1e-9);
}

}  // namespace
