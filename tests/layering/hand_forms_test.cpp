// Places write what the room kit and the lock service give as forms. A bare
// lock frees every step's hold with its own; a private once-flag misses what
// the kit's Claim and Ending keep (a level's end, a release, one ending of
// two); a step marked by hand misses the order the kit's end keeps (the
// marks, its own hold freed, the close test, the follow-ups and the chained
// steps a quit left undone), a video by hand its one ending, a private Done
// the one trace of a missing record. The sources under game/ are read for
// such hand forms: each one kept says why in a comment on the line above, or
// stands in the exceptions, and an exception that matches nothing fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The files a rule reads, by their path and text.
bool AnyFile(const std::string&, const std::string&) { return true; }
// Files of a unit with a room kit at hand, where Claim and Ending serve.
bool ReachesAKit(const std::string&, const std::string& text) {
  return text.find("kit_.") != std::string::npos || text.find("RoomKit") != std::string::npos;
}
// The places: a level's own files, and not the kit and its services.
bool InAPlace(const std::string& path, const std::string&) {
  return path.starts_with("game/levels/") && !path.starts_with("game/levels/common/");
}

// A rule fires on a line where its pattern matches from that line on, over
// at most the next three lines (a shape split over lines); `needle` is a
// cheap first test on the line itself.
struct Rule {
  const char* name;
  const char* needle;
  std::regex pattern;
  // Where the form itself lives: path prefixes the rule skips.
  std::vector<std::string_view> allowed;
  bool (*reads)(const std::string& path, const std::string& text);
};

// The framework's services by their units' names: the interface and its
// widgets, the gameplay services and the platform's adjustments, and the
// story's framework (the level's common, the room switcher, the system
// dialogs, the zoom-in layer).
constexpr const char* kServices = "(interface\\w*|common_impl|int_\\w+|port|common|room|dialog|subroom_impl)";

// One row a rule: its name, its needle and pattern, where the form itself
// lives, and the files it reads.
const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"bare lock", "Lock",
       std::regex(R"((^|[^\w])Lock\(\s*[01]\s*\)|"Lock",\s*\{|(->|\.)Lock\(\s*[^\s)])"),
       {"game/levels/common/room_kit", "game/levels/common/common_impl_locks.cpp",
        "game/levels/common/common_impl.h", "game/levels/common/held_lock.h", "game/levels/common/ld_hub."},
       AnyFile},
      // The handed-on lock's own free is FreeHanded, the service's call by hand.
      {"bare unlock by the service's call", "DropBareLock", std::regex(R"(DropBareLock\(\))"),
       {"game/levels/common/room_kit", "game/levels/common/common_impl_locks.cpp",
        "game/levels/common/common_impl.h"},
       AnyFile},
      // `if (busy_ || ...) return; busy_ = true;`, braced or not, on one
      // line or several.
      {"private once-flag", "if (",
       std::regex(R"(^\s*if \((?:[^\n]*[^\w.>])?(\w+)(?:[^\w(][^\n]*)?\)\s*\{?\s*return\b[^;]*;\s*\}?\s*\1\s*=\s*true\s*;)"),
       {"game/levels/common/room_kit"}, ReachesAKit},
      // The video dialog over the room with the video playing behind it:
      // the shape IntroFrame plays.
      {"first-entry video by hand", "DialogVideo",
       std::regex(R"("DialogVideoShow",\s*\{\s*""|DialogVideoShow\(\s*\{\s*""|DialogVideo\(\s*\w+,\s*"")"), {}, InAPlace},
      // A channel by its number says nothing of what it moves.
      {"bare channel number", "animat", std::regex(R"((animate|stop_animation)\(\s*\d)"), {}, AnyFile},
      {"step end by hand", "SetEventDone", std::regex(R"(SetEventDone\()"), {}, InAPlace},
      // A place reaches the services through the hubs (`ld()`, `intf()`,
      // `cmn()`), whose forwards keep the names the names check reads; by
      // name it calls only another place or a level, or a unit chosen as it
      // runs. A widget's unit cast from its name is a call by name too.
      {"service called by name", "::",
       std::regex(std::string(R"re(eng::(Call|CallIf|Has)\(\s*")re") + kServices + R"re("\s*,)re" +
                  R"re(|eng::Module\*\s*\w+\s*=\s*eng::Mod\(\s*")re" + kServices + R"re(")re" +
                  R"re(|_cast<[^>]*>\(\s*eng::Mod\(\s*")re" + kServices + R"re(")re" +
                  R"re(|CommonImpl::Get\(\)\)\s*\w+->(Call|CallIf|Has)\()re"),
       {}, InAPlace},
      {"private Done", "Done", std::regex(R"(\bbool\s+Done\s*\(\s*const\s+std::string\s*&)"),
       {"game/levels/common/room_kit"}, AnyFile},
  };
  return rules;
}

// A hand form kept without a comment of its own: the file, a fragment of
// the lines the rule's match spans, and why.
struct Exception {
  std::string_view file;
  std::string_view fragment;
  std::string_view why;
};


constexpr std::string_view kAtOnce =
    "a pick-up or click given at once by its own handler: the kit's Get refuses a step it has claimed";
constexpr std::string_view kInAStage =
    "marked inside a stage or hook of a step whose end is the kit's (the mark must come before the stage ends)";
constexpr std::string_view kOwnRecords = "the secret game's quests and the tips keep records that are no place's steps";
constexpr std::string_view kIntro =
    "the story's first video by hand, saying why above its function: two videos with a press between them";

const Exception kExceptions[] = {
    // First-entry videos.
    {"game/levels/level/rm_entrypoint/rm_entrypoint.cpp", "DialogVideoShow", kIntro},
    {"game/levels/level/rm_entrypoint/rm_entrypoint.cpp", "opn_entrypoint", kIntro},
    {"game/levels/level/rm_entrypoint/rm_entrypoint.cpp", "get_helper", kIntro},
    {"game/levels/levelext/rm_relicshallext/rm_relicshallext.cpp", "kFirst",
     "the talk's mark of the first entry given back at the entry, to a record that lost it while the talk kept its own"},
    {"game/levels/level/rm_tower/rm_tower.cpp", "kOutro",
     "the chapter's last video, played at the tower's first entry: it marks the entry by the kit's Enter"},
    {"game/levels/level/rm_neartower/rm_neartower.cpp", "kIntro",
     "the arrival plays in the room itself and marks the entry by the kit's Enter"},
    {"game/levels/level/rm_nearcastle/rm_nearcastle.cpp", "kAngel",
     "a claimed click's cut-scene, ended by the kit's Finish"},
    // Wins of games outside the kit's steps. A mini-game's win is none: its
    // record is a win's where the kit writes a click's, it has only its bare
    // set where the kit's end runs "_end", and as a step it would get an
    // action by its name that marks it with no game played. The frame marks
    // it at its own end; these two depart from that end.
    {"game/levels/level/mg_subwater/mg_subwater.cpp", "win_event()",
     "the underwater walk's win in place of the frame's: marked at the winning move without its handlers, which "
     "run at the end of the companion's flight home, after the prizes"},
    {"game/levels/level/mg_shieldmg/mg_shieldmg.cpp", "clk_shieldmg",
     "the click after the shield's win, marked by the game once its show is over"},
    {"game/levels/levelext/mg_duelext/mg_duelext.cpp", "SetEventDone(\"",
     "the duel's win is marked with the outro's click at the end of the closing video, not by the frame's win: a "
     "quit during the outro leaves the duel unwon"},
    {"game/levels/level/rm_forestglade/rm_forestglade.cpp", "kPour",
     "the pour's video ends by its own Ending and runs the logic before the end handlers"},
    // Given at once.
    {"game/levels/levelext/rm_relicshallext/rm_relicshallext.cpp", "SetEventDone(ev)", kAtOnce},
    {"game/levels/levelext/rm_firstfloorext/rm_firstfloorext.cpp", "SetEventDone(ev)", kAtOnce},
    {"game/levels/levelext/rm_lakeext/rm_lakeext.cpp", "SetEventDone(ev)", kAtOnce},
    // Marks inside a step the kit runs.
    {"game/levels/level/rm_oldcastle/rm_oldcastle.cpp", "clk_chipset", kInAStage},
    {"game/levels/level/rm_home/rm_home.cpp", "clk_droptocup", kInAStage},
    {"game/levels/level/level_inv_chapter2.cpp", "clk_crossboltsset", kInAStage},
    {"game/levels/levelext/rm_nearfountext/rm_nearfountext.cpp", "clk_golemheartext", kInAStage},
    {"game/levels/levelext/rm_firstfloorext/rm_firstfloorext.cpp", "get_silvermedalext", kInAStage},
    // Ends that depart from the kit's.
    {"game/levels/level/rm_atchapel/rm_atchapel.cpp", "use_nettle",
     "the nettle's end runs no \"_end\": it does the end and logic handlers' work after the firefly's flight"},
    {"game/levels/level/rm_atchapel/rm_atchapel.cpp", "use_axe_thickets",
     "the axe's hold outlives its end, through the zoom-in's close and the new exit's flash"},
    {"game/levels/level/rm_home/rm_home.cpp", "get_axe",
     "the grindstone marks the axe with itself once the companion has flown home"},
    {"game/levels/level/rm_home/rm_home.cpp", "use_grindstone",
     "the grindstone marks the axe with itself once the companion has flown home"},
    {"game/levels/levelsgm/rm_mastersgm/rm_mastersgm.cpp", "", kOwnRecords},
    {"game/levels/levelsgm/levelsgm.cpp", "", kOwnRecords},

    {"game/levels/common/mmg_game.cpp", "\"Lock\", {0}",
     "a game that never took a hold of its own frees the bare lock it ran on"},
};

struct Finding {
  std::string rule;
  int line;
  std::string text;
};

bool Comment(const std::string& line) {
  const size_t i = line.find_first_not_of(" \t");
  return i != std::string::npos && line.compare(i, 2, "//") == 0;
}

// The hand forms of one file, those with a comment above them or an
// exception left out.
std::vector<Finding> Findings(const std::string& path, const std::string& text,
                              std::set<const Exception*>* used = nullptr) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::vector<Finding> found;
  for (const Rule& r : Rules()) {
    bool allowed = false;
    for (std::string_view a : r.allowed) allowed = allowed || path.starts_with(a);
    if (allowed || !r.reads(path, text)) continue;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(r.needle) == std::string::npos || Comment(lines[i])) continue;
      std::string window = lines[i];
      for (size_t k = i + 1; k < lines.size() && k <= i + 3; ++k) window += "\n" + lines[k];
      std::smatch m;
      if (!std::regex_search(window, m, r.pattern) || size_t(m.position(0)) >= lines[i].size()) continue;
      if (i > 0 && Comment(lines[i - 1])) continue;
      // The whole lines the match spans.
      const std::string span = window.substr(0, window.find('\n', m.position(0) + m.length(0)));
      bool excepted = false;
      for (const Exception& e : kExceptions)
        if (path == e.file && span.find(e.fragment) != std::string::npos) {
          excepted = true;
          if (used) used->insert(&e);
        }
      if (!excepted) found.push_back({r.name, int(i) + 1, lines[i]});
    }
  }
  return found;
}

// Each rule sees its shapes, and leaves the forms and the kept ones alone.
TEST(HandForms, TheRulesSeeTheirShapes) {
  struct Case {
    const char* text;
    const char* rule;  // "" for none
    const char* path = "game/levels/level/rm_x/rm_x.cpp";
    bool kit = true;   // the file reaches a room kit
  };
  const Case cases[] = {
      {"  Lock(0);\n", "bare lock"},
      {"  if (done) Lock(1);\n", "bare lock"},
      {"  if (CommonImpl* impl = CommonImpl::Get()) impl->Lock(0);\n", "bare lock"},
      {"  eng::CallIf(\"common_impl\", \"Lock\", {1});\n", "bare lock", "game/interface/int_x.cpp"},
      {"  game->PanelShow([] { Lock(0); });\n", "bare lock"},
      {"  // Handed to the talk, which frees it as it starts.\n  Lock(1);\n", ""},
      {"  Lock(0);\n", "", "game/levels/common/room_kit.cpp"},
      {"  if (CommonImpl* impl = CommonImpl::Get()) impl->DropBareLock();\n", "bare unlock by the service's call"},
      {"  kit_.FreeLock(kEvent);\n  FreeHanded();\n  BotLock(1);\n  lock->Release();\n", ""},
      {"  intf().button_map_impl.Lock();\n  // Lock(0) frees every hold\n", ""},
      {"  if (over_) return;\n  over_ = true;\n", "private once-flag"},
      {"  if (busy_ || Done(kEv))\n    return;\n  busy_ = true;\n", "private once-flag"},
      {"  if (!game_ || game_->won() || rewarding_) {\n    return;\n  }\n  rewarding_ = true;\n", "private once-flag"},
      {"  if (over_) return;\n  other_ = true;\n", ""},
      {"  // Built once: no step to claim.\n  if (built_) return;\n  built_ = true;\n", ""},
      {"  if (built_) return;\n  built_ = true;\n", "", "game/levels/level/mg_x/mg_x.cpp", false},
      {"  intf().DialogVideoShow({\"\", 1, Value(end), 1});\n", "first-entry video by hand"},
      {"  intf().DialogVideoShow(\n              {\"\", 1, Value(end), 1});\n", "first-entry video by hand"},
      {"  DialogVideo(kIntro, \"\", sounds, end);\n", "first-entry video by hand"},
      {"  DialogVideo(kPortal, kPortal, sounds, end);\n", ""},
      {"  intf().DialogVideoShow({kCrash, 1, Value(end), 0});\n", ""},
      {"  ld().SetWidgetsVisible(Value(\"DialogVideoShow\"), Value(0), false);\n", ""},
      {"  DialogVideo(kIntro, \"\", sounds, end);\n", "", "game/levels/common/room_kit.cpp"},
      {"    cmn().SetEventDone(ev);\n", "step end by hand"},
      {"  if (!Done(kEv)) cmn().SetEventDone(kEv);\n", "step end by hand"},
      {"  // Marked before the stage ends: the door waits for it.\n  cmn().SetEventDone(kEv);\n", ""},
      {"  cmn().SetEventDone(event);\n", "", "game/levels/common/room_kit.cpp"},
      {"  kit_.Finish(ev);\n  kit_.Enter(kOpn, kRoom);\n", ""},
      {"bool Done(const std::string& event) { return false; }\n", "private Done", "game/interface/int_x.cpp"},
      {"  bool Done(const std::string& key) {\n", "private Done"},
      {"bool Done(const std::string& event) {\n", "", "game/levels/common/room_kit.cpp"},
      {"  bool Found(const std::string& key) {\n  bool Done(int stage, const std::string& key) {\n", ""},
      {"  using kit::Done;\n  if (Done(kEv)) return;\n", ""},
      {"  o.animate(8, {{0, 0, {1}}, {t, 0, {0}}});\n", "bare channel number"},
      {"  eng::CallIf(\"interface\", \"WidgetSetInput\", {\"InterfaceWidget_BtnHint\", false});\n",
       "service called by name"},
      {"  if (eng::Has(\"int_helper\",\n              \"HelperFlyReturn\")) {}\n", "service called by name"},
      {"  eng::Call(\"common_impl\", \"FlashbackInit\");\n", "", "game/levels/common/room_kit.cpp"},
      {"  eng::CallIf(\"int_button_map_impl\", on ? \"UnLock\" : \"Lock\");\n", "service called by name"},
      {"  eng::CallIf(kRoom, \"win_chest_hint\");\n  eng::CallIf(\"level_inv\", \"ProcessGetSkullAll\", {ev});\n"
       "  eng::CallIf(room, op);\n  intf().helper.HelperReturn();\n",
       ""},
      {"  // The replay hub's own panel, which the secret game lacks.\n  eng::CallIf(\"int_panelscr\", \"Show\");\n", ""},
      {"  eng::Module* impl = eng::Mod(\"common_impl\");\n  if (impl && impl->Has(\"FlashbackInit\")) {}\n",
       "service called by name"},
      {"  if (CommonImpl* impl = CommonImpl::Get())\n    impl->Call(\"ProcessMultiUseAll\", {});\n",
       "service called by name"},
      {"  if (auto* map = dynamic_cast<IntMapImpl*>(eng::Mod(\"int_map_impl\"))) map->Lock();\n",
       "service called by name"},
      {"  auto* map = static_cast<IntMapImpl*>(eng::Mod(\n      \"int_map_impl\"));\n", "service called by name"},
      {"  eng::Call(\"common\", \"CallRoomEventHandlers\", {scene});\n", "service called by name"},
      {"  eng::CallIf(\"room\", \"Define\", {name()});\n", "service called by name"},
      {"  eng::Value open([at] { eng::CallIf(\"dialog\", \"HandlerOpen\", {\"gdpr\", \"\", at}); });\n",
       "service called by name"},
      {"  if (eng::Has(\"subroom_impl\", \"ZoomClose\")) {}\n", "service called by name"},
      {"  eng::Module* dialogs = eng::Mod(\"dialog\");\n", "service called by name"},
      {"  eng::CallIf(\"dialog\", \"HandlerOpen\");\n", "", "game/shared/common/common_rooms.cpp"},
      {"  if (auto* extra = dynamic_cast<RmExtra*>(eng::Mod(\"rm_extra\"))) extra->Show();\n"
       "  eng::CallIf(\"rm_commonroom\", \"Open\");\n  eng::CallIf(\"levelsgm\", \"Start\");\n"
       "  ld().room.Define({name()});\n  cmn().ExecuteQueue(scene);\n  intf().map_impl.LockRoom(\"oldcastle\");\n",
       ""},
      {"  eng::O(kFx).stop_animation(3);\n", "bare channel number"},
      {"  o.animate(eng::ch::kAlpha, {{0, 0, {1}}});\n  o.animate(\"z\", {});\n  o.animate(channel, {});\n", ""},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(c.text) + (c.kit ? "  kit_.Clear();\n" : "");
    const std::vector<Finding> f = Findings(c.path, text);
    SCOPED_TRACE(c.text);
    if (std::string(c.rule).empty()) {
      EXPECT_TRUE(f.empty()) << f.front().rule << " at line " << f.front().line;
    } else {
      ASSERT_EQ(f.size(), 1u);
      EXPECT_EQ(f[0].rule, c.rule);
      EXPECT_EQ(f[0].line, 1);
    }
  }
}

TEST(HandForms, NoSourceWritesAFormByHand) {
  const fs::path root = QV_SOURCE_ROOT;
  std::string all;
  std::set<const Exception*> used;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    ++files;
    const std::string path = entry.path().lexically_relative(root).generic_string();
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const Finding& f : Findings(path, text.str(), &used))
      all += path + ":" + std::to_string(f.line) + ": " + f.rule + ": " + f.text + "\n";
  }
  EXPECT_GT(files, 100u) << "no sources found under " << root;
  EXPECT_TRUE(all.empty()) << "hand forms without a comment above them saying why:\n" << all;
  // An exception left behind by a move would let the form come back unseen.
  std::string stale;
  for (const Exception& e : kExceptions)
    if (!used.count(&e)) stale += std::string(e.file) + ": \"" + std::string(e.fragment) + "\"\n";
  EXPECT_TRUE(stale.empty()) << "exceptions that match no hand form:\n" << stale;
}

}  // namespace
