// The story-action forms of the room kit on the fixture hall: a table of
// steps becomes records, handlers and actions; the live actions and a level
// load's replay give the same look.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/common_impl_hints.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/subroom/subroom.h"
#include "tests/support/game_env.h"

namespace {

using namespace game::kit;
using game::cmn;
using game::CommonImpl;

std::unique_ptr<RoomKit>& Kit() {
  static std::unique_ptr<RoomKit> kit;
  return kit;
}

eng::Obj Make(eng::Kind kind, const std::string& name, double x, double y, bool on = true) {
  eng::Obj o = eng::Create(kind, name, eng::O("rm_fxhall")).pos(x, y).size(60, 60);
  o.enable(on);
  return o;
}

// The hall's steps: the key taken, then used on the chest, whose lid opens
// twice once the coin is in too; a knock on the opened chest; the chest's
// small game. The scene's start look follows the authoring rule.
Table HallTable(Place place, const std::string& bound) {
  Table t;
  t.place = place;
  t.module = "rm_fxhall";
  t.room = "rm_fxhall";
  t.bound = bound;
  Step get;
  get.event = "get_fxkey";
  get.form = Form::Get;
  get.zone = "gfx_fxhall_fxkey";
  get.reward = "inv_fxkey";
  get.from = "spr_fxhall_fxkey";
  get.looks = {Delete("spr_fxhall_sh_fxkey"), Delete("spr_fxhall_fxkey")};
  get.opens = {On("gfx_fxhall_fxkey_zone")};
  Step use;
  use.event = "use_fxkey";
  use.form = Form::Use;
  use.item = "inv_fxkey";
  use.zone = "gfx_fxhall_fxkey_zone";
  use.anim = "anm_fxhall_anm";
  use.seq = "open";
  use.then = {{.obj = "anm_fxhall_anm", .seq = "open_wide", .sound = "aud_fxhall_wide", .when = {"get_fxcoin"}}};
  use.looks = {Held("anm_fxhall_anm", "open"), Show("spr_fxhall_open")};
  use.opens = {On("gfx_fxhall_clk_fxknock_zone")};
  Step knock;
  knock.event = "clk_fxknock";
  knock.form = Form::Click;
  knock.zone = "gfx_fxhall_clk_fxknock_zone";
  knock.looks = {Alpha("spr_fxhall_open", 0.5)};
  Step win;
  win.event = "win_fxchest";
  win.form = Form::Win;
  win.zone = "gfx_fxhall_win_fxchest_zone";
  win.game = "fxchest";
  win.looks = {Tag("spr_fxhall_open", "won")};
  win.opens = {On("spr_fxhall_prize")};
  win.needs = {"clk_fxknock"};
  t.steps = {get, use, knock, win};
  return t;
}

void HallScene() {
  Make(eng::Kind::Sprite, "spr_fxhall_fxkey", 100, 100);
  Make(eng::Kind::Sprite, "spr_fxhall_sh_fxkey", 100, 110);
  Make(eng::Kind::Sprite, "gfx_fxhall_fxkey", 100, 100)
      .on(eng::Ev::Down, "rm_fxhall.get_fxkey()");
  Make(eng::Kind::Sprite, "gfx_fxhall_fxkey_zone", 300, 100, false);
  eng::Obj anm = Make(eng::Kind::Anim, "anm_fxhall_anm", 300, 100);
  anm.get()->sequences["open"] = {10, 10};
  anm.get()->sequences["open_wide"] = {5, 10};
  Make(eng::Kind::Sprite, "spr_fxhall_open", 300, 100).visible(false);
  Make(eng::Kind::Sprite, "gfx_fxhall_clk_fxknock_zone", 300, 200, false)
      .on(eng::Ev::Down, "rm_fxhall.clk_fxknock()");
  Make(eng::Kind::Sprite, "gfx_fxhall_win_fxchest_zone", 500, 200);
  Make(eng::Kind::Sprite, "spr_fxhall_prize", 500, 300, false);
}

// The hall's table made by a function of nothing, with a stage the kit
// refuses; counts how often it is made.
int lasting_made = 0;
Table LastingHall() {
  ++lasting_made;
  Table t = HallTable(Place::Room, "rm_fxhall");
  t.steps[2].with = {{.obj = "anm_fxhall_anm", .seq = "open", .when = {"get_fxkey"}}};
  return t;
}

Table ChainedHall();

struct Fixture {
  explicit Fixture(Place place = Place::Room, std::string bound = "rm_fxhall", bool lasting = false,
                   Table (*make)() = nullptr) {
    env.hooks().events = {"opn_fxhall", "get_fxcoin", "get_fxkey", "use_fxkey", "clk_fxknock", "win_fxchest",
                          "opn_fxyard"};
    env.hooks().init["rm_fxhall"] = [place, bound, lasting, make] {
      HallScene();
      Kit() = std::make_unique<RoomKit>(*eng::Mod("rm_fxhall"));
      if (lasting)
        Kit()->Install(LastingHall);
      else if (make)
        Kit()->Install(make());
      else
        Kit()->Install(HallTable(place, bound));
    };
    env.StartLevel();
    Bar();
  }
  ~Fixture() { Kit().reset(); }

  // The bar, as a recording stand-in; a level start brings the real one back.
  void Bar() {
    eng::Mod("interface")->Def("InventoryItemAdd", [this](const eng::Args& a) -> eng::Value {
      added.push_back(eng::Arg(a, 0).str() + " from " + eng::Arg(a, 1).str());
      if (!eng::Exists(eng::Arg(a, 0).str()))
        eng::Create(eng::Kind::Sprite, eng::Arg(a, 0).str(), eng::InterfaceRoot())
            .pos(900, 700)
            .size(50, 50)
            .input(true)
            .drag(true)
            .on(eng::Ev::Drop, "common_impl.UseItem('inv_fxkey')");
      return {};
    });
    eng::Mod("interface")->Def("InventoryItemRemove", [this](const eng::Args& a) -> eng::Value {
      removed.push_back(eng::Arg(a, 0).str());
      return {};
    });
  }

  void Click(const std::string& obj) {
    eng::Point2 at = eng::O(obj).world();
    env->input().MoveTo(at);
    env->input().Down(at);
    env->input().Up(at);
  }
  void Drop(const std::string& item, const std::string& target) {
    eng::Obj it(item);
    eng::Point2 home = it.world();
    env->input().MoveTo(home);
    ASSERT_TRUE(env->input().DragStart(*it.get()));
    eng::Point2 to = eng::O(target).world();
    env->input().DragMove(to);
    env->input().Drop(to);
    it.pos(home.x, home.y);
  }
  void Reload() {
    env->profiles().Save();
    game::Common::Get()->LevelSwitch("level", {});
    env.Settle();
  }

  qvtest::GameEnv env;
  std::vector<std::string> added, removed;
};

// What the steps change, as one text.
std::string Look() {
  std::string out;
  for (const char* name :
       {"spr_fxhall_fxkey", "spr_fxhall_sh_fxkey", "gfx_fxhall_fxkey", "gfx_fxhall_fxkey_zone", "spr_fxhall_open",
        "gfx_fxhall_clk_fxknock_zone", "gfx_fxhall_win_fxchest_zone", "spr_fxhall_prize"}) {
    eng::Obj o(name);
    out += std::string(name) + "=";
    if (!o.exists()) {
      out += "gone ";
      continue;
    }
    out += std::string(o.visible() ? "v" : "-") + (o.input() ? "i" : "-") + (o.active() ? "a" : "-") +
           " alpha " + std::to_string(o.alpha()) + " tag " + o.tag() + " ";
  }
  eng::Obj anm("anm_fxhall_anm");
  out += "anm " + anm.seq() + "@" + std::to_string(anm.frame());
  return out;
}

TEST(RoomKit, TheTableBecomesRecordsAndTheBareAndLiveSetsBoundPerPlace) {
  Fixture f;
  const auto& hint = CommonImpl::Get()->hint;
  ASSERT_TRUE(hint.count("use_fxkey"));
  const game::HintRecord& use = hint.at("use_fxkey");
  EXPECT_EQ(use.type, "use");
  EXPECT_EQ(use.inv_obj, "inv_fxkey");
  EXPECT_EQ(use.use_place, "gfx_fxhall_fxkey_zone");
  EXPECT_EQ(use.room, "rm_fxhall");
  EXPECT_EQ(hint.at("get_fxkey").get_obj, "spr_fxhall_fxkey");
  EXPECT_EQ(hint.at("win_fxchest").type, "click") << "a puzzle's win is a click record";
  EXPECT_EQ(hint.at("win_fxchest").use_place, "gfx_fxhall_win_fxchest_zone");

  // In a room the begin and end handlers and the live inventory handler wait
  // for the room; the bare inventory handler and the logic run at once.
  auto rooms = [](const std::string& event) { return cmn().queue.RoomsOf(event); };
  const std::string R = "rm_fxhall", I = "instant";
  struct Row {
    std::string event;
    std::vector<std::string> rooms;
  } rows[] = {
      {"use_fxkey", {I, R, R, I}},   {"use_fxkey_inv", {R}},       {"use_fxkey_beg", {R}},
      {"use_fxkey_end", {R, I}},     {"get_fxkey", {I, R, R, I}},  {"get_fxkey_end", {}},
      {"clk_fxknock", {R, R, I}},    {"clk_fxknock_inv", {}},      {"win_fxchest_end", {R, I}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> got = rooms(row.event);
    // SetEventDone adds the "+" marker's check; nothing is done yet here.
    EXPECT_EQ(got, row.rooms) << row.event;
  }

  // The kit's tables are made anew at every start: the records hold their
  // texts apart from them.
  Kit().reset();
  EXPECT_EQ(use.use_place, "gfx_fxhall_fxkey_zone");
  EXPECT_EQ(use.room, "rm_fxhall");
  EXPECT_EQ(hint.at("get_fxkey").get_obj, "spr_fxhall_fxkey");
}

// The records' nodes go from level to level: a node taken again gives an
// empty record, and a dropped one holds nothing of its level.
TEST(HintRecords, ANodeTakenAgainGivesAnEmptyRecord) {
  std::map<std::string, game::HintRecord> hint;
  auto level = std::make_shared<int>(0);
  game::HintRecord& use = game::FreshHint(hint, "use_fxkey");
  use.type = "use";
  use.inv_obj = "inv_fxkey";
  use.customhint = [level] {};
  game::DropHints(hint);
  EXPECT_TRUE(hint.empty());
  EXPECT_EQ(level.use_count(), 1) << "the dropped record let go of its call";

  game::HintRecord& get = game::FreshHint(hint, "get_fxcoin_from_the_far_side");
  EXPECT_TRUE(get.type.empty() && get.inv_obj.empty() && !get.customhint);
  get.get_obj = "spr_fxhall_coin";
  game::FreshHint(hint, "clk_fxbell");
  game::HintRecord& again = game::FreshHint(hint, "get_fxcoin_from_the_far_side");
  EXPECT_EQ(&again, &get) << "a record of the same event is replaced in place";
  EXPECT_TRUE(again.get_obj.empty());
  std::vector<std::string> keys;
  for (const auto& [event, rec] : hint) keys.push_back(event);
  EXPECT_EQ(keys, (std::vector<std::string>{"clk_fxbell", "get_fxcoin_from_the_far_side"}));
  game::DropHints(hint);
}

// A compound view's table: every handler runs at once, whatever room the
// player is in, since the view opens over any of them.
TEST(RoomKit, AViewRunsEveryHandlerAtOnce) {
  Fixture f(Place::View, "instant");
  Table view = ViewTable("rm_fxhall", "fxbox", HallTable(Place::View, "rm_fxhall").steps);
  for (Step& s : view.steps) s.event = s.event + "_view";
  Kit()->Install(view);
  for (const char* event : {"use_fxkey_view", "use_fxkey_view_beg", "use_fxkey_view_end", "get_fxkey_view"}) {
    const std::vector<std::string> rooms = cmn().queue.RoomsOf(event);
    ASSERT_FALSE(rooms.empty()) << event;
    for (const auto& room : rooms) EXPECT_EQ(room, "instant") << event;
  }
  EXPECT_EQ(CommonImpl::Get()->hint.at("use_fxkey_view").room, "inv_complex_inv");
  EXPECT_EQ(CommonImpl::Get()->hint.at("use_fxkey_view").zz_gate, "inv_fxbox");
  game::Common::Get()->GotoRoom("rm_fxyard");
  f.env.Settle();
  ASSERT_EQ(game::Common::Get()->GetCurrentRoom(), "rm_fxyard");
  cmn().CallEventHandler("use_fxkey_view_end");
  EXPECT_TRUE(eng::O("spr_fxhall_open").visible()) << "the end handler ran with the hall not shown";
}

TEST(RoomKit, LiveActionsSetTheLookAndAReplayRebuildsItExactly) {
  Fixture f;
  const std::string start = Look();

  f.Click("gfx_fxhall_fxkey");
  EXPECT_TRUE(cmn().IsEventDone("get_fxkey"));
  EXPECT_EQ(f.added, std::vector<std::string>{"inv_fxkey from spr_fxhall_fxkey"});
  EXPECT_FALSE(eng::Exists("gfx_fxhall_fxkey")) << "the begin handler deletes the zone";
  EXPECT_TRUE(eng::O("gfx_fxhall_fxkey_zone").input()) << "the logic opens the use";
  f.Click("gfx_fxhall_fxkey");
  EXPECT_EQ(f.added.size(), 1u) << "a pick-up done does nothing";

  f.Drop("inv_fxkey", "gfx_fxhall_fxkey_zone");
  EXPECT_FALSE(eng::O("inv_fxkey").visible()) << "the dropped item hides while the step plays";
  EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
  EXPECT_EQ(eng::O("anm_fxhall_anm").seq(), "open");
  f.env.Settle();
  EXPECT_TRUE(cmn().IsEventDone("use_fxkey"));
  EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
  EXPECT_TRUE(eng::O("inv_fxkey").visible());
  EXPECT_NE(eng::O("anm_fxhall_anm").seq(), "open_wide") << "the second stage waits for the coin";
  EXPECT_EQ(f.removed, std::vector<std::string>{"inv_fxkey"}) << "its last use takes the item";

  f.Click("gfx_fxhall_clk_fxknock_zone");
  f.env.Settle();
  EXPECT_TRUE(cmn().IsEventDone("clk_fxknock"));
  const std::string live = Look();
  EXPECT_NE(live, start);

  f.Reload();
  EXPECT_EQ(Look(), live) << "the replay rebuilds the look from the done flags";
}

// A table of nothing is made at its first install and kept: every start
// installs the same steps anew (records, handlers, actions), and what the
// kit refused in it stays refused.
TEST(RoomKit, ATableOfNothingIsMadeOnceAndEveryStartInstallsItAnew) {
  auto refused = [](const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("a stage with the first") != std::string::npos; });
  };
  size_t mark = 0;
  Fixture f(Place::Room, "rm_fxhall", true);
  ASSERT_EQ(lasting_made, 1);
  EXPECT_EQ(refused(f.env.TraceSince(mark)), 1);
  const Step* knock = Kit()->Find("clk_fxknock");
  ASSERT_NE(knock, nullptr);
  EXPECT_TRUE(knock->with.empty()) << "the waiting stage is refused";

  f.Click("gfx_fxhall_fxkey");
  ASSERT_TRUE(cmn().IsEventDone("get_fxkey"));
  const std::string live = Look();
  f.env.TraceSince(mark);
  f.Reload();
  EXPECT_EQ(lasting_made, 1) << "made once for the run";
  EXPECT_EQ(Kit()->Find("clk_fxknock"), knock) << "the same steps";
  EXPECT_EQ(refused(f.env.TraceSince(mark)), 0) << "refused once, at the making";
  EXPECT_EQ(Look(), live) << "the replay rebuilds the look";
  ASSERT_TRUE(CommonImpl::Get()->hint.count("use_fxkey")) << "the new start's records";
  EXPECT_EQ(CommonImpl::Get()->hint.at("use_fxkey").use_place, "gfx_fxhall_fxkey_zone");

  eng::Call("rm_fxhall", "use_fxkey", {""});
  f.env.Settle();
  EXPECT_TRUE(cmn().IsEventDone("use_fxkey")) << "the new start's action";
  EXPECT_TRUE(eng::O("spr_fxhall_open").visible());
}

// A kept table outlives the units of a start: its handlers find theirs by
// name when they run, and a wrong name or kind gives nothing but a trace.
TEST(RoomKit, AKeptTablesHandlerFindsTheUnitOfTheRunningStart) {
  auto traced = [](const std::vector<std::string>& lines, const std::string& what) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  Fixture f(Place::Room, "rm_fxhall", true);
  EXPECT_EQ(Unit<CommonImpl>("common_impl"), CommonImpl::Get());
  size_t mark = 0;
  f.env.TraceSince(mark);
  EXPECT_EQ(Unit<CommonImpl>("rm_fxhall"), nullptr);
  EXPECT_EQ(Unit<CommonImpl>("rm_fxnowhere"), nullptr);
  EXPECT_EQ(RoomKit::Of("rm_fxnowhere"), nullptr);
  const std::vector<std::string> lines = f.env.TraceSince(mark);
  EXPECT_TRUE(traced(lines, "unit rm_fxhall is of another kind"));
  EXPECT_TRUE(traced(lines, "no unit rm_fxnowhere is loaded"));
  EXPECT_TRUE(traced(lines, "no kit of rm_fxnowhere"));
  EXPECT_EQ(RoomKit::Of("rm_fxhall"), Kit().get());
  f.Reload();
  ASSERT_NE(CommonImpl::Get(), nullptr);
  EXPECT_EQ(Unit<CommonImpl>("common_impl"), CommonImpl::Get()) << "the new start's unit";
  EXPECT_EQ(Unit<eng::Module>("rm_fxhall"), eng::Mod("rm_fxhall"));
  EXPECT_EQ(RoomKit::Of("rm_fxhall"), Kit().get()) << "the new start's kit";
  RoomKit::GetIn("rm_fxnowhere", "get_fxkey");
  EXPECT_FALSE(cmn().IsEventDone("get_fxkey"));
  RoomKit::GetIn("rm_fxhall", "get_fxkey");
  EXPECT_TRUE(cmn().IsEventDone("get_fxkey")) << "got in the start's kit";
}

TEST(RoomKit, ASecondStageAndTheWinPlayOnlyWhenDueAndAStartedWinReplaysNothing) {
  Fixture f;
  // The coin is in: the key's use plays both stages.
  cmn().SetEventDone("get_fxcoin");
  cmn().SetEventDone("get_fxkey");
  cmn().CallEventHandler("get_fxkey");
  eng::Call("rm_fxhall", "use_fxkey", {""});
  f.env->Advance(1.05);
  EXPECT_EQ(eng::O("anm_fxhall_anm").seq(), "open_wide");
  f.env.Settle();
  EXPECT_EQ(eng::O("anm_fxhall_anm").seq(), "open") << "the end handler holds the first sequence";

  // A started win replays its handlers, which act only once it is done.
  cmn().SetEventStart("win_fxchest");
  f.Reload();
  EXPECT_TRUE(eng::Exists("gfx_fxhall_win_fxchest_zone"));
  EXPECT_EQ(eng::O("spr_fxhall_open").tag(), "");

  // Live, it waits for the knock; then its begin handler acts before the
  // event is done.
  eng::Call("rm_fxhall", "win_fxchest");
  f.env.Settle();
  EXPECT_FALSE(cmn().IsEventDone("win_fxchest")) << "needs the knock first";
  EXPECT_TRUE(eng::Exists("gfx_fxhall_win_fxchest_zone"));
  eng::Call("rm_fxhall", "clk_fxknock");
  f.env.Settle();
  eng::Call("rm_fxhall", "win_fxchest");
  EXPECT_FALSE(eng::Exists("gfx_fxhall_win_fxchest_zone"));
  EXPECT_FALSE(cmn().IsEventDone("win_fxchest"));
  f.env.Settle();
  EXPECT_TRUE(cmn().IsEventDone("win_fxchest"));
  EXPECT_EQ(eng::O("spr_fxhall_open").tag(), "won");
  EXPECT_TRUE(eng::O("spr_fxhall_prize").visible());
}

TEST(RoomKit, AHandWrittenActionIsKeptAndAMissingStepDoesNothing) {
  qvtest::GameEnv env;
  env.hooks().init["rm_fxhall"] = [] {
    eng::Mod("rm_fxhall")->Def("get_fxkey", [](const eng::Args&) -> eng::Value {
      eng::Log("fixture: own get_fxkey");
      return {};
    });
    Kit() = std::make_unique<RoomKit>(*eng::Mod("rm_fxhall"));
    Table t = HallTable(Place::Room, "rm_fxhall");
    t.steps.push_back(t.steps[0]);  // a step listed twice is left out, traced
    Kit()->Install(t);
  };
  size_t mark = 0;
  env.StartLevel();
  eng::Call("rm_fxhall", "get_fxkey");
  auto lines = env.FixtureLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "own get_fxkey"), lines.end());
  EXPECT_FALSE(cmn().IsEventDone("get_fxkey"));
  Kit()->Get("get_nothing");
  Kit()->Use("use_nothing", "inv_nothing");
  Kit()->Click("clk_nothing");
  EXPECT_FALSE(CommonImpl::Get()->LockStateNow()) << "a missing step starts nothing";
  EXPECT_FALSE(Kit()->Running("use_nothing"));
  bool twice = false;
  for (const auto& l : env.TraceSince(mark)) twice |= l.find("get_fxkey twice") != std::string::npos;
  EXPECT_TRUE(twice);
  Kit().reset();
}

// The zoom-in forms: the end handler hides the gate once every step of the
// zoom-in is done, the action that completes it closes it, and a room's first
// entry marks once.
TEST(RoomKit, AZoomInLosesItsGateAndClosesWhenCompleteAndAFirstEntryCountsOnce) {
  Fixture f;
  eng::Create(eng::Kind::Sprite, "spr_fxbox_gem", eng::O("zz_fxbox")).pos(0, 0).size(60, 60).input(true);
  eng::Create(eng::Kind::Sprite, "gfx_fxbox_gem", eng::O("zz_fxbox")).pos(0, 0).size(60, 60).input(true);
  Table zz;
  zz.place = Place::ZoomIn;
  zz.module = "rm_fxhall";
  zz.room = "rm_fxhall";
  zz.zz = "zz_fxbox";
  zz.zz_gate = "gzz_fxhall_fxbox";
  zz.bound = "rm_fxhall";
  Step gem;
  gem.event = "get_fxcoin";
  gem.zone = "gfx_fxbox_gem";
  gem.from = "spr_fxbox_gem";
  gem.reward = "inv_fxcoin";
  gem.looks = {Delete("spr_fxbox_gem")};
  zz.steps = {gem};
  Step opn;
  opn.event = "opn_fxhall";
  opn.form = Form::Open;
  Table rm;
  rm.place = Place::Room;
  rm.module = "rm_fxhall";
  rm.room = "rm_fxhall";
  rm.bound = "rm_fxhall";
  rm.steps = {opn};
  Kit()->Install(zz);
  Kit()->Install(rm);
  EXPECT_FALSE(CommonImpl::Get()->hint.count("opn_fxhall")) << "a first entry leads nobody";

  eng::Call("common_impl", "Gate_MDown", {"gzz_fxhall_fxbox"});
  f.env.Settle();
  ASSERT_EQ(game::Common::Get()->GetCurrentSubRoom(), "zz_fxbox");
  eng::Call("rm_fxhall", "get_fxcoin");
  f.env.Settle();
  EXPECT_FALSE(eng::O("gzz_fxhall_fxbox").visible());
  EXPECT_FALSE(eng::O("gzz_fxhall_fxbox").input());
  EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), "") << "the complete zoom-in closed";

  int entries = 0;
  cmn().AddSubscriber("opn_fxhall", [&entries] { ++entries; }, "instant");
  Kit()->Enter("opn_fxhall", "rm_fxhall");
  EXPECT_TRUE(cmn().IsEventDone("opn_fxhall"));
  EXPECT_EQ(entries, 1);
  Kit()->Enter("opn_fxhall", "rm_fxhall");
  EXPECT_EQ(entries, 1) << "a second entry runs no first-entry handler";
  size_t mark = 0;
  f.env.TraceSince(mark);
  Kit()->Enter("opn_nowhere", "rm_fxhall");
  const auto lines = f.env.TraceSince(mark);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("no first entry opn_nowhere") != std::string::npos; }));
}


// The hall with the knock run by the use's end, playing the chest's wide
// opening first: its mark comes a while after the use's.
Table ChainedHall() {
  Table t = HallTable(Place::Room, "rm_fxhall");
  t.steps[1].chained = {"clk_fxknock"};
  t.steps[2].anim = "anm_fxhall_anm";
  t.steps[2].seq = "open_wide";
  return t;
}

// Live, the knock comes by itself with the use. A quit while it plays (the
// save holds the use done, the knock not) leaves it to the next entry,
// which plays it once; a later entry has nothing left to run.
TEST(RoomKit, AChainedStepComesWithItsStepAndTheNextEntryRunsOneAQuitLeftUndone) {
  Fixture f(Place::Room, "rm_fxhall", false, ChainedHall);
  f.Click("gfx_fxhall_fxkey");
  f.Drop("inv_fxkey", "gfx_fxhall_fxkey_zone");
  for (int i = 0; i < 600 && !cmn().IsEventDone("use_fxkey"); ++i) f.env->Frame();
  ASSERT_TRUE(cmn().IsEventDone("use_fxkey"));
  EXPECT_TRUE(Kit()->Running("clk_fxknock")) << "the use's end runs the knock";
  EXPECT_EQ(eng::O("anm_fxhall_anm").seq(), "open_wide");
  EXPECT_FALSE(cmn().IsEventDone("clk_fxknock"));

  size_t mark = 0;
  f.env.TraceSince(mark);
  f.Reload();  // the quit: the level ends with the save as written
  auto caught_up = [&] {
    const auto lines = f.env.TraceSince(mark);
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("use_fxkey ended without its chained steps") != std::string::npos;
    });
  };
  EXPECT_EQ(caught_up(), 1);
  f.env.Settle();
  EXPECT_TRUE(cmn().IsEventDone("clk_fxknock")) << "the next entry plays the knock the quit cut";
  EXPECT_EQ(eng::O("spr_fxhall_open").alpha(), 0.5);
  EXPECT_FALSE(CommonImpl::Get()->LockStateNow());

  f.Reload();
  EXPECT_EQ(caught_up(), 0) << "nothing is left to run";
  EXPECT_EQ(eng::O("spr_fxhall_open").alpha(), 0.5);
}


// A chain that waits for its zoom-in to shut: the gem taken in the box
// knocks on the hall's chest only once the box is closed, while a second
// gem keeps the box open.
TEST(RoomKit, AChainedStepThatWaitsForItsZoomInRunsAtTheClose) {
  Fixture f;
  Table zz = ZoomInTable("rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox");
  // The second gem under any event of the fixture's list.
  for (const char* word : {"fxcoin", "fxyard"}) {
    eng::Create(eng::Kind::Sprite, std::string("spr_fxbox_") + word, eng::O("zz_fxbox")).pos(0, 0).size(60, 60);
    eng::Create(eng::Kind::Sprite, std::string("gfx_fxbox_") + word, eng::O("zz_fxbox")).pos(0, 0).size(60, 60);
  }
  Step gem = PickUp("get_fxcoin", "inv_fxcoin", "fxbox");
  gem.chained = {"clk_fxknock"};
  gem.chain_at = ChainAt::ZoomClosed;
  Step other = PickUp("opn_fxyard", "inv_fxyard", "fxbox");
  zz.steps = {gem, other};
  Kit()->Install(zz);
  eng::Call("common_impl", "Gate_MDown", {"gzz_fxhall_fxbox"});
  f.env.Settle();
  ASSERT_EQ(game::Common::Get()->GetCurrentSubRoom(), "zz_fxbox");

  eng::Call("rm_fxhall", "get_fxcoin");
  f.env.Settle();
  EXPECT_TRUE(cmn().IsEventDone("get_fxcoin"));
  EXPECT_FALSE(cmn().IsEventDone("clk_fxknock") || Kit()->Running("clk_fxknock")) << "the box still shows";
  game::Common::Get()->CloseSubRoom();
  f.env.Settle();
  EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), "");
  EXPECT_TRUE(cmn().IsEventDone("clk_fxknock")) << "the close runs the knock";
  EXPECT_EQ(eng::O("spr_fxhall_open").alpha(), 0.5);
}


// The hall with a coin lying by the chest, which the key's use takes along
// as it begins: the lid's wide stage, due once the coin is in, plays then.
Table BeginHall() {
  Make(eng::Kind::Sprite, "spr_fxhall_fxcoin", 200, 300);
  Make(eng::Kind::Sprite, "gfx_fxhall_fxcoin", 200, 300).on(eng::Ev::Down, "rm_fxhall.get_fxcoin()");
  Table t = HallTable(Place::Room, "rm_fxhall");
  t.steps.insert(t.steps.begin(), PickUp("get_fxcoin", "inv_fxcoin", "fxhall", {.looks = {Delete("spr_fxhall_fxcoin")}}));
  Step& use = t.steps[2];
  use.chained = {"get_fxcoin"};
  use.chain_at = ChainAt::Begin;
  return t;
}

// A chain as the step begins: the coin flies into the bar as the lid starts
// to open, once, and not again when it was taken first. A quit while the
// lid opens (the save holds the coin, not the use) leaves the use to play
// again, which takes no second coin, and nothing for the entry to catch up.
TEST(RoomKit, AStepThatChainsAsItBeginsTakesItsPickUpAlongOnce) {
  const struct {
    const char* name;
    bool coin_first, quit;
  } cases[] = {{"the coin lying", false, false}, {"the coin taken first", true, false}, {"a quit while the lid opens", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(Place::Room, "rm_fxhall", false, BeginHall);
    auto coins = [&f] { return std::count(f.added.begin(), f.added.end(), "inv_fxcoin from spr_fxhall_fxcoin"); };
    if (c.coin_first) f.Click("gfx_fxhall_fxcoin");
    ASSERT_EQ(cmn().IsEventDone("get_fxcoin"), c.coin_first);
    f.Click("gfx_fxhall_fxkey");
    f.Drop("inv_fxkey", "gfx_fxhall_fxkey_zone");
    ASSERT_TRUE(Kit()->Running("use_fxkey"));
    EXPECT_TRUE(cmn().IsEventDone("get_fxcoin")) << "the coin comes as the use begins";
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(eng::O("anm_fxhall_anm").seq(), "open");
    size_t mark = 0;
    f.env.TraceSince(mark);
    if (c.quit) {
      f.env->Frame();
      ASSERT_TRUE(Kit()->Running("use_fxkey")) << "the lid still opens";
      f.Reload();
      EXPECT_TRUE(cmn().IsEventDone("get_fxcoin"));
      EXPECT_FALSE(cmn().IsEventDone("use_fxkey"));
      // The bar the load brings back, in the stand-in.
      f.Bar();
      for (const char* item : {"inv_fxkey", "inv_fxcoin"}) eng::Call("interface", "InventoryItemAdd", {item, ""});
      f.added.clear();
      f.Drop("inv_fxkey", "gfx_fxhall_fxkey_zone");
      ASSERT_TRUE(Kit()->Running("use_fxkey"));
    }
    bool wide = false;
    for (int i = 0; i < 600 && !cmn().IsEventDone("use_fxkey"); ++i) {
      f.env->Frame();
      wide = wide || eng::O("anm_fxhall_anm").seq() == "open_wide";
    }
    ASSERT_TRUE(cmn().IsEventDone("use_fxkey"));
    EXPECT_TRUE(wide) << "the coin was in before the lid's second stage";
    EXPECT_EQ(coins(), c.quit ? 0 : 1) << "the coin is taken once";
    f.env.Settle();
    EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
    f.Reload();
    const auto lines = f.env.TraceSince(mark);
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("without its chained steps") != std::string::npos;
    })) << "no entry had anything to run";
    EXPECT_TRUE(cmn().IsEventDone("get_fxcoin") && cmn().IsEventDone("use_fxkey"));
  }
}

// A step's own lock goes with whatever ends the step, once, and never takes
// another action's with it: here a lid opened in the hall's box.
TEST(RoomKit, AStepsLockGoesWithWhateverEndsItAndNeverAnothers) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> cut;  // mid-step
  };
  const Case cases[] = {
      {"its own end", [](Fixture& f) { f.env.Settle(); }},
      {"a bare unlock (the back key's)", [](Fixture&) { Lock(0); }},
      {"the level's end", [](Fixture& f) { f.Reload(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    eng::Obj anm = eng::Create(eng::Kind::Anim, "anm_fxbox_anm", eng::O("zz_fxbox")).pos(0, 0).size(60, 60);
    anm.get()->sequences["open"] = {10, 10};
    eng::Create(eng::Kind::Sprite, "gfx_fxbox_clk_fxknock_zone", eng::O("zz_fxbox")).pos(0, 0).size(60, 60);
    Table zz = ZoomInTable("rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox");
    zz.steps = {ClickOn("clk_fxknock", "fxbox", {.anim = "anm_fxbox_anm", .seq = "open"})};
    Kit()->Clear();
    Kit()->Install(zz);
    eng::Call("common_impl", "Gate_MDown", {"gzz_fxhall_fxbox"});
    f.env.Settle();
    ASSERT_EQ(game::Common::Get()->GetCurrentSubRoom(), "zz_fxbox");

    eng::Call("rm_fxhall", "clk_fxknock");
    f.env->Advance(0.3);
    ASSERT_TRUE(CommonImpl::Get()->LockStateNow()) << "the lid is opening";
    c.cut(f);
    EXPECT_FALSE(CommonImpl::Get()->LockStateNow()) << "nothing holds the input once the step is cut short";
    game::HeldLock next = game::HeldLock::Take();
    EXPECT_TRUE(next.fresh()) << "the next action gets the lock";
    f.env.Settle();
    EXPECT_TRUE(next.held()) << "the step's late end leaves the next action's lock on";
    EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
    next.Release();
    EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
  }
}

}  // namespace

namespace {

// The kit's forms and variants, one row each on a small hall: each row's
// steps are played live through their actions, and a reload must give the
// same look as the live play left.
struct FormRow {
  const char* name;
  std::vector<std::string> events;  // the level's story list
  std::vector<Step> steps;
  std::vector<std::pair<std::string, bool>> scene;  // objects and whether they start on
  std::function<void(qvtest::GameEnv&)> play;
  std::function<void()> check;  // after the live play, before the reload
  std::function<void()> init{};  // the place's own registrations, before the table
  bool zoom = false;              // the steps lie in the hall's box
  std::function<void()> reloaded{};  // after the reload
};

// Records what the stand-ins of the services are asked, as fixture lines.
void Record(const std::string& module, const std::string& op) {
  eng::Mod(module)->Def(op, [op](const eng::Args& a) -> eng::Value {
    eng::Log("fixture: " + op + " " + eng::Arg(a, 0).str());
    return {};
  });
}

long Lines(qvtest::GameEnv& env, const std::string& line) {
  auto lines = env.FixtureLines();
  return std::count(lines.begin(), lines.end(), line);
}

std::string LookOf(const std::vector<std::pair<std::string, bool>>& scene) {
  std::string out;
  for (const auto& [name, on] : scene) {
    eng::Obj o(name);
    out += name + "=" +
           (!o.exists() ? std::string("gone")
                        : std::string(o.visible() ? "v" : "-") + (o.input() ? "i" : "-") + (o.active() ? "a" : "-") +
                              " " + std::to_string(o.alpha()) +
                              // A played video leaves no lasting look.
                              (name.rfind("vid_", 0) == 0 ? "" : " " + o.seq() + "@" + std::to_string(o.frame()))) +
           " ";
  }
  return out;
}

// Records the calls of the operation as fixture lines ("op arg", with the
// second argument where there is one), the operation still run.
void Journal(const std::string& module, const std::string& op) {
  eng::Module* m = eng::Mod(module);
  eng::Fn own = m->Op(op);
  m->Def(op, [op, own](const eng::Args& a) -> eng::Value {
    eng::Log("fixture: " + op + " " + eng::Arg(a, 0).str() + (a.size() > 1 ? " " + a[1].debug() : ""));
    return own ? own(a) : eng::Value();
  });
}

// The fixture lines among `wanted`, in the order they came.
std::vector<std::string> Among(qvtest::GameEnv& env, const std::set<std::string>& wanted) {
  std::vector<std::string> out;
  for (const std::string& l : env.FixtureLines())
    if (wanted.count(l)) out.push_back(l);
  return out;
}

bool Locked() { return CommonImpl::Get()->LockStateNow(); }

// The video dialog as a stand-in: it keeps the skip it is given, checks the
// delay before the skip shows, and records its hides.
std::shared_ptr<eng::Value> DialogSkip(double delay) {
  auto skip = std::make_shared<eng::Value>();
  eng::Mod("interface")->Def("DialogVideoShow", [skip, delay](const eng::Args& a) -> eng::Value {
    *skip = eng::Arg(a, 2);
    EXPECT_EQ(eng::Arg(a, 3).num(-1), delay) << "the delay before its skip shows";
    return {};
  });
  Record("interface", "DialogVideoHide");
  return skip;
}

Step Use(const std::string& event, const std::string& anim = "anm_fxhall_anm", const std::string& seq = "open") {
  Step s;
  s.event = event;
  s.form = game::kit::Form::Use;
  s.item = "";
  s.zone = "gfx_fxhall_" + event.substr(4) + "_zone";
  s.anim = anim;
  s.seq = seq;
  s.looks = {Held(anim, seq)};
  return s;
}

Step Click(const std::string& event) {
  return ClickOn(event, "fxhall",
                 {.anim = "anm_fxhall_anm", .seq = "open", .looks = {Held("anm_fxhall_anm", "open")}});
}

// A click in the hall's box that closes the box by `close`, the box opened
// by its gate before `play` goes on.
FormRow BoxClose(const char* name, const std::string& event, const game::kit::Play& close,
                 const std::vector<std::pair<std::string, bool>>& hall,
                 std::function<void(qvtest::GameEnv&)> play) {
  Step s = ClickOn(event, "fxbox",
                   {.anim = "anm_fxbox_anm", .seq = "open", .looks = {Held("anm_fxbox_anm", "open")}});
  s.then = {close};
  FormRow f{name, {"opn_fxhall", event}, {s}, hall, {}, {}};
  f.zoom = true;
  f.scene.push_back({"gfx_fxbox_" + event + "_zone", true});
  f.scene.push_back({"anm_fxbox_anm", true});
  f.scene.push_back({"gzz_fxhall_fxbox", true});
  f.play = [event, play](qvtest::GameEnv& env) {
    eng::Call("common_impl", "Gate_MDown", {"gzz_fxhall_fxbox"});
    env.Settle();
    ASSERT_EQ(game::Common::Get()->GetCurrentSubRoom(), "zz_fxbox");
    eng::Call("rm_fxhall", event);
    play(env);
  };
  return f;
}

std::vector<FormRow> Forms() {
  std::vector<FormRow> rows;
  const std::vector<std::pair<std::string, bool>> hall = {
      {"anm_fxhall_anm", true}, {"spr_fxhall_both", false}, {"spr_fxhall_next", false}};
  {
    // A pair: each end step shows the combined look only once both are in,
    // whichever comes last; the next step opens with the second.
    for (bool a_first : {true, false}) {
      Step a = Use("use_fxa"), b = Use("use_fxb");
      const game::Requirements both(std::vector<std::string>{"use_fxa", "use_fxb"});
      for (Step* s : {&a, &b}) {
        s->needs = both;
        s->joint = {Show("spr_fxhall_both")};
        s->opens = {On("spr_fxhall_next")};
      }
      FormRow f{a_first ? "a pair, first one way" : "a pair, the other way",
             {"opn_fxhall", "use_fxa", "use_fxb"},
             {a, b},
             {},
             {},
             {}};
      f.scene = hall;
      f.scene.push_back({"gfx_fxhall_fxa_zone", true});
      f.scene.push_back({"gfx_fxhall_fxb_zone", true});
      const std::string first = a_first ? "use_fxa" : "use_fxb", second = a_first ? "use_fxb" : "use_fxa";
      f.play = [first, second](qvtest::GameEnv& env) {
        eng::Call("rm_fxhall", first, {""});
        env.Settle();
        EXPECT_FALSE(eng::O("spr_fxhall_both").visible()) << "one of the pair shows nothing combined";
        EXPECT_FALSE(eng::O("spr_fxhall_next").visible());
        eng::Call("rm_fxhall", second, {""});
        env.Settle();
      };
      f.check = [] {
        EXPECT_TRUE(eng::O("spr_fxhall_both").visible());
        EXPECT_TRUE(eng::O("spr_fxhall_next").visible());
      };
      rows.push_back(f);
    }
  }
  {
    // A win marked ahead of its end, as a won scene's dialog shows: a quit
    // there keeps the win and its prize. Its end marks neither again, runs
    // the end handlers and frees the hold it took back from the dialog;
    // outside its run nothing is marked ahead.
    Step win =
        WinOf("win_fxhunt", "fxhall", {.looks = {Show("spr_fxhall_both")}, .opens = {On("spr_fxhall_next")}});
    win.also_done = {"get_fxprize"};
    FormRow f{"a win marked before its dialog", {"opn_fxhall", "win_fxhunt", "get_fxprize"}, {win}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_win_fxhunt_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      Journal("common_impl", "SetEventDone");
      Kit()->MarkNow("win_fxhunt");
      EXPECT_FALSE(Done("win_fxhunt")) << "not marked ahead outside its run";
      ASSERT_TRUE(Kit()->Claim("win_fxhunt"));
      Kit()->Hold("win_fxhunt");
      Kit()->MarkNow("win_fxhunt");
      Kit()->MarkNow("win_fxhunt");
      EXPECT_TRUE(Done("win_fxhunt"));
      EXPECT_TRUE(Done("get_fxprize"));
      EXPECT_FALSE(eng::O("spr_fxhall_both").visible()) << "the end handlers wait for its end";
      Kit()->FreeLock("win_fxhunt");
      EXPECT_FALSE(Locked()) << "the dialog has the input";
      EXPECT_FALSE(Kit()->Claim("win_fxhunt")) << "it runs once";
      Kit()->Beg("win_fxhunt", true);
      Kit()->Hold("win_fxhunt");
      Kit()->Finish("win_fxhunt");
      env.Settle();
      EXPECT_EQ(Lines(env, "SetEventDone win_fxhunt"), 1) << "marked once";
      EXPECT_EQ(Lines(env, "SetEventDone get_fxprize"), 1);
      EXPECT_TRUE(eng::O("spr_fxhall_both").visible());
      EXPECT_FALSE(Locked());
    };
    rows.push_back(f);
  }
  {
    // A click marked inside its stage, as a close the next step waits for
    // begins: marked there, under its own hold, and not again by its end.
    Step s = Click("clk_fxmark");
    s.then = {Pause(0.5, [] { MarkNowIn("rm_fxhall", "clk_fxmark"); }), Pause(0.5)};
    FormRow f{"a click marked inside its stage", {"opn_fxhall", "clk_fxmark"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxmark_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      Journal("common_impl", "SetEventDone");
      eng::Call("rm_fxhall", "clk_fxmark");
      for (double t = 0; t < 5 && !Done("clk_fxmark"); t += 0.05) env->Advance(0.05);
      EXPECT_TRUE(Done("clk_fxmark"));
      EXPECT_TRUE(Locked()) << "marked before its end";
      env.Settle();
      EXPECT_EQ(Lines(env, "SetEventDone clk_fxmark"), 1) << "marked once";
      EXPECT_FALSE(Locked());
    };
    rows.push_back(f);
  }
  {
    // A click its own handler gives at once: its marks and bare handlers,
    // no lock and no animation; refused while it waits for its needs, and
    // given once.
    Step first = Click("clk_fxfirst");
    Step look = Click("clk_fxlook");
    look.needs = {"clk_fxfirst"};
    look.also_done = {"clk_fxaside"};
    FormRow f{"a click given at once", {"opn_fxhall", "clk_fxfirst", "clk_fxlook", "clk_fxaside"}, {first, look},
              hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxfirst_zone", true});
    f.scene.push_back({"gfx_fxhall_clk_fxlook_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      Journal("common_impl", "SetEventDone");
      EXPECT_FALSE(Kit()->GiveNow("clk_fxlook")) << "its needs are undone";
      EXPECT_FALSE(Done("clk_fxlook"));
      EXPECT_TRUE(Kit()->GiveNow("clk_fxfirst"));
      EXPECT_TRUE(Kit()->GiveNow("clk_fxlook"));
      EXPECT_FALSE(Kit()->GiveNow("clk_fxlook")) << "given once";
      EXPECT_TRUE(Done("clk_fxlook") && Done("clk_fxaside"));
      EXPECT_FALSE(Locked());
      EXPECT_EQ(eng::O("anm_fxhall_anm").seq(), "open") << "its look, held at once";
      env.Settle();
      EXPECT_EQ(Lines(env, "SetEventDone clk_fxlook"), 1);
    };
    rows.push_back(f);
  }
  {
    // A mark that comes later: the click's look and logic come at its end,
    // its mark with the step that finishes it.
    Step early = Click("clk_fxearly");
    early.marked_later = true;
    early.keeps_zone = true;
    early.begins = {Off("gfx_fxhall_clk_fxearly_zone")};
    early.looks.push_back(Show("spr_fxhall_both"));
    Step late = Click("clk_fxlate");
    late.also_done = {"clk_fxearly"};
    late.opens = {On("spr_fxhall_next")};
    early.opens = {On("gfx_fxhall_clk_fxlate_zone")};
    FormRow f{"a late mark", {"opn_fxhall", "clk_fxearly", "clk_fxlate"}, {early, late}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxearly_zone", true});
    f.scene.push_back({"gfx_fxhall_clk_fxlate_zone", false});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "clk_fxearly");
      env.Settle();
      EXPECT_FALSE(Done("clk_fxearly")) << "its mark waits";
      EXPECT_TRUE(eng::O("spr_fxhall_both").visible()) << "its end handler ran";
      EXPECT_TRUE(eng::Exists("gfx_fxhall_clk_fxearly_zone")) << "a kept zone is only switched off";
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
      eng::Call("rm_fxhall", "clk_fxlate");
      env.Settle();
      EXPECT_TRUE(Done("clk_fxearly") && Done("clk_fxlate"));
    };
    rows.push_back(f);
  }
  {
    // An action held by a fade: the mark and the unlock wait for its end.
    Step s = Click("clk_fxfade");
    s.then = {FadeTo("spr_fxhall_both", 0, 1, 0.5)};
    s.looks = s.looks + std::vector<game::kit::Look>{Alpha("spr_fxhall_both", 1), Appear("spr_fxhall_both")};
    FormRow f{"an action held by a fade", {"opn_fxhall", "clk_fxfade"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxfade_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::O("spr_fxhall_both").visible(true).active(true).alpha(0);
      eng::Call("rm_fxhall", "clk_fxfade");
      env->Advance(1.0);  // the animation's ten frames
      env->Advance(0.2);
      EXPECT_FALSE(Done("clk_fxfade")) << "the fade still runs";
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
      const double mid = eng::O("spr_fxhall_both").alpha();
      EXPECT_GT(mid, 0.0);
      EXPECT_LT(mid, 1.0);
      env.Settle();
      EXPECT_TRUE(Done("clk_fxfade"));
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
    };
    rows.push_back(f);
  }
  {
    // A win waits for its prerequisite; the debug console may call it early.
    Step knock = Click("clk_fxknock2");
    Step win =
        WinOf("win_fxgame", "fxhall", {.looks = {Show("spr_fxhall_both")}, .opens = {On("spr_fxhall_next")}});
    win.needs = {"clk_fxknock2"};
    FormRow f{"a win refused while its needs are undone", {"opn_fxhall", "clk_fxknock2", "win_fxgame"}, {knock, win},
           hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxknock2_zone", true});
    f.scene.push_back({"gfx_fxhall_win_fxgame_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "win_fxgame");
      env.Settle();
      EXPECT_FALSE(Done("win_fxgame")) << "refused before the knock";
      EXPECT_TRUE(eng::Exists("gfx_fxhall_win_fxgame_zone"));
      eng::Call("rm_fxhall", "clk_fxknock2");
      env.Settle();
      eng::Call("rm_fxhall", "win_fxgame");
      env.Settle();
      EXPECT_TRUE(Done("win_fxgame"));
    };
    rows.push_back(f);
  }
  {
    // A pick-up played like a click: the lock, its animation, the mark at the end.
    Step s = PickUp("get_fxgem", "", "fxhall", {.looks = {Frame("anm_fxhall_anm", "open", 999)}});
    s.live = true;
    s.anim = "anm_fxhall_anm";
    s.seq = "open";
    FormRow f{"a pick-up played like a click", {"opn_fxhall", "get_fxgem"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxgem", true});
    f.scene.push_back({"spr_fxhall_fxgem", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "get_fxgem");
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
      EXPECT_FALSE(Done("get_fxgem"));
      eng::Call("rm_fxhall", "get_fxgem");  // pressed again while it plays
      env.Settle();
      EXPECT_TRUE(Done("get_fxgem"));
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
    };
    rows.push_back(f);
  }
  {
    // A posed pick-up turns its object before it flies; the pose is the
    // live pick-up's alone, and a reload keeps the flown object gone.
    Step s = PickUp("get_fxvial", "", "fxhall", {.looks = {Show("spr_fxhall_next")}});
    s.poses = {Angle("spr_fxhall_fxvial", -0.3615)};
    s.follow = [] { eng::Log("fixture: posed at " + std::to_string(eng::O("spr_fxhall_fxvial").angle())); };
    FormRow f{"a posed pick-up", {"opn_fxhall", "get_fxvial"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxvial", true});
    f.scene.push_back({"spr_fxhall_fxvial", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "get_fxvial");
      env.Settle();
      EXPECT_TRUE(Done("get_fxvial"));
      EXPECT_EQ(Lines(env, "posed at -0.361500"), 1);
    };
    rows.push_back(f);
  }
  {
    // A pick-up that takes what lies with it as it begins; its looks and
    // opens keep their places after the taken ones.
    Step s = PickUp("get_fxcup", "", "fxhall",
                    {.begins = {Delete("spr_fxhall_saucer")},
                     .looks = {Show("spr_fxhall_next")},
                     .opens = {On("spr_fxhall_both")}});
    FormRow f{"a pick-up taking its fellows", {"opn_fxhall", "get_fxcup"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxcup", true});
    f.scene.push_back({"spr_fxhall_fxcup", true});
    f.scene.push_back({"spr_fxhall_saucer", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "get_fxcup");
      env.Settle();
      EXPECT_TRUE(Done("get_fxcup"));
      EXPECT_FALSE(eng::Exists("spr_fxhall_saucer"));
      EXPECT_TRUE(eng::O("spr_fxhall_next").visible());
      EXPECT_TRUE(eng::O("spr_fxhall_both").input());
    };
    rows.push_back(f);
  }
  {
    // Turned pick-ups fly with the turn they had under turned parents, as
    // seen from the screen or from an ancestor; a done one is left alone.
    FormRow f{"turned pick-ups", {"opn_fxhall", "get_fxpin", "get_fxnail"},
              {PickUp("get_fxpin", "", "fxhall"), PickUp("get_fxnail", "", "fxhall")}, hall, {}, {}};
    for (const char* o : {"gfx_fxhall_fxpin", "gfx_fxhall_fxnail", "obj_fxhall_tilt", "obj_fxhall_inner",
                          "spr_fxhall_fxpin", "spr_fxhall_fxnail"})
      f.scene.push_back({o, true});
    f.play = [](qvtest::GameEnv& env) {
      eng::O("obj_fxhall_tilt").angle(0.3);
      eng::O("obj_fxhall_inner").attach(eng::O("obj_fxhall_tilt"));
      eng::O("obj_fxhall_inner").angle(0.1);
      for (const char* o : {"spr_fxhall_fxpin", "spr_fxhall_fxnail"}) {
        eng::O(o).attach(eng::O("obj_fxhall_inner"));
        eng::O(o).angle(0.2);
      }
      Kit()->GetTurned("get_fxpin", "spr_fxhall_fxpin");
      EXPECT_NEAR(eng::O("spr_fxhall_fxpin").angle(), 0.6, 1e-9);
      Kit()->GetTurned("get_fxnail", "spr_fxhall_fxnail", "obj_fxhall_tilt");
      EXPECT_NEAR(eng::O("spr_fxhall_fxnail").angle(), 0.3, 1e-9);
      env.Settle();
      EXPECT_TRUE(Done("get_fxpin") && Done("get_fxnail"));
      if (eng::Exists("spr_fxhall_fxpin")) {
        eng::O("spr_fxhall_fxpin").angle(0.2);
        Kit()->GetTurned("get_fxpin", "spr_fxhall_fxpin");
        EXPECT_NEAR(eng::O("spr_fxhall_fxpin").angle(), 0.2, 1e-9) << "done: not turned";
      }
    };
    rows.push_back(f);
  }
  {
    // The re-entry guard: a second press while the click plays does nothing.
    Step s = Click("clk_fxtwice");
    s.follow = [] { eng::Log("fixture: clk_fxtwice follows"); };
    s.no_record = true;
    FormRow f{"one run at a time, no record", {"opn_fxhall", "clk_fxtwice"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxtwice_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      EXPECT_FALSE(CommonImpl::Get()->hint.count("clk_fxtwice"));
      eng::Call("rm_fxhall", "clk_fxtwice");
      eng::Call("rm_fxhall", "clk_fxtwice");
      env.Settle();
      auto lines = env.FixtureLines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "clk_fxtwice follows"), 1);
    };
    rows.push_back(f);
  }
  {
    // A conversation use skipped at its first phrase: the talk's end still
    // hands the gift over, once, and marks the use, the gift and itself.
    Step jack = Use("use_fxjack");
    jack.into = "dlg_fxhall_fxman";
    Step gift = PickUp("get_fxgift", "", "fxhall", {.looks = {Show("spr_fxhall_next")}});
    gift.after_beg = [] { eng::Log("fixture: gift"); };
    TalkFrame talk;
    talk.who = "fxman";
    talk.phrases = 3;
    talk.gives = "get_fxgift";
    Step man = TalkOn("dlg_fxhall_fxman", "fxhall", talk, {.looks = {Show("spr_fxhall_both")}});
    FormRow f{"a conversation use skipped at its first phrase",
              {"opn_fxhall", "use_fxjack", "get_fxgift", "dlg_fxhall_fxman"}, {jack, gift, man}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxjack_zone", true});
    f.scene.push_back({"gfx_fxhall_fxgift", true});
    f.scene.push_back({"gfx_fxhall_dlg_fxhall_fxman_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "dlg_fxhall_fxman");
      EXPECT_FALSE(CommonImpl::Get()->conversation.running()) << "the talk starts only from its use";
      eng::Call("rm_fxhall", "use_fxjack", {""});
      env->Advance(3);
      EXPECT_FALSE(Done("use_fxjack")) << "the talk marks it";
      ASSERT_TRUE(CommonImpl::Get()->conversation.running());
      eng::Call("common_impl", "SkipClick");
      env.Settle();
      EXPECT_TRUE(Done("use_fxjack") && Done("get_fxgift") && Done("dlg_fxhall_fxman"));
      auto lines = env.FixtureLines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "gift"), 1) << "the gift, once";
    };
    rows.push_back(f);
  }
  for (int skip_at : {1, 2, 0}) {
    // A talk skipped at each of its phrases, or played to its end: the ring
    // is handed over once, before the talk is marked, and one remark follows.
    TalkFrame talk;
    talk.who = "fxmaid";
    talk.phrases = 3;
    talk.gives = "get_fxring";
    talk.remark = "fxhall_after_maid";
    Step ring = PickUp("get_fxring", "", "fxhall", {.looks = {Show("spr_fxhall_ring")}});
    ring.after_beg = [] { eng::Log("fixture: ring"); };
    Step maid = TalkOn("dlg_fxhall_fxmaid", "fxhall", talk, {.looks = {Show("spr_fxhall_maid")}});
    maid.after_end = [] { eng::Log("fixture: talk ended"); };
    const char* name = skip_at == 1 ? "a talk skipped at its first phrase"
                       : skip_at == 2 ? "a talk skipped at its second phrase"
                                      : "a talk played to its end";
    FormRow f{name, {"opn_fxhall", "get_fxring", "dlg_fxhall_fxmaid"}, {ring, maid}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxring", true});
    f.scene.push_back({"gfx_fxhall_dlg_fxhall_fxmaid_zone", true});
    f.scene.push_back({"spr_fxhall_ring", false});
    f.scene.push_back({"spr_fxhall_maid", false});
    f.init = [] { Record("interface", "BBTShow"); };
    f.play = [skip_at](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "dlg_fxhall_fxmaid");
      env->Advance(1);
      ASSERT_TRUE(CommonImpl::Get()->conversation.running());
      for (int n = 1; n < 3 && n != skip_at; ++n) {
        eng::Call("common_impl", "ContinueClick");
        env->Advance(1);
      }
      if (skip_at) eng::Call("common_impl", "SkipClick");
      env.Settle();
      EXPECT_TRUE(Done("get_fxring") && Done("dlg_fxhall_fxmaid"));
      const auto lines = env.FixtureLines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "ring"), 1) << "the ring, once";
      const auto ring_at = std::find(lines.begin(), lines.end(), "ring");
      EXPECT_LT(ring_at, std::find(lines.begin(), lines.end(), "talk ended")) << "handed over before the talk ends";
      EXPECT_EQ(Lines(env, "BBTShow bbt_fxhall_after_maid"), 1) << "one remark";
    };
    rows.push_back(f);
  }
  for (int skip_at : {1, 3, 0}) {
    // A talk with two gifts, one at its second phrase and one at its close:
    // skipped before either, between them, or played through, each gift
    // comes once, and the end trigger hands over only what still waits in
    // its hub.
    TalkFrame talk;
    talk.who = "fxking";
    talk.phrases = 4;
    talk.gifts = {{"get_fxcoin", 2, "inv_fxcoin"}, {"get_fxcrown", 0, "inv_fxcrown"}};
    auto gift = [](const char* ev, const char* item) {
      Step g = PickUp(ev, "", "fxhall");
      g.after_beg = [ev, item] {
        eng::Log(std::string("fixture: ") + ev);
        // The bar takes the item out of its hub.
        if (eng::Exists(item)) eng::O(item).attach(eng::O("rm_fxhall"));
      };
      return g;
    };
    Step king = TalkOn("dlg_fxhall_fxking", "fxhall", talk, {.looks = {Show("spr_fxhall_king")}});
    const char* name = skip_at == 1 ? "a talk with two gifts skipped before both"
                       : skip_at == 3 ? "a talk with two gifts skipped between them"
                                      : "a talk with two gifts played through";
    FormRow f{name,
              {"opn_fxhall", "get_fxcoin", "get_fxcrown", "dlg_fxhall_fxking"},
              {gift("get_fxcoin", "inv_fxcoin"), gift("get_fxcrown", "inv_fxcrown"), king},
              hall,
              {},
              {}};
    f.scene.push_back({"gfx_fxhall_dlg_fxhall_fxking_zone", true});
    f.scene.push_back({"spr_fxhall_king", false});
    f.init = [] {
      eng::Obj hub = eng::Exists("obj_fx_inv_hub") ? eng::O("obj_fx_inv_hub")
                                                   : eng::Create(eng::Kind::Node, "obj_fx_inv_hub", eng::O("rm_fxhall"));
      for (const char* item : {"inv_fxcoin", "inv_fxcrown"})
        if (!eng::Exists(item)) eng::Create(eng::Kind::Sprite, item, hub);
    };
    f.play = [skip_at](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "dlg_fxhall_fxking");
      env->Advance(1);
      ASSERT_TRUE(CommonImpl::Get()->conversation.running());
      for (int n = 1; n < 4 && n != skip_at; ++n) {
        eng::Call("common_impl", "ContinueClick");
        env->Advance(1);
        if (n == 2) {
          EXPECT_EQ(Lines(env, "get_fxcoin"), 1) << "the coin comes as phrase 2 shows";
        }
      }
      if (skip_at) eng::Call("common_impl", "SkipClick");
      env.Settle();
      EXPECT_TRUE(Done("get_fxcoin") && Done("get_fxcrown") && Done("dlg_fxhall_fxking"));
      EXPECT_EQ(Lines(env, "get_fxcoin"), 1) << "the coin, once";
      EXPECT_EQ(Lines(env, "get_fxcrown"), 1) << "the crown, once";
    };
    rows.push_back(f);
  }
  {
    // A talk whose closing holds the input does so by the talk's own hold:
    // a bare unlock inside the closing (the back key's) frees it, and the
    // closing's late end then leaves the next action's lock on.
    TalkFrame talk;
    talk.who = "fxbard";
    talk.phrases = 2;
    talk.closing_locks = true;
    talk.closing = [](std::function<void()> end) { After(1, std::move(end)); };
    Step bard = TalkOn("dlg_fxhall_fxbard", "fxhall", talk, {.looks = {Show("spr_fxhall_bard")}});
    FormRow f{"a talk whose closing holds the input", {"opn_fxhall", "dlg_fxhall_fxbard"}, {bard}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_dlg_fxhall_fxbard_zone", true});
    f.scene.push_back({"spr_fxhall_bard", false});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "dlg_fxhall_fxbard");
      env->Advance(1);
      ASSERT_TRUE(CommonImpl::Get()->conversation.running());
      eng::Call("common_impl", "ContinueClick");
      env->Advance(0.5);
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow()) << "the closing holds the input";
      EXPECT_FALSE(Done("dlg_fxhall_fxbard"));
      Lock(0);
      game::HeldLock next = game::HeldLock::Take();
      env.Settle();
      EXPECT_TRUE(Done("dlg_fxhall_fxbard")) << "the closing still ends the talk";
      EXPECT_TRUE(next.held()) << "and frees no lock but its own";
      next.Release();
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
    };
    rows.push_back(f);
  }
  {
    // A talk that names its pick-up among its other marks marks it once.
    TalkFrame talk;
    talk.who = "fxmaid";
    talk.phrases = 2;
    talk.gives = "get_fxring";
    Step ring = PickUp("get_fxring", "", "fxhall", {.looks = {Show("spr_fxhall_ring")}});
    Step maid = TalkOn("dlg_fxhall_fxmaid", "fxhall", talk, {.looks = {Show("spr_fxhall_maid")}});
    maid.also_done = {"get_fxring"};
    FormRow f{"a talk whose pick-up is among its marks", {"opn_fxhall", "get_fxring", "dlg_fxhall_fxmaid"},
              {ring, maid}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxring", true});
    f.scene.push_back({"gfx_fxhall_dlg_fxhall_fxmaid_zone", true});
    f.scene.push_back({"spr_fxhall_ring", false});
    f.scene.push_back({"spr_fxhall_maid", false});
    f.play = [](qvtest::GameEnv& env) {
      eng::Module* impl = eng::Mod("common_impl");
      eng::Fn own = impl->Op("SetEventDone");
      impl->Def("SetEventDone", [own](const eng::Args& a) -> eng::Value {
        eng::Log("fixture: done " + eng::Arg(a, 0).str());
        return own ? own(a) : eng::Value();
      });
      eng::Call("rm_fxhall", "dlg_fxhall_fxmaid");
      env->Advance(1);
      eng::Call("common_impl", "SkipClick");
      env.Settle();
      EXPECT_EQ(Lines(env, "done get_fxring"), 1) << "marked once";
      EXPECT_TRUE(Done("dlg_fxhall_fxmaid"));
    };
    rows.push_back(f);
  }
  for (double skip_delay : {1.0, 0.0}) {
    // A travel: no lock, and none freed at its end, where another action
    // may hold one; its cut-scene skipped, then the video's own end comes
    // too: one pass through the exit, the room left black. The dialog's
    // skip shows after the stage's wait, at once unless one is given.
    Step s = UseOn("use_fxboat", "", "fxhall", {.sound = kSilent, .opens = {Exit("grm_fxhall_fxyard")}});
    s.travel = "grm_fxhall_fxyard";
    s.then = {InDialog("vid_fxhall_boat", "aud_fxboat")};
    if (skip_delay > 0) s.then[0].skip_delay = skip_delay;
    FormRow f{skip_delay > 0 ? "a travel skipped before its video ends" : "a travel whose skip shows at once",
              {"opn_fxhall", "use_fxboat", "opn_fxyard"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxboat_zone", true});
    f.scene.push_back({"grm_fxhall_fxyard", false});
    f.scene.push_back({"vid_fxhall_boat", true});
    f.play = [skip_delay](qvtest::GameEnv& env) {
      auto skip = DialogSkip(skip_delay);
      eng::Call("rm_fxhall", "use_fxboat", {""});
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow()) << "a travel locks nothing";
      Lock(1);  // another action's, taken as the cut-scene starts
      env->Advance(0.1);
      ASSERT_TRUE(skip->is_fn());
      EXPECT_TRUE(eng::O("vid_fxhall_boat").video_playing());
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow()) << "the travel's video frees no lock";
      (*skip)();
      EXPECT_EQ(eng::O("rm_fxhall").color(), (std::array<double, 3>{0, 0, 0})) << "left black";
      EXPECT_TRUE(Done("use_fxboat"));
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow()) << "the other action's lock stays";
      Lock(0);
      env.Settle();
      EXPECT_EQ(game::Common::Get()->GetCurrentRoom(), "rm_fxyard");
      EXPECT_EQ(Lines(env, "rm_fxyard.PreOpen"), 1) << "one switch";
      EXPECT_EQ(Lines(env, "DialogVideoHide "), 1);
      RoomKit::Untint("rm_fxhall");
      game::Common::Get()->GotoRoom("rm_fxhall");
      env.Settle();
    };
    rows.push_back(f);
  }
  {
    // A cut-scene without the lock: the dialog offers its skip at once, the
    // video and its voice start after the wait; skipped, then the video's
    // own end: one end step.
    Step s = UseOn("use_fxflare", "", "fxhall", {.sound = kSilent, .looks = {Show("spr_fxhall_next")}});
    s.unlocked = true;
    game::kit::Play p = InDialog("vid_fxhall_flare", "aud_fxflare");
    p.skip_delay = 0;
    p.start_after = 0.5;
    p.voice = "aud_fxflare_voc";
    s.then = {p};
    FormRow f{"a cut-scene without the lock, started late, skipped at once", {"opn_fxhall", "use_fxflare"}, {s}, hall,
              {}, {}};
    f.scene.push_back({"gfx_fxhall_fxflare_zone", true});
    f.scene.push_back({"vid_fxhall_flare", true});
    f.play = [](qvtest::GameEnv& env) {
      auto skip = DialogSkip(0);
      eng::Call("rm_fxhall", "use_fxflare", {""});
      env->Advance(0.1);
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow()) << "the dialog holds the input";
      ASSERT_TRUE(skip->is_fn());
      EXPECT_FALSE(eng::O("vid_fxhall_flare").video_playing());
      env->Advance(0.5);
      EXPECT_TRUE(eng::O("vid_fxhall_flare").video_playing());
      EXPECT_TRUE(game::SoundIsPlaying("aud_fxflare_voc"));
      (*skip)();
      EXPECT_TRUE(Done("use_fxflare"));
      eng::O("vid_fxhall_flare").video_seek(100000);
      env.Settle();
      EXPECT_EQ(Lines(env, "DialogVideoHide "), 1) << "one end";
    };
    rows.push_back(f);
  }
  {
    // A first-click intro: its video plays in the room behind the video
    // dialog; the skip, then the video's own end, give one ending: the fade
    // under the lock, then the mark, the end look and the unlock.
    Step s;
    s.event = "clk_fxintro";
    s.form = Form::Click;
    s.zone = "gfx_fxhall_clk_fxintro_zone";
    s.intro.video = "vid_fxhall_intro";
    s.sound = "aud_fxintro";
    s.looks = {Delete("vid_fxhall_intro"), Show("spr_fxhall_both")};
    s.opens = {On("spr_fxhall_next")};
    FormRow f{"a first-click intro skipped, then its video ends", {"opn_fxhall", "clk_fxintro"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxintro_zone", true});
    f.scene.push_back({"vid_fxhall_intro", true});
    f.play = [](qvtest::GameEnv& env) {
      auto skip = DialogSkip(0);
      eng::Call("rm_fxhall", "clk_fxintro");
      EXPECT_FALSE(eng::Exists("gfx_fxhall_clk_fxintro_zone"));
      env->Advance(0.1);
      ASSERT_TRUE(skip->is_fn());
      EXPECT_TRUE(eng::O("vid_fxhall_intro").video_playing()) << "in the room, one frame later";
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow()) << "the dialog holds the input, not the lock";
      (*skip)();
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
      EXPECT_FALSE(Done("clk_fxintro")) << "marked once the fade is over";
      env->Advance(0.15);
      EXPECT_NEAR(eng::O("vid_fxhall_intro").alpha(), 0.5, 0.1);
      eng::O("vid_fxhall_intro").video_seek(100000);  // its own end comes too
      env.Settle();
      EXPECT_TRUE(Done("clk_fxintro"));
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
      EXPECT_EQ(Lines(env, "DialogVideoHide "), 1) << "one ending";
      eng::Call("rm_fxhall", "clk_fxintro");
      env.Settle();
      EXPECT_EQ(Lines(env, "DialogVideoHide "), 1) << "done: it does not play again";
    };
    rows.push_back(f);
  }
  {
    // A video step in place of a static set: the set makes way, the video
    // plays on its spot one frame later, and the mark waits for its end.
    Step s = UseOn("use_fxpour", "", "fxhall", {.sound = kSilent, .looks = {Delete("vid_fxhall_idle")}});
    s.then = {VideoAt("vid_fxhall_pour", "aud_fxpour", "obj_fxhall_spot", {"vid_fxhall_idle"})};
    FormRow f{"a video step", {"opn_fxhall", "use_fxpour"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxpour_zone", true});
    f.scene.push_back({"vid_fxhall_pour", true});
    f.init = [] {
      eng::Create(eng::Kind::Node, "obj_fxhall_spot", eng::O("rm_fxhall"));
      eng::Create(eng::Kind::Video, "vid_fxhall_idle", eng::O("obj_fxhall_spot")).size(40, 40);
      game::ld().VidStaticInit(eng::Value("vid_fxhall_idle"), eng::Value("rm_fxhall"));
    };
    f.play = [](qvtest::GameEnv& env) {
      EXPECT_TRUE(eng::O("vid_fxhall_idle").video_playing());
      eng::Call("rm_fxhall", "use_fxpour", {""});
      env->Advance(0.1);
      EXPECT_FALSE(eng::O("vid_fxhall_idle").parent().exists()) << "the set made way";
      EXPECT_EQ(eng::O("vid_fxhall_pour").parent().name(), "obj_fxhall_spot");
      EXPECT_TRUE(eng::O("vid_fxhall_pour").video_playing());
      EXPECT_FALSE(Done("use_fxpour"));
      env->Advance(1.0);
      EXPECT_TRUE(Done("use_fxpour"));
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
      EXPECT_FALSE(eng::Exists("vid_fxhall_idle"));
    };
    rows.push_back(f);
  }
  {
    // A refusal: its video takes the spot's set's place, then that set, and
    // no other, plays again; nothing is recorded.
    FormRow f{"a refusal resuming its own set", {"opn_fxhall"}, {}, hall, {}, {}};
    f.init = [] {
      eng::Create(eng::Kind::Node, "obj_fxhall_spot", eng::O("rm_fxhall"));
      eng::Create(eng::Kind::Video, "vid_fxhall_idle", eng::O("obj_fxhall_spot")).size(40, 40);
      eng::Create(eng::Kind::Video, "vid_fxhall_other", eng::O("rm_fxhall")).size(40, 40);
      eng::Create(eng::Kind::Video, "vid_fxhall_no", eng::O("rm_fxhall")).size(40, 40);
      game::ld().VidStaticInit(eng::Value("vid_fxhall_idle"), eng::Value("rm_fxhall"));
      game::ld().VidStaticInit(eng::Value("vid_fxhall_other"), eng::Value("rm_fxhall"));
      Refusal r;
      r.name = "idle_fxdoor";
      r.need = "fxkey";
      r.video = "vid_fxhall_no";
      r.spot = "obj_fxhall_spot";
      r.set = {"vid_fxhall_idle"};
      r.sound = "aud_fxno";
      Kit()->DefRefusal(r);
    };
    f.play = [](qvtest::GameEnv& env) {
      game::ld().VidStaticPause(eng::Value("vid_fxhall_other"));
      ASSERT_FALSE(eng::O("vid_fxhall_other").video_playing());
      eng::Call("rm_fxhall", "idle_fxdoor");
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
      env->Advance(0.1);
      EXPECT_EQ(eng::O("vid_fxhall_no").parent().name(), "obj_fxhall_spot");
      EXPECT_FALSE(eng::O("vid_fxhall_idle").parent().exists());
      env->Advance(1.0);
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
      EXPECT_EQ(eng::O("vid_fxhall_idle").parent().name(), "obj_fxhall_spot");
      EXPECT_TRUE(eng::O("vid_fxhall_idle").video_playing());
      EXPECT_FALSE(eng::O("vid_fxhall_no").parent().exists());
      EXPECT_FALSE(eng::O("vid_fxhall_other").video_playing()) << "another set stays as it was";
      EXPECT_FALSE(CommonImpl::Get()->hint.count("idle_fxdoor"));
    };
    rows.push_back(f);
  }
  {
    // An exit opened by a logic handler starts its glow, live and reloaded.
    Step s = Click("clk_fxgate");
    s.opens = {Exit("grm_fxhall_fxyard")};
    FormRow f{"an exit opened with its glow", {"opn_fxhall", "clk_fxgate"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxgate_zone", true});
    f.scene.push_back({"grm_fxhall_fxyard", false});
    f.play = [](qvtest::GameEnv& env) {
      Record("port", "GrmEventLightOn");
      eng::Call("rm_fxhall", "clk_fxgate");
      env.Settle();
      EXPECT_EQ(Lines(env, "GrmEventLightOn grm_fxhall_fxyard_focus"), 1);
    };
    f.check = [] { EXPECT_TRUE(eng::O("grm_fxhall_fxyard").input()); };
    rows.push_back(f);
  }
  {
    // A win's begin handler acts before the mark when the live win forces
    // it; a started win's replay changes nothing.
    Step win = WinOf("win_fxlock", "fxhall",
                     {.looks = {Show("spr_fxhall_both"), Held("anm_fxhall_anm", "open")},
                      .opens = {On("spr_fxhall_next")}});
    win.anim = "anm_fxhall_anm";
    win.seq = "open";
    FormRow f{"a forced win begin", {"opn_fxhall", "win_fxlock"}, {win}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_win_fxlock_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      cmn().SetEventStart("win_fxlock");
      env->profiles().Save();
      game::Common::Get()->LevelSwitch("level", {});
      env.Settle();
      EXPECT_TRUE(eng::Exists("gfx_fxhall_win_fxlock_zone")) << "a started win replays nothing";
      EXPECT_FALSE(eng::O("spr_fxhall_both").visible());
      eng::Call("rm_fxhall", "win_fxlock");
      EXPECT_FALSE(eng::Exists("gfx_fxhall_win_fxlock_zone"));
      EXPECT_FALSE(Done("win_fxlock"));
      env.Settle();
      EXPECT_TRUE(Done("win_fxlock"));
    };
    rows.push_back(f);
  }
  {
    // A zoom-in closed before its last step is marked, without waiting for
    // the completion test, its gate hidden; the action goes on after it.
    // The room stands still under an open zoom-in: the box's own animation.
    rows.push_back(BoxClose("an unchecked close", "clk_fxshut", CloseZoomIn(0.5), hall, [](qvtest::GameEnv& env) {
      env->Advance(1.05);
      EXPECT_FALSE(eng::O("gzz_fxhall_fxbox").visible());
      EXPECT_FALSE(Done("clk_fxshut")) << "closed before the mark";
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
      env.Settle();
      EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), "");
      EXPECT_TRUE(Done("clk_fxshut"));
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
    }));
  }
  {
    // A close whose step goes on only once the zoom-in's Close has run.
    rows.push_back(BoxClose("a close that waits for the zoom-in's Close", "clk_fxafter", CloseZoomInThen(), hall,
                            [](qvtest::GameEnv& env) {
      for (int i = 0; i < 200 && game::Subroom::Get()->open_zoom().empty() == false && !game::Subroom::Get()->close_anim;
           ++i)
        env->Advance(0.02);
      ASSERT_TRUE(game::Subroom::Get()->close_anim) << "the close has begun";
      EXPECT_FALSE(eng::O("gzz_fxhall_fxbox").visible());
      while (game::Subroom::Get()->close_anim) {
        EXPECT_FALSE(Done("clk_fxafter")) << "not before the Close";
        env->Advance(0.02);
      }
      EXPECT_TRUE(Done("clk_fxafter")) << "at the Close";
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
    }));
  }
  {
    // One item, two uses: the exception of each use is its own event, so
    // the item stays after the first and leaves with the second.
    Step a = UseOn("use_fxcoin_a", "inv_fxcoin", "fxhall",
                   {.anim = "anm_fxhall_anm",
                    .seq = "open",
                    .sound = kSilent,
                    .looks = {Held("anm_fxhall_anm", "open")}});
    Step b = UseOn("use_fxcoin_b", "inv_fxcoin", "fxhall",
                   {.anim = "anm_fxhall_anm",
                    .seq = "open",
                    .sound = kSilent,
                    .looks = {Held("anm_fxhall_anm", "open")}});
    FormRow f{"an item with two uses", {"opn_fxhall", "use_fxcoin_a", "use_fxcoin_b"}, {a, b}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxcoin_a_zone", true});
    f.scene.push_back({"gfx_fxhall_fxcoin_b_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      Record("interface", "InventoryItemRemove");
      eng::Call("rm_fxhall", "use_fxcoin_a", {""});
      env.Settle();
      EXPECT_EQ(Lines(env, "InventoryItemRemove inv_fxcoin"), 0);
      eng::Call("rm_fxhall", "use_fxcoin_b", {""});
      env.Settle();
      EXPECT_EQ(Lines(env, "InventoryItemRemove inv_fxcoin"), 1);
    };
    rows.push_back(f);
  }
  {
    // A middle handler: a later stage of the live click runs it by "_med",
    // and a load replays it after the others.
    Step s = ClickOn("clk_fxlatch", "fxhall",
                     {.anim = "anm_fxhall_anm",
                      .seq = "open",
                      .sound = kSilent,
                      .looks = {Held("anm_fxhall_anm", "open")}});
    s.middle = {Show("spr_fxhall_window"), Delete("spr_fxhall_latch")};
    Play swing{"anm_fxhall_anm", "open"};
    swing.before = [] { cmn().CallEventHandler("clk_fxlatch_med"); };
    s.then = {swing};
    FormRow f{"a middle handler", {"opn_fxhall", "clk_fxlatch"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxlatch_zone", true});
    f.scene.push_back({"spr_fxhall_window", false});
    f.scene.push_back({"spr_fxhall_latch", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "clk_fxlatch");
      env->Advance(0.5);
      EXPECT_FALSE(eng::O("spr_fxhall_window").visible()) << "not before its stage";
      env->Advance(0.6);
      EXPECT_TRUE(eng::O("spr_fxhall_window").visible());
      EXPECT_FALSE(eng::Exists("spr_fxhall_latch"));
      EXPECT_FALSE(Done("clk_fxlatch"));
      env.Settle();
      EXPECT_TRUE(Done("clk_fxlatch"));
    };
    rows.push_back(f);
  }
  {
    // A lock handed on: the end step marks and shows as usual, and the
    // input stays locked until what the step started lets it go.
    Step s = Click("clk_fxhandon");
    s.unlock = [] { game::kit::After(0.5, [] { game::kit::Lock(0); }); };
    FormRow f{"a lock handed on", {"opn_fxhall", "clk_fxhandon"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxhandon_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "clk_fxhandon");
      for (int i = 0; i < 200 && !Done("clk_fxhandon"); ++i) env->Advance(0.02);
      ASSERT_TRUE(Done("clk_fxhandon"));
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow()) << "still locked at the end step";
      env->Advance(0.3);
      EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
      env->Advance(0.3);
      EXPECT_FALSE(CommonImpl::Get()->LockStateNow()) << "let go by the step's own timer";
    };
    rows.push_back(f);
  }
  {
    // A scenery set of one video, left under nothing by the scene: it
    // plays under its root; the click that ends its story takes it away,
    // and a load after that leaves it out as well.
    Step s = Click("clk_fxcalm");
    s.follow = [] { VideoSet{"vid_fxhall_pacing"}.Detach(); };
    FormRow f{"a scenery set of one video", {"opn_fxhall", "clk_fxcalm"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxcalm_zone", true});
    f.scene.push_back({"vid_fxhall_pacing", true});
    f.init = [] {
      eng::O("vid_fxhall_pacing").detach();
      if (!eng::Exists("obj_fxhall_spot")) eng::Create(eng::Kind::Node, "obj_fxhall_spot", eng::O("rm_fxhall"));
      Declare({.set = {"vid_fxhall_pacing"}, .owner = "rm_fxhall", .root = "obj_fxhall_spot", .until = {"clk_fxcalm"}});
    };
    f.play = [](qvtest::GameEnv& env) {
      EXPECT_TRUE(eng::O("vid_fxhall_pacing").video_playing());
      EXPECT_EQ(eng::O("vid_fxhall_pacing").parent().name(), "obj_fxhall_spot");
      eng::Call("rm_fxhall", "clk_fxcalm");
      env.Settle();
      EXPECT_FALSE(eng::O("vid_fxhall_pacing").parent().exists());
    };
    rows.push_back(f);
  }
  {
    // An intro marked as it ends: the click, then the first entry, and
    // their handlers; the fade after it holds the lock with the video still
    // in sight; then the HUD, the unlock and the intro's own remark.
    Step s = ClickOn(
        "clk_fxguard", "fxhall",
        {.sound = "aud_fxguard", .looks = {Show("spr_fxhall_both")}, .opens = {On("spr_fxhall_next")}});
    s.intro = {.video = "vid_fxhall_guard", .voice = "aud_fxguard_voc", .marks_first = true,
               .remark = "fxhall_after_guard"};
    FormRow f{"an intro marked as it ends, faded after", {"opn_fxhall", "clk_fxguard"},
              {FirstEntry("rm_fxhall"), s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxguard_zone", true});
    f.scene.push_back({"vid_fxhall_guard", true});
    f.play = [](qvtest::GameEnv& env) {
      auto skip = DialogSkip(0);
      Journal("interface", "BBTShow");
      Journal("interface", "LockHide");
      Journal("common_impl", "SetEventDone");
      Journal("interface", "WidgetSetVisible");
      eng::Call("rm_fxhall", "clk_fxguard");
      env->Advance(0.1);
      ASSERT_TRUE(skip->is_fn());
      EXPECT_TRUE(eng::O("vid_fxhall_guard").video_playing());
      EXPECT_TRUE(game::SoundIsPlaying("aud_fxguard_voc"));
      EXPECT_FALSE(Locked()) << "the dialog holds the input while it plays";
      (*skip)();
      EXPECT_TRUE(Done("clk_fxguard") && Done("opn_fxhall")) << "marked as it ends";
      EXPECT_TRUE(eng::O("spr_fxhall_both").visible()) << "its end handler ran";
      env->Advance(0.15);
      ASSERT_TRUE(eng::Exists("vid_fxhall_guard")) << "in sight through the fade";
      EXPECT_NEAR(eng::O("vid_fxhall_guard").alpha(), 0.5, 0.1);
      EXPECT_TRUE(Locked()) << "the fade holds the lock";
      eng::O("vid_fxhall_guard").video_seek(100000);  // its own end comes too
      env.Settle();
      EXPECT_FALSE(eng::Exists("vid_fxhall_guard"));
      EXPECT_FALSE(Locked());
      const std::string hud_back = "WidgetSetVisible InterfaceWidget_Inventory true";
      EXPECT_EQ(Among(env, {"SetEventDone clk_fxguard", "SetEventDone opn_fxhall", "LockHide ", hud_back,
                            "BBTShow bbt_fxhall_after_guard {}"}),
                (std::vector<std::string>{"SetEventDone clk_fxguard", "SetEventDone opn_fxhall", hud_back, "LockHide ",
                                          "BBTShow bbt_fxhall_after_guard {}"}));
      EXPECT_EQ(Lines(env, "DialogVideoHide "), 1) << "one ending";
    };
    rows.push_back(f);
  }
  {
    // An intro whose dialog opens with the room and which is over as its
    // video ends: the click alone marked (the room marks its entry itself),
    // the HUD back, the remark and what follows at once, with the input
    // free; only the fade goes on, and the video goes once faded.
    Step s = ClickOn(
        "clk_fxopening", "fxhall",
        {.sound = "aud_fxopening", .looks = {Show("spr_fxhall_both")}, .opens = {On("spr_fxhall_next")}});
    s.intro = {.video = "vid_fxhall_opening", .voice = "aud_fxopening_voc", .marks_first = true,
               .remark = "fxhall_after_opening", .marks = {"clk_fxopening"}, .free_fade = true, .at_once = true,
               .early = true, .skip_delay = 1};
    s.follow = [] { eng::Log(std::string("fixture: followed") + (Locked() ? " locked" : " free")); };
    FormRow f{"an intro ready with its room, over as its video ends", {"opn_fxhall", "clk_fxopening"},
              {FirstEntry("rm_fxhall"), s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxopening_zone", true});
    f.scene.push_back({"vid_fxhall_opening", true});
    f.play = [](qvtest::GameEnv& env) {
      auto skip = DialogSkip(1);
      Journal("interface", "BBTShow");
      Journal("common_impl", "SetEventDone");
      Journal("interface", "WidgetSetVisible");
      Kit()->IntroReady("clk_fxopening");  // the room's PreOpen
      ASSERT_TRUE(skip->is_fn()) << "the dialog is there before the intro starts";
      EXPECT_EQ(eng::O("vid_fxhall_opening").parent().name(), "rm_fxhall");
      eng::Call("rm_fxhall", "clk_fxopening");  // its Open
      env->Advance(0.1);
      EXPECT_TRUE(eng::O("vid_fxhall_opening").video_playing());
      EXPECT_TRUE(game::SoundIsPlaying("aud_fxopening_voc"));
      (*skip)();
      EXPECT_TRUE(Done("clk_fxopening"));
      EXPECT_FALSE(Done("opn_fxhall")) << "the entry is not among its marks";
      EXPECT_FALSE(Locked()) << "the fade takes no lock";
      const std::string hud_back = "WidgetSetVisible InterfaceWidget_Inventory true";
      const std::set<std::string> wanted = {"SetEventDone clk_fxopening", "SetEventDone opn_fxhall", hud_back,
                                            "BBTShow bbt_fxhall_after_opening {}", "followed free"};
      EXPECT_EQ(Among(env, wanted), (std::vector<std::string>{"SetEventDone clk_fxopening", hud_back,
                                                              "BBTShow bbt_fxhall_after_opening {}", "followed free"}))
          << "all as the video ends";
      env->Advance(0.15);
      ASSERT_TRUE(eng::Exists("vid_fxhall_opening")) << "in sight through the fade";
      EXPECT_NEAR(eng::O("vid_fxhall_opening").alpha(), 0.5, 0.1);
      eng::O("vid_fxhall_opening").video_seek(100000);  // its own end comes too
      env.Settle();
      EXPECT_FALSE(eng::Exists("vid_fxhall_opening"));
      EXPECT_EQ(Among(env, wanted).size(), 4u) << "one ending";
      EXPECT_EQ(Lines(env, "DialogVideoHide "), 1);
    };
    rows.push_back(f);
  }
  {
    // An intro whose fade leaves the input free and the HUD away until it
    // is over, its video one the scene holds unattached: a level start after
    // it keeps that video where the replay would take it away.
    Step s = ClickOn("clk_fxfairy", "fxhall", {.sound = "aud_fxfairy", .looks = {Show("spr_fxhall_both")}});
    s.intro = {.video = "vid_fxhall_fairy", .marks_first = true, .marks = {"clk_fxfairy"}, .free_fade = true,
               .late_hud = true, .early = true, .skip_delay = 1, .kept = true};
    FormRow f{"an intro faded with the input free, its video kept by a level start", {"opn_fxhall", "clk_fxfairy"},
              {FirstEntry("rm_fxhall"), s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxfairy_zone", true});
    f.init = [] {
      if (!eng::Exists("vid_fxhall_fairy")) eng::Create(eng::Kind::Video, "vid_fxhall_fairy", eng::O("rm_fxhall")).size(40, 40).detach();
    };
    f.play = [](qvtest::GameEnv& env) {
      auto skip = DialogSkip(1);
      Journal("interface", "WidgetSetVisible");
      Kit()->IntroReady("clk_fxfairy");  // the room's PreOpen
      EXPECT_EQ(eng::O("vid_fxhall_fairy").parent().name(), "rm_fxhall");
      eng::Call("rm_fxhall", "clk_fxfairy");  // its Open
      env->Advance(0.1);
      ASSERT_TRUE(skip->is_fn());
      EXPECT_TRUE(eng::O("vid_fxhall_fairy").video_playing());
      (*skip)();
      EXPECT_TRUE(Done("clk_fxfairy"));
      const std::string hud_back = "WidgetSetVisible InterfaceWidget_Inventory true";
      env->Advance(0.15);
      ASSERT_TRUE(eng::Exists("vid_fxhall_fairy")) << "in sight through the fade";
      EXPECT_FALSE(Locked()) << "the fade takes no lock";
      EXPECT_EQ(Lines(env, hud_back), 0) << "the HUD waits for the fade";
      env.Settle();
      EXPECT_EQ(Lines(env, hud_back), 1);
      EXPECT_FALSE(eng::Exists("vid_fxhall_fairy")) << "gone once faded";
    };
    f.reloaded = [] {
      ASSERT_TRUE(eng::Exists("vid_fxhall_fairy")) << "the replay keeps it";
      EXPECT_FALSE(eng::O("vid_fxhall_fairy").parent().exists()) << "and leaves it unattached";
    };
    rows.push_back(f);
  }
  {
    // An intro that leads into a talk, its video on a spot of the room: the
    // end marks nothing and holds the input, the video fades out, and the
    // talk starts a while later, takes the input over and marks the click.
    TalkFrame talk;
    talk.who = "fxfound";
    talk.phrases = 2;
    talk.marks = {"dlg_fxhall_fxfound"};
    talk.marks_last = {"clk_fxfound"};
    Step found = ClickOn("clk_fxfound", "fxhall",
                         {.sound = "aud_fxfound", .opens = {On("gfx_fxhall_dlg_fxhall_fxfound_zone")}});
    found.marked_later = true;
    found.intro = {.video = "vid_fxhall_found", .fade = 0.5, .early = true, .spot = "obj_fxhall_spot",
                   .into = "dlg_fxhall_fxfound", .into_after = 0.8};
    FormRow f{"an intro that leads into the talk that marks it", {"opn_fxhall", "dlg_fxhall_fxfound", "clk_fxfound"},
              {FirstEntry("rm_fxhall"), found, TalkOn("dlg_fxhall_fxfound", "fxhall", talk)}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_clk_fxfound_zone", true});
    f.scene.push_back({"gfx_fxhall_dlg_fxhall_fxfound_zone", false});
    f.scene.push_back({"vid_fxhall_found", true});
    f.init = [] {
      if (!eng::Exists("obj_fxhall_spot")) eng::Create(eng::Kind::Node, "obj_fxhall_spot", eng::O("rm_fxhall"));
    };
    f.play = [](qvtest::GameEnv& env) {
      auto skip = DialogSkip(0);
      Journal("interface", "WidgetSetVisible");
      Kit()->IntroReady("clk_fxfound");  // the room's PreOpen
      EXPECT_EQ(eng::O("vid_fxhall_found").parent().name(), "obj_fxhall_spot");
      eng::Call("rm_fxhall", "clk_fxfound");  // its Open
      env->Advance(0.1);
      ASSERT_TRUE(skip->is_fn());
      EXPECT_TRUE(eng::O("vid_fxhall_found").video_playing());
      (*skip)();
      EXPECT_FALSE(Done("clk_fxfound")) << "marked with the talk";
      EXPECT_TRUE(eng::O("gfx_fxhall_dlg_fxhall_fxfound_zone").visible()) << "its end handlers ran";
      EXPECT_TRUE(Locked()) << "held for the talk";
      eng::O("vid_fxhall_found").video_seek(100000);  // its own end comes too
      env->Advance(0.6);
      EXPECT_FALSE(eng::Exists("vid_fxhall_found")) << "gone once faded";
      EXPECT_TRUE(Locked());
      EXPECT_FALSE(CommonImpl::Get()->conversation.running());
      env->Advance(0.3);
      ASSERT_TRUE(CommonImpl::Get()->conversation.running()) << "the talk after its wait";
      EXPECT_FALSE(Locked()) << "the talk takes the input over";
      eng::Call("common_impl", "SkipClick");
      env.Settle();
      EXPECT_TRUE(Done("dlg_fxhall_fxfound") && Done("clk_fxfound"));
      EXPECT_FALSE(Locked());
      EXPECT_EQ(Lines(env, "WidgetSetVisible InterfaceWidget_Inventory true"), 0) << "the HUD is the talk's";
      EXPECT_EQ(Lines(env, "DialogVideoHide "), 1) << "one ending";
    };
    rows.push_back(f);
  }
  {
    // A first entry's own intro, hushed as it ends: the skip stops the
    // video, its sound and its subtitles; the HUD comes back and
    // the fade holds the lock; then the entry is marked once, with its
    // handlers, and what follows comes last with the input free.
    Step entry = FirstEntry("rm_fxhall");
    entry.sound = "aud_fxarrival";
    entry.intro = {.video = "vid_fxhall_arrival", .voice = "aud_fxarrival_voc", .fade = 0.4, .early = true,
                   .skip_delay = 1, .hushed = true};
    entry.opens = {On("spr_fxhall_next")};
    entry.follow = [] { eng::Log(std::string("fixture: followed") + (Locked() ? " locked" : " free")); };
    FormRow f{"a first entry's own intro, hushed as it ends", {"opn_fxhall"}, {entry}, hall, {}, {}};
    f.scene.push_back({"vid_fxhall_arrival", true});
    f.play = [](qvtest::GameEnv& env) {
      auto skip = DialogSkip(1);
      Record("interface", "DialogVideoSubtitleHide");
      Journal("common_impl", "SetEventDone");
      Journal("interface", "WidgetSetVisible");
      Kit()->IntroReady("opn_fxhall");  // the room's PreOpen
      Kit()->Intro("opn_fxhall");
      env->Advance(0.1);
      ASSERT_TRUE(skip->is_fn());
      EXPECT_TRUE(eng::O("vid_fxhall_arrival").video_playing());
      EXPECT_TRUE(game::SoundIsPlaying("aud_fxarrival"));
      (*skip)();
      EXPECT_FALSE(eng::O("vid_fxhall_arrival").video_playing()) << "stopped where it stands";
      EXPECT_FALSE(game::SoundIsPlaying("aud_fxarrival"));
      EXPECT_EQ(Lines(env, "DialogVideoSubtitleHide "), 1);
      EXPECT_EQ(Lines(env, "WidgetSetVisible InterfaceWidget_Inventory true"), 1) << "the HUD back at once";
      EXPECT_TRUE(Locked()) << "the fade holds the lock";
      EXPECT_FALSE(Done("opn_fxhall"));
      env.Settle();
      EXPECT_TRUE(Done("opn_fxhall"));
      EXPECT_FALSE(eng::Exists("vid_fxhall_arrival"));
      EXPECT_TRUE(eng::O("spr_fxhall_next").visible()) << "its handlers ran";
      EXPECT_EQ(Among(env, {"SetEventDone opn_fxhall", "followed free", "followed locked"}),
                (std::vector<std::string>{"SetEventDone opn_fxhall", "followed free"}))
          << "marked once";
    };
    rows.push_back(f);
  }
  {
    // An item freed at once comes in the end step before the unlock; what
    // follows the action comes after it.
    Step s = Use("use_fxfree");
    auto state = [](const char* what) {
      std::string line = "fixture: ";
      line.append(what).append(Locked() ? " locked" : " free");
      eng::Log(line);
    };
    s.before_unlock = [state] { state("freed"); };
    s.follow = [state] { state("followed"); };
    FormRow f{"an item freed before the unlock", {"opn_fxhall", "use_fxfree"}, {s}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxfree_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "use_fxfree", {""});
      env.Settle();
      EXPECT_EQ(Among(env, {"freed locked", "freed free", "followed locked", "followed free"}),
                (std::vector<std::string>{"freed locked", "followed free"}));
    };
    rows.push_back(f);
  }
  {
    // A talk between videos that hold the input: it frees no lock, neither
    // as it starts nor at its end.
    TalkFrame talk;
    talk.who = "fxseer";
    talk.phrases = 2;
    talk.leaves_lock = true;
    Step seer = TalkOn("dlg_fxhall_fxseer", "fxhall", talk, {.looks = {Show("spr_fxhall_both")}});
    FormRow f{"a talk that leaves the lock", {"opn_fxhall", "dlg_fxhall_fxseer"}, {seer}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_dlg_fxhall_fxseer_zone", true});
    f.play = [](qvtest::GameEnv& env) {
      Journal("interface", "LockHide");
      Lock(1);  // the video before the talk
      eng::Call("rm_fxhall", "dlg_fxhall_fxseer");
      env->Advance(1);
      ASSERT_TRUE(CommonImpl::Get()->conversation.running());
      eng::Call("common_impl", "SkipClick");
      env.Settle();
      EXPECT_TRUE(Done("dlg_fxhall_fxseer"));
      EXPECT_EQ(Lines(env, "LockHide "), 0) << "the talk freed no lock";
      Lock(0);
    };
    rows.push_back(f);
  }
  {
    // A talk whose marks the place orders: the talk, then its pick-up,
    // before the end handlers; the last once the input is free and the
    // remark shows.
    TalkFrame talk;
    talk.who = "fxmaid";
    talk.phrases = 2;
    talk.gives = "get_fxring";
    talk.remark = "fxhall_after_maid";
    talk.marks = {"dlg_fxhall_fxmaid", "get_fxring"};
    talk.marks_last = {"clk_fxlast"};
    Step ring = PickUp("get_fxring", "", "fxhall", {.looks = {Show("spr_fxhall_ring")}});
    Step maid = TalkOn("dlg_fxhall_fxmaid", "fxhall", talk, {.looks = {Show("spr_fxhall_maid")}});
    maid.after_end = [] { eng::Log("fixture: talk ended"); };
    // Its own action ran before: only its mark waits for the talk.
    Step last = ClickOn("clk_fxlast", "fxhall", {.sound = kSilent});
    last.zone = "";
    last.no_record = true;
    FormRow f{"a talk marked in the place's order", {"opn_fxhall", "get_fxring", "dlg_fxhall_fxmaid", "clk_fxlast"},
              {ring, maid, last}, hall, {}, {}};
    f.scene.push_back({"gfx_fxhall_fxring", true});
    f.scene.push_back({"gfx_fxhall_dlg_fxhall_fxmaid_zone", true});
    f.scene.push_back({"spr_fxhall_ring", false});
    f.scene.push_back({"spr_fxhall_maid", false});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "dlg_fxhall_fxmaid");
      env->Advance(1);
      Journal("common_impl", "SetEventDone");
      Journal("interface", "LockHide");
      Journal("interface", "BBTShow");
      eng::Call("common_impl", "SkipClick");
      env.Settle();
      EXPECT_EQ(Among(env, {"SetEventDone dlg_fxhall_fxmaid", "SetEventDone get_fxring", "talk ended", "LockHide ",
                            "BBTShow bbt_fxhall_after_maid {}", "SetEventDone clk_fxlast"}),
                (std::vector<std::string>{"SetEventDone dlg_fxhall_fxmaid", "SetEventDone get_fxring", "talk ended",
                                          "LockHide ", "BBTShow bbt_fxhall_after_maid {}", "SetEventDone clk_fxlast"}));
    };
    rows.push_back(f);
  }
  {
    // A step the kit refuses, asked by a sequence that locked the input
    // for it: the lock goes with the refusal, unless an action runs, whose
    // lock it is.
    Step done = Click("clk_fxdone");
    Step busy = ClickOn("clk_fxbusy", "fxhall", {.anim = "anm_fxhall_anm", .seq = "open"});
    TalkFrame talk;
    talk.who = "fxsage";
    talk.phrases = 2;
    Step sage = TalkOn("dlg_fxhall_fxsage", "fxhall", talk);
    FormRow f{"a refused step leaves no lock", {"opn_fxhall", "clk_fxdone", "dlg_fxhall_fxsage", "clk_fxbusy"},
              {done, sage, busy}, hall, {}, {}};
    for (const char* z : {"gfx_fxhall_clk_fxdone_zone", "gfx_fxhall_dlg_fxhall_fxsage_zone", "gfx_fxhall_clk_fxbusy_zone"})
      f.scene.push_back({z, true});
    f.play = [](qvtest::GameEnv& env) {
      eng::Call("rm_fxhall", "clk_fxdone");
      env.Settle();
      eng::Call("rm_fxhall", "dlg_fxhall_fxsage");
      env->Advance(1);
      eng::Call("common_impl", "SkipClick");
      env.Settle();
      ASSERT_TRUE(Done("clk_fxdone") && Done("dlg_fxhall_fxsage"));
      const struct {
        const char* name;
        const char* asked;
        bool busy;  // another action runs meanwhile
      } cases[] = {{"a done click", "clk_fxdone", false},
                   {"a done talk", "dlg_fxhall_fxsage", false},
                   {"a done talk while an action runs", "dlg_fxhall_fxsage", true}};
      for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.busy) eng::Call("rm_fxhall", "clk_fxbusy");
        Lock(1);
        eng::Call("rm_fxhall", c.asked);
        EXPECT_EQ(Locked(), c.busy);
        env.Settle();
        EXPECT_FALSE(Locked());
      }
    };
    rows.push_back(f);
  }
  return rows;
}

TEST(RoomKit, EveryFormPlaysLiveAndAReloadGivesTheSameLook) {
  for (const FormRow& row : Forms()) {
    SCOPED_TRACE(row.name);
    qvtest::GameEnv env;
    env.hooks().events = row.events;
    const FormRow* r = &row;
    env.hooks().init["rm_fxhall"] = [r] {
      for (const auto& [name, on] : r->scene) {
        if (eng::Exists(name)) {
          eng::O(name).enable(on);
          continue;
        }
        const eng::Kind kind = name.rfind("anm_", 0) == 0   ? eng::Kind::Anim
                               : name.rfind("vid_", 0) == 0 ? eng::Kind::Video
                                                            : eng::Kind::Sprite;
        eng::Obj o = eng::Create(kind, name, eng::O(name.find("_fxbox_") != std::string::npos ? "zz_fxbox" : "rm_fxhall"))
                         .pos(100, 100)
                         .size(40, 40);
        o.enable(on);
        if (name.rfind("anm_", 0) == 0) o.get()->sequences["open"] = {10, 10};
      }
      Kit() = std::make_unique<RoomKit>(*eng::Mod("rm_fxhall"));
      if (r->init) r->init();
      eng::Mod("rm_fxhall")->Def("SwitchFrase", [](const eng::Args& a) -> eng::Value {
        if (Kit()) Kit()->Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0)));
        return {};
      });
      Table t = r->zoom ? ZoomInTable("rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox") : RoomTable("rm_fxhall");
      t.steps = r->steps;
      Kit()->Install(t);
    };
    env.StartLevel();
    row.play(env);
    if (row.check) row.check();
    const std::string live = LookOf(row.scene);
    env->profiles().Save();
    game::Common::Get()->LevelSwitch("level", {});
    env.Settle();
    EXPECT_EQ(LookOf(row.scene), live);
    if (row.reloaded) row.reloaded();
    Kit().reset();
  }
}

// A scenery set named by the kit's form, of one video or two: the playing
// video hangs under the set's root, also when the scene left it under
// nothing, and goes back there after a detach; a set past its story at the
// load leaves the scene, where nothing would ever take it away.
TEST(RoomKit, AScenerySetPlaysUnderItsRootAndOneRetiredAtTheLoadLeavesTheScene) {
  const VideoSet loose = {"vid_fxhall_loose"}, pair = {"vid_fxhall_one", "vid_fxhall_two"},
                 chained = {"vid_fxhall_chained"};
  qvtest::GameEnv env;
  env.hooks().events = {"opn_fxhall", "clk_fxfree"};
  env.hooks().init["rm_fxhall"] = [&] {
    eng::Create(eng::Kind::Node, "obj_fxhall_spot", eng::O("rm_fxhall"));
    for (const char* v : {"vid_fxhall_loose", "vid_fxhall_one", "vid_fxhall_two"})
      if (!eng::Exists(v)) eng::Create(eng::Kind::Video, v, eng::O("rm_fxhall")).size(40, 40).detach();
    if (!eng::Exists("vid_fxhall_chained")) eng::Create(eng::Kind::Video, "vid_fxhall_chained", eng::O("rm_fxhall")).size(40, 40);
    Declare({.set = loose, .owner = "rm_fxhall", .root = "obj_fxhall_spot"});
    Declare({.set = pair, .owner = "rm_fxhall", .gap_min = 1, .gap_max = 2});
    Declare({.set = chained, .owner = "rm_fxhall", .until = {"clk_fxfree"}});
  };
  env.StartLevel();
  EXPECT_TRUE(eng::O("vid_fxhall_loose").video_playing());
  EXPECT_EQ(eng::O("vid_fxhall_loose").parent().name(), "obj_fxhall_spot");
  EXPECT_EQ(eng::O("vid_fxhall_one").parent().name(), "rm_fxhall") << "a set of two hangs under its owner";
  EXPECT_TRUE(eng::O("vid_fxhall_chained").video_playing());
  loose.Detach();
  EXPECT_FALSE(eng::O("vid_fxhall_loose").parent().exists());
  loose.Play();
  EXPECT_EQ(eng::O("vid_fxhall_loose").parent().name(), "obj_fxhall_spot") << "back where it was taken from";
  cmn().SetEventDone("clk_fxfree");
  env->profiles().Save();
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  EXPECT_FALSE(eng::O("vid_fxhall_chained").parent().exists()) << "retired at the load: out of the scene";
  EXPECT_FALSE(eng::O("vid_fxhall_chained").video_playing());
  EXPECT_EQ(eng::O("vid_fxhall_loose").parent().name(), "obj_fxhall_spot");
}

// What the kit refuses or reports at Install: a stage that starts with the
// first but waits, a chain at the begin of a step that begins outside the
// stages, an object no scene holds (once), a step out of the story's order
// or missing from it.
TEST(RoomKit, InstallTracesWhatItWouldIgnoreOrGetWrong) {
  qvtest::GameEnv env;
  env.hooks().events = {"opn_fxhall", "clk_fxsecond", "clk_fxfirst"};
  env.hooks().init["rm_fxhall"] = [] {
    eng::Create(eng::Kind::Anim, "anm_fxhall_anm", eng::O("rm_fxhall")).pos(10, 10).size(10, 10)
        .get()->sequences["open"] = {10, 10};
    Kit() = std::make_unique<RoomKit>(*eng::Mod("rm_fxhall"));
    Table t = RoomTable("rm_fxhall");
    Step first = Click("clk_fxfirst");
    first.with = {{.obj = "anm_fxhall_anm", .seq = "open", .when = {"clk_fxsecond"}}};
    first.looks = {Show("spr_fxhall_nowhere"), Hide("spr_fxhall_nowhere")};
    Step second = Click("clk_fxsecond");
    // An intro begins outside the stages: its chain runs at its end.
    second.intro.video = "vid_fxhall_intro";
    second.chained = {"clk_fxfirst"};
    second.chain_at = ChainAt::Begin;
    Step stray = Click("clk_fxstray");
    t.steps = {first, second, stray};
    Kit()->Install(t);
  };
  size_t mark = 0;
  env.TraceSince(mark);
  env.StartLevel();
  const std::vector<std::string> lines = env.TraceSince(mark);
  auto count = [&](const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("a stage with the first takes no condition"), 1);
  EXPECT_EQ(count("spr_fxhall_nowhere, which no scene"), 1) << "traced once";
  EXPECT_EQ(count("clk_fxsecond stands before clk_fxfirst"), 1);
  EXPECT_EQ(count("clk_fxstray is not listed"), 1);
  EXPECT_TRUE(Kit()->Find("clk_fxfirst")->with.empty()) << "the waiting stage is refused";
  EXPECT_EQ(count("clk_fxsecond: only a step with stages runs its chain as it begins"), 1);
  EXPECT_EQ(Kit()->Find("clk_fxsecond")->chain_at, ChainAt::Follow);
  Kit().reset();
}

// The usual names the builders join; each is the run's copy, so a name made
// from a temporary outlives it and the same name is the same copy.
TEST(RoomKit, TheBuildersJoinTheUsualNamesKeptForTheRun) {
  const std::string place = "fxhall";
  const Step get = PickUp("get_fxkey", "inv_fxkey", place);
  const Step use = UseOn("use_fxkey", "inv_fxkey", place);
  const Step click = ClickOn(std::string("clk_fxknock"), place);
  const Step win = WinOf("win_fxchest", place);
  const Table view = ViewTable("inv_complex_fxbox", "fxbox");
  const struct {
    const Name& got;
    const char* want;
  } cases[] = {
      {get.zone, "gfx_fxhall_fxkey"},
      {get.from, "spr_fxhall_fxkey"},
      {use.zone, "gfx_fxhall_fxkey_zone"},
      {click.zone, "gfx_fxhall_clk_fxknock_zone"},
      {win.zone, "gfx_fxhall_win_fxchest_zone"},
      {view.zz, "inv_complex_fxbox"},
      {view.zz_gate, "inv_fxbox"},
      {FirstEntry("rm_fxhall").event, "opn_fxhall"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got.str(), c.want);
  Name kept;
  EXPECT_TRUE(kept.empty());
  kept = std::string("spr_fxhall_a_name_longer_than_a_short_buffer");
  EXPECT_EQ(kept, "spr_fxhall_a_name_longer_than_a_short_buffer");
  EXPECT_EQ(&kept.str(), &Name(std::string_view("spr_fxhall_a_name_longer_than_a_short_buffer")).str());
  EXPECT_EQ("gfx_" + kept + "_zone", "gfx_spr_fxhall_a_name_longer_than_a_short_buffer_zone");
}

// An object deleted by a table installed after the kit has already put a
// look stays quiet for the looks that name it later.
TEST(RoomKit, ALookOnAnObjectALaterTableDeletesIsQuiet) {
  Fixture f;
  Kit()->End("clk_fxknock");  // a look put before the second table comes
  Table late = RoomTable("rm_fxhall");
  late.steps.push_back(
      ClickOn("clk_fxlate", "fxhall", {.sound = kSilent, .looks = {Delete("spr_fxhall_prize")}}));
  late.steps.push_back(
      ClickOn("clk_fxlater", "fxhall", {.sound = kSilent, .looks = {Show("spr_fxhall_prize")}}));
  Kit()->Install(std::move(late));
  eng::O("spr_fxhall_prize").del();
  size_t mark = 0;
  f.env.TraceSince(mark);
  Kit()->End("clk_fxlater");
  for (const std::string& line : f.env.TraceSince(mark)) EXPECT_EQ(line.find("spr_fxhall_prize"), std::string::npos) << line;
  // Not deleted by any table: traced as missing.
  eng::O("spr_fxhall_open").del();
  Kit()->End("clk_fxknock");
  const std::vector<std::string> lines = f.env.TraceSince(mark);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("no object spr_fxhall_open") != std::string::npos;
  }));
}

}  // namespace

// A small game's zoom-in closes by a press on its overlay, which toggles it:
// a win reached with the zoom-in already shut must leave it shut.
TEST(RoomKit, ClosingAGamesZoomInPressesItsOverlayOnlyWhileOpen) {
  Fixture f;
  int presses = 0;
  eng::Obj overlay = eng::Create(eng::Kind::Sprite, "obj_fxhall_win_fxchest_zoom", eng::O("rm_fxhall"));
  overlay.size(60, 60).input(false).on(eng::Ev::Down, [&presses] {
    ++presses;
    eng::O("obj_fxhall_win_fxchest_zoom").input(!eng::O("obj_fxhall_win_fxchest_zoom").input());
  });
  CloseGameZoom("obj_fxhall_win_fxchest_zoom");
  EXPECT_EQ(presses, 0) << "shut: not opened";
  overlay.input(true);
  CloseGameZoom("obj_fxhall_win_fxchest_zoom");
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(overlay.input());
  CloseGameZoom("obj_no_such_zoom");
}

// One event's question, by its record's flag: a flag saved as anything but
// 0 or 1 reads as not done, and so does a record the level lacks, with a
// trace line.
TEST(RoomKit, DoneReadsTheRecordsFlagAndADamagedOrMissingOneIsNotDone) {
  Fixture f;
  const struct {
    game::Json flag;
    bool done;
  } cases[] = {{1, true}, {1.0, true}, {0, false}, {2, false}, {"1", false}, {true, false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag.dump());
    (*game::ProgressRecord(game::CurrentProgress(), "get_fxcoin"))["done"] = c.flag;
    EXPECT_EQ(game::kit::Done("get_fxcoin"), c.done);
  }
  size_t mark = 0;
  f.env.TraceSince(mark);
  EXPECT_FALSE(game::kit::Done("get_fxnothing"));
  const std::vector<std::string> lines = f.env.TraceSince(mark);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("unexist progress get_fxnothing") != std::string::npos; }));
}

// A lean moves the room with its growth, brings it back exactly and ends
// once; on a missing room it only ends, at the next update.
TEST(RoomKit, ALeanShiftsAndGrowsTheRoomThenBringsItBackAndEnds) {
  Fixture f;
  eng::Obj room("rm_fxhall");
  const double x = room.x(), y = room.y();
  int ended = 0;
  game::kit::LeanIn("rm_fxhall", {.dx = -50, .dy = -20, .scale = 1.2, .hold = 1.0}, [&ended] { ++ended; });
  f.env->Advance(0.9);
  EXPECT_NEAR(room.scale_x(), 1.2, 1e-6);
  EXPECT_NEAR(room.x(), x - 50, 1e-6);
  EXPECT_NEAR(room.y(), y - 20, 1e-6);
  EXPECT_EQ(ended, 0);
  f.env->Advance(1.0);
  EXPECT_NEAR(room.scale_x(), 1, 1e-6);
  EXPECT_NEAR(room.x(), x, 1e-6);
  EXPECT_NEAR(room.y(), y, 1e-6);
  EXPECT_EQ(ended, 1);
  game::kit::LeanIn("rm_fxnowhere", {}, [&ended] { ++ended; });
  EXPECT_EQ(ended, 1);
  f.env->Advance(0.1);
  EXPECT_EQ(ended, 2);
}

// A zoom-in's table: a hook the place set stays, whether set before or after
// the form, and the others answer empty. A close asked late (a timer, a
// video's end) shuts only the zoom-in it names, never one the player opened
// meanwhile, and none at all when nothing is shown.
TEST(RoomKit, AZoomInKeepsItsOwnHooksAndALateCloseShutsOnlyTheOneNamed) {
  Fixture f;
  int opened = 0, pre_closed = 0;
  game::SubroomTable* box = ZoomIn("zz_fxbox");
  ASSERT_TRUE(box);
  box->Def("Open", [&opened](const eng::Args&) -> eng::Value { return ++opened, eng::Value(); });
  ZoomIn("zz_fxbox")->Def("PreClose", [&pre_closed](const eng::Args&) -> eng::Value {
    return ++pre_closed, eng::Value();
  });
  ZoomIn("zz_fxbox");
  for (const char* op : {"PreOpen", "Open", "PreClose", "Close"}) EXPECT_TRUE(box->Has(op)) << op;

  CloseZoom("zz_fxbox");
  EXPECT_EQ(pre_closed, 0) << "nothing shown: nothing closes";
  eng::Call("common_impl", "Gate_MDown", {"gzz_fxhall_fxbox"});
  f.env.Settle();
  ASSERT_EQ(game::Common::Get()->GetCurrentSubRoom(), "zz_fxbox");
  EXPECT_EQ(opened, 1) << "its own hook kept";
  CloseZoom("zz_fxother");
  f.env.Settle();
  EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), "zz_fxbox") << "another zoom-in's close";
  EXPECT_EQ(pre_closed, 0);
  CloseZoom("zz_fxbox", "gzz_fxhall_fxbox");
  f.env.Settle();
  EXPECT_FALSE(game::Common::Get()->IsInSubRoom());
  EXPECT_EQ(pre_closed, 1);
  EXPECT_FALSE(eng::O("gzz_fxhall_fxbox").visible()) << "its gate hidden";
  CloseZoom();
  f.env.Settle();
  EXPECT_EQ(pre_closed, 1);
}

// A story video in the video dialog: its sounds start with it a frame
// later, and the skip and the video's own end, in either order, give one
// end; a missing video still ends, once, at a later update.
TEST(RoomKit, ADialogVideoEndsOnceBySkipOrEndAndAMissingOneStillEnds) {
  for (bool skip_first : {true, false}) {
    SCOPED_TRACE(skip_first ? "skipped, then ended" : "ended, then skipped");
    Fixture f;
    eng::Create(eng::Kind::Video, "vid_fxhall_story", eng::O("rm_fxhall")).size(40, 40);
    auto skip = DialogSkip(1);
    int sounds = 0, ends = 0;
    DialogVideo("vid_fxhall_story", "", [&sounds] { ++sounds; }, [&ends] { ++ends; }, 1);
    EXPECT_EQ(sounds, 0);
    f.env->Advance(0.1);
    ASSERT_TRUE(skip->is_fn());
    EXPECT_TRUE(eng::O("vid_fxhall_story").video_playing());
    EXPECT_EQ(sounds, 1);
    if (skip_first) (*skip)();
    eng::O("vid_fxhall_story").video_seek(100000);
    f.env.Settle();
    if (!skip_first) (*skip)();
    f.env.Settle();
    EXPECT_EQ(ends, 1);
  }
  Fixture f;
  auto skip = DialogSkip(0);
  int ends = 0;
  DialogVideo("vid_fxhall_none", "", {}, [&ends] { ++ends; });
  EXPECT_EQ(ends, 0);
  f.env.Settle();
  EXPECT_EQ(ends, 1);
  (*skip)();
  EXPECT_EQ(ends, 1);
}
