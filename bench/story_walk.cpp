// The main story walked at speed: its places entered through their gates
// with the front end's pointer, a settle after each step.
#include "bench/walker.h"

#include <algorithm>
#include <sstream>

#include "bench/bench.h"
#include "bench/game.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/story_places.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"

namespace bench {

namespace {

constexpr const char* kFrameClose = "obj_int_frame_subroom_right";
// The tip bubble's buttons: a player takes the tip to walk on.
constexpr const char* kTipButtons[] = {"obj_int_tutorial_buttons_left", "obj_int_tutorial_buttons_center",
                                       "obj_int_tutorial_buttons_right"};

// Where a gate leads: its kind without the "g", then its third word.
std::string GateTarget(const std::string& gate) {
  std::vector<std::string> words = game::CommonImpl::StringDivide(gate);
  if (words.size() < 3 || words[0].size() < 2) return "";
  return words[0].substr(1) + "_" + words[2];
}

bool IsZoomIn(const std::string& place) { return place.rfind("zz_", 0) == 0; }
bool IsRoom(const std::string& place) { return place.rfind("rm_", 0) == 0; }

}  // namespace

Walker::Walker(eng::Engine& e, std::ostream& sink) : e_(e), script_(e, sink, sink) {}

std::string Walker::Where() const {
  game::Common* c = game::Common::Get();
  if (!c) return "";
  std::string zz = c->GetCurrentSubRoom();
  return zz.empty() ? c->GetCurrentRoom() : zz;
}

std::vector<std::string> Walker::OpenGates(const std::string& place) const {
  std::vector<std::string> out;
  for (const std::string& gate : game::SmartHint::GetObjGates(place)) {
    eng::Point2 at;
    if (!GateTarget(gate).empty() && Reaches(gate, at)) out.push_back(gate);
  }
  return out;
}

bool Walker::CanPress(const std::string& name) const {
  eng::Point2 at;
  return Reaches(name, at);
}

bool Walker::Reaches(const std::string& name, eng::Point2& at) const {
  eng::Object* o = e_.scene().Find(name);
  const double w = e_.display().app_w;
  return o && e_.scene().ReachPoint(*o, {(1024 - w) / 2, 0, w, 768}, at);
}

bool Walker::TakeTips() {
  // A tip that a click does not close must not hold the walk for ever.
  constexpr int kMostTips = 8;
  bool took = false;
  for (int n = 0, again = 1; again && n < kMostTips; ++n) {
    again = 0;
    for (const char* b : kTipButtons) {
      eng::Point2 at;
      if (Reaches(b, at) && Click(at)) {
        took = true;
        again = 1;
        break;
      }
    }
  }
  return took;
}

bool Walker::Click(eng::Point2 at) {
  std::ostringstream line;
  line << "click " << at.x << " " << at.y;
  if (!script_.Line(line.str())) return false;
  simulated_ += e_.Settle();
  ++steps_;
  return true;
}

bool Walker::Press(const std::string& name) {
  eng::Point2 at;
  if (!Reaches(name, at) || !Click(at)) return false;
  TakeTips();
  return true;
}

bool Walker::CloseZoomIn() { return Press(kFrameClose); }

void Walker::Frame() {
  e_.Frame();
  simulated_ += e_.step();
}

int BotPlay::Count(Walker& w) {
  const eng::Json& rec = w.engine().profiles().Record();
  const std::string type = game::CurrentProgress();
  const eng::Json* prg = game::Find(rec, {"progress", type});
  int added = 0;
  if (!prg || !prg->is_object()) return 0;
  for (const std::string& ev : game::G().progress_names) {
    const eng::Json* r = game::Find(*prg, {ev});
    if (r && game::Num(r, "done") == 1) added += done_.insert(type + "/" + ev).second;
  }
  return added;
}

bool BotPlay::Step(Walker& w) {
  eng::Engine& e = w.engine();
  // The events are read every few frames: a step's action takes many.
  for (int f = 0;; ++f) {
    if (e.closed()) {
      end_ = "quit";
      return false;
    }
    if (w.simulated() >= max_) {
      end_ = "time";
      return false;
    }
    w.Frame();
    if (f % 6 != 0) continue;
    if (Count(w) > 0) return true;
    const eng::Json st = e.modules().CallIf("botcontroller", "PlayStatus").json();
    if (st.is_object() && st.value("stopped", false)) {
      Count(w);
      end_ = st.value("reason", "stop");
      return false;
    }
  }
}

GateGraphWalk::GateGraphWalk(Walker& w, const std::set<std::string>& avoid) : avoid_(avoid) {
  entered_.insert(w.Where());
  path_.push_back(Open(w.Where(), ""));
}

GateGraphWalk::Frame GateGraphWalk::Open(const std::string& place, const std::string& from) {
  Frame f{place, {}, from};
  game::CommonImpl* impl = game::CommonImpl::Get();
  if (!impl) return f;
  const auto& links = impl->smart_hint.connections_full;
  auto it = links.targets.find(place);
  if (it == links.targets.end()) return f;
  const std::vector<std::string> gates = game::SmartHint::GetObjGates(place);
  for (const std::string& target : it->second)
    for (const std::string& gate : gates)
      if (GateTarget(gate) == target && !game::IsStandIn(target)) {
        f.todo.push_back(gate);
        break;
      }
  return f;
}

bool GateGraphWalk::Step(Walker& w) {
  Frame& top = path_.back();
  while (!top.todo.empty()) {
    const std::string gate = top.todo.front();
    top.todo.erase(top.todo.begin());
    const std::string target = GateTarget(gate);
    if (entered_.count(target) || avoid_.count(target) || !w.CanPress(gate)) continue;
    const std::string from = top.place;
    if (!w.Press(gate) || w.Where() != target) {
      astray_ = gate + " led to " + w.Where();
      return false;
    }
    entered_.insert(target);
    path_.push_back(Open(target, from));
    return true;
  }
  if (path_.size() == 1) return false;
  const std::string place = top.place, back = top.back;
  bool ok = false;
  if (IsZoomIn(place)) {
    ok = w.CloseZoomIn();
  } else {
    bool found = false;
    for (const std::string& gate : game::SmartHint::GetObjGates(place))
      if (GateTarget(gate) == back && w.CanPress(gate)) {
        ok = w.Press(gate);
        found = true;
        break;
      }
    // Before its story step a room may open only what lies within it.
    if (!found) {
      const std::vector<std::string> open = w.OpenGates(place);
      if (std::none_of(open.begin(), open.end(), [](const std::string& g) { return IsRoom(GateTarget(g)); })) {
        dead_end_ = place;
        return false;
      }
    }
  }
  if (!ok || w.Where() != back) {
    astray_ = "no way back from " + place + " to " + back + " (in " + w.Where() + ")";
    return false;
  }
  path_.pop_back();
  return true;
}

namespace {

// A part of the walk: the story up to `upto` (not done), entered in `room`.
struct Leg {
  std::string upto, room;
  std::string place;  // the place it is for
};

// Which place a gate of the level's graph leads into from which.
std::string ParentIn(const game::SmartHint::Links& links, const std::string& place) {
  for (const std::string& p : links.places)
    for (const std::string& t : links.targets.at(p))
      if (t == place) return p;
  return "";
}

bool Built(eng::Engine& e, const std::string& place) {
  if (game::IsStandIn(place)) return false;
  return IsZoomIn(place) ? e.scene().Exists(place) : e.modules().Get(place) != nullptr;
}

// Every place of the level's gate graph that is built.
std::set<std::string> GraphPlaces(eng::Engine& e, const game::SmartHint::Links& links) {
  std::set<std::string> out;
  for (const std::string& p : links.places) {
    if (Built(e, p) && !game::SmartHint::GetObjGates(p).empty()) out.insert(p);
    for (const std::string& t : links.targets.at(p))
      if (Built(e, t)) out.insert(t);
  }
  return out;
}

// One leg for each place of the graph: the story just before the place's
// first event (its opening, where it has one), entered in the room whose
// gate leads there; in the story's order.
std::vector<Leg> Legs(eng::Engine& e, const game::SmartHint& hint, const std::set<std::string>& places) {
  const std::vector<std::string>& story = game::G().progress_names;
  std::vector<std::pair<size_t, Leg>> legs;
  for (const std::string& place : places) {
    const std::string parent = ParentIn(hint.connections_full, place);
    if (parent.rfind("rm_", 0) != 0 || !Built(e, parent)) continue;
    std::string first = "opn_" + place.substr(3);
    if (std::find(story.begin(), story.end(), first) == story.end()) {
      auto it = hint.smart_hint_full.find(place);
      if (it == hint.smart_hint_full.end() || it->second.empty()) continue;
      first = it->second.front();
    }
    const size_t at = std::find(story.begin(), story.end(), first) - story.begin();
    if (at < story.size()) legs.push_back({at, {first, parent, place}});
  }
  std::stable_sort(legs.begin(), legs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Leg> out;
  for (const auto& l : legs) out.push_back(l.second);
  return out;
}

// The level entered with the story up to the leg's event, as a save at
// that point holds it.
bool EnterLeg(eng::Engine& e, const Leg& leg) {
  eng::Json& p = e.profiles().Record()["progress"]["std"];
  p = eng::Json::object();
  for (const std::string& ev : game::G().progress_names) {
    if (ev == leg.upto) break;
    p[ev] = {{"done", 1}, {"start", 1}};
  }
  p["common"]["currentroom"] = leg.room;
  double ms = 0;
  if (!EnterLevel(e, "level", ms)) return false;
  e.Settle();
  return true;
}

}  // namespace

void StoryWalk(const Options& opt, std::vector<Figure>& out) {
  Figure speed{"story walk: simulated s per wall s", "x", 10000, false};
  std::set<std::string> entered, places, shut;
  int steps = 0, errors = 0;
  double simulated = 0;
  // The main story is long to walk: a few runs give its median.
  const int runs = std::min(opt.runs, 3);
  for (int r = 0; r < runs && speed.note.empty(); ++r) {
    Game g(opt.play_dir, false);
    eng::Engine& e = g.e();
    g.Boot();
    double ms = 0;
    if (!EnterLevel(e, "level", ms) || !game::CommonImpl::Get()) {
      speed.note = "the main story never opened";
      break;
    }
    const game::SmartHint hint = game::CommonImpl::Get()->smart_hint;
    places = GraphPlaces(e, hint.connections_full);
    std::vector<Leg> legs = Legs(e, hint, places);
    if (opt.check_only && legs.size() > 1) legs.resize(1);
    double wall = 0, run_simulated = 0;
    std::set<std::string> run_entered;
    for (const Leg& leg : legs) {
      // A place an earlier leg went into needs no leg of its own.
      if (run_entered.count(leg.place)) continue;
      // A dead end holds the walk until its story step: the leg starts
      // again without it, for the places it left behind.
      std::set<std::string> dead_ends;
      for (bool again = true; again && speed.note.empty();) {
        again = false;
        if (!EnterLeg(e, leg)) {
          speed.note = "the story did not open at " + leg.upto;
          break;
        }
        std::ostringstream sink;
        Walker w(e, sink);
        const size_t before = e.trace().Count("script error");
        auto t0 = Clock::now();
        w.TakeTips();
        GateGraphWalk walk(w, dead_ends);
        while (walk.Step(w)) {
        }
        wall += MsSince(t0) / 1000;
        run_simulated += w.simulated();
        steps += w.steps();
        errors += w.errors() + static_cast<int>(e.trace().Count("script error") - before);
        entered.insert(walk.entered().begin(), walk.entered().end());
        run_entered.insert(walk.entered().begin(), walk.entered().end());
        if (!walk.astray().empty()) speed.note = "went astray at " + leg.upto + ": " + walk.astray();
        again = !walk.dead_end().empty() && dead_ends.insert(walk.dead_end()).second;
        if (again) shut.insert(walk.dead_end());
      }
      if (!speed.note.empty()) break;
    }
    simulated = run_simulated;
    if (wall > 0) speed.samples.push_back(run_simulated / wall);
  }
  if (speed.note.empty()) {
    std::ostringstream n;
    if (opt.check_only) n << "its first leg only: ";
    n << entered.size() << " of " << places.size() << " built places entered";
    std::vector<std::string> missed;
    for (const std::string& p : places)
      if (!entered.count(p)) missed.push_back(p);
    if (!missed.empty()) {
      n << " (not";
      for (const std::string& p : missed) n << " " << p;
      n << ")";
    }
    if (!shut.empty()) {
      n << "; shut until their step:";
      for (const std::string& p : shut) n << " " << p;
    }
    n << "; " << steps / std::max(runs, 1) << " steps, " << static_cast<long>(simulated) << " simulated s a run";
    if (errors) n << "; errors on the way";
    speed.note = n.str();
  }
  out.push_back(speed);
  BotStory(opt, out);
  out.push_back(PeakMemory("story walk: peak resident memory", ", the bot's run included"));
}

// The story played by the play bot from a fresh profile, as its scenario
// does: from the menu it presses F1, goes on into the bonus chapter at the
// credits and quits when it stops.
void BotStory(const Options& opt, std::vector<Figure>& out) {
  Figure speed{"story by the bot: simulated s per wall s", "x"};
  Figure wall{"story by the bot: wall time", "s"};
  // A run long enough for both chapters; --short only shows that it plays.
  const double max = opt.check_only ? 120 : 20000;
  const int runs = std::min(opt.runs, 3);
  int events = 0;
  std::string end;
  double simulated = 0;
  for (int r = 0; r < runs; ++r) {
    Game g(opt.play_dir, false, "", [](eng::EngineOptions& eo) {
      eo.platform.debug = true;
      eo.config_set = {{"bot.start", "1"}, {"bot.auto_bonus", "true"}};
    });
    std::ostringstream sink;
    auto t0 = Clock::now();
    g.Boot(false);
    Walker w(g.e(), sink);
    BotPlay play(max);
    while (play.Step(w)) {
    }
    const double s = MsSince(t0) / 1000;
    wall.samples.push_back(s);
    if (s > 0) speed.samples.push_back(w.simulated() / s);
    events = play.events();
    end = play.end();
    simulated = w.simulated();
  }
  std::ostringstream n;
  n << events << " events, " << static_cast<long>(simulated) << " simulated s; ended: " << end;
  speed.note = wall.note = n.str();
  out.push_back(wall);
  out.push_back(speed);
}

}  // namespace bench
