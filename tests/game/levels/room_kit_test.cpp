// The story-action forms of the room kit on the fixture hall: a table of
// steps becomes records, handlers and actions; the live actions and a level
// load's replay give the same look.
#include <gtest/gtest.h>

#include <memory>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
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

struct Fixture {
  explicit Fixture(Place place = Place::Room, std::string bound = "rm_fxhall") {
    env.hooks().events = {"opn_fxhall", "get_fxcoin", "get_fxkey", "use_fxkey", "clk_fxknock", "win_fxchest",
                          "opn_fxyard"};
    env.hooks().init["rm_fxhall"] = [place, bound] {
      HallScene();
      Kit() = std::make_unique<RoomKit>(*eng::Mod("rm_fxhall"));
      Kit()->Install(HallTable(place, bound));
    };
    env.StartLevel();
    // The bar, as a recording stand-in.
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
  ~Fixture() { Kit().reset(); }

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
  auto rooms = [](const std::string& event) {
    std::vector<std::string> out;
    if (const auto* subs = cmn().queue.SubscribersOf(event))
      for (const auto& s : *subs) out.push_back(s->room);
    return out;
  };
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
}

TEST(RoomKit, AViewRunsEveryHandlerAtOnce) {
  Fixture f(Place::View, "instant");
  for (const char* event : {"use_fxkey", "use_fxkey_beg", "use_fxkey_end", "get_fxkey"})
    for (const auto& s : *cmn().queue.SubscribersOf(event)) EXPECT_EQ(s->room, "instant") << event;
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

  // Live, its begin handler acts before the event is done; its logic waits
  // for the knock.
  eng::Call("rm_fxhall", "win_fxchest");
  EXPECT_FALSE(eng::Exists("gfx_fxhall_win_fxchest_zone"));
  f.env.Settle();
  EXPECT_TRUE(cmn().IsEventDone("win_fxchest"));
  EXPECT_EQ(eng::O("spr_fxhall_open").tag(), "won");
  EXPECT_FALSE(eng::O("spr_fxhall_prize").visible()) << "needs the knock first";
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

  Kit()->Enter("opn_fxhall", "rm_fxhall");
  EXPECT_TRUE(cmn().IsEventDone("opn_fxhall"));
  Kit()->Enter("opn_fxhall", "rm_fxhall");
  Kit()->Enter("opn_nowhere", "rm_fxhall");
}


}  // namespace
