/*
 * Runs the small helpers of the shared level code (text splitting, object copies, widget sets,
 * drop tests, button texts) and then checks what a level start leaves ready. The text cases call
 * static functions on plain values and need no engine. The others build a GameEnv of their own,
 * start the level and work through ld() or CommonImpl::Get(), except the last, which never starts
 * a level and so meets the hubs with no services behind them. Results are read back from engine
 * objects, from the trace lines since a mark, or from a Spy on another module.
 */
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/hubs.h"
#include "tests/game/services/services_env.h"

namespace {

using game::CommonImpl;
using game::ld;
using svtest::Spy;

// Each underscore parts two pieces, and empty pieces are kept so that positions stay meaningful:
// "gzz__x_" holds three underscores and gives four pieces. The empty text is the exception, giving
// no piece at all, while "_" gives two empty ones.
TEST(TextUtilities, StringDivideKeepsEveryPiece) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"rm_home", {"rm", "home"}},
      {"_", {"", ""}},
      {"", {}},
      {"home", {"home"}},
      {"gzz__x_", {"gzz", "", "x", ""}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(CommonImpl::StringDivide(text), pieces) << text;
}

// Only digits at the very end count, and at most ten of them: "x12345678901" ends in eleven, so
// the leading 1 is dropped and 2345678901 remains, which no longer fits a signed 32-bit integer.
// Leading zeros are read as decimal, and a text without trailing digits gives nullopt, which
// callers can tell from a real 0.
TEST(TextUtilities, NumberFromStringReadsUpToTenTrailingDigits) {
  const std::pair<const char*, std::optional<long long>> cases[] = {
      {"vid_lake_goblin_walk_52", 52},
      {"spr_coin_007", 7},
      {"win_floormosaic", std::nullopt},
      {"", std::nullopt},
      {"x12345678901", 2345678901},
      {"42", 42},
  };
  for (const auto& [text, n] : cases) EXPECT_EQ(CommonImpl::NumberFromString(text), n) << text;
  // Counts the top level only: the inner {1, 2} is a single entry, so this table has 2. A plain
  // number is no table and counts 0.
  EXPECT_EQ(CommonImpl::TableCount({{"a", 1}, {"b", {1, 2}}}), 2u);
  EXPECT_EQ(CommonImpl::TableCount({1, 2, 3}), 3u);
  EXPECT_EQ(CommonImpl::TableCount(5), 0u);
}

TEST(CopyObj, CopiesPropertiesWithFlagsAsTexts) {
  qvtest::GameEnv env;
  env.StartLevel();
  eng::Obj src = eng::Create(eng::Kind::Sprite, "spr_fx_src", eng::O("rm_fxhall"));
  src.pos(10, 20).alpha(0.5).visible(false).input(true).res("assets/fx/coin");
  src.on(eng::Ev::Down, "common_impl.GotoRm('fxyard')");

  // The two flags come out as the texts "0" and "1", while alpha stays a number; code that reads
  // these parameters must not compare the flags with booleans.
  eng::Json params = CommonImpl::CopyObjParams("spr_fx_src", "spr_fx_copy");
  EXPECT_EQ(params["name"], "spr_fx_copy");
  EXPECT_EQ(params["visible"], "0");
  EXPECT_EQ(params["input"], "1");
  EXPECT_EQ(params["alpha"], 0.5);

  // The source hangs in rm_fxhall and the call names rm_fxyard, so the parent check below shows
  // that the room argument decides, not the place of the source.
  ld().CopyObj("spr_fx_src", "spr_fx_copy", "spr", "rm_fxyard");
  eng::Obj copy("spr_fx_copy");
  ASSERT_TRUE(copy.exists());
  EXPECT_EQ(copy.parent().name(), "rm_fxyard");
  EXPECT_EQ(copy.x(), 10);
  EXPECT_EQ(copy.alpha(), 0.5);
  EXPECT_FALSE(copy.visible());
  EXPECT_TRUE(copy.input());
  EXPECT_EQ(copy.res(), "assets/fx/coin");
  EXPECT_EQ(copy.handler(eng::Ev::Down).call, "common_impl.GotoRm('fxyard')");
  EXPECT_TRUE(copy.children().empty());
}

TEST(CopyObj, AMissingSourceLeavesAnEmptyObjectAndBadNamesNothing) {
  qvtest::GameEnv env;
  env.StartLevel();
  size_t mark = 0;
  // TraceSince returns the lines added after the mark and moves the mark on. This first call
  // throws away what the level start wrote, so the later checks can demand exact lists.
  env.TraceSince(mark);
  ld().CopyObj("spr_fx_none", "txt_fx_new", "text", "rm_fxhall");
  eng::Obj made("txt_fx_new");
  ASSERT_TRUE(made.exists());
  EXPECT_EQ(made.get()->kind, eng::Kind::Text);
  EXPECT_EQ(made.parent().name(), "rm_fxhall");
  EXPECT_EQ(env.TraceSince(mark), std::vector<std::string>{"Error in CopyObj: fromname not exist; spr_fx_none; "});

  // Called by operation name so that a nil can be passed as the source name. Unlike a source that
  // merely doesn't exist, a nil name stops the copy before any object is made.
  eng::Call("common_impl", "CopyObj", {eng::Value(), "spr_fx_other"});
  EXPECT_FALSE(eng::Exists("spr_fx_other"));
  auto lines = env.TraceSince(mark);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Error in ld.CopyObj(): incorrect names or type of names; nil; spr_fx_other; ", 0), 0u)
      << lines[0];
}

TEST(Widgets, SetWidgetsVisibleByPresetOrList) {
  qvtest::GameEnv env;
  env.StartLevel();
  Spy widgets("interface", {"WidgetSetVisible"});
  ld().SetWidgetsVisible("DialogStoryMG", 0);
  ASSERT_EQ(widgets.calls().size(), 7u);
  EXPECT_EQ(widgets.calls()[0], "WidgetSetVisible(InterfaceWidget_BtnSkip, false, true)");
  widgets.clear();
  // The flag is not read as a plain truth value: 1 shows the widget, but nil and 2 both hide it.
  // The optional third argument reaches the widget inverted, so true arrives as false, and leaving
  // it out arrives as true.
  ld().SetWidgetsVisible(eng::Json{"InterfaceWidget_Inventory"}, 1, true);
  ld().SetWidgetsVisible(eng::Json{"InterfaceWidget_BtnMap"}, eng::Value());
  ld().SetWidgetsVisible(eng::Json{"InterfaceWidget_BtnHint"}, 2);
  EXPECT_EQ(widgets.calls(), (std::vector<std::string>{"WidgetSetVisible(InterfaceWidget_Inventory, true, false)",
                                                       "WidgetSetVisible(InterfaceWidget_BtnMap, false, true)",
                                                       "WidgetSetVisible(InterfaceWidget_BtnHint, false, true)"}));
  widgets.clear();
  ld().SetWidgetsVisible("NoSuchPreset", true);
  ld().SetWidgetsVisible(eng::Value(), true);
  EXPECT_TRUE(widgets.calls().empty());
  // A valid preset after the two ignored calls shows that the spy still records, so the empty list
  // above means that no widget was touched.
  ld().SetWidgetsVisible("DialogVideoHide", true);
  EXPECT_EQ(widgets.calls().size(), 6u);
}

TEST(DropTests, ApplyCheckFollowsTheLayerAndTheZonesInput) {
  qvtest::GameEnv env;
  env.StartLevel();
  eng::Obj item = eng::Create(eng::Kind::Sprite, "inv_fxkey", eng::LevelRoot());
  item.size(20, 20);
  item.pos(812, 384);  // over gfx_fxhall_door
  // The last argument tells whether the drop is meant for a zoom-in, and it has to agree with
  // whether one is open. Each refusal below changes a single condition, which is why the door's
  // input is switched back on before the zoom-in opens.
  EXPECT_TRUE(ld().ApplyCheck("inv_fxkey", "gfx_fxhall_door", false));
  EXPECT_FALSE(ld().ApplyCheck("inv_fxkey", "gfx_fxhall_door", true)) << "no zoom-in is open";
  eng::O("gfx_fxhall_door").input(false);
  EXPECT_FALSE(ld().ApplyCheck("inv_fxkey", "gfx_fxhall_door", false));
  eng::O("gfx_fxhall_door").input(true);
  game::cmn().GotoSubRoom("zz_fxbox");
  env.Settle();
  EXPECT_FALSE(ld().ApplyCheck("inv_fxkey", "gfx_fxhall_door", false)) << "a room drop while a zoom-in is open";
  item.pos(512, 350);  // over gfx_fxbox_coin
  EXPECT_TRUE(ld().ApplyCheck("inv_fxkey", "gfx_fxbox_coin", true));
}

TEST(DropTests, ComplexApplyCheckNeedsTheOpenView) {
  qvtest::GameEnv env;
  env.StartLevel();
  CommonImpl* impl = CommonImpl::Get();
  eng::Obj view = eng::Create(eng::Kind::Node, "inv_complex_fxbag", eng::InterfaceRoot());
  eng::Obj zone = eng::Create(eng::Kind::Sprite, "gfx_fxbag_clasp", view);
  zone.pos(100, 100).size(50, 50).input(true);
  // Same place, size, input and parent as the first zone, so only the name can make the
  // difference: gfx_fxbag_clasp belongs to the open inv_complex_fxbag, while gfx_fxbox_clasp would
  // need a view for fxbox.
  eng::Obj other = eng::Create(eng::Kind::Sprite, "gfx_fxbox_clasp", view);
  other.pos(100, 100).size(50, 50).input(true);
  eng::Obj item = eng::Create(eng::Kind::Sprite, "inv_fxkey", eng::InterfaceRoot());
  item.pos(110, 110).size(20, 20);
  EXPECT_TRUE(impl->ComplexApplyCheck("inv_fxkey", "gfx_fxbag_clasp"));
  EXPECT_FALSE(impl->ComplexApplyCheck("inv_fxkey", "gfx_fxbox_clasp")) << "that item's view is not open";
  EXPECT_FALSE(impl->ComplexApplyCheck("inv_fxkey", "clasp"));
  view.input(false);
  EXPECT_FALSE(impl->ComplexApplyCheck("inv_fxkey", "gfx_fxbag_clasp"));
  view.input(true);
  item.pos(400, 400);
  EXPECT_FALSE(impl->ComplexApplyCheck("inv_fxkey", "gfx_fxbag_clasp"));
}

TEST(ButtonLook, SizesColoursAndOneTraceForMissingTexts) {
  qvtest::GameEnv env;
  env.StartLevel();
  CommonImpl* impl = CommonImpl::Get();
  eng::Obj a = eng::Create(eng::Kind::Text, "txt_fx_a", eng::LevelRoot());
  eng::Obj b = eng::Create(eng::Kind::Text, "txt_fx_b", eng::LevelRoot());
  // Black at first, so that the white found below must have been set by the call.
  a.color(0, 0, 0);
  size_t mark = 0;
  env.TraceSince(mark);
  // An entry is a name or a pair of name and size, and the pair's 18 wins over the common 24. The
  // first missing name stands before txt_fx_b, which shows that a gap in the list does not end the
  // work.
  impl->SetButtonTextColor({eng::Json{"txt_fx_a", 18}, "txt_fx_gone", "txt_fx_b", "txt_fx_gone2"}, 24, 2,
                           CommonImpl::Rgb{0.5, 0, 0});
  EXPECT_EQ(a.font_size(), 18);
  EXPECT_EQ(b.font_size(), 24);
  EXPECT_EQ(b.font(), "assets/fonts/georgiai");
  EXPECT_EQ(a.color(), (std::array<double, 3>{1, 1, 1})) << "the given colour is the outline's";
  for (const eng::Obj& t : {a, b}) {
    EXPECT_TRUE(t.outline()) << t.name();
    EXPECT_EQ(t.outline_size(), 2) << t.name();
    EXPECT_EQ(t.outline_color(), (std::array<double, 3>{0.5, 0, 0})) << t.name();
  }
  EXPECT_EQ(env.TraceSince(mark), std::vector<std::string>{"Error: SetButtonTextColor missing 2 object(s) in list"});

  b.font_size(30);
  impl->SetButtonTextColor({"txt_fx_b"}, std::nullopt, 3, CommonImpl::Rgb{0.717, 1, 0.976}, "text");
  EXPECT_EQ(b.font_size(), 30) << "no size leaves the size alone";
  EXPECT_EQ(b.color(), (std::array<double, 3>{0.717, 1, 0.976}));
  EXPECT_EQ(b.outline_size(), 3);
  EXPECT_EQ(b.outline_color(), (std::array<double, 3>{0.5, 0, 0})) << "the text mode leaves the outline's colour";

  // Without an outline size the outline stays as it was.
  a.outline(false);
  impl->SetButtonTextColor({"txt_fx_a"}, std::nullopt, std::nullopt, CommonImpl::Rgb{0, 0, 0});
  EXPECT_FALSE(a.outline());

  // A size set draws the text anew at once; an outline never goes below 0.
  b.text("a caption long enough to measure");
  // Taken at size 30; the step to 48 has to widen the text within the call, since no frame runs in
  // between.
  const double narrow = b.w();
  impl->SetButtonTextColor({"txt_fx_b"}, 48, -2, std::nullopt);
  EXPECT_GT(b.w(), narrow);
  EXPECT_EQ(b.outline_size(), 0);
  EXPECT_EQ(b.font(), "assets/fonts/georgiai");
}

TEST(ServicesStart, HubsAndDebugJumpsAfterEveryLevelStart) {
  for (bool editor : {false, true}) {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.editor = editor;
    qvtest::GameEnv env(opt);
    env.StartLevel();
    game::Common* c = game::Common::Get();
    for (int key : {1, 2, 3, 4}) EXPECT_NE(c->CheaterKeyF(key), nullptr) << key;
    // These keys exist in the editor only, hence the guard before key 8 is dereferenced below.
    for (int key : {6, 7, 8}) EXPECT_EQ(c->CheaterKeyF(key) != nullptr, editor) << key;
    if (editor) {
      EXPECT_EQ(c->CheaterKeyF(8)->prg_elem, "use_vaultwheelext");
    }
    EXPECT_EQ(c->CheaterKeyF(2)->startroom, "rm_tower");

    EXPECT_TRUE(game::cmn().IsSubscribersIncluded());
    // Compared by address: ld() and intf() must hand out the very hubs that the current CommonImpl
    // holds, also in the second pass, where the whole environment is new.
    EXPECT_EQ(&ld(), CommonImpl::Get()->ld_hub());
    EXPECT_EQ(&game::intf(), CommonImpl::Get()->int_hub());
    EXPECT_EQ(CommonImpl::Get()->is_in_map, 0);
  }
}

TEST(ServicesStart, WithoutTheServicesTheHubsAreHarmless) {
  qvtest::GameEnv env;
  EXPECT_TRUE(ld().Lock(1));
  EXPECT_FALSE(ld().CheckRequirements("get_fxkey"));
  EXPECT_FALSE(ld().ZzCompleteCheck("get_fxkey"));
  ld().StartTimer(0, [] { FAIL() << "no timer without the services"; });
  ld().ShowBbt("need_meat");
  EXPECT_TRUE(game::intf().DialogVideoShow().is_nil());
  // Lets time pass so that a timer wrongly kept from the zero-delay StartTimer call would fire and
  // fail the case.
  env->Advance(0.1);
}

}  // namespace
