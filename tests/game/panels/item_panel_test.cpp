// The item panel of the picture-list scene, three slots wide: paging and
// removals, pictures dragged onto the scene, the handlers given back, a
// returned picture, the hints and the debug key.
#include "game/interface/int_itempanel_impl.h"
#include "game/shared/common/events.h"
#include "tests/game/panels/ho_env.h"

namespace {

using hoenv::Heard;

// Drives the picture panel of the ho_fxpics scene and checks its window, its drag handling and the
// hints it sends. The fixture loads the level with three slots and enters the scene through its
// gate, so the panel is already shown when a test body begins. Tests then call panel functions by
// name or use the mouse, and wait for moves to settle before reading objects back. The scene owns
// the pictures and the panel borrows them, so parents and handlers are checked both while it is
// shown and after the scene is left.
constexpr const char* kPanel = "int_itempanel";

struct ItemPanelTest : ::testing::Test {
  ItemPanelTest() {
    // The callback runs inside the level's start before the widgets are added, so the panel
    // already finds the size of three when it is created.
    hoenv::Load(env, [] { eng::E().config().Set("inventory_size", 3); });
    hoenv::Enter(env, "ho_fxpics");
  }
  // The pictures in the window's slots, left to right, once moves are over.
  std::vector<std::string> Window() {
    env.Settle(5);
    // Slots without a picture stay empty strings, so a window with two pictures left reads as
    // {"ccc", "eee", ""}.
    std::vector<std::string> shown(3);
    for (const char* key : {"aaa", "bbb", "ccc", "ddd", "eee"}) {
      eng::Obj hub(std::string("hub_int_itempanel_fxpics_") + key);
      // A deleted picture has no hub any more, so it is skipped rather than measured.
      if (!hub.exists()) continue;
      int place = static_cast<int>(hub.x() / game::IntItemPanelImpl::ITEM_POSITION_OFFSET);
      bool in = place >= 0 && place < 3;
      // Pictures outside the window still have hubs, but these have to be fully transparent; only
      // those at places 0 to 2 are reported.
      EXPECT_EQ(hub.alpha(), in ? 1 : 0) << key;
      if (in) shown[place] = key;
    }
    return shown;
  }
  static bool Arrow(const char* side) {
    bool on = eng::O(std::string("obj_int_itempanel_btn_") + side).input();
    // Each reading of an arrow also checks that its _na sprite shows the opposite state.
    EXPECT_NE(on, eng::O(std::string("spr_int_itempanel_btn_") + side + "_na").visible());
    return on;
  }
  static int Left() { return eng::Call(kPanel, "m_left_object_index").integer(); }
  // The pause between move and drop gives the dragged picture time to follow the mouse before it
  // is released.
  void Drag(const std::string& pic, eng::Point2 to) {
    env->input().DragStart(*eng::O(pic).get());
    env->input().DragMove(to);
    env->Advance(0.4);
    env->input().Drop(to);
  }
  qvtest::GameEnv env;
};

TEST_F(ItemPanelTest, PagesAndCloseUpAfterRemovals) {
  EXPECT_EQ(eng::Call(kPanel, "count_visible_objects").integer(), 3);
  // Each step starts from the state the one before it left. With five pictures the last left index
  // is 5 - 3 = 2, so the third click to the right changes nothing. Deleting bbb, at index 1 and
  // outside the window, lowers left to 1 while the same three pictures stay in view.
  const struct {
    const char* op;
    const char* arg;
    int left;
    std::vector<std::string> window;
    bool left_on, right_on;
  } steps[] = {
      {"", "", 0, {"aaa", "bbb", "ccc"}, false, true},
      {"ArrowClick", "right", 1, {"bbb", "ccc", "ddd"}, true, true},
      {"ArrowClick", "right", 2, {"ccc", "ddd", "eee"}, true, false},
      {"ArrowClick", "right", 2, {"ccc", "ddd", "eee"}, true, false},
      // Left of the window, then inside it: the window moves left.
      {"DeleteObject", "itm_fxpics_bbb", 1, {"ccc", "ddd", "eee"}, true, false},
      {"DeleteObject", "itm_fxpics_ddd", 0, {"aaa", "ccc", "eee"}, false, false},
      {"ShowObject", "itm_fxpics_ccc", 0, {"aaa", "ccc", "eee"}, false, false},
      {"DeleteObject", "itm_fxpics_zzz", 0, {"aaa", "ccc", "eee"}, false, false},
      // With the window at the start, the rest move up.
      {"DeleteObject", "itm_fxpics_aaa", 0, {"ccc", "eee", ""}, false, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.op) + " " + s.arg);
    // The first row has an empty name and only checks the starting state.
    if (*s.op) eng::Call(kPanel, s.op, {s.arg});
    EXPECT_EQ(Left(), s.left);
    EXPECT_EQ(Window(), s.window);
    EXPECT_EQ(Arrow("left"), s.left_on);
    EXPECT_EQ(Arrow("right"), s.right_on);
  }
  EXPECT_FALSE(eng::Exists("itm_fxpics_bbb")) << "removed pictures go";
}

TEST_F(ItemPanelTest, APictureDroppedElsewhereFliesBackAndOnItsPlaceIsFound) {
  // The picture is fourth in the list and outside the first window, so it has to be paged into
  // view before it can be dragged.
  eng::Call(kPanel, "ShowObject", {"itm_fxpics_ddd"});
  env.Settle(5);
  // The node is the part that moves with the picture and the sub is its resting point in the slot,
  // so equal world positions mean the flight back is complete.
  eng::Obj node("itm_int_itempanel_fxpics_ddd"), sub("sub_int_itempanel_fxpics_ddd");
  env->input().DragStart(*eng::O("itm_fxpics_ddd").get());
  EXPECT_EQ(eng::Call(kPanel, "m_dragging_object").str(), "itm_fxpics_ddd");
  env->input().DragMove({600, 500});
  env->Advance(0.4);
  env->input().Drop({600, 500});
  EXPECT_TRUE(eng::Call(kPanel, "m_dragging_object").is_nil());
  env->Advance(0.7);
  EXPECT_DOUBLE_EQ(node.scale_x(), 0.68);
  EXPECT_DOUBLE_EQ(node.world().x, sub.world().x);
  EXPECT_DOUBLE_EQ(node.world().y, sub.world().y);
  EXPECT_TRUE(eng::O("itm_fxpics_ddd").input());
  // A drop beside the place must not count as a find. The default array covers a record that has
  // no "found" entry yet.
  EXPECT_EQ(game::ProgressRecord("std", "win_fxpics")->value("found", eng::Json::array()).size(), 0u);

  Drag("itm_fxpics_ddd", eng::O("obj_fxpics_ddd_place").world());
  EXPECT_FALSE(eng::Exists("itm_fxpics_ddd"));
  EXPECT_FALSE(eng::Exists("hub_int_itempanel_fxpics_ddd"));
  // Four of the five pictures remain to be found.
  EXPECT_EQ(eng::Call("interface", "itempanel").json()["countdown"], 4);
}

TEST_F(ItemPanelTest, HideGivesTheHandlersBackAndAReturnedPictureStaysStill) {
  eng::Obj ddd("itm_fxpics_ddd");
  EXPECT_TRUE(ddd.handler(eng::Ev::Drop).call.empty()) << "the panel's own";
  // Without this switch a removed picture is destroyed, as the paging test shows. With it the
  // picture is parked in the items hub and can be added again.
  eng::Call("int_itempanel_impl", "DONT_DELETE_ITEMS", {true});
  eng::Call(kPanel, "DeleteObject", {"itm_fxpics_bbb"});
  EXPECT_EQ(eng::O("itm_fxpics_bbb").parent().name(), "int_itempanel_items_hub");
  // AddObject takes the bare key, while DeleteObject takes the full object name. The order is now
  // aaa, ccc, ddd, eee, bbb, so showing index 4 in the last slot needs left 2.
  eng::Call(kPanel, "AddObject", {"bbb"});
  EXPECT_EQ(Left(), 2) << "paged to the returned picture, now last";
  EXPECT_EQ(Window(), (std::vector<std::string>{"ddd", "eee", "bbb"}));
  eng::Obj bbb("itm_fxpics_bbb");
  EXPECT_FALSE(bbb.drag());
  // Moving the mouse onto a picture would normally enlarge it; the returned one has to keep its
  // resting scale.
  env->input().Fire(*bbb.get(), eng::Ev::Enter);
  env.Settle(5);
  EXPECT_DOUBLE_EQ(eng::O("itm_int_itempanel_fxpics_bbb").scale_x(), 0.68) << "no zoom";

  hoenv::Leave(env, "ho_fxpics");
  // The scene's own script call is back on the picture after the panel had replaced it with an
  // empty one.
  EXPECT_EQ(ddd.handler(eng::Ev::Drop).call, "ho_fxpics.DropPicture('itm_fxpics_ddd')");
  EXPECT_TRUE(ddd.drag());
  for (const char* pic : {"itm_fxpics_aaa", "itm_fxpics_bbb", "itm_fxpics_ddd"})
    EXPECT_EQ(eng::O(pic).parent().name(), "obj_fxpics_items") << pic;
  EXPECT_FALSE(eng::Exists("hub_int_itempanel_fxpics_aaa"));
  EXPECT_FALSE(eng::O("int_itempanel").visible());
}

TEST_F(ItemPanelTest, TheHintFollowsTheLiveStepAndTheDebugKeyWins) {
  // Leaves ccc as the only picture, so each hint can only be about that one.
  for (const char* key : {"aaa", "bbb", "ddd", "eee"}) eng::Call(kPanel, "DeleteObject", {std::string("itm_fxpics_") + key});
  Heard hint(game::Command_Effect_ShowHoHint), won(game::Event_DialogHo_Show);
  auto names = [&] {
    std::vector<std::string> v;
    // Calling back() on an empty vector is undefined, so the number of hints is asserted before
    // this function is used. The star marks a target that lies in the panel.
    for (const eng::Json& t : hint.payloads.back()["hint"])
      v.push_back(t["obj_name"].get<std::string>() + (t.value("itempanel", false) ? "*" : ""));
    return v;
  };
  eng::Call(kPanel, "ShowHoHint");
  ASSERT_EQ(hint.size(), 1u);
  EXPECT_EQ(names(), (std::vector<std::string>{"obj_fxpics_ccc_place", "spr_fxpics_ccc_tool"}));
  // Completes the first step at the place, after which the hint has to move on to the picture
  // itself.
  hoenv::Click(env, "obj_fxpics_ccc_place");
  eng::Call(kPanel, "ShowHoHint");
  ASSERT_EQ(hint.size(), 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"itm_fxpics_ccc*", "spr_fxpics_ccc"}));
  eng::Point2 pic = eng::O("itm_fxpics_ccc").world();
  EXPECT_EQ(hint.payloads.back()["hint"][0]["pos_x"], pic.x);

  env->input().Key(32);
  EXPECT_EQ(won.size(), 0u) << "no debug switch";
  // The same key press was ignored above, so this flag alone makes the difference.
  eng::E().platform().facts.debug = true;
  env->input().Key(32);
  EXPECT_EQ(won.size(), 1u);
  env.Settle(5);
  eng::Call(kPanel, "ShowHoHint");
  EXPECT_EQ(hint.size(), 2u) << "hidden: no hint";
}

// The hint button asks both panels in a scene. Before the item panel's first
// Show of a level, and after its Hide, it answers nothing, so a word-list
// scene's hint never runs the "nothing left" reply as well.
TEST(ItemPanelHint, UnshownItAnswersNoHint) {
  // Does not use the fixture, because that enters ho_fxpics at once and the panel would already
  // have been shown before the first check.
  qvtest::GameEnv env;
  hoenv::Load(env);
  Heard none(game::Event_HoHint_NoObjects), hints(game::Command_Effect_ShowHoHint);
  auto press_hint = [&] { eng::Send(game::Event_ButtonHint_Click, {{"hint_state", true}}); };
  hoenv::Enter(env, "ho_fxwords");
  press_hint();
  EXPECT_EQ(hints.size(), 1u) << "the task list gives its hint";
  EXPECT_EQ(none.size(), 0u) << "before the first Show";
  hoenv::Leave(env, "ho_fxwords");
  hoenv::Enter(env, "ho_fxpics");
  hoenv::Leave(env, "ho_fxpics");
  hoenv::Enter(env, "ho_fxwords");
  // A second press before the recharge could go unanswered, and the count of two hints below would
  // fail.
  env->Advance(60);  // the hint recharges
  press_hint();
  EXPECT_EQ(hints.size(), 2u);
  EXPECT_EQ(none.size(), 0u) << "after its Hide";
}

}  // namespace
