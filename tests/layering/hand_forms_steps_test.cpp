// Places end their steps, play their first-entry videos and ask whether an
// event is done by the room kit's forms: a step marked by hand misses the
// order the kit's end keeps (the marks, its own hold freed, the close test,
// the follow-ups and the chained steps a quit left undone), a video by hand
// its one ending, a private Done the one trace of a missing record. The
// sources under game/ are read for such hand forms: each one kept says why
// in a comment on the line above, or stands in the exceptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCommon = "game/levels/common/";

// The places: a level's own files, and not the kit and its services.
bool InAPlace(const std::string& path) {
  return path.starts_with("game/levels/") && !path.starts_with(kCommon);
}
bool AnyGameFile(const std::string& path) { return !path.starts_with("game/levels/common/room_kit."); }

// A rule fires on a line where its pattern matches from that line on, over
// at most the next two lines (a call split over lines); `needle` is a cheap
// first test on the line itself.
struct Rule {
  const char* name;
  const char* needle;
  std::regex pattern;
  bool (*reads)(const std::string& path);
};

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      // The video dialog over the room with the video playing behind it:
      // the shape IntroFrame plays.
      {"first-entry video by hand", "DialogVideo",
       std::regex(R"("DialogVideoShow",\s*\{\s*""|DialogVideo\(\s*\w+,\s*"")"), InAPlace},
      {"step end by hand", "SetEventDone", std::regex(R"(SetEventDone\()"), InAPlace},
      {"private Done", "Done", std::regex(R"(\bbool\s+Done\s*\(\s*const\s+std::string\s*&)"), AnyGameFile},
  };
  return rules;
}

// A hand form kept without a comment of its own: the file, a fragment of
// the lines the rule's match spans ("": any), and why.
struct Exception {
  std::string_view file;
  std::string_view fragment;
  std::string_view why;
};

constexpr std::string_view kGameWin =
    "a game's win marked at its own end, under the game's hold: no kit step claims it yet";
constexpr std::string_view kAtOnce =
    "a pick-up or click given at once by its own handler: the kit's Get refuses a step it has claimed";
constexpr std::string_view kInAStage =
    "marked inside a stage or hook of a step whose end is the kit's (the mark must come before the stage ends)";
constexpr std::string_view kOwnRecords = "the secret game's quests and the tips keep records that are no place's steps";
constexpr std::string_view kIntro =
    "a first-entry video by hand, each saying why above its function: no click of its own, a talk that marks it, "
    "a faded video a level start keeps";

const Exception kExceptions[] = {
    // First-entry videos.
    {"game/levels/level/rm_entrypoint/rm_entrypoint.cpp", "DialogVideoShow", kIntro},
    {"game/levels/level/rm_entrypoint/rm_entrypoint.cpp", "opn_entrypoint", kIntro},
    {"game/levels/level/rm_entrypoint/rm_entrypoint.cpp", "get_helper", kIntro},
    {"game/levels/levelext/rm_entrypointext/rm_entrypointext.cpp", "DialogVideoShow", kIntro},
    {"game/levels/levelext/rm_fountext/rm_fountext.cpp", "DialogVideoShow", kIntro},
    {"game/levels/levelext/rm_fountext/rm_fountext.cpp", "kFirst", kIntro},
    {"game/levels/levelext/rm_relicshallext/rm_relicshallext.cpp", "kFirst", kIntro},
    {"game/levels/levelext/rm_relicshallext/rm_relicshallext.cpp", "DialogVideoShow", kIntro},
    {"game/levels/level/rm_tower/rm_tower.cpp", "kOutro",
     "the chapter's last video, played at the tower's first entry: it marks the entry by the kit's Enter"},
    {"game/levels/level/rm_neartower/rm_neartower.cpp", "kIntro",
     "the arrival plays in the room itself and marks the entry by the kit's Enter"},
    {"game/levels/level/rm_nearcastle/rm_nearcastle.cpp", "kAngel",
     "a claimed click's cut-scene, ended by the kit's Finish"},
    // Wins of games outside the kit's steps.
    {"game/levels/level/mg_subwater/mg_subwater.cpp", "win_event()", kGameWin},
    {"game/levels/level/rm_cabinet/rm_cabinet.cpp", "kCollectionWin", kGameWin},
    {"game/levels/level/rm_cabinet/rm_cabinet.cpp", "get_stoneforce", kGameWin},
    {"game/levels/level/rm_gateway/store_weights.cpp", "", kGameWin},
    {"game/levels/level/mg_shieldmg/mg_shieldmg.cpp", "clk_shieldmg",
     "the click after the shield's win, marked by the game once its show is over"},
    {"game/levels/levelext/mg_duelext/mg_duelext.cpp", "", kGameWin},
    {"game/levels/levelext/rm_towngatesext/wagonext.cpp", "", kGameWin},
    {"game/levels/levelext/rm_firstfloorext/globeext.cpp", "", kGameWin},
    {"game/levels/levelext/rm_nearfountext/rm_nearfountext.cpp", "kWin", kGameWin},
    {"game/levels/levelext/rm_entrypointext/bookshelf_search.cpp", "", kGameWin},
    {"game/levels/level/rm_forestglade/rm_forestglade.cpp", "kPour",
     "the pour's video ends by its own Ending and runs the logic before the end handlers"},
    // Given at once.
    {"game/levels/level/mg_subwater/mg_subwater.cpp", "SetEventDone(ev)", kAtOnce},
    {"game/levels/level/rm_nearhome/rm_nearhome.cpp", "get_helmetwithwater", kAtOnce},
    {"game/levels/level/rm_tower/rm_tower.cpp", "kFirstLook", kAtOnce},
    {"game/levels/level/rm_balcony/rm_balcony.cpp", "clk_goonbalcony", kAtOnce},
    {"game/levels/levelext/rm_relicshallext/rm_relicshallext.cpp", "SetEventDone(ev)", kAtOnce},
    {"game/levels/levelext/rm_firstfloorext/rm_firstfloorext.cpp", "SetEventDone(ev)", kAtOnce},
    {"game/levels/levelext/rm_lakeext/rm_lakeext.cpp", "SetEventDone(ev)", kAtOnce},
    // Marks inside a step the kit runs.
    {"game/levels/level/rm_oldcastle/rm_oldcastle.cpp", "clk_chipset", kInAStage},
    {"game/levels/level/rm_atchapel/rm_atchapel.cpp", "clk_bat", kInAStage},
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
std::vector<Finding> Findings(const std::string& path, const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::vector<Finding> found;
  for (const Rule& r : Rules()) {
    if (!r.reads(path)) continue;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(r.needle) == std::string::npos || Comment(lines[i])) continue;
      std::string window = lines[i];
      for (size_t k = i + 1; k < lines.size() && k <= i + 2; ++k) window += "\n" + lines[k];
      std::smatch m;
      if (!std::regex_search(window, m, r.pattern) || size_t(m.position(0)) >= lines[i].size()) continue;
      if (i > 0 && Comment(lines[i - 1])) continue;
      const std::string span = window.substr(0, window.find('\n', m.position(0) + m.length(0)));
      bool excepted = false;
      for (const Exception& e : kExceptions)
        excepted = excepted || (path == e.file && span.find(e.fragment) != std::string::npos);
      if (!excepted) found.push_back({r.name, int(i) + 1, lines[i]});
    }
  }
  return found;
}

// Each rule sees its shapes where it reads, and leaves the forms, the kit's
// own files and the kept ones alone.
TEST(HandFormsSteps, TheRulesSeeTheirShapes) {
  struct Case {
    const char* text;
    const char* rule;  // "" for none
    const char* path = "game/levels/level/rm_x/rm_x.cpp";
  };
  const Case cases[] = {
      {"  eng::CallIf(\"interface\", \"DialogVideoShow\", {\"\", 1, Value(end), 1});\n", "first-entry video by hand"},
      {"  eng::CallIf(\"interface\", \"DialogVideoShow\",\n              {\"\", 1, Value(end), 1});\n",
       "first-entry video by hand"},
      {"  DialogVideo(kIntro, \"\", sounds, end);\n", "first-entry video by hand"},
      {"  DialogVideo(kPortal, kPortal, sounds, end);\n", ""},
      {"  eng::CallIf(\"interface\", \"DialogVideoShow\", {kCrash, 1, Value(end), 0});\n", ""},
      {"  ld().SetWidgetsVisible(Value(\"DialogVideoShow\"), Value(0), false);\n", ""},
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
  };
  for (const Case& c : cases) {
    const std::vector<Finding> f = Findings(c.path, c.text);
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

TEST(HandFormsSteps, NoPlaceEndsAStepByHand) {
  const fs::path root = QV_SOURCE_ROOT;
  std::string all;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    ++files;
    const std::string path = entry.path().lexically_relative(root).generic_string();
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const Finding& f : Findings(path, text.str()))
      all += path + ":" + std::to_string(f.line) + ": " + f.rule + ": " + f.text + "\n";
  }
  EXPECT_GT(files, 100u) << "no sources found under " << root;
  EXPECT_TRUE(all.empty()) << "hand forms without a comment above them saying why:\n" << all;
}

}  // namespace
