/*
 * Runs a scripted game session: a command line sets up one engine, and a script then drives it
 * line by line. FrontMain checks the options, the script and the data folder before the engine is
 * built, so those refusals start no game. Scenario::Run passes each line to Line, which splits it
 * into words and does the work itself or hands it to a helper such as Drag, Show or Play. A
 * failing handler goes through Error, which counts the failure, and the count decides the exit
 * status. Answers and failure reasons go to separate streams.
 */
#include "apps/quorvane/scenario.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "engine/platform.h"
#include "engine/sceneload.h"

namespace qv {

namespace {

// Start uses this path three times: to check that the module is registered, to boot the first time
// and to switch level later.
constexpr const char* kFrameworkPath = "assets/shared/mod_common";
// The longest one command may move the clock: an hour of frames still runs
// in moments, while a script's typo such as 1e9 would run for days.
constexpr double kMaxAdvance = 3600;

// The limits in this text are written by hand: 3600, 16384, 1000000 and the 4 px step repeat
// kMaxAdvance, kDragMoves, kPointReach and kDragStep, so a change to one of those must be made
// here too.
const char* kHelp = R"(usage: quorvane [options] run [SCRIPT]
       quorvane --help

Runs the game headless and executes a scenario script (standard input when
SCRIPT is missing or "-"). One command per line; "#" starts a comment.

options:
  --data-dir DIR    where profiles and settings live, made when missing
                    (default $XDG_DATA_HOME/quorvane or ~/.local/share/quorvane)
  --assets DIR      an extra asset root, searched before the shipped one
  --seed N          seed of the random source (default 1)
  --debug           the debug build switch (debug keys reach the game)
  --editor          the editor build switch
  --platform NAME   pc (default), mac, ios or android
  --language CODE   the platform's language (default en)
  --width W         the screen's width in pixels, 1024 (default) to 1366 (the
                    wide screen); the game field grows to both sides
  --platform-fact FACT=VALUE
                    a platform fact, as "platform set" takes it (repeatable)
  --set KEY=VALUE   a configuration value over the configuration file's,
                    as text (repeatable; the play bot's "bot." keys)
  --trace           print trace lines as they come, each prefixed "trace: "
                    (without it, what went wrong at start-up is still
                    printed on the error output, each prefixed "warning: ")

commands:
  start [LEVEL [PARAM]]   the engine's start-up call (Start of common); an
                          error for a level the game does not have
  click WHERE             mouse down and up
  down WHERE | up WHERE   one half of a click (while a drag that a press
                          started is on, up is its drop)
  hover WHERE             the cursor moves there; hover enter and leave
                          follow (a drag that a press started moves along)
  leave NAME              the cursor leaves the object
  drag NAME WHERE...      drag NAME through each place in turn and drop it
                          at the last; the press goes to a point of NAME
                          where the hit test finds it (an error when none
                          in the field is); NAME is pressed when it has no
                          drag flag, and the drag its press starts is
                          followed (without one, the mouse moves held down
                          and is released at the last place)
  platform set FACT VALUE the platform's answer from now on (FACT as show
                          platform names it: sound_device, fullscreen_forced,
                          can_start, consent, internet, expansion,
                          device_model, language; switches take 1 or 0, the
                          others the rest of the line)
  key CODE                a debug key press (--debug only), heard by the
                          game's chapter jumps (F1-F12, 112-123) and cheat keys
  consolekey CODE         a key press at the debug console (--debug only):
                          its hot keys, such as B for the play bot
  back                    the phone back key (--platform android only)
  message NAME [JSON]     an engine message with a parameter table
  type TEXT               text typed into the focused text-entry field
  enter NAME              the Enter key in the text-entry field NAME
  advance SECONDS         move the clock (at most 3600 s at a time)
  play [MAX] [rooms]      the play bot plays (--debug) until it stops, the
                          application ends or MAX seconds of frames ran
                          (default 3600): a "bot: TYPE DONE/TOTAL EVENT" line
                          per finished event (with "rooms": a "room: TYPE
                          ROOM DONE/TOTAL SECONDS s" line per room first
                          reached), then a JSON summary (with "rooms": one
                          line); an error unless the story ended
  settle [MAX]            advance until nothing is pending (at most MAX s,
                          60 by default, MAX at most 3600)
  show object NAME        one line of JSON each
  show save [POINTER]
  show room
  show cursor
  show platform
  show screen             its width and height, and the game field in it
  show sounds             the running sounds: path, channel and loop each
  show trace              trace lines written since the last "show trace"
  profile add NAME | profile select NAME | profile list
                          (NAME is the rest of the line); a refused add
                          says why: the name taken, empty, over 256 bytes or
                          not UTF-8, the list full, the folder not writable
  quit

WHERE is an object's name (the centre of its input area) or a point "X Y"
(or "X,Y") in the game field, each within 1000000. A drag moves every 4 px
along each leg, each move followed by a frame, at most 16384 moves in all.

A line that fails prints "SCRIPT:LINE: " and the reason on the error output
(SCRIPT is "<stdin>" for standard input) and the run goes on: an unknown
command, a bad argument, a missing object, a level that does not exist, a
refused profile, a key or message that nothing listens to (key and
consolekey need --debug, back --platform android), a line left unrun when
the game closed itself.

exit status:
  0  every line ran
  1  a line failed
  2  nothing ran: a bad option, a script that cannot be read, or a data
     folder that is a file or cannot be made or written ("error: " and why)
)";

// Splits at whitespace and knows no quotes, so an argument that may hold spaces is taken with Rest
// from the raw line instead. A blank line gives an empty vector.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The text after the first n words.
std::string Rest(const std::string& s, size_t n) {
  // Skips n times the blanks and the word after them, then the blanks before the remainder. With n
  // = 2, "message hello {"a": 1}" leaves {"a": 1}, its inner spacing kept.
  size_t i = 0;
  for (size_t k = 0; k < n; ++k) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  // With fewer than n words i stops at s.size(), where substr gives an empty string and does not
  // throw.
  return s.substr(i);
}

// A finite number: "inf" or "nan" would stall the clock or run it forever.
bool ParseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so the end test refuses "12px". An empty
  // string also ends on the terminator and needs its own test, and "1e999" overflows to infinity.
  // The number is stored in out even when the answer is false.
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// Reads through double, so "112.0" and "1e2" pass as 112 and 100 while "1.5" fails. The range is
// tested before the cast because converting a double that does not fit an int is undefined; out is
// left alone on failure.
bool ParseInt(const std::string& s, int& out) {
  double d;
  if (!ParseNumber(s, d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
  out = static_cast<int>(d);
  return true;
}

// Output stays JSON whatever bytes a text, a name or a trace line holds.
std::string Dump(const eng::Json& j) { return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace); }

// The centre of an object's input area, in the world.
eng::Point2 Centre(eng::Engine& e, eng::Object& o) {
  eng::Rect r = e.scene().HitArea(o);
  // An area without width or height has no centre to aim at, so the object's own position stands
  // in.
  if (r.w <= 0 || r.h <= 0) return e.scene().WorldPos(o);
  // The centre is worked out in the object's own coordinates and then converted: an area at (-10,
  // -20) of 40 by 60 has its local centre at (10, 10).
  return e.scene().LocalToWorld(o, {r.x + r.w / 2, r.y + r.h / 2});
}

// Moves of a drag: one every kDragStep px along each leg, at most kDragMoves
// in all, so that one line never runs the clock for long.
constexpr double kDragStep = 4;
// At 4 px a move this allows about 65536 px of path, and as each move is followed by a frame it
// also bounds the frames of one drag line.
constexpr int kDragMoves = 16384;
// Points beyond this are refused: a leg between two far ones would overflow.
constexpr double kPointReach = 1e6;

// The game field of the screen's width: the 1024x768 middle grows to both
// sides on a wider screen.
eng::Rect FieldOf(eng::Engine& e) {
  // A width of 1366 gives x = (1024 - 1366) / 2 = -171, so the field runs from -171 to 1195; a
  // width of 1024 starts at 0. Negative x is therefore valid on a wide screen.
  const double w = e.display().app_w;
  return {(1024 - w) / 2, 0, w, 768};
}

// Why the profile store refused an add, as the player would be told.
std::string RefusalOf(eng::AddAnswer answer, const eng::Profiles& p) {
  // There is no default case, so a compiler can point out an answer added to the enum but not
  // here; such a value would fall through to the general text at the end.
  switch (answer) {
    case eng::AddAnswer::Added:
      return "added";
    case eng::AddAnswer::NoName:
      return "a name is needed";
    case eng::AddAnswer::TooLong:
      return "the name is longer than " + std::to_string(eng::kMaxProfileNameBytes) + " bytes";
    case eng::AddAnswer::NotUtf8:
      return "the name is not UTF-8 text";
    case eng::AddAnswer::Taken:
      return "the name is taken";
    case eng::AddAnswer::Full:
      return "the list is full (" + std::to_string(p.max()) + " profiles)";
    case eng::AddAnswer::NoFreeId:
      return "no profile id is free";
    case eng::AddAnswer::NotWritten:
      return "the profile list cannot be written in " + p.dir();
  }
  return "refused";
}

// A line of no command: blank or a comment.
bool NoCommand(const std::vector<std::string>& w) { return w.empty() || w[0][0] == '#'; }

// Looks at the first character alone, which decides how Places reads a word: one starting with a
// digit, sign or dot is a coordinate, so an object with such a name cannot be addressed there.
bool LooksNumeric(const std::string& s) {
  unsigned char c = static_cast<unsigned char>(s[0]);
  return std::isdigit(c) || c == '-' || c == '+' || c == '.';
}

}  // namespace

// Streams cannot be copied, so out and err stay the caller's and must outlive the scenario. The
// source is a label for error messages; nothing is opened by it here.
Scenario::Scenario(eng::Engine& engine, std::ostream& out, std::ostream& err, std::string source)
    : e_(engine), out_(out), err_(err), source_(std::move(source)) {}

// Returns false in every case, so a handler can report and fail in one statement: return
// Error(...). Call it once per failed line, as each call prints a message and raises the count
// that Run turns into the exit status.
bool Scenario::Error(const std::string& why) {
  ++errors_;
  err_ << source_ << ":" << line_ << ": " << why << "\n";
  err_.flush();
  return false;
}

// Appends one Place per object name or coordinate pair. "door 10,20 lamp" becomes the words door,
// 10, 20 and lamp, and so three places: door, the point (10, 20) and lamp. An empty name marks a
// bare point. On failure the places read so far stay in out, so callers must drop it.
bool Scenario::Places(const std::string& cmd, std::string text, std::vector<Place>& out) {
  for (char& c : text)
    if (c == ',') c = ' ';
  auto w = Words(text);
  for (size_t i = 0; i < w.size(); ++i) {
    if (!LooksNumeric(w[i])) {
      eng::Object* o = e_.scene().Find(w[i]);
      if (!o) return Error(cmd + ": no object " + w[i]);
      // The centre is a snapshot from the time of reading; the name is kept beside it so that At
      // can look the object up again later.
      out.push_back({o->name, Centre(e_, *o)});
      continue;
    }
    eng::Point2 p;
    // A coordinate needs a partner: "10" at the end of the line, or "10 door", is a bad point. The
    // size test comes first because the later operands read w[i + 1].
    if (i + 1 >= w.size() || !ParseNumber(w[i], p.x) || !ParseNumber(w[i + 1], p.y) ||
        std::fabs(p.x) > kPointReach || std::fabs(p.y) > kPointReach)
      return Error(cmd + ": bad point " + w[i] + (i + 1 < w.size() ? " " + w[i + 1] : ""));
    out.push_back({"", p});
    // Steps over the y value; the loop's own increment then passes the x value.
    ++i;
  }
  return true;
}

// An object's centre as it is now; one gone since the line was read is
// aimed at where it was.
eng::Point2 Scenario::At(const Place& p) {
  // Bare points do not move, so they skip the lookup.
  if (p.name.empty()) return p.at;
  eng::Object* o = e_.scene().Find(p.name);
  return o ? Centre(e_, *o) : p.at;
}

namespace {

// A leg from (0, 0) to (30, 40) is 50 px, 50 / 4 = 12.5, so 13 moves. A leg of no length still
// counts as one, which gives it a move and a frame and keeps Drag from dividing by zero.
double MovesOfLeg(eng::Point2 from, eng::Point2 to) {
  return std::max(1.0, std::ceil(std::hypot(to.x - from.x, to.y - from.y) / kDragStep));
}

}  // namespace

// Places, reachability and the length of the path are all checked before the first mouse input, so
// a line refused for one of them sends the game none. After that the game reacts to the cursor
// while the drag is under way, so objects are looked up again instead of trusting earlier
// pointers.
bool Scenario::Drag(const std::string& line) {
  auto w = Words(line);
  std::vector<Place> path;
  if (w.size() < 3) return Error("drag: an object and where to drag it are needed");
  if (!Places("drag", Rest(line, 1), path)) return false;
  const std::string name = path.front().name;
  if (name.empty()) return Error("drag: " + w[1] + " is a point, not an object");
  eng::Point2 at = path.front().at;
  // The first place was the object itself; what stays in path are the places to drag it through.
  path.erase(path.begin());
  // The press goes where a player's would: to a point where the hit test
  // finds the object, never onto one that is covered or out of the field.
  eng::Object* o = e_.scene().Find(name);
  if (!o || !e_.scene().ReachPoint(*o, FieldOf(e_), at))
    return Error("drag: no point of " + name + " is reachable");
  double moves = 0;
  // Adds up the legs from the press point on: (100, 100) to (100, 500) to (300, 500) costs 100 +
  // 50 = 150 moves. This uses positions as they are now; the loop below measures each leg again.
  for (size_t i = 0; i < path.size(); ++i) moves += MovesOfLeg(i ? path[i - 1].at : at, path[i].at);
  if (moves > kDragMoves)
    return Error("drag: the path needs " + std::to_string(static_cast<long long>(moves)) + " moves, at most " +
                 std::to_string(kDragMoves));
  eng::Input& in = e_.input();
  in.MoveTo(at);
  // Hover handlers ran on the way; the object may be gone.
  o = e_.scene().Find(name);
  if (!o) return Error("drag: " + name + " went away");
  // An object with the drag flag is picked up directly. Any other gets an ordinary press, and what
  // follows depends on what the game makes of it.
  if (o->drag) {
    in.DragStart(*o);
  } else {
    // The game may start a drag of another object from the press.
    eng::Object* hit = in.Down(at);
    // A press taken by another object is traced and not counted as a failure, and the mouse still
    // follows the path.
    if (hit && hit->name != name) e_.trace().Write("drag of " + name + ": the press was taken by " + hit->name);
    if (!in.dragged()) e_.trace().Write("drag of " + name + ": its press started no drag; the mouse moves held down");
  }
  // An object that moved meanwhile may lengthen a leg; the budget still holds.
  int budget = kDragMoves;
  for (const Place& p : path) {
    // Looked up as each leg begins, so a target that has moved since the line was read is aimed at
    // where it is now. It is not followed further during the leg.
    eng::Point2 to = At(p);
    double dx = to.x - at.x, dy = to.y - at.y;
    // When the budget is short the leg gets fewer, longer moves: with 10 left, a leg that wants 50
    // is covered in 10 steps. A spent budget still allows one move per leg, so n is at least 1 and
    // every place is reached unless the game closes.
    int n = static_cast<int>(std::min(MovesOfLeg(at, to), static_cast<double>(std::max(budget, 1))));
    budget -= n;
    for (int k = 1; k <= n && !e_.closed(); ++k) {
      // The last move takes the target itself, not the interpolated value, so rounding cannot
      // leave the cursor beside it.
      in.Move(k == n ? to : eng::Point2{at.x + dx * k / n, at.y + dy * k / n});
      e_.Frame();
    }
    at = to;
  }
  // A game that closed during the path gets no release, and the line still counts as run.
  if (!e_.closed()) in.Release(at);
  return true;
}

bool Scenario::Platform(const std::vector<std::string>& w, const std::string& line) {
  if (w.size() < 2 || w[1] != "set") return Error("platform: set FACT VALUE");
  if (w.size() < 3) return Error("platform set: a fact name is needed");
  // Taken from the raw line and not from w, so a value of several words keeps its spaces. A
  // missing value reaches SetFact as empty text, and its answer decides whether the line fails.
  std::string value = Rest(line, 3), why;
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
  if (!eng::SetFact(e_.platform().facts, w[2], value, why)) return Error("platform set: " + why);
  return true;
}

// Called before a key or message is sent, because one that nobody listens to would otherwise pass
// as a line that worked. The hint about starting covers a script that sends before its first
// start.
bool Scenario::Listened(const std::string& cmd, const std::string& message) {
  if (e_.messages().Count(message) > 0) return true;
  return Error(cmd + ": nothing listens to " + message + (started_ ? "" : " (the game is not started)"));
}

// "start attic 3" looks for the module assets/levels/attic/mod_attic, then calls Start with the
// texts "attic" and "3"; the parameter is not turned into a number. "menu" skips the level check,
// and a bare "start" passes no arguments.
bool Scenario::Start(const std::vector<std::string>& w) {
  if (w.size() > 3) return Error("start: at most a level and a parameter");
  if (!e_.modules().Known(kFrameworkPath)) return Error("start: no framework module " + std::string(kFrameworkPath));
  // The game starts its menu in place of a level it does not know, which
  // would pass for the level asked for.
  if (w.size() > 1 && w[1] != "menu" && !e_.modules().Known("assets/levels/" + w[1] + "/mod_" + w[1]))
    return Error("start: no level '" + w[1] + "'");
  eng::TextCall call{false, "common", "Start", {}};
  for (size_t i = 1; i < w.size(); ++i) call.args.emplace_back(w[i]);
  // Boot is used once per scenario: started_ is set before the call and never cleared in these
  // methods, so later start lines take the other branch.
  if (!started_) {
    started_ = true;
    e_.Boot(kFrameworkPath, call);
  } else {
    // A running game starts again through a level switch, as the engine would.
    e_.SwitchLevel(kFrameworkPath, call);
    e_.Frame();
  }
  return true;
}

// Blank lines and comments are counted as well, so the number in an error matches the script. The
// result says whether the line worked; Run ignores it because Error has already counted the
// failure.
bool Scenario::Line(const std::string& raw) {
  ++line_;
  std::string line = raw;
  // getline leaves the carriage return of a CRLF script in place. Words would drop it as
  // whitespace, but Rest would carry it into typed text.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  auto w = Words(line);
  if (NoCommand(w)) return true;
  const std::string& cmd = w[0];
  // Reports the missing word or object itself, so a caller that gets null must return false
  // without a second Error.
  auto object = [&](size_t i) -> eng::Object* {
    if (w.size() <= i) {
      Error(cmd + ": an object name is needed");
      return nullptr;
    }
    eng::Object* o = e_.scene().Find(w[i]);
    if (!o) Error(cmd + ": no object " + w[i]);
    return o;
  };

  if (cmd == "start") return Start(w);
  if (cmd == "click" || cmd == "down" || cmd == "up" || cmd == "hover") {
    std::vector<Place> where;
    if (w.size() < 2) return Error(cmd + ": an object name or a point is needed");
    if (!Places(cmd, Rest(line, 1), where)) return false;
    // "click 10 20" is one place and passes; "click door lamp" makes two and is refused.
    if (where.size() != 1) return Error(cmd + ": one object or one point");
    eng::Point2 p = where[0].at;
    eng::Input& in = e_.input();
    if (cmd == "click") {
      eng::Object* hit = in.Down(p);
      // The click goes to whatever the press finds at that point. If this is not the object named,
      // the trace says so and the line still succeeds; a bare point names nothing to compare with.
      if (hit && !where[0].name.empty() && hit->name != where[0].name)
        e_.trace().Write("click on " + where[0].name + " taken by " + hit->name);
      in.Up(p);
    }
    if (cmd == "down") in.Down(p);
    // Release, as at the end of Drag, and not the Up of a click, so that this line can also drop
    // what an earlier "down" began to drag.
    if (cmd == "up") in.Release(p);
    if (cmd == "hover") in.Move(p);
    return true;
  }
  if (cmd == "leave") {
    eng::Object* o = object(1);
    if (!o) return false;
    // The hovered object is left once, through hover; any other is told directly.
    if (e_.input().hovered() == o)
      e_.input().Leave();
    else
      e_.input().Fire(*o, eng::Ev::Leave);
    return true;
  }
  if (cmd == "drag") return Drag(line);
  if (cmd == "platform") return Platform(w, line);
  if (cmd == "key" || cmd == "consolekey") {
    int code;
    if (w.size() != 2 || !ParseInt(w[1], code)) return Error(cmd + ": a key code is needed");
    // Without the switch the engine drops every such key: the chapter jumps,
    // the cheat keys and the console's would all pass for pressed.
    if (!e_.platform().facts.debug) return Error(cmd + ": debug keys need --debug");
    // One message per press: the console's "I" must not also be the game's
    // cheat key that wins both chapters.
    if (cmd == "key") {
      if (!Listened(cmd, eng::msg::kDebugKey)) return false;
      e_.input().Key(code);
    } else {
      if (!Listened(cmd, eng::msg::kConsoleKey)) return false;
      e_.input().ConsoleKey(code);
    }
    return true;
  }
  if (cmd == "back") {
    // Only a phone has the key, and the game hears it there only.
    if (e_.platform().facts.name != "android") return Error("back: the back key is a phone's (--platform android)");
    if (!Listened(cmd, eng::msg::kBackKey)) return false;
    e_.input().Back();
    return true;
  }
  if (cmd == "message") {
    if (w.size() < 2) return Error("message: a name is needed");
    std::string rest = Rest(line, 2);
    // Starts as an empty object so that listeners get a table even when the line gives no JSON.
    eng::Json params = eng::Json::object();
    if (!rest.empty()) {
      std::string why;
      auto parsed = eng::ParseJson(rest, &why);
      if (!parsed) return Error("message: the parameters must be a JSON object; " + why);
      // Valid JSON such as 5 or [1, 2] parses well but is no parameter table, so it needs this
      // second test.
      if (!parsed->is_object()) return Error("message: the parameters must be a JSON object");
      params = std::move(*parsed);
    }
    if (!Listened(cmd, w[1])) return false;
    e_.messages().Send(w[1], params);
    return true;
  }
  if (cmd == "type") {
    // Blanks before the text are lost with the command word, while blanks inside and after it are
    // typed as they stand.
    std::string text = Rest(line, 1);
    if (!e_.input().Type(text)) return Error("type: no text-entry field has the focus");
    return true;
  }
  if (cmd == "enter") {
    if (w.size() != 2) return Error("enter: a text-entry field's name is needed");
    eng::Object* o = e_.scene().Find(w[1]);
    if (!o) return Error("enter: no object " + w[1]);
    if (o->kind != eng::Kind::TextEntry) return Error("enter: " + w[1] + " is no text-entry field");
    // Fired on the named field directly; unlike "type", this line does not ask which field has the
    // focus.
    e_.input().Fire(*o, eng::Ev::TextEnter);
    return true;
  }
  if (cmd == "advance") {
    double s;
    // Zero is accepted. ParseNumber has already refused "nan", which would slip through both
    // comparisons because they are false for it.
    if (w.size() != 2 || !ParseNumber(w[1], s) || s < 0) return Error("advance: a number of seconds is needed");
    if (s > kMaxAdvance) return Error("advance: at most 3600 seconds at a time");
    e_.Advance(s);
    return true;
  }
  if (cmd == "settle") {
    // Stays at 60 when the line gives no number. A failed parse may overwrite it, but the line
    // then returns before using it.
    double max = 60;
    if (w.size() > 2 || (w.size() == 2 && (!ParseNumber(w[1], max) || max < 0)))
      return Error("settle: at most a number of seconds");
    if (max > kMaxAdvance) return Error("settle: at most 3600 seconds");
    e_.Settle(max);
    return true;
  }
  if (cmd == "show") return Show(w, Rest(line, 2));
  if (cmd == "profile") return Profile(w, Rest(line, 2));
  if (cmd == "quit") {
    // Run tests the flag before it reads again, so lines after "quit" are left unread and are no
    // error, unlike those after the game closed itself.
    quit_ = true;
    return true;
  }
  if (cmd == "play") return Play(w);
  return Error("unknown command '" + cmd + "'");
}

// Each item fills j and the single print at the end writes it as one line. A failing item returns
// before that, so it puts nothing on the output stream.
bool Scenario::Show(const std::vector<std::string>& w, const std::string& rest) {
  if (w.size() < 2) return Error("show: what to show is needed");
  const std::string& what = w[1];
  eng::Json j;
  if (what == "object") {
    if (w.size() != 3) return Error("show object: a name is needed");
    if (!e_.scene().Exists(w[2])) return Error("show object: no object " + w[2]);
    j = eng::DescribeObject(e_, w[2]);
  } else if (what == "save") {
    const eng::Json& rec = e_.profiles().Record();
    if (rest.empty()) {
      j = rec;
    } else {
      try {
        // A non-empty JSON pointer must begin with a slash, as in /progress; for "progress" the
        // constructor throws, and the catch turns that into a failed line instead of ending the
        // run.
        eng::Json::json_pointer ptr(rest);
        if (!rec.contains(ptr)) return Error("show save: nothing at " + rest);
        j = rec.at(ptr);
      } catch (const std::exception&) {
        return Error("show save: bad JSON pointer " + rest);
      }
    }
  } else if (what == "room") {
    auto text = [&](const char* mod, const char* op) {
      eng::Value v = e_.modules().CallIf(mod, op);
      // A nil answer is shown as JSON null, which keeps it apart from an empty name.
      return v.is_nil() ? eng::Json() : eng::Json(v.str());
    };
    j = {{"shown", text("room", "GetCurrent")},
         {"room", text("common", "GetCurrentRoom")},
         {"zoom", text("common", "GetCurrentSubRoom")}};
  } else if (what == "sounds") {
    j = eng::Json::array();
    for (const auto& s : e_.runtime().Sounds())
      j.push_back({{"path", s.path}, {"channel", eng::SoundChannelName(s.channel)}, {"loop", s.loop}});
  } else if (what == "cursor") {
    const auto& d = e_.display();
    eng::Point2 c = e_.input().cursor();
    j = {{"x", c.x}, {"y", c.y}, {"shape", d.cursor}};
    // The cursor number may lie outside the table, so the image is added when there is an entry
    // for it and the key is absent otherwise.
    if (d.cursor >= 0 && d.cursor < static_cast<int>(d.cursors.size())) j["image"] = d.cursors[d.cursor].first;
  } else if (what == "screen") {
    const eng::Rect f = FieldOf(e_);
    j = {{"w", e_.display().screen_w}, {"h", e_.display().screen_h}, {"field", {f.x, f.y, f.w, f.h}}};
  } else if (what == "platform") {
    eng::Json log = eng::Json::array();
    for (const auto& [name, args] : e_.platform().log()) log.push_back({{"service", name}, {"args", args}});
    // The facts form the object itself; the log of service calls and the debug videos are then
    // added under keys of their own.
    j = eng::DescribeFacts(e_.platform().facts);
    j["services"] = log;
    j["debug_videos"] = e_.platform().debug_videos();
  } else if (what == "trace") {
    const auto& lines = e_.trace().lines();
    j = eng::Json::array();
    // trace_shown_ is the index of the first line not yet shown. If it lies past the end, the list
    // has been shortened, and showing starts again at its beginning: 5 shown and 2 now held means
    // both are printed.
    if (trace_shown_ > lines.size()) trace_shown_ = 0;
    for (size_t i = trace_shown_; i < lines.size(); ++i) j.push_back(lines[i]);
    trace_shown_ = lines.size();
  } else {
    return Error("show: unknown item " + what);
  }
  out_ << Dump(j) << "\n";
  // Flushed so that a program reading through a pipe gets the answer before the next command runs.
  out_.flush();
  return true;
}

// A profile name is the rest of the line, so that it may hold spaces;
// trailing blanks are the script's, not the name's.
bool Scenario::Profile(const std::vector<std::string>& w, std::string name) {
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  if (w.size() < 2) return Error("profile: add, select or list");
  auto& p = e_.profiles();
  if (w[1] == "list") {
    out_ << Dump(eng::Json(p.List())) << "\n";
    return true;
  }
  // Checked before the name, so a mistyped operation is reported as such even when no name
  // follows.
  if (w[1] != "add" && w[1] != "select") return Error("profile: unknown operation " + w[1]);
  if (name.empty()) return Error("profile " + w[1] + ": a name is needed");
  const std::string what = "profile " + w[1] + " " + name + ": ";
  if (w[1] == "add") {
    const eng::AddAnswer answer = p.TryAdd(name);
    return answer == eng::AddAnswer::Added ? true : Error(what + RefusalOf(answer, p));
  }
  if (p.Select(name)) return true;
  const auto names = p.List();
  // Select answers with a plain bool, so the reason is worked out afterwards: a name not in the
  // list is unknown, and for a listed one the failure is put down to writing.
  if (std::find(names.begin(), names.end(), name) == names.end()) return Error(what + "no profile of that name");
  return Error(what + "the profile list cannot be written in " + p.dir());
}

// Frames until the application ends, the play bot stops, or MAX seconds of
// frames have run; a line per event the bot finishes (with "rooms": per room
// first reached in each progress type), a JSON summary at the end.
bool Scenario::Play(const std::vector<std::string>& w) {
  double max = 3600;
  std::vector<std::string> args(w.begin() + 1, w.end());
  // "rooms" counts as the last word alone: "play 600 rooms" leaves 600 as the limit, while "play
  // rooms 600" leaves two words and is refused.
  const bool rooms = !args.empty() && args.back() == "rooms";
  if (rooms) args.pop_back();
  if (args.size() > 1 || (args.size() == 1 && (!ParseNumber(args[0], max) || max < 0)))
    return Error("play: at most a number of seconds, then \"rooms\"");
  // Asks the bot's module for its state, with the list of event names when the flag is set. An
  // answer that is no object means there is no bot to ask, which the next check and record_done
  // rely on.
  auto status = [&](bool names = false) {
    return e_.modules().CallIf("botcontroller", "PlayStatus", {names}).json();
  };
  if (!status().is_object()) return Error("play: no play bot (a build with --debug is needed)");
  // The events already counted, by type. A set, because the same finished event is met again at
  // every look at the record.
  std::map<std::string, std::set<std::string>> done;
  std::map<std::string, int> counts;
  std::string last;
  // A type's events change only with its level: asked until the level
  // that lists them (not the menu) is up, then kept.
  std::map<std::string, eng::Json> names_of;
  std::map<std::string, std::set<std::string>> reached;
  // Kept beside the maps because those are sorted by key and would lose the order of play.
  std::vector<std::string> types;  // in the order played
  // Compares the event names of the current type with the progress in the save and reports those
  // newly done. Several finished between two looks come out together, in the order of the name
  // list and not of completion.
  auto record_done = [&] {
    const eng::Json st = status();
    if (!st.is_object()) return;
    const std::string type = st.value("type", "");
    eng::Json& names = names_of[type];
    if (!names.is_array() || names.empty()) names = status(true).value("names", eng::Json::array());
    const eng::Json& rec = e_.profiles().Record();
    // Points into the record to avoid copying it, and is null while the type has no progress yet.
    // contains must come first: operator[] on a const JSON object requires the key to exist.
    const eng::Json* prg = rec.contains("progress") && rec["progress"].contains(type) ? &rec["progress"][type] : nullptr;
    if (!prg || !prg->is_object() || !names.is_array()) return;
    auto& seen = done[type];
    for (const auto& n : names) {
      if (!n.is_string()) continue;
      const std::string ev = n.get<std::string>();
      const auto it = prg->find(ev);
      // Skips an event that is absent from the record, holds no table, is not marked done with 1,
      // or was counted before.
      if (it == prg->end() || !it->is_object() || it->value("done", 0) != 1 || seen.contains(ev)) continue;
      seen.insert(ev);
      counts[type] = static_cast<int>(seen.size());
      last = ev;
      if (!rooms) out_ << "bot: " << type << " " << seen.size() << "/" << names.size() << " " << ev << "\n";
    }
    const eng::Value shown = e_.modules().CallIf("room", "GetCurrent");
    const std::string room = shown.is_nil() ? "" : shown.str();
    // The insert stands last on purpose: it marks the room as reached, which must not happen while
    // the name list is still empty. Its second value is true the first time alone, so each room
    // prints one line per type.
    if (rooms && !room.empty() && !names.empty() && reached[type].insert(room).second) {
      if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
      char line[160];
      // The padding lines the columns up; snprintf cuts a line too long for the buffer instead of
      // writing past it.
      std::snprintf(line, sizeof line, "room: %-4s %-24s %4zu/%-4zu %9.1f s", type.c_str(), room.c_str(), seen.size(),
                    names.size(), e_.runtime().now());
      out_ << line << "\n";
    }
  };
  const double step = e_.step();
  // Cut to whole frames: a step of 0.5 s and a limit of 10.2 s give 20 frames. A limit of 0 gives
  // none, and the summary is printed all the same.
  const long frames = static_cast<long>(max / step);
  // Holds unless the loop breaks off for another reason.
  std::string reason = "time";
  // Declared outside the loop because the summary works out the bot's clock from it.
  long f = 0;
  for (; f < frames; ++f) {
    if (e_.closed()) {
      reason = "quit";
      break;
    }
    e_.Frame();
    // The record is searched on every sixth frame rather than each one, and at once when the frame
    // closed the game.
    if (f % 6 == 0 || e_.closed()) record_done();
    const eng::Json st = status();
    if (st.is_object() && st.value("stopped", false)) {
      reason = "stopped";
      break;
    }
  }
  // Catches what was finished since the last look: a bot that stops at frame 10 was last looked at
  // on frame 6.
  record_done();
  const eng::Json st = status();
  // "stop" tells why this loop ended (time, quit or stopped), while "reason" is the bot's own
  // account and is empty when it gives no status.
  eng::Json summary = {{"done", counts},
                       {"stop", reason},
                       {"reason", st.is_object() ? st.value("reason", "") : ""},
                       {"last", last},
                       {"game_seconds", e_.runtime().now()}, {"bot_clock_seconds", static_cast<double>(f) * step}};
  if (rooms) {
    std::string played;
    for (const std::string& type : types)
      played += (played.empty() ? "" : ", ") + type + " " + std::to_string(counts[type]) + "/" +
                std::to_string(names_of[type].size());
    char line[240];
    std::snprintf(line, sizeof line, "played: %s events in %.1f simulated s (%s)", played.c_str(),
                  e_.runtime().now(), summary["reason"].get<std::string>().c_str());
    out_ << line << "\n";
  } else {
    out_ << Dump(summary) << "\n";
  }
  out_.flush();
  // Success depends on the bot's "ended" flag, not on why the loop stopped. The summary is already
  // printed, so a failed play still shows how far it came.
  if (!st.is_object() || !st.value("ended", false)) return Error("play: the story did not end");
  return true;
}

// Reads until quit, the game's end or the end of the script. getline comes last in the condition,
// so a closed game does not swallow a line that the second loop must still judge.
int Scenario::Run(std::istream& in) {
  std::string line;
  while (!quit_ && !e_.closed() && std::getline(in, line)) Line(line);
  // The game closed itself (its quit button, the bot): a command left
  // unrun is the script's failure, comments and blank lines are not.
  while (!quit_ && std::getline(in, line)) {
    // These lines do not pass through Line, so they are counted here to keep the reported number
    // right.
    ++line_;
    const auto w = Words(line);
    if (NoCommand(w)) continue;
    Error("the game has closed: '" + w[0] + "' and the lines after it did not run");
    // One error stands for all the lines that follow, so the rest of the script is not read.
    break;
  }
  // Reached on every way out of the loops, also when the game has already closed itself.
  e_.Close();
  return errors_ > 0 ? 1 : 0;
}

namespace {

// Why the data folder cannot hold the player's files, or "" when it can; it
// is made when missing. The store itself would make it without a word and
// trace its failed writes only when the game saves.
std::string DataDirProblem(const std::string& dir) {
  namespace fs = std::filesystem;
  // With an error code given, the filesystem calls report failure through it and do not throw.
  std::error_code ec;
  const fs::file_status st = fs::status(dir, ec);
  if (fs::exists(st) && !fs::is_directory(st)) return "a file is in its place";
  // create_directories also returns false when there was nothing to create, so a false answer is a
  // failure only together with an error code.
  if (!fs::exists(st) && !fs::create_directories(dir, ec) && ec) return "cannot be made: " + ec.message();
  // Only a write shows it: a read-only mount or a folder of another user.
  std::string probe = (fs::path(dir) / ".write-check-XXXXXX").string();
  // mkstemp writes the unique name over the six X characters in place, hence the writable string,
  // and it creates a new file, so nothing the player has is overwritten. The probe is closed and
  // removed again at once.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

}  // namespace

// Returns 2 when nothing could run, 0 after --help, and otherwise what Scenario::Run returns.
// Options are handled in order and the first bad one ends the call, so errors further along the
// line are not reported.
int FrontMain(int argc, char** argv, const std::function<void(eng::Modules&)>& register_modules,
              const std::vector<std::string>& default_asset_roots) {
  eng::EngineOptions opt;
  std::vector<std::string> roots;
  bool trace = false;
  std::string script = "-";
  bool run = false;
  auto fail = [](const std::string& why) {
    std::cerr << "error: " << why << "\n" << "see quorvane --help\n";
    return 2;
  };
  // Nothing can run, though the command line was right.
  auto refuse = [](const std::string& why) {
    std::cerr << "error: " << why << "\n";
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next word and moves i past it, so the loop does not read the value as an option.
    // It returns false at the end of the line and does not look at the word: "--assets --debug"
    // takes "--debug" as the folder.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return 0;
    } else if (a == "--data-dir") {
      // An empty one would be the player's own folder.
      if (!value(opt.data_dir) || opt.data_dir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--assets") {
      if (!value(v)) return fail("--assets needs a folder");
      roots.push_back(v);
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      char* end = nullptr;
      opt.seed = std::strtoull(v.c_str(), &end, 10);
      // Something left after the digits, as in "12x", is refused instead of being dropped.
      if (!end || *end) return fail("--seed needs a number");
    } else if (a == "--debug") {
      opt.platform.debug = true;
    } else if (a == "--editor") {
      opt.platform.editor = true;
    } else if (a == "--platform") {
      if (!value(v) || (v != "pc" && v != "mac" && v != "ios" && v != "android"))
        return fail("--platform takes pc, mac, ios or android");
      opt.platform.name = v;
    } else if (a == "--width") {
      const std::string bounds = std::to_string(eng::kScreenWMin) + " to " + std::to_string(eng::kScreenWMax);
      char* end = nullptr;
      // Without a value strtol is not called and end stays null, which the next test catches
      // before it reads through the pointer.
      const long w = value(v) ? std::strtol(v.c_str(), &end, 10) : 0;
      if (!end || *end || w < eng::kScreenWMin || w > eng::kScreenWMax) return fail("--width takes " + bounds);
      opt.screen_w = static_cast<int>(w);
    } else if (a == "--language") {
      if (!value(opt.platform.language)) return fail("--language needs a code");
    } else if (a == "--platform-fact") {
      std::string why;
      size_t eq = std::string::npos;
      if (value(v)) eq = v.find('=');
      if (eq == std::string::npos) return fail("--platform-fact takes FACT=VALUE");
      // Splits at the first equals sign, so a value may hold more of them: "device_model=a=b" sets
      // a=b.
      if (!eng::SetFact(opt.platform, v.substr(0, eq), v.substr(eq + 1), why)) return fail("--platform-fact: " + why);
    } else if (a == "--set") {
      const size_t eq = value(v) ? v.find('=') : std::string::npos;
      // An equals sign in front would mean an empty key. "KEY=" is accepted and sets the value to
      // empty text.
      if (eq == std::string::npos || eq == 0) return fail("--set takes KEY=VALUE");
      opt.config_set.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--trace") {
      trace = true;
    } else if (a == "run") {
      run = true;
      // The word after "run" is the script whatever it looks like, and nothing may follow it, so
      // options have to stand before "run".
      if (i + 1 < argc) script = argv[++i];
      if (i + 1 < argc) return fail("run takes one script");
    } else {
      return fail("unknown option " + a);
    }
  }
  if (!run) return fail("nothing to do");
  // Added last, so folders given with --assets come first in the list, in the order they were
  // given.
  for (const auto& r : default_asset_roots) roots.push_back(r);
  opt.asset_roots = roots;

  std::ifstream file;
  if (script != "-") {
    std::error_code ec;
    // A folder opens as a file that reads as empty: a script that ran clean.
    if (std::filesystem::is_directory(script, ec)) return refuse("cannot read " + script + ": it is a folder");
    file.open(script);
    if (!file) return refuse("cannot read " + script + ": " + std::strerror(errno));
  }
  if (opt.data_dir.empty()) opt.data_dir = eng::DefaultDataDir();
  if (std::string why = DataDirProblem(opt.data_dir); !why.empty())
    return refuse("data folder " + opt.data_dir + ": " + why);
  eng::Engine engine(opt);
  // What the engine wrote while it started is what it found wrong with the
  // configuration, the sound manifest or the player's files: it was written
  // before any echo could be set, and must not go unseen.
  for (const auto& l : engine.trace().lines()) (trace ? std::cout << "trace: " : std::cerr << "warning: ") << l << "\n";
  if (trace) engine.trace().SetEcho([](const std::string& l) { std::cout << "trace: " << l << "\n"; });
  // Must come before the first script line, because Start looks up the framework and the level
  // among the registered modules.
  register_modules(engine.modules());
  Scenario sc(engine, std::cout, std::cerr, script == "-" ? "<stdin>" : script);
  // file is a local of this function and stays open until Run returns; it was never opened when
  // the script comes from standard input.
  return sc.Run(script == "-" ? std::cin : file);
}

}  // namespace qv
