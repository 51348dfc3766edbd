// A seeded random player on the shipped game: clicks at points the hit test
// answers, drags of bar items onto what lies under them, back keys, keys and
// waits, over the menu, chapter 1 and the bonus chapter's entry. It fails on
// a handler that failed, and on input that stays blocked while nothing
// moves that could ever lift it.
//
//   qv-soak [--seed N] [--seeds N] [--seconds S] [--leg 0|1|2] [--width W] [--verbose]
//
// Each seed plays three legs of S/3 simulated seconds each, on a fresh
// data folder: the menu from a first start, then the story level, then the
// bonus chapter. Odd seeds play on a phone (back key, consent dialog); the
// story leg starts in turn in each built room. `--width` plays on a
// screen that wide (1024 by default; 1366 for the wide field).
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/textcall.h"
#include "game/levels/common/common_impl.h"
#include "game/register.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_inventory.h"
#include "game/shared/room/room.h"
#include "tests/support/test_engine.h"
#include "tests/support/watch.h"

namespace {

using qvtest::Reachable;
using qvtest::Target;

class Player {
 public:
  // The field grows from the 4:3 middle to both sides on a wider screen.
  Player(eng::Engine& e, uint64_t seed, bool verbose)
      : e_(e), rng_(seed), verbose_(verbose), w_(e.display().app_w), x0_((1024 - w_) / 2), watch_(e) {}

  // Plays for `seconds` of simulated time; false with `fault` set on a fault.
  bool Play(double seconds, const std::string& leg) {
    leg_ = leg;
    const double end = e_.runtime().now() + seconds;
    while (e_.runtime().now() < end && !e_.closed()) {
      if (!Act()) return false;
    }
    return true;
  }
  std::string fault;

 private:
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  eng::Point2 AnyPoint() { return {Uniform(x0_, x0_ + w_), Uniform(0, qvtest::kFieldH)}; }
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  void Log(const std::string& step) {
    char t[32];
    std::snprintf(t, sizeof t, "%9.2f ", e_.runtime().now());
    recent_.push_back(t + qvtest::Where() + ": " + step);
    if (recent_.size() > 25) recent_.pop_front();
    if (verbose_) std::printf("%s\n", recent_.back().c_str());
  }

  // One frame, then the checks.
  bool Frame() {
    e_.Frame();
    const std::string why = watch_.Check();
    return why.empty() || Fail(why);
  }
  bool Fail(const std::string& why) {
    fault = leg_ + ": " + why + " " + watch_.Describe();
    fault += "\n  last steps:";
    for (const std::string& s : recent_) fault += "\n    " + s;
    return false;
  }

  bool Frames(double seconds) {
    for (double t = 0; t < seconds; t += e_.step())
      if (!Frame()) return false;
    return true;
  }

  bool Act() {
    const double roll = Uniform(0, 1);
    eng::Input& in = e_.input();
    if (roll < 0.45) {
      std::vector<Target> t = Reachable(e_, true);
      if (t.empty()) return Wait();
      const Target& c = t[Pick(t.size())];
      Log("click " + c.name);
      in.MoveTo(c.at);
      in.Down(c.at);
      if (!Frame()) return false;
      in.Up(c.at);
      return Frames(Uniform(0, 0.5));
    }
    if (roll < 0.52) {
      const eng::Point2 p = AnyPoint();
      Log("click at " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
      in.MoveTo(p);
      in.Down(p);
      in.Up(p);
      return Frames(Uniform(0, 0.5));
    }
    if (roll < 0.64) return Drag();
    if (roll < 0.69) {
      Log("back");
      in.Back();
      return Frames(Uniform(0, 0.7));
    }
    if (roll < 0.72) {
      static const int kKeys[] = {13, 27, 32, 49, 50, 51, 72, 83, 112};
      const int k = kKeys[Pick(std::size(kKeys))];
      Log("key " + std::to_string(k));
      in.Key(k);
      return Frames(0.1);
    }
    return Wait();
  }

  bool Wait() {
    const double t = Uniform(0, 1) < 0.8 ? Uniform(0.05, 1.5) : Uniform(2, 12);
    Log("wait " + std::to_string(t));
    return Frames(t);
  }

  // A bar item (or another draggable thing) dropped on something the hit
  // test finds, or on a point of the field.
  bool Drag() {
    std::vector<Target> from;
    if (auto* bar = e_.modules().Find<game::IntInventory>("int_inventory"))
      for (const auto& it : bar->objects())
        if (eng::Object* o = e_.scene().Find(it.name); o && e_.scene().TakesInput(*o)) {
          const eng::Point2 p = e_.scene().WorldPos(*o);
          if (e_.scene().HitTest(p) == o) from.push_back({o->name, p});
        }
    for (const Target& t : Reachable(e_, false))
      if (e_.scene().Find(t.name)->drag) from.push_back(t);
    if (from.empty()) return Wait();
    const Target& a = from[Pick(from.size())];
    std::vector<Target> to = Reachable(e_, true);
    const Target b = to.empty() || Uniform(0, 1) < 0.2
                         ? Target{"a point", AnyPoint()}
                         : to[Pick(to.size())];
    Log("drag " + a.name + " onto " + b.name);
    eng::Input& in = e_.input();
    in.MoveTo(a.at);
    eng::Object* hit = in.Down(a.at);
    if (!Frame()) return false;
    if (hit && hit->drag && hit->name == a.name && e_.scene().Find(a.name)) in.DragStart(*hit);
    for (int i = 1; i <= 8; ++i) {
      in.Move({a.at.x + (b.at.x - a.at.x) * i / 8, a.at.y + (b.at.y - a.at.y) * i / 8});
      if (!Frame()) return false;
    }
    in.Release(b.at);
    return Frames(Uniform(0.1, 1));
  }

  eng::Engine& e_;
  std::mt19937_64 rng_;
  bool verbose_;
  double w_, x0_;
  std::string leg_;
  qvtest::Watch watch_;
  std::deque<std::string> recent_;
};

eng::EngineOptions Options(uint64_t seed, double width) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.screen_w = static_cast<int>(width);
  // The shipped game alone: no fixture assets in front of it.
  opt.asset_roots.erase(opt.asset_roots.begin());
  opt.seed = seed;
  opt.platform.name = seed % 2 ? "android" : "pc";
  return opt;
}

// One leg on a fresh engine; `into` runs after the start-up, before the play.
bool Leg(uint64_t seed, int leg, double seconds, double width, const std::string& name, bool profile, const char* level,
         bool verbose, std::string& fault) {
  qvtest::TestEngine e(Options(seed, width));
  game::RegisterModules(e->modules());
  if (profile) {
    e->profiles().Add("Soak");
    e->profiles().Select("Soak");
  }
  e->Boot(game::kCommonPath, eng::TextCall{false, "common", "Start", {}});
  e->Settle(30);
  if (level) {
    game::Common::Get()->LevelSwitch(level, {});
    e->Settle(30);
  }
  // The story leg starts at one of the built rooms, the story played up to
  // its first entry, so that every built room gets its share of the play.
  const std::pair<const char*, const char*> starts[] = {
      {"", ""},          {"opn_cave", "rm_cave"}, {"opn_square", "rm_square"}, {"opn_gateway", "rm_gateway"},
      {"opn_darkstreet", "rm_darkstreet"},
      {"opn_neartower", "rm_neartower"},
      {"opn_forestglade", "rm_forestglade"},
      {"opn_home", "rm_home"},
      {"opn_atchapel", "rm_atchapel"},
      {"opn_chapel", "rm_chapel"},
      {"opn_nearhome", "rm_nearhome"},
      {"opn_hall", "rm_hall"},
      {"opn_cabinet", "rm_cabinet"},
      {"opn_grievingangel", "rm_grievingangel"},
      {"opn_nearcastle", "rm_nearcastle"},
      {"opn_throneroom", "rm_throneroom"},
      {"opn_tower", "rm_tower"},
      {"opn_balcony", "rm_balcony"},
      {"opn_oldcastle", "rm_oldcastle"},
  };
  // The bonus leg likewise at the bonus chapter's built rooms.
  const std::pair<const char*, const char*> bonus_starts[] = {
      {"", ""}, {"opn_towngatesext", "rm_towngatesext"}, {"opn_squareext", "rm_squareext"},
      {"opn_firstfloorext", "rm_firstfloorext"},
      {"opn_gatewayext", "rm_gatewayext"},
      {"opn_lakeext", "rm_lakeext"},
      {"opn_relicshallext", "rm_relicshallext"},
      {"opn_ruinesext", "rm_ruinesext"},
      {"opn_nearfountext", "rm_nearfountext"},
      {"opn_fountext", "rm_fountext"}};
  if (leg == 1 || leg == 2) {
    const auto& [upto, room] =
        leg == 1 ? starts[(seed + 3) % std::size(starts)] : bonus_starts[seed % std::size(bonus_starts)];
    if (*upto) {
      eng::Json& progress = game::Save()["progress"][leg == 1 ? "std" : "ext"];
      for (const std::string& ev : game::G().progress_names) {
        if (ev == upto) break;
        progress[ev] = {{"done", 1}, {"start", 1}};
      }
      progress["common"]["currentroom"] = room;
      game::Common::Get()->LevelSwitch(level, {});
      e->Settle(30);
    }
  }
  Player p(*e, seed * 3 + leg, verbose);
  if (p.Play(seconds, name)) return true;
  fault = p.fault;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t first = 1, seeds = 1;
  double only = -1;
  double seconds = 600, width = 1024;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto num = [&](double& out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      out = std::strtod(argv[++i], &end);
      return end && !*end && out >= 0;
    };
    double v = 0;
    if (a == "--seed" && num(v)) first = uint64_t(v);
    else if (a == "--seeds" && num(v) && v >= 1) seeds = uint64_t(v);
    else if (a == "--seconds" && num(v)) seconds = v;
    else if (a == "--leg" && num(v) && v < 3) only = v;
    else if (a == "--width" && num(v) && v >= eng::kScreenWMin && v <= eng::kScreenWMax) width = v;
    else if (a == "--verbose") verbose = true;
    else {
      std::fprintf(stderr, "usage: qv-soak [--seed N] [--seeds N] [--seconds S] [--leg 0|1|2] [--width W] [--verbose]\n");
      return 2;
    }
  }
  int faults = 0;
  for (uint64_t s = first; s < first + seeds; ++s) {
    const struct {
      const char* name;
      bool profile;
      const char* level;
    } legs[] = {{"menu", false, nullptr}, {"chapter 1", true, "level"}, {"bonus chapter", true, "levelext"}};
    for (int i = 0; i < 3; ++i) {
      if (only >= 0 && i != int(only)) continue;
      const auto& l = legs[i];
      std::string fault;
      if (!Leg(s, i, seconds / 3, width, l.name, l.profile, l.level, verbose, fault)) {
        std::printf("seed %llu: %s\n", static_cast<unsigned long long>(s), fault.c_str());
        ++faults;
      }
    }
  }
  std::printf("%llu seed(s), %.0f s each, %.0f wide: %d fault(s)\n", static_cast<unsigned long long>(seeds), seconds, width,
              faults);
  return faults ? 1 : 0;
}
