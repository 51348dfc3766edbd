
/*
 * Times level starts, room switches, autosaves, the event queue and a long walk, and appends the
 * samples as rows for the table. Apart from the queue, which is driven bare, the cases build a
 * Game, boot it and enter a level before anything is measured. Game time is simulated, so a
 * request is followed by Settle, which runs the frames and returns the simulated seconds they
 * covered. The room cases then idle for that same span and subtract its wall time, which leaves
 * the work of the request itself. Trouble on the way goes into a row's note instead of stopping
 * the benchmark.
 */
#include <filesystem>
#include <memory>
#include <sstream>

#include "apps/quorvane/scenario.h"
#include "bench/alloc.h"
#include "bench/bench.h"
#include "bench/game.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/register.h"
#include "game/shared/common/common.h"
#include "game/shared/common/event_queue.h"
#include "game/shared/room/room.h"
#include "tests/fixture/fixture.h"

namespace bench {

namespace {

// The wall time of `seconds` of frames in which the game only idles.
double IdleMs(eng::Engine& e, double seconds) {
  auto t0 = Clock::now();
  e.Advance(seconds);
  return MsSince(t0);
}

// The count is of the trace so far, so callers take it before and after their work and compare the
// two.
size_t ScriptErrors(eng::Engine& e) { return e.trace().Count("script error"); }

// One level's starts: the first one (which reads the files) and the others,
// with the others' cost per object of the level.
struct StartTargets {
  // A 0 here becomes a Figure with no target, which gets no verdict in the table.
  double first = 0, again = 0;  // ms; 0 for none
};

// All starts of one level share a single Game, which is what makes the first differ from the rest:
// later starts find the engine already warm.
void LevelStarts(const Options& opt, const std::string& label, const std::string& level, bool fixture,
                 StartTargets targets, std::vector<Figure>& out) {
  Figure first{"level start: " + label + ", first", "ms", targets.first};
  Figure again{"level start: " + label, "ms", targets.again};
  Figure per_object{"level start: " + label + ", per object", "us", 1.0};
  Figure allocs{"level start: " + label + ", allocations", "per object", 3.0};
  Game g(opt.play_dir, fixture);
  // Asked before the boot, so that a level whose module is not registered costs nothing. It leaves
  // one row without samples, printed as a dash, and the note says why.
  if (!g.e().modules().Known("assets/levels/" + level + "/mod_" + level)) {
    again.note = "not yet present";
    out.push_back(again);
    return;
  }
  g.Boot();
  size_t objects = 0;
  // The bound is inclusive because start 0 goes to its own row: 7 runs make 8 starts, one first
  // and seven repeated.
  for (int i = 0; i <= opt.runs; ++i) {
    double ms = 0;
    // The two readings enclose the whole of EnterLevel, every frame up to the open room included.
    // Only the calls are used, and freed memory is not subtracted.
    const AllocCount before = Allocations();
    if (!EnterLevel(g.e(), level, ms)) {
      again.note = "the first room never opened";
      break;
    }
    const AllocCount after = Allocations();
    // Read once the room is open, when the scene holds the level's objects; before the switch it
    // would count those of the place being left.
    objects = g.e().scene().size();
    if (i == 0) {
      first.samples.push_back(ms);
      continue;
    }
    again.samples.push_back(ms);
    // Milliseconds to microseconds per object: a start of 2 ms with 4,000 objects gives 0.5 us,
    // within the target of 1.0.
    per_object.samples.push_back(ms * 1000 / static_cast<double>(objects));
    allocs.samples.push_back(static_cast<double>(after.calls - before.calls) / static_cast<double>(objects));
  }
  // The usual note is set only when the loop left none, so that a failure message survives.
  if (again.note.empty()) again.note = "from the switch to the first room's Open, its fade-in included";
  first.note = "the files read and laid out";
  per_object.note = std::to_string(objects) + " objects";
  allocs.note = "the whole start's allocations over its objects";
  for (Figure* f : {&first, &again, &per_object, &allocs}) out.push_back(*f);
}

}  // namespace

void LevelStart(const Options& opt, std::vector<Figure>& out) {
  // The other levels' starts are held to the time per object only.
  LevelStarts(opt, "fixture level", "level", true, {}, out);
  // The first start, which reads the files, may take 25 ms, and each later one 3 ms.
  LevelStarts(opt, "main story", "level", false, {25.0, 3.0}, out);
  LevelStarts(opt, "bonus chapter", "levelext", false, {}, out);
}

void RoomSwitch(const Options& opt, std::vector<Figure>& out) {
  Figure whole{"room switch: request to Open", "ms"};
  Figure own{"room switch: own work", "ms", 0.2};
  Figure zoom{"zoom-in: opened and closed, own work", "ms"};
  Game g(opt.play_dir, true);
  eng::Engine& e = g.e();
  g.Boot();
  double ms = 0;
  if (!EnterLevel(e, "level", ms)) {
    own.note = "the fixture level never opened";
    out.push_back(own);
    return;
  }
  game::Common& c = *game::Common::Get();
  const size_t errors = ScriptErrors(e);
  for (int i = 0; i < opt.runs; ++i) {
    // Even runs go to the yard and odd ones to the hall, so no request names the room the previous
    // run went to.
    const std::string to = i % 2 ? "rm_fxhall" : "rm_fxyard";
    auto t0 = Clock::now();
    c.GotoRoom(to);
    // Settle runs the switch to its end, fades included. The simulated seconds it returns tell
    // IdleMs how long to idle for the comparison.
    double spent = e.Settle();
    double total = MsSince(t0);
    if (game::Room::Get()->GetCurrent() != to) own.note = "a switch did not arrive";
    whole.samples.push_back(total);
    // If the switch took 12.0 ms of wall time and idling through the same simulated span takes
    // 11.9 ms, the switch's own work is 0.1 ms. The idling happens after total is read, so it is
    // not part of it.
    own.samples.push_back(total - IdleMs(e, spent));
  }
  if (own.note.empty()) own.note = "minus the frames of its 1 s of fades, idle; its autosave included, the disk's fsync not";
  // With an odd number of runs the last switch ended in the yard, while the zoom-in below is
  // opened from the hall. The way back is settled before the clock of the next loop starts.
  if (game::Room::Get()->GetCurrent() != "rm_fxhall") c.GotoRoom("rm_fxhall");
  e.Settle();
  for (int i = 0; i < opt.runs; ++i) {
    auto t0 = Clock::now();
    c.GotoSubRoom("zz_fxbox", eng::Json{100, 600});
    // One sample holds both the opening and the closing, so the simulated time of both is added up
    // before the idle cost is taken off.
    double spent = e.Settle();
    if (c.GetCurrentSubRoom() != "zz_fxbox") zoom.note = "the zoom-in did not open";
    c.CloseSubRoom();
    spent += e.Settle();
    double total = MsSince(t0);
    zoom.samples.push_back(total - IdleMs(e, spent));
  }
  if (zoom.note.empty()) zoom.note = "minus the frames of its fades, idle";
  // The reading from before the first loop covers the switches and the zoom-ins alike, though the
  // remark goes on the one row.
  if (ScriptErrors(e) != errors) own.note += "; script errors on the way";
  out.push_back(whole);
  out.push_back(own);
  out.push_back(zoom);
}

void Autosave(const Options& opt, std::vector<Figure>& out) {
  using Step = eng::Profiles::WriteStep;
  Figure serialise{"autosave: serialise", "ms"};
  Figure write{"autosave: write", "ms"};
  Figure before{"autosave: before fsync", "ms", 1.0};
  Figure sync{"autosave: fsync", "ms"};
  Figure rename{"autosave: rename", "ms"};
  Figure total{"autosave: total", "ms"};
  Game g(opt.save_dir, true);
  eng::Engine& e = g.e();
  g.Boot();
  double ms = 0;
  EnterLevel(e, "level", ms);

  // The level's record, grown to 100 KB with the kind of entries a long
  // game leaves: finished events and the state of rooms.
  eng::Json& rec = e.profiles().Record();
  eng::Json& progress = rec["progress"]["std"];
  // Serialising the record to measure it is slow, so the size is looked at only when i is a
  // multiple of 100; between those the left side of the condition is true and the loop goes on.
  // The record therefore ends somewhat above 100 KB.
  for (int i = 0; i % 100 || rec.dump(1).size() < 100 * 1024; ++i) {
    const std::string n = std::to_string(i);
    progress["evt_bench_" + n] = {{"done", 1}, {"start", 1}};
    if (i % 8 == 0)
      rec["rooms"]["rm_bench_" + n] = {{"visited", true}, {"items", {"itm_a_" + n, "itm_b_" + n}}, {"state", "open"}};
  }

  // One time per write step, indexed by the step's numeric value. The differences below rely on
  // the steps being numbered 0 to 3 in the order serialised, written, synced, renamed.
  Clock::time_point marks[4];
  e.profiles().SetWriteObserver([&](Step s) { marks[static_cast<int>(s)] = Clock::now(); });
  auto ms_between = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  for (int i = 0; i < opt.runs; ++i) {
    auto t0 = Clock::now();
    if (!e.profiles().Save()) {
      total.note = "the save failed";
      break;
    }
    double all = MsSince(t0);
    // If the marks fall 2, 3, 8 and 9 ms after t0, serialise is 2, write 1, before fsync 3, fsync
    // 5 and rename 1. The row before fsync is thus the sum of the first two, and the only one here
    // with a target.
    serialise.samples.push_back(ms_between(t0, marks[0]));
    write.samples.push_back(ms_between(marks[0], marks[1]));
    before.samples.push_back(ms_between(t0, marks[1]));
    sync.samples.push_back(ms_between(marks[1], marks[2]));
    rename.samples.push_back(ms_between(marks[2], marks[3]));
    total.samples.push_back(all);
  }
  // The observer refers to the local marks, which go out of scope before g and its engine do, so
  // it is taken off first.
  e.profiles().SetWriteObserver({});
  std::ostringstream size;
  // The size is given twice: indented, as the loop above measured it, and compact.
  size << "a record of " << rec.dump(1).size() / 1024 << " KB, " << rec.dump().size() / 1024 << " KB as written";
  serialise.note = size.str();
  rename.note = "and the folder's fsync";
  for (Figure* f : {&serialise, &write, &before, &sync, &rename, &total}) out.push_back(*f);
}

void Queue(const Options& opt, std::vector<Figure>& out) {
  std::vector<Figure> per;
  for (size_t n : {size_t{10000}, size_t{100000}, size_t{1000000}}) {
    Figure f{"event queue: " + std::to_string(n) + " handlers", "ns/handler", 15.0};
    // A long story's thousand events share the handlers; a quarter of them
    // wait for another place, so that the run steps past them and a second
    // run takes them.
    constexpr size_t kEvents = 1000;
    // The number of events stays fixed and the handlers per event grow: 10, 100 and 1,000.
    const size_t kPerEvent = n / kEvents;
    std::vector<std::string> events;
    for (size_t i = 0; i < kEvents; ++i) events.push_back("evt_" + std::to_string(i));
    // The first queues of a size take their memory fresh from the system,
    // page by page; the rounds before the measured ones pay for that.
    const int warm = opt.check_only ? 0 : 2;
    // Rounds below zero are the warm ones: with 7 runs r goes from -2 to 6, and only 0 to 6 leave
    // a sample.
    for (int r = -warm; r < opt.runs; ++r) {
      game::EventQueue q;
      size_t ran = 0;
      // Half of the handlers are instant, and the others are split between the two rooms. With 10
      // per event, j of 0, 2, 4, 6 and 8 are instant, 1, 5 and 9 go to rm_a, 3 and 7 to rm_b.
      for (const auto& ev : events)
        for (size_t j = 0; j < kPerEvent; ++j)
          q.AddSubscriber(ev, [&ran] { ++ran; }, j % 4 == 3 ? "rm_b" : j % 2 ? "rm_a" : game::kInstant);
      // Subscribing is left out of the time; queueing and both runs are in it.
      auto t0 = Clock::now();
      for (const auto& ev : events) q.AddSubscribersToQueue(ev);
      q.CallRoomEventHandlers("rm_a");
      q.CallRoomEventHandlers("rm_b");
      double ms = MsSince(t0);
      // Each handler adds one to ran, so a handler skipped or run twice shows up here unless the
      // two cancel out.
      if (ran != n) f.note = "ran " + std::to_string(ran) + " of them";
      // Milliseconds to nanoseconds per handler: 1 ms for 100,000 handlers is 10 ns.
      if (r >= 0) f.samples.push_back(ms * 1e6 / static_cast<double>(n));
    }
    if (f.note.empty()) f.note = "queued and run, over 1,000 events, after two rounds unmeasured";
    per.push_back(f);
  }
  Figure growth{"event queue: growth 10,000 to 1,000,000", "x", 1.2};
  // The sizes were measured in ascending order, so the last is the largest. Medians of 12 and 10
  // ns give 1.2, which just meets the target; a cost that grew with the queue's length would go
  // far beyond it.
  growth.samples.push_back(per.back().Median() / per.front().Median());
  growth.note = "time per handler, largest over smallest";
  for (auto& f : per) out.push_back(f);
  out.push_back(growth);
}

// Each run plays its laps in a new game, and every step is checked against the place it should
// lead to, because a lap only makes sense when each step starts where the last one ended.
void Walk(const Options& opt, std::vector<Figure>& out) {
  Figure speed{"walk: simulated s per wall s", "x", 10000, false};
  enum Kind { Gate, Click, Close };
  struct Step {
    Kind kind;
    const char* name;
    const char* arrives;  // the room or zoom-in on screen afterwards
  };
  // A lap through every place of the fixture level, back to the hall.
  static const Step kLap[] = {
      {Gate, "gzz_fxhall_fxbox", "zz_fxbox"},
      {Close, "", "rm_fxhall"},
      {Click, "gfx_fxhall_door", "rm_fxyard"},
      {Gate, "gmg_fxyard_fxpuzzle", "mg_fxpuzzle"},
      {Gate, "grm_fxpuzzle_fxhall", "rm_fxhall"},
      {Gate, "gho_fxhall_fxscene", "ho_fxscene"},
      {Gate, "grm_fxscene_fxyard", "rm_fxyard"},
      {Gate, "grm_fxyard_fxporch", "rm_fxporch"},
      {Gate, "gzz_fxporch_fxdrawer", "zz_fxdrawer"},
      {Close, "", "rm_fxporch"},
      {Gate, "grm_fxporch_fxattic", "rm_fxattic"},
      {Gate, "grm_fxattic_fxporch", "rm_fxporch"},
      {Gate, "gmg_fxporch_fxlock", "mg_fxlock"},
      {Gate, "grm_fxlock_fxporch", "rm_fxporch"},
      {Gate, "gho_fxporch_fxshelf", "ho_fxshelf"},
      {Gate, "grm_fxshelf_fxporch", "rm_fxporch"},
      {Gate, "grm_fxporch_fxhall", "rm_fxhall"},
  };
  for (int r = 0; r < opt.runs; ++r) {
    Game g(opt.play_dir, true);
    eng::Engine& e = g.e();
    fx::Hooks& h = fx::hooks();
    h.rooms = {"rm_fxhall", "rm_fxyard", "mg_fxpuzzle", "ho_fxscene", "rm_fxporch", "rm_fxattic", "mg_fxlock",
               "ho_fxshelf"};
    h.events = {"opn_fxhall", "get_fxkey", "opn_fxyard", "opn_fxporch", "opn_fxattic"};
    g.Boot();
    double ms = 0;
    if (!EnterLevel(e, "level", ms)) {
      speed.note = "the fixture level never opened";
      break;
    }
    std::ostringstream sink;
    // The script's output goes to a stream nobody prints; what counts is its number of errors,
    // read for the note.
    qv::Scenario script(e, sink, sink);
    const size_t errors = ScriptErrors(e);
    double simulated = 0;
    auto t0 = Clock::now();
    bool astray = false;
    for (int lap = 0; lap < opt.walk_laps && !astray; ++lap) {
      for (const Step& s : kLap) {
        // Gates are entered by calling their handler directly, while a click goes through the
        // scenario's pointer command.
        if (s.kind == Gate) game::CommonImpl::Get()->Gate_MDown(s.name);
        if (s.kind == Click) script.Line(std::string("click ") + s.name);
        if (s.kind == Close) game::Common::Get()->CloseSubRoom();
        simulated += e.Settle();
        game::Common* c = game::Common::Get();
        // An open zoom-in lies over its room, so its name comes first and the room's is used only
        // when there is none.
        std::string at = c->GetCurrentSubRoom().empty() ? c->GetCurrentRoom() : c->GetCurrentSubRoom();
        if (at != s.arrives) {
          speed.note = std::string("went astray at ") + s.name + ": in " + at;
          astray = true;
          // This leaves only the current lap; the flag ends the loop over the laps, and after it
          // the runs.
          break;
        }
      }
    }
    double wall = MsSince(t0) / 1000;
    if (astray) break;
    // 1,500 simulated seconds in 0.1 s of wall time make 15,000, above the target, which is a
    // lower limit here.
    speed.samples.push_back(simulated / wall);
    if (speed.note.empty()) {
      std::ostringstream n;
      n << opt.walk_laps << " laps of " << std::size(kLap) << " steps, " << static_cast<long>(simulated)
        << " simulated s";
      if (ScriptErrors(e) != errors || script.errors()) n << "; errors on the way";
      speed.note = n.str();
    }
  }
  out.push_back(speed);
  // The peak is a high-water mark, so it still includes the games that were destroyed at the end
  // of their runs.
  out.push_back(PeakMemory("walk: peak resident memory"));
}

}  // namespace bench
