// Every operation the game calls by name resolves in the shipped game. A
// textual call of a misspelt module or operation compiles, and at run time
// the silent form does nothing and the loud one only traces, so the sources
// and the scene files' handlers are read for the names they call and each
// is looked up in the levels as they run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/module.h"
#include "game/register.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "tests/support/game_env.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// The sources by their path under the tree.
using Sources = std::map<std::string, std::string>;

struct Called {
  std::string file;
  int line;
  std::string module, op;
  bool operator<(const Called& o) const {
    return std::tie(file, line, module, op) < std::tie(o.file, o.line, o.module, o.op);
  }
};

const char* const kModule = R"re(("[a-z][a-z0-9_]*"|k[A-Z]\w*))re";
const char* const kOp = R"re("([A-Za-z_][A-Za-z0-9_.]*)")re";
const char* const kOpOrConstant = R"re(("[A-Za-z_][A-Za-z0-9_.]*"|k[A-Z]\w*))re";
const char* const kText = R"re((?:const char\s*\*|std::string_view|const std::string\s*&)\s*)re";

int LineAt(const std::string& text, size_t pos) {
  return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(pos), '\n'));
}

// The text from `pos` over at most `lines` lines.
std::string Window(const std::string& text, size_t pos, int lines) {
  size_t end = pos;
  for (int i = 0; i < lines && end != std::string::npos; ++i) end = text.find('\n', end + 1);
  return text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

size_t LineStart(const std::string& text, size_t pos) {
  const size_t nl = pos == 0 ? std::string::npos : text.rfind('\n', pos - 1);
  return nl == std::string::npos ? 0 : nl + 1;
}

// Every place `needle` stands in the text.
std::vector<size_t> Each(const std::string& text, const std::string& needle) {
  std::vector<size_t> at;
  for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) at.push_back(p);
  return at;
}

bool WordBefore(const std::string& text, size_t pos) {
  if (pos == 0) return false;
  const char c = text[pos - 1];
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '>';
}

// The module names of the sources' constants (`kRoom = "room"`): each
// file's own, and those the whole tree gives one value.
class Constants {
 public:
  explicit Constants(const Sources& src) : src_(src) {
    for (const auto& [path, text] : src)
      for (const auto& [k, v] : Defined(text)) {
        own_[path][k] = v;
        tree_[k].insert(v);
      }
  }
  // The name a call's argument gives, or none when it is built at run
  // time.
  std::optional<std::string> Of(const std::string& arg, const std::string& path) const {
    if (arg.front() == '"') return arg.substr(1, arg.size() - 2);
    if (auto v = In(path, arg)) return v;
    static const std::regex include(R"re(#include "([^"]+)")re");
    const std::string& text = src_.at(path);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it)
      if (auto v = In((*it)[1], arg)) return v;
    auto t = tree_.find(arg);
    if (t != tree_.end() && t->second.size() == 1) return *t->second.begin();
    return std::nullopt;
  }

 private:
  static std::map<std::string, std::string> Defined(const std::string& text) {
    static const std::regex def(R"re(\b(k[A-Z]\w*)(?:\[\])?\s*(?:=\s*|\{\s*)"([A-Za-z_][A-Za-z0-9_.]*)"\s*[;},])re");
    std::map<std::string, std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), def); it != std::sregex_iterator(); ++it)
      out.emplace((*it)[1], (*it)[2]);
    return out;
  }
  std::optional<std::string> In(const std::string& path, const std::string& k) const {
    auto f = own_.find(path);
    if (f == own_.end()) return std::nullopt;
    auto v = f->second.find(k);
    return v == f->second.end() ? std::nullopt : std::optional<std::string>(v->second);
  }
  const Sources& src_;
  std::map<std::string, std::map<std::string, std::string>> own_;
  std::map<std::string, std::set<std::string>> tree_;
};

// A function that calls by name the operation given to it: `Impl("Op")`
// for a fixed module, `Forward(kPanel, "Op")` for one given too.
struct Helper {
  std::string name, module;  // module "" when the caller gives it
  std::string home;          // where it is defined
  bool member;               // a class's member: its folder's files reach it
};

std::vector<Helper> HelpersIn(const std::string& path, const std::string& text, const Constants& k) {
  static const std::regex def(std::string(R"re([^\n(]*?(::)?\b(\w+)\(\s*)re") + kText + R"re((\w+)\s*(?:,\s*)re" +
                              kText + R"re((\w+)\s*)?(?:,[^()]*)?\)[^{;]*\{[^}]*?)re" +
                              R"re(eng::(?:Call|CallIf)\(\s*("[a-z][a-z0-9_]*"|\w+)\s*,\s*(\w+)\s*[,)])re");
  std::vector<Helper> out;
  for (size_t at : Each(text, "eng::Call")) {
    // The function's head on the call's line or on one of the two above.
    std::vector<size_t> starts = {LineStart(text, at)};
    while (starts.size() < 3 && starts.back() > 0) starts.push_back(LineStart(text, starts.back() - 1));
    for (size_t start : starts) {
      const std::string w = text.substr(start, at - start + 200);
      std::smatch m;
      if (!std::regex_search(w, m, def, std::regex_constants::match_continuous)) continue;
      const std::string p1 = m[3], p2 = m[4], mod = m[5], op = m[6];
      Helper h{m[2], "", path, m[1].matched};
      if (p2.empty() && op == p1 && mod != p1) {
        auto v = k.Of(mod, path);
        if (v) h.module = *v, out.push_back(h);
      } else if (!p2.empty() && mod == p1 && op == p2) {
        out.push_back(h);
      }
      break;
    }
  }
  return out;
}

bool Reaches(const Helper& h, const std::string& path, const std::string& text) {
  if (path == h.home) return true;
  if (h.home.ends_with(".h")) return text.find("#include \"" + h.home + "\"") != std::string::npos;
  return h.member && fs::path(path).parent_path() == fs::path(h.home).parent_path();
}

// Every name a file calls: `eng::Call|CallIf|Has("module", "Op")` (and the
// same through `modules()`, a start call's record, the hub's forward, a
// forwarding table's row), a helper's `Impl("Op")`, a unit's `impl->Call("Op")`, and a handler
// text "module.Op(...)" (the only shape a scene file holds).
std::vector<Called> CallsIn(const std::string& path, const std::string& text, const Constants& k,
                            const std::vector<Helper>& helpers) {
  std::set<Called> out;
  auto add = [&](size_t pos, const std::optional<std::string>& module, const std::optional<std::string>& op) {
    if (module && op) out.insert({path, LineAt(text, pos), *module, *op});
  };
  // The direct forms, a start call's record, the hub's forward and a
  // forwarding table's row ({"Op", "module", "Target"}).
  static const std::regex direct(std::string(R"re((?:eng::|modules\(\)\.)(?:Call|CallIf|Has)\(\s*)re") + kModule +
                                 R"re(\s*,\s*)re" + kOpOrConstant);
  static const std::regex record(std::string(R"re(TextCall\s+\w+\s*\{\s*(?:false|true)\s*,\s*)re") + kModule +
                                 R"re(\s*,\s*)re" + kOpOrConstant);
  static const std::regex hub(std::string(R"re(HubOp\s+\w+\{\s*)re") + kModule + R"re(\s*,\s*)re" + kOpOrConstant);
  static const std::regex row(std::string(R"re(\{\s*"[A-Z]\w*",\s*)re") + kModule + R"re(,\s*)re" + kOpOrConstant +
                              R"re(\s*\})re");
  for (const auto& [needle, shape] : {std::pair{"eng::Call", &direct}, {"eng::Has", &direct},
                                      {"modules().Call", &direct}, {"modules().Has", &direct},
                                      {"TextCall ", &record}, {"HubOp ", &hub}, {"{\"", &row}})
    for (size_t at : Each(text, needle)) {
      const std::string w = Window(text, at, 2);
      std::smatch m;
      if (std::regex_search(w, m, *shape, std::regex_constants::match_continuous))
        add(at, k.Of(m[1], path), k.Of(m[2], path));
    }

  for (const Helper& h : helpers) {
    if (!Reaches(h, path, text)) continue;
    const std::regex use(h.module.empty() ? h.name + R"re(\(\s*)re" + kModule + R"re(\s*,\s*)re" + kOp
                                          : h.name + R"re(\(\s*)re" + kOp);
    for (size_t at : Each(text, h.name + "(")) {
      if (WordBefore(text, at)) continue;
      const std::string w = Window(text, at, 2);
      std::smatch m;
      if (!std::regex_search(w, m, use, std::regex_constants::match_continuous)) continue;
      if (h.module.empty())
        add(at, k.Of(m[1], path), m[2]);
      else
        add(at, h.module, m[1]);
    }
  }

  // Units held by a name: `eng::Module* impl = eng::Mod("common_impl")`.
  static const std::regex held(R"re((\w+)\s*=\s*(?:eng::Mod\(\s*"([a-z][a-z0-9_]*)"\s*\)|(CommonImpl)::Get\(\)))re");
  std::map<std::string, std::set<std::string>> units;
  for (const char* needle : {"eng::Mod(", "CommonImpl::Get()"})
    for (size_t at : Each(text, needle)) {
      const size_t from = LineStart(text, at);
      const std::string w = text.substr(from, at - from + 80);
      std::smatch m;
      if (std::regex_search(w, m, held)) units[m[1]].insert(m[3].matched ? "common_impl" : std::string(m[2]));
    }
  for (const auto& [var, mods] : units) {
    if (mods.size() != 1) continue;
    const std::regex use(var + R"re(->(?:Call|CallIf|Has)\(\s*)re" + kOp);
    for (size_t at : Each(text, var + "->")) {
      if (WordBefore(text, at)) continue;
      const std::string w = Window(text, at, 2);
      std::smatch m;
      if (std::regex_search(w, m, use, std::regex_constants::match_continuous)) add(at, *mods.begin(), m[1]);
    }
  }
  static const std::regex at_once(
      std::string(R"re(eng::Mod\(\s*"([a-z][a-z0-9_]*)"\s*\)->(?:Call|CallIf|Has)\(\s*)re") + kOp);
  for (size_t at : Each(text, "eng::Mod(")) {
    const std::string w = Window(text, at, 1);
    std::smatch m;
    if (std::regex_search(w, m, at_once, std::regex_constants::match_continuous)) add(at, std::string(m[1]), m[2]);
  }

  // Handler texts, as a handler is given to an object or a timer.
  static const std::regex handler(R"re(^\*?([a-z][a-z0-9_]*)\.([A-Za-z_][A-Za-z0-9_]*)\()re");
  for (size_t at : Each(text, "\"")) {
    const std::string w = text.substr(at + 1, 80);
    const size_t dot = w.find('.'), paren = w.find('(');
    if (paren == std::string::npos || dot > paren || w.find('"') < paren) continue;
    std::smatch m;
    if (std::regex_search(w, m, handler)) add(at, std::string(m[1]), m[2]);
  }
  return {out.begin(), out.end()};
}

fs::path SourceRoot() { return qvtest::Options("").asset_roots.back(); }

Sources ReadSources() {
  Sources src;
  const fs::path root = SourceRoot();
  for (const char* dir : {"game", "apps", "assets"})
    for (const auto& f : fs::recursive_directory_iterator(root / dir)) {
      const std::string ext = f.path().extension().string();
      if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".json")) continue;
      std::ifstream in(f.path());
      std::stringstream s;
      s << in.rdbuf();
      src[f.path().lexically_relative(root).generic_string()] = s.str();
    }
  return src;
}

std::vector<Called> AllCalls(const Sources& src) {
  const Constants k(src);
  std::vector<Helper> helpers;
  for (const auto& [path, text] : src)
    for (Helper& h : HelpersIn(path, text, k)) helpers.push_back(std::move(h));
  std::vector<Called> calls;
  for (const auto& [path, text] : src)
    for (Called& c : CallsIn(path, text, k, helpers)) calls.push_back(std::move(c));
  return calls;
}

std::string Shown(const std::vector<Called>& calls) {
  std::string out;
  for (const Called& c : calls) out += std::to_string(c.line) + " " + c.module + "." + c.op + "\n";
  return out;
}

// Each shape of a call by name is read, with the module its constant or
// its helper names; a name built at run time is left out.
TEST(CallNames, TheReaderSeesEveryShapeOfACallByName) {
  const struct {
    const char* text;
    const char* calls;
  } cases[] = {
      {"eng::CallIf(\"interface\", \"DialogVideoHide\", {});\n", "1 interface.DialogVideoHide\n"},
      {"x;\nif (eng::Has(\"int_helper\",\n  \"HelperFlyReturn\")) {}\n", "2 int_helper.HelperFlyReturn\n"},
      {"constexpr char kPanel[] = \"int_panelsgm\";\neng::Call(kPanel, \"GetTime\");\n", "2 int_panelsgm.GetTime\n"},
      {"void Intf(const char* op, const Args& args = {}) { eng::CallIf(\"interface\", op, args); }\n"
       "  Intf(\"TutorialHide\");\n",
       "2 interface.TutorialHide\n"},
      {"Value Forward(std::string_view module, std::string_view op) { return eng::Call(module, op); }\n"
       "  Forward(kPanel, \"Show\");\nconst char* kPanel = \"int_taskpanel\";\n",
       "2 int_taskpanel.Show\n"},
      {"  eng::Module* impl = eng::Mod(\"common_impl\");\n  if (impl->Has(\"FlashbackInit\")) {}\n",
       "2 common_impl.FlashbackInit\n"},
      {"  if (CommonImpl* impl = CommonImpl::Get())\n    impl->Call(\"ProcessMultiUseAll\", {});\n",
       "2 common_impl.ProcessMultiUseAll\n"},
      {"  o.on(eng::Ev::Enter, \"common_impl.Gate_MEnter('grm_x')\");\n", "1 common_impl.Gate_MEnter\n"},
      {"constexpr const char* kTalk = \"talk_end\";\n  eng::CallIf(\"rm_x\", kTalk);\n", "2 rm_x.talk_end\n"},
      {"  eng::TextCall start{false, \"common\", \"Start\", {}};\n", "1 common.Start\n"},
      {"  HubOp HintShowAnm{\"common_impl\", \"HintShowAnm\", impl_ != nullptr};\n", "1 common_impl.HintShowAnm\n"},
      {"  } plain[] = {\n      {\"ButtonHintShow\", \"int_button_hint\", \"Show\"},\n", "2 int_button_hint.Show\n"},
      {"  eng::CallIf(room, \"Open\");\n  eng::Call(name + \"_impl\", \"Init\");\n  eng::CallIf(\"x\", op);\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Sources src = {{"game/x.cpp", c.text}};
    EXPECT_EQ(Shown(AllCalls(src)), c.calls);
  }
}

// Names the framework calls that this game does not have: facades of
// units it never ships, which never act here, and an operation that a unit
// defines only as it runs. An op "" stands for every operation.
const struct {
  const char* module;
  const char* op;
  const char* why;
} kNotShipped[] = {
    {"int_diary", "", "the diary widget is not part of this game; no level calls its adder"},
    {"int_diary_dcn", "", "the diary's document view is not part of this game; no level calls its adder"},
    {"common_impl", "ShowCurrentInterface", "reached only from the diary's document view, which this game lacks"},
    {"level1_inv", "", "a deploy inventory this game does not have; nothing shows the unfolded-item panel"},
    {"rm_masterscr", "", "the older replay quest master, not among the replay level's places: never loaded"},
    {"cheater", "BbtPrg", "defined once the console's sound panel is set up, and asked for with Has first"},
};

// The levels a call is looked up in: its own level's, or every one.
const char* const kLevels[] = {"menu", "level", "levelext", "levelscr", "levelsgm"};

std::vector<std::string> LevelsOf(const std::string& path) {
  for (const char* l : kLevels)
    for (const char* tree : {"game/levels/", "assets/levels/"})
      if (path.starts_with(std::string(tree) + l + "/")) return {l};
  return {std::begin(kLevels), std::end(kLevels)};
}

// The operations of a unit that no level ran at its start, made afresh from
// where the game keeps such units (a game, a scene, a widget, a debug tool
// loaded as needed); none for a name that no path gives.
std::optional<std::set<std::string>> MadeAfresh(const std::string& name) {
  qvtest::TestEngine e;
  game::RegisterModules(e->modules());
  std::vector<std::string> paths = {"assets/interface/" + name, "assets/shared/interface/" + name,
                                    "assets/shared/cheater/mod_" + name};
  for (const char* l : {"common", "menu", "level", "levelext", "levelscr", "levelsgm"}) {
    paths.push_back(std::string("assets/levels/") + l + "/" + name + "/mod_" + game::ShortName(name));
    paths.push_back(std::string("assets/levels/") + l + "/" + name + "/mod_" + name);
    paths.push_back(std::string("assets/levels/") + l + "/mod_" + name);
  }
  for (const std::string& p : paths)
    if (e->modules().Known(p))
      if (eng::Module* m = e->modules().Load(p); m && m->name() == name) {
        const std::vector<std::string> ops = m->Ops();
        return std::set<std::string>(ops.begin(), ops.end());
      }
  return std::nullopt;
}

// Which calls found their module running in a level of their own (`ran`),
// and which of those found their operation there too (`has`).
struct LookedUp {
  std::vector<char> ran, has;
};
LookedUp InTheLevels(const std::vector<Called>& calls) {
  LookedUp out{std::vector<char>(calls.size(), 0), std::vector<char>(calls.size(), 0)};
  qvtest::GameEnv env(qvtest::Options(""), true, {"level", "menu", "rm_lake", "rm_intro", "rm_menu"});
  env.Start();
  env.Settle();
  for (const char* level : kLevels) {
    if (std::string(level) != "menu") {
      game::Common::Get()->LevelSwitch(level, {});
      env.Settle();
    }
    for (size_t i = 0; i < calls.size(); ++i) {
      const std::vector<std::string> own = LevelsOf(calls[i].file);
      if (std::find(own.begin(), own.end(), level) == own.end() || !eng::Mod(calls[i].module)) continue;
      out.ran[i] = 1;
      out.has[i] = out.has[i] || eng::Has(calls[i].module, calls[i].op);
    }
  }
  return out;
}

// Every name called by name is a unit that runs in the call's level (or is
// made there as needed) and has the operation called.
TEST(CallNames, EveryNameCalledByNameResolvesInTheShippedGame) {
  const Sources src = ReadSources();
  const std::vector<Called> calls = AllCalls(src);
  EXPECT_GT(calls.size(), 500u) << "the sources were not read";
  const LookedUp seen = InTheLevels(calls);
  std::map<std::string, std::optional<std::set<std::string>>> afresh;
  std::set<const void*> used;
  std::string faults;
  for (size_t i = 0; i < calls.size(); ++i) {
    const Called& c = calls[i];
    bool kept = false;
    for (const auto& n : kNotShipped)
      if (c.module == n.module && (std::string(n.op).empty() || c.op == n.op)) kept = true, used.insert(&n);
    if (kept) continue;
    std::string why;
    if (seen.ran[i] && !seen.has[i]) {
      why = "no operation " + c.op + " in " + c.module;
    } else if (!seen.ran[i]) {
      auto u = afresh.find(c.module);
      if (u == afresh.end()) u = afresh.emplace(c.module, MadeAfresh(c.module)).first;
      if (!u->second)
        why = "no module " + c.module;
      else if (!u->second->count(c.op))
        why = "no operation " + c.op + " in " + c.module;
    }
    if (!why.empty())
      faults += c.file + ":" + std::to_string(c.line) + ": " + c.module + "." + c.op + ": " + why + "\n";
  }
  EXPECT_EQ(faults, "");
  // A name left here after its call went would hide the next one's fault.
  std::string stale;
  for (const auto& n : kNotShipped)
    if (!used.count(&n)) stale += std::string(n.module) + "." + n.op + "\n";
  EXPECT_EQ(stale, "") << "names kept out that no call names";
}

}  // namespace
