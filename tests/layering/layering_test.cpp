// The code stands on floors: a file includes only its own floor and those
// below it, so that each floor builds and reads without the ones above.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Ranks are compared first and `room` only breaks a tie. It holds the matched prefix with its
// trailing slash, and also names the floor in the failure text.
struct Floor {
  int rank;
  // Floors of one rank stand side by side: each reaches only itself.
  std::string room;
};

// As the including side this rank is let through to any file that has a floor, so tests may
// include bench. As the included side it outranks the rest, so a file on a numbered floor can't
// reach tests, bench or fuzz.
constexpr int kTop = 100;

// Lowest first. A folder missing here has no floor and fails the check
// until it is given one.
std::optional<Floor> FloorOf(std::string_view path) {
  struct Row {
    std::string_view prefix;
    int rank;
  };
  static constexpr Row kFloors[] = {
      {"engine/", 0},
      {"game/shared/", 1},
      {"game/levels/common/", 2},
      {"game/interface/", 3},
      // game/levels/<level>/ stands at 4, one room per level.
      {"game/debug/common/", 5},
      {"game/debug/bot/", 6},
      {"game/debug/console/", 7},
      // The files at the top of game/ (the registry) stand at 8.
      {"apps/", 9},
      {"tests/", kTop},
      {"bench/", kTop},
      {"fuzz/", kTop},
  };
  // These rows must be tried before the general level rule below: "game/levels/common/sound.h"
  // would otherwise come out as rank 4 with a room of its own, and the interface at 3 could no
  // longer include it.
  for (const Row& r : kFloors)
    if (path.starts_with(r.prefix)) return Floor{r.rank, std::string(r.prefix)};
  constexpr std::string_view kLevels = "game/levels/";
  if (path.starts_with(kLevels)) {
    // The room runs up to and including the next slash: "game/levels/level/rm_home/rm_home.cpp"
    // gives "game/levels/level/", which differs from "game/levels/levelext/". A file lying
    // directly in game/levels/ belongs to no level and gets no floor.
    const size_t slash = path.find('/', kLevels.size());
    if (slash == std::string_view::npos) return std::nullopt;
    return Floor{4, std::string(path.substr(0, slash + 1))};
  }
  constexpr std::string_view kGame = "game/";
  // The test for a further slash keeps unlisted folders out: "game/register.cpp" stands at 8,
  // while "game/tools/x.cpp" falls through to no floor.
  if (path.starts_with(kGame) && path.find('/', kGame.size()) == std::string_view::npos) return Floor{8, "game/"};
  return std::nullopt;
}

constexpr const char* kRoots[] = {"engine", "game", "apps", "tests", "bench", "fuzz"};

// The repo's file a line includes, or "": every quoted name, and a name in
// angle brackets under one of the repo's folders.
std::string IncludedFile(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  // The first visible character must be '#', which drops an include commented out with "//".
  if (i == std::string::npos || line[i] != '#') return "";
  // Blanks may stand between '#' and the word, and between the word and the name, so both gaps are
  // skipped: "  #  include\t\"engine/api.h\"" still reads.
  i = line.find_first_not_of(" \t", i + 1);
  constexpr std::string_view kWord = "include";
  if (i == std::string::npos || line.compare(i, kWord.size(), kWord) != 0) return "";
  i = line.find_first_not_of(" \t", i + kWord.size());
  if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return "";
  const size_t end = line.find(line[i] == '"' ? '"' : '>', i + 1);
  if (end == std::string::npos) return "";
  const std::string name = line.substr(i + 1, end - i - 1);
  // A quoted name is returned as written, not resolved against the including file's folder. A bare
  // "x.h" therefore has no floor, and Climb reports it.
  if (line[i] == '"') return name;
  for (const char* root : kRoots)
    if (name.starts_with(std::string(root) + "/")) return name;
  return "";
}

// Why `from` may not include `to`, or "" where it may.
std::string Climb(std::string_view from, std::string_view to) {
  const std::optional<Floor> f = FloorOf(from), t = FloorOf(to);
  if (!f) return "stands on no floor";
  // Tested before the pass for the top rank, so even a test must name a quoted header by its path
  // from the root.
  if (!t) return "includes " + std::string(to) + ", which stands on no floor";
  if (f->rank == kTop) return "";
  // Two levels both have rank 4, so rm_home.cpp reaches level_inv.h in its own
  // "game/levels/level/" but not a header under "game/levels/levelext/".
  if (t->rank < f->rank || (t->rank == f->rank && t->room == f->room)) return "";
  return "includes " + std::string(to) + " of " + t->room + " from " + f->room;
}

// A line the reader misses is a climb the check never sees.
TEST(Layering, ReadsEveryIncludeOfTheRepo) {
  const std::pair<const char*, const char*> cases[] = {
      {"#include \"game/shared/common/common.h\"", "game/shared/common/common.h"},
      {"  #  include\t\"engine/api.h\"  // why", "engine/api.h"},
      {"#include <game/levels/common/sound.h>", "game/levels/common/sound.h"},
      {"#include <vector>", ""},
      {"#include <gtest/gtest.h>", ""},
      {"// #include \"game/levels/common/sound.h\"", ""},
      {"#define INCLUDE \"game/x.h\"", ""},
  };
  for (const auto& [line, file] : cases) EXPECT_EQ(IncludedFile(line), file) << line;
}

TEST(Layering, FloorsAllowDownwardAndOwnIncludesOnly) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"game/shared/common/common.cpp", "engine/api.h", true},
      {"game/shared/common/common.cpp", "game/shared/room/room.h", true},
      {"game/shared/common/common.cpp", "game/levels/common/common_impl.h", false},
      {"engine/api.cpp", "game/shared/common/common.h", false},
      {"game/levels/common/story_inv.cpp", "game/levels/level/level_inv_items.h", false},
      {"game/levels/common/story_inv.cpp", "game/interface/int_map_impl.h", false},
      {"game/interface/int_map_impl.cpp", "game/levels/common/notes.h", true},
      {"game/levels/level/rm_home/rm_home.cpp", "game/levels/level/level_inv.h", true},
      {"game/levels/level/rm_home/rm_home.cpp", "game/levels/levelext/levelext_inv.h", false},
      {"game/levels/level/rm_home/rm_home.cpp", "game/debug/bot/botcontroller.h", false},
      {"game/debug/console/cheater.cpp", "game/debug/bot/botcontroller.h", true},
      {"game/debug/bot/botcontroller.cpp", "game/debug/console/cheater.h", false},
      {"game/debug/bot/botcontroller.cpp", "game/debug/common/cheater_util.h", true},
      {"game/debug/common/cheater_util.cpp", "game/debug/bot/botcontroller.h", false},
      {"game/register.cpp", "game/debug/console/cheater.h", true},
      {"game/debug/console/cheater.cpp", "game/register.h", false},
      {"apps/quorvane/main.cpp", "game/register.h", true},
      {"game/register.cpp", "apps/quorvane/scenario.h", false},
      {"game/shared/common/common.cpp", "tests/support/game_env.h", false},
      {"tests/game/debug/console_env.h", "game/debug/console/cheater.h", true},
      {"bench/cases.cpp", "tests/fixture/fixture.h", true},
      {"game/tools/x.cpp", "engine/api.h", false},
      {"game/shared/common/common.cpp", "third/x.h", false},
  };
  // Only whether a reason came back is compared; the reason itself goes into the message, to show
  // which branch refused.
  for (const Case& c : cases)
    EXPECT_EQ(Climb(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to << ": " << Climb(c.from, c.to);
}

TEST(Layering, NoSourceIncludesAHigherFloor) {
  const fs::path root = QV_SOURCE_ROOT;
  std::vector<std::string> climbs;
  size_t files = 0;
  for (const char* top : kRoots) {
    // The directory iterator throws on a folder that does not exist, so an absent root is skipped.
    if (!fs::exists(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      ++files;
      // The floor prefixes are relative to the root and use forward slashes, hence the generic
      // form on every platform.
      const std::string from = entry.path().lexically_relative(root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      // Lines are read as plain text with no preprocessing, so an include inside an inactive #if
      // counts too.
      for (int n = 1; std::getline(in, line); ++n) {
        const std::string to = IncludedFile(line);
        if (to.empty()) continue;
        if (std::string why = Climb(from, to); !why.empty())
          climbs.push_back(from + ":" + std::to_string(n) + ": " + why);
      }
    }
  }
  // With a wrong root the loops would find nothing and the check on climbs would pass empty; this
  // count makes that case fail.
  EXPECT_GT(files, 100u) << "no sources found under " << root;
  std::string all;
  for (const std::string& c : climbs) all += c + "\n";
  EXPECT_TRUE(climbs.empty()) << all;
}

}  // namespace
