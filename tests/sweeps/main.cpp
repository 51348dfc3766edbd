// The standing sweeps over the shipped game, with the play bot as the oracle:
// the game is sound at a moment when the bot can still finish from there.
//
//   qv-sweep interrupt [--action quit|back|kill|both] [--every N] [--phase K]
//                      [--presses none|games|all] [--press-every N] [--moment S] [--pass P]
//                      [--pauses N] [--plan KIND:KEY[+S]:ACTION,...] [--at EVENT/WHEN/ACTION,...]
//                      [--order SEED]
//   qv-sweep order --order SEED [--window W] [--cover FILE] [--after FILE]... [--follow N] [--keep] [--turn GROUP]...
//     (--keep: follows one run exactly up to one turn; --follow 0 with it replays the first --after run)
//   qv-sweep cover FILE...
//   qv-sweep reach [--order SEED]
//   qv-sweep damage [--sample N] [--shard I/N] [--bot-sample N] [--case N] [--chapter scr|sgm]
//   common: [--chapter std|ext|both] [--platform pc|android] [--width W] [--seed N] [--verbose] [--trace]
//           [--oracle player|bot]
//
// Every fault is printed with the line that replays it alone.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/api.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/smart_hint.h"
#include "game/debug/bot/botcontroller.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_inventory.h"
#include "tests/game/reach/reach.h"
#include "tests/sweeps/order.h"
#include "tests/sweeps/sweep.h"

namespace {

using sweep::Game;

constexpr double kMoments[] = {0, 0.1, 0.3, 0.6, 1.1, 2};

struct Args {
  std::string mode;
  sweep::Config cfg;
  std::string chapter = "std";
  std::string action = "quit", presses = "games";
  int every = 1, phase = 0, pass = 0, window = 40;
  // interrupt: each Nth press a candidate; each Nth showing of a menu or a
  // start's dialog interrupted (0: none, nor the credits).
  int press_every = 1, pauses = 3;
  std::string plan;  // KIND:KEY[+S]:ACTION,...
  double moment = -1;
  std::string at;    // EVENT/WHEN/ACTION
  std::string path;  // damage: only the values under this pointer
  std::string cover;  // order: the file the run's pairs and order go to
  std::vector<std::string> turn;  // groups the run must take out of the list's order
  std::vector<std::string> after;  // order: earlier runs' cover files, whose gaps it makes up
  int follow = 1;  // order: which of the earlier runs to follow back to its owed pairs, best first
  bool keep = false;  // order: follow one run exactly up to one turn
  int sample = 1, shard = 0, shards = 1, bot_sample = 0, only_case = -1;
  // damage: a sample that holds every value name and place with every damage.
  bool cover_sample = false;
  // damage: the bot plays on from a sample of the damaged flags and game
  // states that holds every record part, stage and kind of damage, and every
  // place, in place of every one (--strict) or a share (--bot-sample N).
  bool bot_cover = false;
  // damage: the events the bot plays past the damaged step (0: to the chapter's end).
  int bot_events = 0;
  bool numbers = false;  // damage: list the saves' numbers and stop
  bool list = false;     // damage: list the cases chosen and stop
  // damage: hold each start to the same save undamaged, and let the bot play
  // on past every damaged flag and game state (the whole run's check)
  bool strict = false;
  std::string argv;  // the command as given
};

std::string Quote(const std::string& s) { return s.find_first_of(" /'") == std::string::npos ? s : "'" + s + "'"; }

// The options that choose the game a run plays, for replay lines.
std::string Common(const Args& a) {
  std::string out = " --chapter " + a.chapter;
  if (a.cfg.platform != "pc") out += " --platform " + a.cfg.platform;
  if (a.cfg.width != 1024) out += " --width " + std::to_string(int(a.cfg.width));
  if (a.cfg.seed != 1) out += " --seed " + std::to_string(a.cfg.seed);
  if (a.cfg.order) out += " --order " + std::to_string(a.cfg.order);
  if (a.cfg.oracle != sweep::Config{}.oracle) out += " --oracle " + a.cfg.oracle;
  return out;
}

// A place where a game or a hidden-object scene runs.
bool InGame(const sweep::Press& p) {
  return !game::cmn().current_mg.empty() || p.place.rfind("mg_", 0) == 0 || p.place.rfind("ho_", 0) == 0;
}

bool Interruptible() {
  // A won chapter is over: the menu offers to play it anew, not to go on.
  if (sweep::SavedTrue(game::ProgressCommon(game::CurrentProgress()), "gamewin")) return false;
  const std::string w = qvtest::Where();
  return w.rfind("rm_", 0) == 0 ? w != "rm_credits" && w != "rm_menu" && w != "rm_intro"
                                : w.rfind("mg_", 0) == 0 || w.rfind("ho_", 0) == 0;
}

// --- the stricter reach, after each finished event --------------------------------

bool IsPlaceName(const std::string& n) {
  for (const char* pre : {"rm_", "zz_", "mg_", "ho_"})
    if (n.rfind(pre, 0) == 0) return true;
  return false;
}

// A window, a lock or a view stands over the place for a moment (a remark does
// not: what it covers meanwhile is a fault). An open note is such a view: it
// lies over its whole place, and the player's next press closes it.
bool Modal(eng::Engine& e) {
  if (qvtest::Locked() || e.level_paused()) return true;
  if (const game::CommonImpl* impl = game::CommonImpl::Get(); impl && !impl->notes.opened().empty()) return true;
  if (eng::Has("int_lock", "IsAnyCustomNow") && eng::Call("int_lock", "IsAnyCustomNow").truthy()) return true;
  auto takes = [](const char* n) { return eng::Exists(n) && eng::O(n).input(); };
  for (const char* n : {"obj_int_lock", "obj_int_lock_room", "obj_int_lock_Custom_use", "obj_port_tap_down",
                        "int_dialog_video", "int_dialog_story", "int_dialog_character", "int_dialog_hint", "int_dialog_ho"})
    if (takes(n)) return true;
  // A tutorial's card holds the screen until the player presses it on.
  if (const eng::Object* card = e.scene().Find("obj_int_tutorial_input"); card && e.scene().TakesInput(*card)) return true;
  return !eng::CallIf("interface", "GetCurrentComplexInv").str().empty();
}

// The word a scenery video's name gives its place: "vid_square_..." lies in a place "*_square".
std::string VideoPlace(const std::string& name) {
  const size_t a = name.find('_') + 1, b = name.find('_', a);
  return b == std::string::npos ? "" : name.substr(a, b - a);
}

// Every exit of a place as the scene's gate naming gives it, however deep it
// stands below the place's root: the hint data knows only the story's gates.
std::vector<std::string> Exits(eng::Scene& s, const std::string& place) {
  std::vector<std::string> out;
  const eng::Object* root = s.Find(place);
  std::function<void(const eng::Object&)> walk = [&](const eng::Object& o) {
    for (const eng::Object* k : o.children) {
      // A place of its own below this one has its own look.
      if (IsPlaceName(k->name.str())) continue;
      if (reach::IsGate(k->name.str())) out.push_back(k->name.str());
      walk(*k);
    }
  };
  if (root) walk(*root);
  return out;
}

// The HUD's pressable parts that take input now and that no point of the
// field reaches.
std::vector<std::string> HudUnreached(eng::Engine& e, const eng::Rect& field) {
  eng::Scene& s = e.scene();
  std::vector<std::string> out;
  s.ForEachInDrawOrder([&](eng::Object& o) {
    if (!reach::Pressable(o, {}) || !s.TakesInput(o) || !s.Invertible(o) || s.HitArea(o).w <= 0 ||
        s.HitArea(o).h <= 0 || reach::kCoveredByDesign.count(o.name.str()))
      return;
    bool hud = false;
    for (const eng::Object* p = &o; p && !hud; p = p->parent) hud = p->name.str().rfind("int_button_", 0) == 0;
    eng::Point2 at;
    if (hud && !s.ReachPoint(o, field, at)) out.push_back(reach::Describe(e, o));
  });
  return out;
}

struct Reach {
  std::set<std::string> seen;
  std::vector<std::string> faults;
  std::pair<int, int> checked_at{-1, -1};
  int checks = 0;

  void Fault(Game& g, const std::string& f) {
    if (seen.insert(f).second) {
      faults.push_back(f + " (after " + g.last_event() + ")");
      g.Log("reach: " + f);
    }
  }

  // A scenery video that plays lies under its place.
  void Videos(Game& g) {
    eng::Scene& s = g.e().scene();
    auto fault = [&](const std::string& f) { Fault(g, f); };
    s.ForEach([&](eng::Object& o) {
      const std::string n = o.name.str();
      if (o.kind != eng::Kind::Video || n.rfind("vid_", 0) != 0 || !eng::Obj(n).video_playing()) return;
      // A cut-scene or a talk plays in its dialog, out of the scene.
      if (!s.Attached(o)) {
        if (!Modal(g.e())) fault(n + " plays with no parent in the scene");
        return;
      }
      const std::string word = VideoPlace(n);
      bool under = false, placed = false;
      for (const eng::Object* p = o.parent; p; p = p->parent) {
        const std::string pn = p->name.str();
        placed |= IsPlaceName(pn);
        under |= IsPlaceName(pn) && pn.size() > word.size() && pn.ends_with("_" + word);
      }
      if (placed && !under) fault(n + " plays outside its place (" + word + ")");
    });
  }

  // The videos at every look; the rest once after each finished event and
  // each bot press, at the first moment nothing stands over the place.
  std::string Check(Game& g) {
    eng::Engine& e = g.e();
    Videos(g);
    if (std::pair(g.events(), g.presses()) == checked_at || Modal(e)) return "";
    checked_at = {g.events(), g.presses()};
    ++checks;
    eng::Scene& s = e.scene();
    const std::string place = qvtest::Where();
    const std::string zz = game::Common::Get() ? game::Common::Get()->GetCurrentSubRoom() : "";
    const std::string here = zz.empty() ? place : zz;
    const eng::Rect field = reach::FieldOf(e.display().app_w);
    auto fault = [&](const std::string& f) { Fault(g, f); };
    // An exit's or gate's centre, where the hint points, takes the press, and
    // lies below the caption bar's click band. While a game runs in a room or
    // a zoom-in, its board lies over the place and the game's buttons stand in
    // for the hint: the place's exits wait for its end.
    const bool board = !game::cmn().current_mg.empty() && here.rfind("mg_", 0) != 0;
    std::vector<std::string> names = board ? std::vector<std::string>{} : Exits(s, here);
    if (!zz.empty())
      for (const char* c : {"obj_int_frame_subroom_right", "obj_int_frame_subroom_button"}) names.push_back(c);
    for (const std::string& n : names) {
      eng::Object* o = s.Find(n);
      if (!o || !s.TakesInput(*o) || s.HitArea(*o).w <= 0) continue;
      const eng::Rect r = s.HitArea(*o);
      const eng::Point2 c = s.LocalToWorld(*o, {r.x + r.w / 2, r.y + r.h / 2});
      const eng::Object* hit = s.HitTest(c);
      if (c.x >= field.x && c.x < field.x + field.w && c.y >= 0 && c.y < 768 && hit != o)
        fault(here + ": the centre of " + reach::Describe(e, *o));
      if (c.y < 80) fault(here + ": the centre of " + n + " lies in the caption bar's click band (y " +
                          std::to_string(int(c.y)) + ")");
    }
    // The HUD's buttons that take a press now are reached where they stand.
    for (const std::string& f : HudUnreached(e, field)) fault(here + ": the HUD's " + f);
    // The game given to the mini-game frame has its rules for the info button.
    if (std::string name = eng::CallIf("int_button_info", "ShowForGame").str(); !name.empty()) {
      if (game::CurrentProgress() == "scr" && name.size() > 3 && name.ends_with("scr")) name.resize(name.size() - 3);
      const std::string at = eng::CallIf("common_impl", "GetCurrentPlace").str();
      const eng::Value id = eng::Has(at, "GetInfoId") ? eng::Call(at, "GetInfoId") : eng::Value();
      const std::string text = id.is_string() && !id.str().empty() ? id.str() : "ifo_" + name;
      if (!e.strings().Has(text)) fault(here + ": the info button's rules " + text + " are not in the string table");
    }
    // While a game runs, its controls, rewards and back gate stay reachable.
    // A board open over the place refuses every drop: its use zones, and
    // what lies under the board, are off meanwhile.
    if (!game::cmn().current_mg.empty() || here.rfind("mg_", 0) == 0) {
      std::set<std::string> covered = reach::CoveredByDesign();
      const game::CommonImpl* impl = game::CommonImpl::Get();
      const std::set<std::string> zones = impl && impl->UseItemLock ? std::set<std::string>{} : reach::UseZones();
      for (const std::string& f : reach::Unreached(e, field, zones, covered)) {
        const std::string name = f.substr(0, f.find(' '));
        bool under = false;
        for (const eng::Object* o = s.Find(name); o; o = o->parent) under |= o->name == here;
        // What lies under the open board itself (another step's pick-up or
        // zone) waits for the board to close, as the drops do.
        const size_t at = f.rfind(" under ");
        const std::string cover = at == std::string::npos ? "" : f.substr(at + 7, f.find(' ', at + 7) - at - 7);
        bool under_board = impl && impl->UseItemLock && cover.rfind("obj_", 0) == 0 &&
                           cover.find("_win_") != std::string::npos && cover.ends_with("_zoom");
        // The board's own controls stay its own: they must be reached.
        for (const eng::Object* o = s.Find(name); o && under_board; o = o->parent) under_board = o->name != cover;
        if (under && !under_board && !reach::UnderItsOwnZone(f)) fault(here + " while its game runs: " + f);
      }
    }
    return "";
  }
};

// A value's kind, numbers of every form as one.
int KindOf(const eng::Json& v) {
  if (v.is_number()) return 1;
  if (v.is_null()) return 0;
  if (v.is_boolean()) return 2;
  if (v.is_string()) return 3;
  return v.is_array() ? 4 : 5;
}

// The name a value counts under for the sample that covers every name: its
// record's part (a step's flags, a game's state, a scene's finds), and below
// that the kind of value it holds.
std::string CoverName(const std::vector<std::string>& path, const std::string& stage, const eng::Json& original) {
  static const char* const kKinds[] = {"null", "number", "flag", "text", "list", "record"};
  std::string out = path[2] == "common" || stage.empty() ? path[2] : "event(" + stage + ")";
  if (path.size() > 3) out += "/" + path[3];
  if (path.size() > 4) out += "/.../" + std::string(kKinds[KindOf(original)]);
  return out;
}

// A line at least every 10 s of wall time, so that a long run shows it lives
// (the wall clock serves this line alone).
class Ticker {
 public:
  explicit Ticker(std::function<std::string()> line) : line_(std::move(line)) {}
  void Tick() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::seconds(10)) return;
    last_ = now;
    std::printf("%s\n", line_().c_str());
  }

 private:
  std::function<std::string()> line_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// --- the runs -------------------------------------------------------------------

// Prints how many of the pairs seen open together the run took out of the
// list's order and, with `--cover FILE`, writes the pairs and the run's order
// for the check over all seeds. An event a player could take before one it
// waits for is a fault of the game.
bool Covered(const Args& a, const std::vector<std::string>& done) {
  if (const std::vector<std::string> early = sweep::OrderFaults(); !early.empty()) {
    for (const std::string& f : early) std::printf("FAULT (order): %s\n", f.c_str());
    return false;
  }
  const std::vector<sweep::Group> pairs = sweep::Groups();
  const std::set<std::string> paired = sweep::Turned(pairs, done);
  std::printf("pairs seen open together taken out of the list's order: %zu of %zu\n", paired.size(), pairs.size());
  for (const std::string& t : a.turn)
    if (!paired.count(t)) {
      std::printf("FAULT (order): the run took %s in the list's order\n", t.c_str());
      return false;
    }
  if (a.cover.empty() || sweep::WriteCover(a.cover, done)) return true;
  std::printf("FAULT (order): %s cannot be written\n", a.cover.c_str());
  return false;
}

int Fail(const Args& a, Game& g, const std::string& alone) {
  std::printf("FAULT (%s): %s\n", a.mode.c_str(), g.fault().c_str());
  if (!alone.empty()) std::printf("  replay alone: %s\n", alone.c_str());
  std::printf("  replay this run: %s\n", a.argv.c_str());
  return 1;
}

std::string BeginChapter(const Args& a, Game& g) {
  std::string f = g.Begin(a.chapter);
  if (!f.empty() || a.chapter != "ext" || a.cfg.oracle == "player") return f;
  // The bonus chapter from its first event, as the bot enters it at the credits.
  g.e().input().Key(115);
  g.e().Settle(30);
  g.BotOn();
  return qvtest::Where().rfind("rm_", 0) == 0 ? "" : g.Report("the bonus chapter did not start");
}

// --- interruptions ------------------------------------------------------------------

int Refuse(const std::string& why);

// One interruption of a run: where it falls and what it does. `kind`: "end"
// (an event's end), "after" (the first press after an event, as --at gives
// it), "press", "drag", "win" (after a game's or scene's win), "menu" (the
// in-game menu opened at an event's end), "dialog", "mainmenu", "credits".
struct Cut {
  std::string kind, key;  // key: the event, else the run's count of its kind
  double after = 0;       // s after the press, the drag's start or the win
  std::string action;     // quit, back or kill
};

bool Timed(const std::string& kind) { return kind == "after" || kind == "press" || kind == "drag" || kind == "win"; }

std::string Seconds(double s) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", s);
  return b;
}

std::string CutText(const Cut& c) {
  return c.kind + ":" + c.key + (Timed(c.kind) ? "+" + Seconds(c.after) : "") + ":" + c.action;
}

std::string Join(const std::vector<Cut>& cuts) {
  std::string out;
  for (const Cut& c : cuts) out += (out.empty() ? "" : ",") + CutText(c);
  return out;
}

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> out;
  for (size_t at = 0;;) {
    const size_t next = s.find(by, at);
    out.push_back(s.substr(at, next == std::string::npos ? next : next - at));
    if (next == std::string::npos) return out;
    at = next + 1;
  }
}

bool IsAction(const std::string& a) { return a == "quit" || a == "back" || a == "kill"; }

// "KIND:KEY[+S]:ACTION" (--plan), or the one-item "EVENT/end|press+S/ACTION" (--at).
std::optional<Cut> ParseCut(const std::string& text, bool at_form) {
  Cut c;
  if (at_form) {
    const size_t s2 = text.rfind('/'), s1 = s2 == std::string::npos || s2 == 0 ? 0 : text.rfind('/', s2 - 1);
    if (s2 == std::string::npos || s1 == 0) return std::nullopt;
    const std::string when = text.substr(s1 + 1, s2 - s1 - 1);
    c.key = text.substr(0, s1);
    c.action = text.substr(s2 + 1);
    if (when == "end") c.kind = "end";
    else if (when.rfind("press+", 0) == 0) c.kind = "after", c.after = std::atof(when.c_str() + 6);
    else return std::nullopt;
    return IsAction(c.action) ? std::optional<Cut>(c) : std::nullopt;
  }
  const size_t a = text.find(':'), b = text.rfind(':');
  if (a == std::string::npos || a == b) return std::nullopt;
  c.kind = text.substr(0, a);
  c.key = text.substr(a + 1, b - a - 1);
  c.action = text.substr(b + 1);
  static const std::set<std::string> kKinds = {"end", "after", "press", "drag", "win", "menu", "dialog", "mainmenu", "credits"};
  if (!kKinds.count(c.kind) || !IsAction(c.action)) return std::nullopt;
  if (Timed(c.kind)) {
    const size_t plus = c.key.rfind('+');
    char* end = nullptr;
    if (plus == std::string::npos) return std::nullopt;
    c.after = std::strtod(c.key.c_str() + plus + 1, &end);
    if (!end || *end || !(c.after >= 0) || c.after > 60) return std::nullopt;
    c.key.resize(plus);
  }
  return c;
}

// What one run of the interrupt mode ends with.
struct RunEnd {
  int code = 0;
  std::string why, report;
  std::vector<Cut> cuts;  // the interruptions made, in turn
};

// The options of the run but the interruptions, for the replay line.
std::string RunOptions(const Args& a) {
  std::string out = Common(a) + " --action " + a.action + " --presses " + a.presses + " --pass " + std::to_string(a.pass);
  if (a.every != 1) out += " --every " + std::to_string(a.every);
  if (a.phase) out += " --phase " + std::to_string(a.phase);
  if (a.press_every != 1) out += " --press-every " + std::to_string(a.press_every);
  if (a.pauses != Args{}.pauses) out += " --pauses " + std::to_string(a.pauses);
  if (a.moment >= 0) out += " --moment " + Seconds(a.moment);
  if (a.cfg.budget != sweep::Config{}.budget) out += " --budget " + Seconds(a.cfg.budget);
  return out;
}

std::string Describe(const Cut& c) {
  static const std::map<std::string, std::string> kWhere = {
      {"end", "at the end of "}, {"after", "after the first press after "}, {"press", "after press "},
      {"drag", "inside drag "}, {"win", "after the win of "}, {"menu", "in the in-game menu after "},
      {"dialog", "on the start's dialog "}, {"mainmenu", "at the main menu, its showing "}, {"credits", "in the credits "}};
  return "the " + c.action + " " + kWhere.at(c.kind) + c.key + (Timed(c.kind) ? " +" + Seconds(c.after) + " s" : "");
}

// Plays to the end with the interruptions the options sample, or with
// exactly those of `plan`.
RunEnd RunInterrupts(const Args& a, const std::vector<Cut>* plan) {
  RunEnd out;
  sweep::Config cfg = a.cfg;
  const bool sampling = a.mode == "interrupt" && !plan;
  // The back key is the phone's.
  auto needs_phone = [](const std::string& action) { return action == "back" || action == "both"; };
  if (needs_phone(a.action)) cfg.platform = "android";
  if (plan)
    for (const Cut& c : *plan)
      if (needs_phone(c.action)) cfg.platform = "android";
  Game g(cfg);
  if (cfg.order)
    sweep::ChooseOrder(cfg.order, a.window, a.after, a.follow, [&g](const std::string& s) { g.Log(s); }, a.keep);
  Reach reach;
  Ticker ticker([&] {
    return a.mode + ": " + std::to_string(g.events()) + " of " + std::to_string(game::G().progress_names.size()) +
           " events, " + std::to_string(out.cuts.size()) + " interruption(s), " + std::to_string(reach.faults.size()) +
           " fault(s)";
  });
  g.each_check = [&](Game& game) {
    ticker.Tick();
    return cfg.reach ? reach.Check(game) : std::string();
  };
  auto fail = [&](int code) {
    out.code = code;
    out.why = g.why();
    out.report = g.fault();
    return out;
  };
  // The next action of a kind of interruption: the option's, or with both
  // the three in turn for each kind.
  std::map<std::string, int> turns;
  auto action = [&](const std::string& kind) {
    static const char* const kTurn[] = {"quit", "back", "kill"};
    return a.action == "both" ? std::string(kTurn[turns[kind]++ % 3]) : a.action;
  };
  // The plan's cut of this kind and key, if any.
  auto planned = [&](const std::string& kind, const std::string& key) -> const Cut* {
    if (!plan) return nullptr;
    for (const Cut& c : *plan)
      if (c.kind == kind && c.key == key) return &c;
    return nullptr;
  };
  // An interruption and the check that the game kept what it held.
  auto interrupt = [&](Cut c) -> std::string {
    if (!Interruptible()) return "";
    const std::string what = Describe(c);
    g.Log("interrupt: " + what);
    out.cuts.push_back(c);
    sweep::Holding before = c.action == "kill" ? g.HoldingSaved() : g.HoldingNow();
    const std::map<std::string, int> set_before = g.SetDoneNow();
    std::string f = c.action == "quit" ? g.QuitAndRestart() : c.action == "kill" ? g.KillAndRestart() : g.Back();
    if (!f.empty()) return f;
    // A restart enters the place its save names.
    if (c.action != "back") before.place = g.left().place;
    // Both as the game came back, before the bot's first step.
    const std::string diff = sweep::Compare(before, g.handed(), what, c.action != "back") +
                             sweep::SetAgain(before, set_before, g.set_done(), what);
    return diff.empty() ? "" : g.Report("the game after an interruption differs from what it held:" + diff);
  };
  // Interruptions where the player stands outside the story: the menus, the
  // start's dialogs and the credits.
  std::map<std::string, int> shown;
  g.at_pause = [&](Game& game, const std::string& where) {
    const int n = ++shown[where];
    const std::string key = std::to_string(n);
    std::optional<Cut> c;
    if (const Cut* p = planned(where, key)) c = *p;
    else if (sampling && a.pauses && (where == "credits" || n % a.pauses == a.phase % a.pauses))
      c = Cut{where, key, 0, action(where)};
    if (!c) return false;
    const std::string what = Describe(*c);
    game.Log("interrupt: " + what);
    out.cuts.push_back(*c);
    const sweep::Holding before = game.HoldingSaved();
    if (std::string f = game.InterruptPause(c->action); !f.empty()) return true;
    // The story won at the credits stays won; the menus keep the saves as they were.
    if (std::string diff = sweep::Compare(before, game.HoldingSaved(), what, false); !diff.empty())
      game.Report("the save after an interruption differs from what it held:" + diff);
    return true;
  };
  const bool games_only = a.presses == "games";
  // The presses of a step (since its last event, or since the last
  // interruption began it again): the first round interrupts its
  // --press-every'th press, the next the one after as many again, and so
  // on, so that the step goes on between them; its press k gets
  // kMoments[(k + pass) % 6].
  int step_presses = 0, rounds = 0, skips = 0, calm_until = -1;
  // A drag taken again after the back key is a new drag: after the step's
  // r-th interrupted drag the next r go uninterrupted, so that it ends.
  int step_drags = 0, drag_rounds = 0, drags_free_until = 0;
  std::string killed_on;  // the save the last timed kill went back to
  if (plan) {
    g.PickPresses([&](const sweep::Press& p) -> std::optional<double> {
      if (const Cut* c = planned("press", std::to_string(p.index))) return c->after;
      return std::nullopt;
    });
    g.PickDrags([&](int d) -> std::optional<double> {
      if (const Cut* c = planned("drag", std::to_string(d))) return c->after;
      return std::nullopt;
    });
  } else if (sampling) {
    if (a.presses != "none")
      g.PickPresses([&](const sweep::Press& p) -> std::optional<double> {
        if (!Interruptible()) return std::nullopt;
        // The press that wins a game (its skip, as the player passes games,
        // in a room's zoom-in too): each one, inside the win's fades and end.
        if (p.what.find("obj_int_button_skip_button") != std::string::npos) {
          if (g.events() <= calm_until) return std::nullopt;
          return a.moment >= 0 ? a.moment : kMoments[(++skips + a.pass) % std::size(kMoments)];
        }
        if (games_only && !InGame(p)) return std::nullopt;
        if (++step_presses < (rounds + 1) * a.press_every) return std::nullopt;
        return a.moment >= 0 ? a.moment : kMoments[(step_presses + a.pass) % std::size(kMoments)];
      });
    // A drag held: between its start and its drop (the bot's 0.65 s, the
    // player's 0.5 s).
    g.PickDrags([&](int d) -> std::optional<double> {
      if (!Interruptible() || g.events() <= calm_until) return std::nullopt;
      if (++step_drags <= drags_free_until || d % a.every != a.phase) return std::nullopt;
      return 0.1 * (1 + (d + a.pass) % 4);
    });
  }
  if (!BeginChapter(a, g).empty()) return fail(1);
  int wins = 0;
  size_t seen = 0;
  std::string win_key;
  for (;;) {
    const Game::Stop s = g.Advance();
    if (s == Game::Stop::Fault) return fail(1);
    if (s == Game::Stop::End) break;
    std::string f;
    const size_t made = out.cuts.size();
    // The in-game menu opened at an event's end and the interruption made in
    // it; with none made, the game goes on from the menu's own button.
    auto in_menu = [&](const Cut& c) {
      std::string why;
      if (Interruptible() && g.OpenGameMenu()) why = interrupt(c);
      if (out.cuts.size() == made) g.CloseGameMenu(), g.BotOn();
      return why;
    };
    if (s == Game::Stop::Moment) {
      const std::string kind = g.moment_kind();
      Cut c{kind, kind == "win" ? win_key : std::to_string(g.moment_index()), g.moment_after(), ""};
      if (const Cut* p = plan ? planned(c.kind, c.key) : nullptr) c.action = p->action;
      else if (!plan) c.action = action(c.kind);
      // A kill goes back to the save on the folder: on the one the last kill
      // went back to it would only play that again (a scene's finds between
      // two saves), and a step would never outlast its rounds.
      if (!plan && c.action == "kill") {
        std::string saved = g.SavedText();
        if (saved == killed_on) c.action.clear();
        else killed_on = std::move(saved);
      }
      // A drag's moment once the drop came is no drag held any more.
      const bool held = eng::DragHeld() || g.e().input().dragged();
      if (!c.action.empty() && (kind != "drag" || held)) f = interrupt(c);
      if (kind == "press" && out.cuts.size() > made) ++rounds;
      if (kind == "drag" && out.cuts.size() > made) drags_free_until = step_drags + ++drag_rounds;
    } else {
      if (s == Game::Stop::Event) step_presses = rounds = step_drags = drag_rounds = drags_free_until = 0;
      // The events done since the last look, each a candidate.
      const auto& order = g.done_order();
      for (; seen < order.size() && f.empty(); ++seen) {
        const std::string& ev = order[seen];
        const bool last = seen + 1 == order.size();
        if (plan) {
          if (const Cut* c = planned("end", ev); c && last) f = interrupt(*c);
          else if (const Cut* c = planned("menu", ev); c && last) f = in_menu(*c);
          else if (const Cut* c = planned("after", ev)) {
            g.ArmPress(c->after, [games_only](const sweep::Press& p) { return !games_only || InGame(p); });
          } else if (const Cut* c = planned("win", ev); c && last && g.ArmIn(c->after, "win"))
            win_key = ev;
          continue;
        }
        if (!sampling || !last) continue;
        const int n = g.events();
        const bool win = ev.find("/win_") != std::string::npos;
        // Each win's fade and pick-ups.
        if (win) {
          ++wins;
          if (g.ArmIn(a.moment >= 0 ? a.moment : kMoments[(wins + a.pass) % std::size(kMoments)], "win")) win_key = ev;
          continue;
        }
        if (n % a.every != a.phase) continue;
        // Every third event end chosen opens the in-game menu first.
        const std::string kind = (n / a.every) % 3 == 2 ? "menu" : "end";
        const Cut c{kind, ev, 0, action(kind)};
        f = kind == "menu" ? in_menu(c) : interrupt(c);
      }
    }
    if (!f.empty()) return fail(1);
    if (out.cuts.size() > made) {
      step_presses = 0;
      // A restart may go back to an older save (or the game's start): what
      // it plays again waits for the run to go further than it stood.
      if (out.cuts.back().action != "back") calm_until = g.events();
    }
    // One chapter a run unless both are asked: the bonus chapter runs apart.
    if (a.chapter == "std" && g.Type() == "ext") break;
  }
  std::map<std::string, int> kinds;
  for (const Cut& c : out.cuts) ++kinds[c.kind + " " + c.action];
  std::string by;
  for (const auto& [k, n] : kinds) by += (by.empty() ? " (" : ", ") + std::to_string(n) + " " + k;
  std::printf("%s: %d events, %zu interruptions%s, ended: %s\n", a.mode.c_str(), g.events(), out.cuts.size(),
              by.empty() ? "" : (by + ")").c_str(), g.end_reason().empty() ? "chapter done" : g.end_reason().c_str());
  if (!plan && (a.mode == "order" || !a.turn.empty()) && !Covered(a, g.done_order())) out.code = 1;
  if (cfg.reach) std::printf("reach: %d looks at the place\n", reach.checks);
  if (!reach.faults.empty()) {
    std::printf("FAULT (reach): %zu place(s) out of reach\n", reach.faults.size());
    for (const std::string& f : reach.faults) std::printf("  %s\n", f.c_str());
    std::printf("  replay this run: %s\n", a.argv.c_str());
    out.code = 1;
  }
  return out;
}

// Plays to the end with the interruptions of the options (or of --plan /
// --at); a fault is replayed in a new game from its line, which must
// reproduce it.
int Interrupt(const Args& a) {
  std::vector<Cut> plan;
  for (const std::string& item : a.plan.empty() ? std::vector<std::string>{} : Split(a.plan, ','))
    if (std::optional<Cut> c = ParseCut(item, false)) plan.push_back(*c);
    else return Refuse("--plan takes KIND:KEY[+S]:quit|back|kill items, not \"" + item + "\"");
  for (const std::string& item : a.at.empty() ? std::vector<std::string>{} : Split(a.at, ','))
    if (std::optional<Cut> c = ParseCut(item, true)) plan.push_back(*c);
    else return Refuse("--at takes EVENT/end|press+S/quit|back|kill, not \"" + item + "\"");
  const bool planned = !a.plan.empty() || !a.at.empty();
  const RunEnd run = RunInterrupts(a, planned ? &plan : nullptr);
  if (run.why.empty()) return run.code;
  std::printf("FAULT (%s): %s\n", a.mode.c_str(), run.report.c_str());
  if (!run.cuts.empty())
    std::printf("  interruptions made: %zu, the last %s\n", run.cuts.size(), Describe(run.cuts.back()).c_str());
  std::printf("  replay this run: %s\n", a.argv.c_str());
  if (a.mode != "interrupt" || planned) return 1;
  const std::string line = "qv-sweep interrupt" + RunOptions(a) + " --plan " + Quote(Join(run.cuts));
  std::printf("  replay alone: %s\n", line.c_str());
  if (run.cuts.empty()) return 1;
  // The replay as its line gives it, in a new game.
  const RunEnd again = RunInterrupts(a, &run.cuts);
  const bool same = again.why == run.why;
  std::printf("  replay reproduces: %s\n", same ? "yes" : "no");
  if (!same)
    std::printf("FAULT (interrupt): the replay line does not reproduce the fault (the sweep is not deterministic "
                "there); the replay %s\n",
                again.why.empty() ? "ends clean" : ("fails with: " + again.why).c_str());
  return 1;
}

// --- damaged values ---------------------------------------------------------------

struct Snapshot {
  eng::Json record;
  std::string place;  // the place entered with this save
  std::string type;   // the progress type played there
};

// The values a damaged record gets in turn.
std::vector<eng::Json> Damages(const eng::Json& v) {
  std::vector<eng::Json> out = {nullptr, true, "x", eng::Json::array(), eng::Json::object(), -1, 2.5,
                                2147483648LL, 9223372036854775800LL, 1e308};
  if (v.is_object() || v.is_array()) {
    out.push_back(7);
    out.push_back("7");
  }
  // A value the record holds already damages nothing.
  out.erase(std::remove(out.begin(), out.end(), v), out.end());
  return out;
}

// The place whose entry reads a value of progress[type][key].
std::string PlaceOf(const std::string& key, const std::map<std::string, std::string>& event_places) {
  for (const char* pre : {"rm_", "zz_", "mg_", "ho_"})
    if (key.rfind(pre, 0) == 0) return key;
  auto it = event_places.find(key);
  return it == event_places.end() ? "" : it->second;
}



bool HubChapter(const std::string& chapter) { return chapter == "scr" || chapter == "sgm"; }

// The presses of a player's walk through the replay hub (scr) or the secret
// game (sgm), on a record with both chapters won. "@N" lets N s pass.
const std::vector<std::string>& HubWalk(const std::string& chapter) {
  static const std::vector<std::string> kScr = {
      "menu_but_extra", "spr_extra_button_playextra", "spr_extra_button_playscr", "spr_secretroomscr_button_hogames",
      "spr_secretroomscr_button_play", "spr_secrets_aaa", "spr_secrets_bbb", "spr_secrets_ccc", "grm_secrets_cave",
      "spr_extra_button_playextra", "spr_extra_button_playscr", "spr_secretroomscr_button_minigames",
      "spr_secretroomscr_button_play", "grm_gatemg_square"};
  static const std::vector<std::string> kSgm = {
      "menu_but_extra", "spr_extra_button_playextra", "spr_extra_button_playscr", "spr_secretroomscr_button_secretgame",
      "spr_secretroomscr_button_play", "obj_int_tutorial_buttons_right", "@6", "spr_portrait1sgm", "spr_portrait2sgm",
      "spr_panelsgm_panel_close"};
  return chapter == "scr" ? kScr : kSgm;
}

// The saves along a run: one at each place entered, by the bot or on the
// hub's walk.
std::string Snapshots(const Args& a, Game& g, std::vector<Snapshot>& snaps,
                      std::map<std::string, std::string>& event_places) {
  std::string where;
  auto look = [&] {
    if (game::CommonImpl* impl = game::CommonImpl::Get())
      for (const std::string& ev : game::G().progress_names)
        if (const game::HintRecord* r = impl->Hint(ev); r && !event_places.count(ev))
          event_places[ev] = r->zz.empty() ? r->room.str() : r->zz.str();
    const std::string zz = game::Common::Get() ? game::Common::Get()->GetCurrentSubRoom() : "";
    const std::string now = zz.empty() ? qvtest::Where() : zz;
    if (now != where && Interruptible() && now != "rm_extra") snaps.push_back({g.e().profiles().Record(), now, g.Type()});
    where = now;
  };
  if (HubChapter(a.chapter)) {
    const std::string from = qvtest::Options("").asset_roots.back() + "/tests/scenarios/replay.data";
    for (const char* f : {"p1.json", "profiles.json"})
      std::filesystem::copy_file(from + "/" + f, g.dir() + "/" + f, std::filesystem::copy_options::overwrite_existing);
    g.OpenMenu();
    for (const std::string& p : HubWalk(a.chapter)) {
      if (p[0] == '@') {
        g.e().Advance(std::atof(p.c_str() + 1));
        continue;
      }
      if (!g.PressIfReached(p)) return g.Report("the walk cannot press " + p);
      g.e().Settle(30);
      if (std::string why = g.CheckFree(0); !why.empty()) return why;
      look();
    }
    return "";
  }
  if (std::string f = BeginChapter(a, g); !f.empty()) return f;
  for (;;) {
    const Game::Stop s = g.Advance();
    if (s == Game::Stop::Fault) return g.fault();
    if (s == Game::Stop::End) break;
    look();
    if (a.chapter == "std" && g.Type() == "ext") break;
  }
  return "";
}

std::string Pointer(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& p : path) out += "/" + p;
  return out;
}

// What a level start leaves the game holding: the record's progress, the
// bar's items, the place the player stands in, and the trace so far.
struct Held {
  eng::Json progress;
  std::vector<std::string> bar;
  std::string place, offer;
  std::set<std::string> trace;
};

Held HeldNow(Game& g) {
  Held h;
  const eng::Json& rec = g.e().profiles().Record();
  if (rec.is_object() && rec.contains("progress")) h.progress = rec.at("progress");
  if (auto* bar = g.e().modules().Find<game::IntInventory>("int_inventory"))
    for (const game::IntInventory::Entry& en : bar->objects()) h.bar.push_back(en.name + " x" + std::to_string(en.count));
  const std::string zz = game::Common::Get() ? game::Common::Get()->GetCurrentSubRoom() : "";
  h.place = zz.empty() ? qvtest::Where() : zz;
  h.offer = g.offer();
  h.trace.insert(g.e().trace().lines().begin(), g.e().trace().lines().end());
  return h;
}

bool Under(const std::string& p, const std::string& q) {
  return p.rfind(q, 0) == 0 && (p.size() == q.size() || p[q.size()] == '/');
}

bool IsIndex(const std::string& k) {
  return !k.empty() && std::all_of(k.begin(), k.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

// `w` stands in `l` as a word of its own.
bool HasWord(const std::string& l, const std::string& w) {
  auto part = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
  for (size_t at = l.find(w); !w.empty() && at != std::string::npos; at = l.find(w, at + 1))
    if ((at == 0 || !part(l[at - 1])) && (at + w.size() == l.size() || !part(l[at + w.size()]))) return true;
  return false;
}

// The trace lines a damaged start wrote that the undamaged one did not, and
// the values they name.
struct Named {
  std::vector<std::string> lines, pointers;
  bool Word(const std::string& w) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return HasWord(l, w); });
  }
  // A line tells of the value at `p` (its path: progress, type, record, ...):
  // by a pointer to it, to a record holding it or to a part of it; by its key;
  // or by its record's or place's name with a word of refusal.
  bool Value(const std::vector<std::string>& path, const std::string& place, const eng::Json& damaged) const {
    const std::string p = Pointer(path);
    for (const std::string& q : pointers)
      if (Under(p, q) || Under(q, p)) return true;
    for (size_t i = path.size(); i-- > 3;)
      if (!IsIndex(path[i])) {
        if (Word(path[i])) return true;
        break;
      }
    static const char* const kRefusal[] = {"refused", "instead", "not a record", "repair", "damaged", "ignored",
                                           "set aside", "afresh", "is no ", "none of", "starts at"};
    // The damaged value itself, as the line shows it.
    const std::string shown = damaged.is_string() ? damaged.get<std::string>() : damaged.dump();
    const bool telling = shown.size() > 2 || damaged.is_number();
    for (const std::string& l : lines)
      if (HasWord(l, path[2]) || (!place.empty() && HasWord(l, place)) || (telling && HasWord(l, shown)))
        for (const char* w : kRefusal)
          if (l.find(w) != std::string::npos) return true;
    return false;
  }
};

Named NewLines(const Held& base, const Held& now) {
  Named n;
  for (const std::string& l : now.trace) {
    if (base.trace.count(l)) continue;
    n.lines.push_back(l);
    for (size_t at = l.find("/progress/"); at != std::string::npos; at = l.find("/progress/", at + 1)) {
      const size_t e = l.find_first_of(" ,;:\"'()", at);
      n.pointers.push_back(l.substr(at, e == std::string::npos ? e : e - at));
    }
  }
  return n;
}

// Values the game advances as time passes: a start that shows one more
// notice or film holds them at other values.
bool Clock(const std::string& pointer) {
  const std::string key = pointer.substr(pointer.rfind('/') + 1);
  return key == "hinttimer" || key == "skiptimer" || key == "time";
}

// Where the damaged start's progress, bar or place differ from the undamaged
// one's beyond the damaged value, its record where a trace line tells of its
// refusal, and what a trace line names.
std::string Differences(const Held& base, const Held& now, const std::vector<std::string>& damaged, bool told,
                        const Named& named, const eng::Json& saved) {
  std::string out;
  // What the damaged start holds as the save held it is no loss: the
  // undamaged start went further (a step's end a quit left undone, caught
  // up), and the damaged one plays the repaired step again first.
  const eng::Json* saved_progress = saved.is_object() && saved.contains("progress") ? &saved.at("progress") : nullptr;
  auto as_saved = [&](const eng::Json::json_pointer& jp) {
    return saved_progress && saved_progress->contains(jp) && now.progress.contains(jp) &&
           saved_progress->at(jp) == now.progress.at(jp);
  };
  const std::string at = Pointer(damaged);
  const std::string record = Pointer({damaged.begin(), damaged.begin() + std::min<size_t>(3, damaged.size())});
  for (const eng::Json& op : eng::Json::diff(base.progress, now.progress)) {
    const std::string p = "/progress" + op.value("path", "");
    if (Under(p, at) || Under(at, p) || (told && Under(p, record)) || Clock(p)) continue;
    bool listed = false;
    for (const std::string& q : named.pointers) listed |= Under(p, q) || Under(q, p);
    if (listed) continue;
    const eng::Json::json_pointer jp(op.value("path", ""));
    if (as_saved(jp)) continue;
    out += "\n    " + p + ": " + (base.progress.contains(jp) ? base.progress.at(jp).dump() : "(none)") + " undamaged, " +
           (now.progress.contains(jp) ? now.progress.at(jp).dump() : "(none)") + " now";
  }
  // An item that the damaged or a named value's step gives or takes, or that
  // a trace line names.
  auto explained = [&](const std::string& item) {
    const std::string name = item.substr(0, item.find(' ')), word = game::IntInventory::ShortName(name);
    return at.find(word) != std::string::npos || named.Word(word) || named.Word(name) ||
           std::any_of(named.pointers.begin(), named.pointers.end(),
                       [&](const std::string& q) { return q.find(word) != std::string::npos; });
  };
  std::set<std::string> was(base.bar.begin(), base.bar.end()), is(now.bar.begin(), now.bar.end());
  for (const std::string& i : was)
    if (!is.count(i) && !explained(i)) out += "\n    the bar lost " + i;
  for (const std::string& i : is)
    if (!was.count(i) && !explained(i)) out += "\n    the bar gained " + i;
  const eng::Json* room = saved_progress ? game::FindObject(saved_progress, {damaged[1], "common"}) : nullptr;
  const bool saved_room = room && now.place == game::Text(room, "currentroom");
  if (base.place != now.place && !named.Word(now.place) && !saved_room)
    out += "\n    the level starts in " + now.place + ", not in the saved " + base.place + ", and no trace line names it";
  return out;
}

// The table's numbers lie outside every saved number's sensible range (the
// saves hold flags 0/1, fractions 0..1, small counts and indices, board
// cells; `--numbers` lists them), but for these, where a table's number may
// be a value of theirs: a board's offsets run negative, and a scale or a
// game's clock in seconds takes fractions beyond 1.
bool InRange(const std::vector<std::string>& path, const eng::Json& d) {
  const std::string& key = path.back();
  if (key == "pos_x" || key == "pos_y") return d == -1;
  if (key == "scale" || key == "time") return d == 2.5;
  return false;
}

// A value's name, for the sample that covers every name: its path below the
// record, indices as "#", under "common", the place's record, or "event" with
// the step's state in that save.
std::string NameOf(const std::vector<std::string>& path, const std::string& stage) {
  std::string out = path[2] == "common" || stage.empty() ? path[2] : "event(" + stage + ")";
  for (size_t i = 3; i < path.size(); ++i)
    out += "/" + (IsIndex(path[i]) ? std::string("#") : path[i]);
  return out;
}

// Starts the game on `rec` as a player does: the record on the folder as the
// game writes it, the menu's play, and input free.
std::string StartOn(const Args& a, Game& g, const eng::Json& rec, const Snapshot& snap) {
  {
    eng::EngineOptions opt = qvtest::Options(g.dir());
    opt.asset_roots.erase(opt.asset_roots.begin());
    eng::Engine writer(opt);
    writer.profiles().Add("Sweep");
    writer.profiles().Select("Sweep");
    writer.profiles().NewRecord() = rec;
    writer.profiles().Save();
  }
  std::string f = g.StartFromMenu();
  // The hub's saved choice and the scene's values are read when the player
  // plays the scene the hub shows.
  if (f.empty() && HubChapter(a.chapter) && qvtest::Where() == "rm_secretroomscr" && snap.type == "scr") {
    g.e().Settle(30);
    if (!g.PressIfReached("spr_secretroomscr_button_play")) f = g.Report("the hub's play button cannot be pressed");
    g.e().Settle(30);
  }
  return f.empty() ? g.CheckFree(60) : f;
}

int Damage(const Args& a) {
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<Snapshot> snaps;
  std::map<std::string, std::string> event_places;
  {
    Game g(a.cfg);
    Ticker ticker([&] { return "damage: taking the saves, " + std::to_string(snaps.size()) + " so far"; });
    g.each_check = [&ticker](Game&) { return ticker.Tick(), std::string(); };
    if (!Snapshots(a, g, snaps, event_places).empty()) return Fail(a, g, "");
  }
  // Each value in the save written just before its place is next entered;
  // a step's values once with the step open and once with it done.
  struct Case {
    size_t snap;
    std::vector<std::string> path;
    std::string stage;  // an event's: "open" or "done"
  };
  struct Seen {
    std::vector<std::string> path;
    std::string place;
    std::vector<std::pair<size_t, bool>> in;  // the saves holding it, and whether each enters its place
  };
  std::map<std::string, Seen> found;
  std::vector<std::string> ids;
  std::function<void(size_t, const eng::Json&, std::vector<std::string>&, const std::string&)> walk =
      [&](size_t k, const eng::Json& v, std::vector<std::string>& path, const std::string& place) {
        const std::string id = Pointer(path);
        auto [it, added] = found.try_emplace(id, Seen{path, place, {}});
        if (added) ids.push_back(id);
        it->second.in.push_back({k, place.empty() || snaps[k].place == place});
        if (path.size() >= 8) return;
        if (v.is_object())
          for (const auto& [key, sub] : v.items()) {
            path.push_back(key);
            walk(k, sub, path, place);
            path.pop_back();
          }
        if (v.is_array())
          for (size_t i = 0; i < v.size() && i < 16; ++i) {
            path.push_back(std::to_string(i));
            walk(k, v[i], path, place);
            path.pop_back();
          }
      };
  for (size_t k = 0; k < snaps.size(); ++k) {
    const eng::Json* prg = game::Find(snaps[k].record, {"progress"});
    if (!prg || !prg->is_object()) continue;
    for (const auto& [type, rec] : prg->items()) {
      if (!rec.is_object()) continue;
      for (const auto& [key, v] : rec.items()) {
        std::vector<std::string> path = {"progress", type, key};
        std::string place = key == "common" ? "" : PlaceOf(key, event_places);
        // On the hub's walk a scene's records are read where it is replayed,
        // and a chapter's common record where that chapter is entered.
        for (const Snapshot& sn : snaps)
          if (HubChapter(a.chapter) && place.empty() &&
              (key == "common" ? sn.type == type : game::ShortName(sn.place) == game::ShortName(key))) {
            place = sn.place;
            break;
          }
        walk(k, v, path, place);
      }
    }
  }
  std::vector<Case> cases;
  for (const std::string& id : ids) {
    const Seen& s = found[id];
    // A step's record: its done flag in each save.
    auto step = [&](size_t k) -> std::optional<bool> {
      const eng::Json* r = game::FindObject(&snaps[k].record, {"progress", s.path[1], s.path[2]});
      if (!r || s.path[2] == "common" || !r->contains("done")) return std::nullopt;
      return game::FlagSet(r, "done");
    };
    // The first save that enters the place, else the first, among those `fits` takes.
    auto pick = [&](auto fits) -> std::optional<size_t> {
      std::optional<size_t> first;
      for (const auto& [k, entering] : s.in)
        if (fits(k)) {
          if (entering) return k;
          if (!first) first = k;
        }
      return first;
    };
    if (step(s.in.front().first).has_value()) {
      for (const bool done : {false, true})
        if (auto k = pick([&](size_t k) { return step(k) == done; }))
          cases.push_back({*k, s.path, done ? "done" : "open"});
    } else if (auto k = pick([](size_t) { return true; })) {
      cases.push_back({*k, s.path, ""});
    }
  }
  if (a.numbers) {
    // Every saved number by its name: the values the saves hold, for the claim
    // that the damage table's numbers lie outside each one's range.
    std::map<std::string, std::set<double>> numbers;
    for (const Case& c : cases)
      for (const auto& [k, entering] : found[Pointer(c.path)].in) {
        const eng::Json& v = snaps[k].record.at(eng::Json::json_pointer(Pointer(c.path)));
        if (v.is_number())
          numbers[NameOf(c.path, c.stage.empty() ? "" : "any") + " of " + c.path[1]].insert(v.get<double>());
      }
    for (const auto& [name, vals] : numbers) {
      std::string shown;
      int n = 0;
      for (double v : vals)
        if (n++ < 12) shown += " " + eng::Json(v).dump();
      std::printf("%s:%s%s\n", name.c_str(), shown.c_str(), vals.size() > 12 ? " ..." : "");
    }
    return 0;
  }
  // Every (case, damage) in one numbering, for the replay line.
  struct Item {
    size_t c;
    eng::Json d;
    int index;
  };
  std::vector<Item> all;
  for (size_t ci = 0; ci < cases.size(); ++ci) {
    const eng::Json original = snaps[cases[ci].snap].record.at(eng::Json::json_pointer(Pointer(cases[ci].path)));
    for (const eng::Json& d : Damages(original)) all.push_back({ci, d, int(all.size())});
  }
  std::vector<const Item*> chosen;
  for (const Item& it : all) {
    if (!a.path.empty() && !Under(Pointer(cases[it.c].path), a.path)) continue;
    const bool drawn = a.cover_sample || sweep::Mix(a.cfg.seed * 1000003 + it.index) % a.sample == 0;
    if (a.only_case >= 0 ? it.index != a.only_case : !drawn)
      continue;
    chosen.push_back(&it);
  }
  if (a.cover_sample) {
    // In a seeded order, each case that brings a value name or a place not
    // yet taken with its damage.
    std::vector<const Item*> order = chosen;
    std::stable_sort(order.begin(), order.end(), [&](const Item* x, const Item* y) {
      return sweep::Mix(a.cfg.seed * 1000003 + x->index) < sweep::Mix(a.cfg.seed * 1000003 + y->index);
    });
    std::set<std::pair<std::string, std::string>> names, places;
    chosen.clear();
    for (const Item* it : order) {
      const Case& c = cases[it->c];
      const eng::Json& original = snaps[c.snap].record.at(eng::Json::json_pointer(Pointer(c.path)));
      const bool a1 = names.insert({CoverName(c.path, c.stage, original), it->d.dump()}).second;
      const bool a2 = places.insert({snaps[c.snap].place, c.path.size() > 3 ? c.path[3] : ""}).second;
      if (a1 || a2) chosen.push_back(it);
    }
    std::sort(chosen.begin(), chosen.end(), [](const Item* x, const Item* y) { return x->index < y->index; });
  }
  // Damage to a step's flags or to a game's state, or a step's whole record.
  auto story = [&](const Case& c) {
    return (c.path.size() >= 4 && (c.path[3] == "done" || c.path[3] == "start" || c.path[3] == "state")) ||
           (c.path.size() == 3 && !c.stage.empty());
  };
  // The bot's cover, over the whole sample so that every shard takes the
  // same: in the seeded order, each case in a save that enters its value's
  // place (the bot reaches the step soon) that brings a record part, stage
  // and kind of damage or a place not yet taken.
  std::set<const Item*> bot_cover;
  if (a.bot_cover) {
    std::vector<const Item*> order = chosen;
    std::stable_sort(order.begin(), order.end(), [&](const Item* x, const Item* y) {
      return sweep::Mix(a.cfg.seed * 1000003 + x->index) < sweep::Mix(a.cfg.seed * 1000003 + y->index);
    });
    std::set<std::string> parts, places;
    for (const Item* it : order) {
      const Case& c = cases[it->c];
      const std::string& place = found[Pointer(c.path)].place;
      if (!story(c) || (!place.empty() && snaps[c.snap].place != place)) continue;
      const std::string part = (c.path.size() > 3 ? c.path[3] : "") + "/" + c.stage + "/" + std::to_string(KindOf(it->d));
      const bool a1 = parts.insert(part).second;
      const bool a2 = places.insert(snaps[c.snap].place).second;
      if (a1 || a2) bot_cover.insert(it);
    }
  }
  {
    // A shard takes the cases of neighbouring saves: each save's undamaged
    // start is run once.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const Item* x, const Item* y) { return cases[x->c].snap < cases[y->c].snap; });
    const size_t n = chosen.size(), from = n * a.shard / a.shards, to = n * (a.shard + 1) / a.shards;
    if (a.list) {
      // Every case of the sample, with the shard that runs it.
      for (size_t i = 0, k = 0; i < n; ++i) {
        while (i >= n * (k + 1) / a.shards) ++k;
        const Case& c = cases[chosen[i]->c];
        std::printf("case %d (shard %zu/%d): %s = %s in the save entering %s%s%s\n", chosen[i]->index, k, a.shards,
                    Pointer(c.path).c_str(), chosen[i]->d.dump().c_str(), snaps[c.snap].place.c_str(),
                    c.stage.empty() ? "" : (", the step " + c.stage).c_str(),
                    bot_cover.count(chosen[i]) ? ", the bot playing on" : "");
      }
      return n ? 0 : 1;
    }
    chosen = std::vector<const Item*>(chosen.begin() + from, chosen.begin() + to);
  }
  std::printf("damage: %zu saves, %zu values, %zu cases, %zu of them here\n", snaps.size(), cases.size(), all.size(),
              chosen.size());
  if (chosen.empty()) {
    std::printf("FAULT (damage): the options select no case\n  replay this run: %s\n", a.argv.c_str());
    return 1;
  }
  int run = 0, faults = 0, botted = 0;
  Ticker ticker([&] {
    return "damage: " + std::to_string(run) + " of " + std::to_string(chosen.size()) + " cases, " +
           std::to_string(faults) + " fault(s)";
  });
  std::map<size_t, Held> undamaged;
  for (const Item* it : chosen) {
    const Case& c = cases[it->c];
    const Snapshot& snap = snaps[c.snap];
    const eng::Json& d = it->d;
    const std::string at = Pointer(c.path);
    const std::string what = at + " = " + d.dump() + " in the save entering " + snap.place +
                             (c.stage.empty() ? "" : ", the step " + c.stage);
    std::string replay = "qv-sweep damage" + Common(a) + " --case " + std::to_string(it->index);
    if (a.bot_cover && !HubChapter(a.chapter))
      replay += " --bot-sample cover";
    else if (a.bot_sample && !HubChapter(a.chapter))
      replay += " --bot-sample " + std::to_string(a.bot_sample);
    if (a.bot_events) replay += " --bot-events " + std::to_string(a.bot_events);
    ++run;
    ticker.Tick();
    if (a.cfg.verbose) std::printf("case %d: %s\n", it->index, what.c_str());
    // The same save undamaged, started the same way: what the game holds then.
    if (!undamaged.count(c.snap)) {
      Game g(a.cfg);
      if (std::string f = StartOn(a, g, snap.record, snap); !f.empty()) {
        ++faults;
        std::printf("FAULT (damage): the undamaged save entering %s\n  %s\n  replay alone: %s\n", snap.place.c_str(),
                    f.c_str(), replay.c_str());
        continue;
      }
      undamaged[c.snap] = HeldNow(g);
    }
    const Held& base = undamaged[c.snap];
    eng::Json rec = snap.record;
    const eng::Json original = rec.at(eng::Json::json_pointer(at));
    rec.at(eng::Json::json_pointer(at)) = d;
    Game g(a.cfg);
    std::string f = StartOn(a, g, rec, snap);
    const Held now = f.empty() ? HeldNow(g) : Held{};
    const Named named = NewLines(base, now);
    const std::string& holder = found[at].place;
    const bool told = named.Value(c.path, holder, d);
    // A value of the right kind and in range (a flag turned) is a save of
    // another moment: what follows from it is the game's to decide.
    const bool other_moment = KindOf(d) == KindOf(original) && !d.is_number();
    // A refused won flag keeps the replay hub shut: no level starts to compare.
    const bool shut = now.place == "rm_extra" && told;
    if (f.empty() && a.strict && !other_moment && !shut)
      if (std::string diff = Differences(base, now, c.path, told, named, snap.record); !diff.empty())
        f = g.Report("the start holds other values than the undamaged save's:" + diff);
    // The menu reads the chapters' flags before any level: a damaged flag
    // read as another must not change what the play choice offers untold.
    if (f.empty() && base.offer != now.offer && !told && !other_moment)
      f = g.Report("the play choice offers " + now.offer + ", the undamaged save " + base.offer +
                   ", and no trace line names the damaged value");
    // A value of another kind that the game put back in its own was refused,
    // and a refusal leaves a trace line that names the value.
    // The places a player stands in, and a chapter's start (a new game of
    // it), are written as the player goes there, before anything reads them.
    static const std::set<std::string> kWrittenFirst = {"currentmaproom", "cur_room", "gamestart"};
    // The secret game's quest follows from its finds.
    static const std::set<std::string> kHubWrittenFirst = {"currentroom", "cur_quest"};
    const bool written_first = c.path.size() == 4 && c.path[2] == "common" &&
                               (kWrittenFirst.count(c.path[3]) ||
                                (kHubWrittenFirst.count(c.path[3]) && (c.path[1] == "scr" || c.path[1] == "sgm")));
    // Inside a record, null reads as a value not saved yet.
    const bool unsaved = d.is_null() && c.path.size() > 3;
    if (f.empty() && KindOf(d) != KindOf(original) && !written_first && !unsaved) {
      const eng::Json& held = g.e().profiles().Record();
      const eng::Json::json_pointer p(at);
      if (held.contains(p) && KindOf(held.at(p)) == KindOf(original) && held.at(p) != d && !told)
        f = g.Report("the damaged value was put back without a trace line that names it");
    }
    // A number out of the value's range is refused or held to it, and told.
    // What a start surely reads: the chapter played's common values, and the
    // skip charge of an open game the start lands in. A game's state may
    // hold entries it never reads (a scene's marks of its groups): the bot
    // plays on past those.
    const bool in_game = now.place == holder && (holder.rfind("mg_", 0) == 0 || holder.rfind("ho_", 0) == 0);
    const bool charge = in_game && c.stage == "open" && c.path.size() == 4 && c.path[3] == "skiptimer";
    const bool read = c.path[1] == g.Type() && (c.path[2] == "common" || charge);
    if (f.empty() && original.is_number() && d.is_number() && !InRange(c.path, d) && !written_first && !told && read)
      f = g.Report("the number out of the value's range was taken without a trace line that names it");
    g.Log("the case plays on in " + qvtest::Where());
    // Damage to a step's flags or to a game's state: the bot plays on past it.
    const bool sampled = a.bot_sample > 0 && sweep::Mix(it->index * 7 + a.cfg.seed) % a.bot_sample == 0;
    const bool with_bot = !HubChapter(a.chapter) &&
                          (a.bot_cover ? bot_cover.count(it) > 0 : (a.strict && story(c)) || sampled);
    if (f.empty() && with_bot) {
      ++botted;
      g.each_check = [&ticker](Game&) { return ticker.Tick(), std::string(); };
      g.BotOn();
      const std::string type = g.Type();
      int first = -1, step_done = -1;
      for (;;) {
        const Game::Stop s = g.Advance();
        if (s == Game::Stop::Fault) {
          f = g.fault();
          break;
        }
        if (s == Game::Stop::End || g.Type() != type) break;
        if (first < 0) first = g.events();
        if (step_done < 0 && (c.stage.empty() || game::FlagSet(game::ProgressRecord(type, c.path[2]), "done")))
          step_done = g.events();
        if (a.bot_events && step_done >= 0 && g.events() - step_done >= a.bot_events) break;
      }
    }
    if (!f.empty()) {
      ++faults;
      std::printf("FAULT (damage): %s%s\n  %s\n  replay alone: %s\n", what.c_str(), with_bot ? ", the bot playing on" : "",
                  f.c_str(), replay.c_str());
    }
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("damage: %d of %zu cases run (%d with the bot on), %d fault(s), %.0f s\n", run, all.size(), botted, faults,
              s);
  return faults ? 1 : 0;
}

bool Num(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && !*end && std::isfinite(out) && out >= 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: qv-sweep interrupt|order|reach|damage [--chapter std|ext] [--platform pc|android] [--width W]\n"
               "  [--seed N] [--order SEED] [--verbose] [--trace] [--action quit|back|kill|both] [--every N] [--phase K]\n"
               "  [--presses none|games|all] [--press-every N] [--moment S] [--pass P] [--pauses N]\n"
               "  [--plan KIND:KEY[+S]:ACTION,...] [--at EVENT/WHEN/ACTION,...] [--window W]\n"
               "  [--cover FILE] [--after FILE] [--follow N] [--keep] [--turn GROUP] [--oracle player|bot]\n"
               "  [--sample N|cover] [--shard I/N] [--bot-sample N|cover] [--bot-events N] [--case N] [--path POINTER]\n"
               "  [--numbers] [--list] [--strict] [--budget S]\n"
               "  damage also takes --chapter scr|sgm: the replay hub and the secret game on a player's walk\n"
               "  (the bot does not play them: --bot-sample applies to std and ext only)\n");
  return 2;
}

// A refused argument: one line and the usage's exit code.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "qv-sweep: %s\n", why.c_str());
  return 2;
}

// "a, b or c"
std::string Choices(const std::vector<std::string>& c) {
  std::string out;
  for (size_t i = 0; i < c.size(); ++i) out += (i ? i + 1 == c.size() ? " or " : ", " : "") + c[i];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Line by line: a run that dies still shows the case it died in.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 2) return Usage();
  Args a;
  a.mode = argv[1];
  if (a.mode == "cover") return sweep::Cover(std::vector<std::string>(argv + 2, argv + argc));
  if (a.mode != "interrupt" && a.mode != "order" && a.mode != "reach" && a.mode != "damage")
    return Refuse("no mode \"" + a.mode + "\": interrupt, order, reach, damage or cover");
  a.argv = "qv-sweep";
  for (int i = 1; i < argc; ++i) a.argv += " " + Quote(argv[i]);
  std::vector<std::string> chapters = {"std", "ext", "both"};
  if (a.mode == "damage") chapters = {"std", "ext", "both", "scr", "sgm"};
  for (int i = 2; i < argc; ++i) {
    const std::string o = argv[i];
    if (o == "--verbose") {
      a.cfg.verbose = true;
      continue;
    }
    if (o == "--trace") {
      a.cfg.trace = a.cfg.verbose = true;
      continue;
    }
    if (o == "--numbers" || o == "--list" || o == "--strict" || o == "--keep") {
      (o == "--list" ? a.list : o == "--strict" ? a.strict : o == "--keep" ? a.keep : a.numbers) = true;
      continue;
    }
    if (i + 1 >= argc) return Refuse(o.rfind("--", 0) == 0 ? o + " needs a value" : "no option " + o);
    const std::string v = argv[++i];
    double d = 0;
    const bool is_num = Num(v.c_str(), d);
    auto one_of = [&](std::string& to, const std::vector<std::string>& c) {
      if (std::find(c.begin(), c.end(), v) == c.end()) return Refuse(o + " takes " + Choices(c) + ", not \"" + v + "\"");
      to = v;
      return 0;
    };
    // A whole number of at least `lo`.
    auto whole = [&](auto& to, double lo) {
      if (!is_num || d != std::floor(d) || d < lo || d > 1e15)
        return Refuse(o + " takes a whole number of at least " + std::to_string(int(lo)) + ", not \"" + v + "\"");
      to = static_cast<std::remove_reference_t<decltype(to)>>(d);
      return 0;
    };
    auto seconds = [&](double& to) {
      if (!is_num) return Refuse(o + " takes a number of seconds, not \"" + v + "\"");
      to = d;
      return 0;
    };
    int r = 0;
    if (o == "--chapter") r = one_of(a.chapter, chapters);
    else if (o == "--platform") r = one_of(a.cfg.platform, {"pc", "android"});
    else if (o == "--oracle") r = one_of(a.cfg.oracle, {"player", "bot"});
    else if (o == "--action") r = one_of(a.action, {"quit", "back", "kill", "both"});
    else if (o == "--presses") r = one_of(a.presses, {"none", "games", "all"});
    else if (o == "--at") a.at = v;
    else if (o == "--plan") a.plan = v;
    else if (o == "--path") a.path = v;
    else if (o == "--cover") a.cover = v;
    else if (o == "--turn") a.turn.push_back(v);
    else if (o == "--after") a.after.push_back(v);
    else if (o == "--width") {
      // The screens the game lays itself out for.
      if (!is_num || d < 1024 || d > 1366) return Refuse("--width takes 1024 to 1366, not \"" + v + "\"");
      a.cfg.width = d;
    } else if (o == "--seed") r = whole(a.cfg.seed, 0);
    else if (o == "--order") r = whole(a.cfg.order, 0);
    else if (o == "--every") r = whole(a.every, 1);
    else if (o == "--phase") r = whole(a.phase, 0);
    else if (o == "--pass") r = whole(a.pass, 0);
    else if (o == "--press-every") r = whole(a.press_every, 1);
    else if (o == "--pauses") r = whole(a.pauses, 0);
    else if (o == "--window") r = whole(a.window, 1);
    else if (o == "--follow") r = whole(a.follow, 0);
    else if (o == "--moment") r = seconds(a.moment);
    else if (o == "--budget") r = seconds(a.cfg.budget);
    else if (o == "--sample") {
      if (v == "cover") a.cover_sample = true;
      else r = whole(a.sample, 1);
    } else if (o == "--bot-sample") {
      if (v == "cover") a.bot_cover = true;
      else r = whole(a.bot_sample, 0);
    }
    else if (o == "--bot-events") r = whole(a.bot_events, 0);
    else if (o == "--case") r = whole(a.only_case, 0);
    else if (o == "--shard") {
      int n = 0;
      if (std::sscanf(v.c_str(), "%d/%d%n", &a.shard, &a.shards, &n) != 2 || n != int(v.size()) || a.shards < 1 ||
          a.shard < 0 || a.shard >= a.shards)
        return Refuse("--shard takes I/N with 0 <= I < N, not \"" + v + "\"");
    } else
      return Refuse("no option " + o + " (qv-sweep alone shows the options)");
    if (r) return r;
  }
  a.phase %= a.every;
  if (a.mode == "interrupt") return Interrupt(a);
  if (a.mode == "order") {
    if (!a.cfg.order) a.cfg.order = a.cfg.seed;
    // A failed run leaves no file behind for the check over all seeds.
    if (!a.cover.empty()) std::remove(a.cover.c_str());
    a.presses = "none";
    a.every = 1 << 30;
    a.phase = -1;
    return Interrupt(a);
  }
  if (a.mode == "reach") {
    a.cfg.reach = true;
    a.presses = "none";
    a.every = 1 << 30;
    a.phase = -1;
    return Interrupt(a);
  }
  return Damage(a);
}
