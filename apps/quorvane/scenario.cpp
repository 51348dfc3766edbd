#include "apps/quorvane/scenario.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sceneload.h"

namespace qv {

namespace {

constexpr const char* kFrameworkPath = "assets/shared/mod_common";

const char* kHelp = R"(usage: quorvane [options] run [SCRIPT]
       quorvane --help

Runs the game headless and executes a scenario script (standard input when
SCRIPT is missing or "-"). One command per line; "#" starts a comment.

options:
  --data-dir DIR    where profiles and settings live
                    (default $XDG_DATA_HOME/quorvane or ~/.local/share/quorvane)
  --assets DIR      an extra asset root, searched before the shipped one
  --seed N          seed of the random source (default 1)
  --debug           the debug build switch (debug keys reach the game)
  --platform NAME   pc (default), mac, ios or android
  --language CODE   the platform's language (default en)
  --trace           print trace lines as they come, each prefixed "trace: "

commands:
  start [LEVEL [PARAM]]   the engine's start-up call (Start of common)
  click NAME              mouse down and up at the object's centre
  down NAME | up NAME     one half of a click
  hover NAME | leave NAME the cursor enters or leaves the object
  drag NAME TARGET        drag NAME onto TARGET's centre and drop it there
  key CODE                the engine's key message (debug builds only)
  back                    the phone back key
  message NAME [JSON]     an engine message with a parameter table
  type TEXT               text typed into the focused text-entry field
  advance SECONDS         move the clock
  settle [MAX]            advance until nothing is pending (at most MAX s, 60)
  show object NAME        one line of JSON each
  show save [POINTER]
  show room
  show cursor
  show platform
  show trace              trace lines written since the last "show trace"
  profile add NAME | profile select NAME | profile list
                          (NAME is the rest of the line)
  quit
An unknown command, a bad argument or a missing object prints "error: " and
the reason; the run goes on and the exit status is 1.
)";

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The text after the first n words.
std::string Rest(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t k = 0; k < n; ++k) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// A finite number: "inf" or "nan" would stall the clock or run it forever.
bool ParseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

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
  if (r.w <= 0 || r.h <= 0) return e.scene().WorldPos(o);
  return e.scene().LocalToWorld(o, {r.x + r.w / 2, r.y + r.h / 2});
}

}  // namespace

Scenario::Scenario(eng::Engine& engine, std::ostream& out, std::ostream& err) : e_(engine), out_(out), err_(err) {}

bool Scenario::Error(const std::string& why) {
  ++errors_;
  err_ << "error: " << why << "\n";
  err_.flush();
  return false;
}

bool Scenario::Line(const std::string& raw) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  auto w = Words(line);
  if (w.empty() || w[0][0] == '#') return true;
  const std::string& cmd = w[0];
  auto object = [&](size_t i) -> eng::Object* {
    if (w.size() <= i) {
      Error(cmd + ": an object name is needed");
      return nullptr;
    }
    eng::Object* o = e_.scene().Find(w[i]);
    if (!o) Error(cmd + ": no object " + w[i]);
    return o;
  };

  if (cmd == "start") {
    if (w.size() > 3) return Error("start: at most a level and a parameter");
    eng::TextCall call{false, "common", "Start", {}};
    for (size_t i = 1; i < w.size(); ++i) call.args.emplace_back(w[i]);
    if (!e_.modules().Known(kFrameworkPath)) return Error("start: no framework module " + std::string(kFrameworkPath));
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
  if (cmd == "click") {
    eng::Object* o = object(1);
    if (!o) return false;
    eng::Point2 p = Centre(e_, *o);
    std::string name = o->name;
    eng::Object* hit = e_.input().Down(p);
    if (hit && hit->name != name) e_.trace().Write("click on " + name + " taken by " + hit->name);
    e_.input().Up(p);
    return true;
  }
  if (cmd == "down" || cmd == "up" || cmd == "hover") {
    eng::Object* o = object(1);
    if (!o) return false;
    eng::Point2 p = Centre(e_, *o);
    if (cmd == "down") e_.input().Down(p);
    if (cmd == "up") e_.input().Up(p);
    if (cmd == "hover") e_.input().MoveTo(p);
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
  if (cmd == "drag") {
    if (w.size() != 3) return Error("drag: an object and a target are needed");
    eng::Object* o = object(1);
    eng::Object* t = o ? object(2) : nullptr;
    if (!o || !t) return false;
    std::string tname = t->name;
    e_.input().MoveTo(Centre(e_, *o));
    // Hover handlers ran on the way; the object may be gone.
    o = e_.scene().Find(w[1]);
    if (!o) return Error("drag: " + w[1] + " went away");
    if (!e_.input().DragStart(*o)) return Error("drag: " + w[1] + " is not draggable");
    // The target may go while the drag starts; aim at where it was.
    eng::Object* target = e_.scene().Find(tname);
    eng::Point2 to = target ? Centre(e_, *target) : e_.input().cursor();
    e_.input().DragMove(to);
    e_.input().Drop(to);
    return true;
  }
  if (cmd == "key") {
    int code;
    if (w.size() != 2 || !ParseInt(w[1], code)) return Error("key: a key code is needed");
    e_.input().Key(code);
    return true;
  }
  if (cmd == "back") {
    e_.input().Back();
    return true;
  }
  if (cmd == "message") {
    if (w.size() < 2) return Error("message: a name is needed");
    std::string rest = Rest(line, 2);
    eng::Json params = eng::Json::object();
    if (!rest.empty()) {
      params = eng::Json::parse(rest, nullptr, false);
      if (params.is_discarded() || !params.is_object()) return Error("message: the parameters must be a JSON object");
    }
    e_.messages().Send(w[1], params);
    return true;
  }
  if (cmd == "type") {
    std::string text = Rest(line, 1);
    if (!e_.input().Type(text)) return Error("type: no text-entry field has the focus");
    return true;
  }
  if (cmd == "advance") {
    double s;
    if (w.size() != 2 || !ParseNumber(w[1], s) || s < 0) return Error("advance: a number of seconds is needed");
    e_.Advance(s);
    return true;
  }
  if (cmd == "settle") {
    double max = 60;
    if (w.size() > 2 || (w.size() == 2 && (!ParseNumber(w[1], max) || max < 0)))
      return Error("settle: at most a number of seconds");
    e_.Settle(max);
    return true;
  }
  if (cmd == "show") return Show(w, Rest(line, 2));
  if (cmd == "profile") return Profile(w, Rest(line, 2));
  if (cmd == "quit") {
    quit_ = true;
    return true;
  }
  return Error("unknown command " + cmd);
}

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
      return v.is_nil() ? eng::Json() : eng::Json(v.str());
    };
    j = {{"shown", text("room", "GetCurrent")},
         {"room", text("common", "GetCurrentRoom")},
         {"zoom", text("common", "GetCurrentSubRoom")}};
  } else if (what == "cursor") {
    const auto& d = e_.display();
    eng::Point2 c = e_.input().cursor();
    j = {{"x", c.x}, {"y", c.y}, {"shape", d.cursor}};
    if (d.cursor >= 0 && d.cursor < static_cast<int>(d.cursors.size())) j["image"] = d.cursors[d.cursor].first;
  } else if (what == "platform") {
    const auto& f = e_.platform().facts;
    eng::Json log = eng::Json::array();
    for (const auto& [name, args] : e_.platform().log()) log.push_back({{"service", name}, {"args", args}});
    j = {{"name", f.name},          {"language", f.language}, {"device_model", f.device_model},
         {"debug", f.debug},        {"editor", f.editor},     {"sound_device", f.sound_device},
         {"services", log},         {"debug_videos", e_.platform().debug_videos()}};
  } else if (what == "trace") {
    const auto& lines = e_.trace().lines();
    j = eng::Json::array();
    if (trace_shown_ > lines.size()) trace_shown_ = 0;
    for (size_t i = trace_shown_; i < lines.size(); ++i) j.push_back(lines[i]);
    trace_shown_ = lines.size();
  } else {
    return Error("show: unknown item " + what);
  }
  out_ << Dump(j) << "\n";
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
  if (w[1] != "add" && w[1] != "select") return Error("profile: unknown operation " + w[1]);
  if (name.empty()) return Error("profile " + w[1] + ": a name is needed");
  if (w[1] == "add") return p.Add(name) ? true : Error("profile add: refused " + name);
  return p.Select(name) ? true : Error("profile select: no profile " + name);
}

int Scenario::Run(std::istream& in) {
  std::string line;
  while (!quit_ && !e_.closed() && std::getline(in, line)) Line(line);
  e_.Close();
  return errors_ > 0 ? 1 : 0;
}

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
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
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
      if (!value(opt.data_dir)) return fail("--data-dir needs a folder");
    } else if (a == "--assets") {
      if (!value(v)) return fail("--assets needs a folder");
      roots.push_back(v);
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      char* end = nullptr;
      opt.seed = std::strtoull(v.c_str(), &end, 10);
      if (!end || *end) return fail("--seed needs a number");
    } else if (a == "--debug") {
      opt.platform.debug = true;
    } else if (a == "--platform") {
      if (!value(v) || (v != "pc" && v != "mac" && v != "ios" && v != "android"))
        return fail("--platform takes pc, mac, ios or android");
      opt.platform.name = v;
    } else if (a == "--language") {
      if (!value(opt.platform.language)) return fail("--language needs a code");
    } else if (a == "--trace") {
      trace = true;
    } else if (a == "run") {
      run = true;
      if (i + 1 < argc) script = argv[++i];
      if (i + 1 < argc) return fail("run takes one script");
    } else {
      return fail("unknown option " + a);
    }
  }
  if (!run) return fail("nothing to do");
  for (const auto& r : default_asset_roots) roots.push_back(r);
  opt.asset_roots = roots;

  std::ifstream file;
  if (script != "-") {
    file.open(script);
    if (!file) return fail("cannot read " + script);
  }
  eng::Engine engine(opt);
  if (trace) engine.trace().SetEcho([](const std::string& l) { std::cout << "trace: " << l << "\n"; });
  register_modules(engine.modules());
  Scenario sc(engine, std::cout, std::cerr);
  return sc.Run(script == "-" ? std::cin : file);
}

}  // namespace qv
