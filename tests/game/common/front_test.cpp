// The front end on the fixture game: what fails says so in one line, and
// the exit status tells a failed line (1) from a run that could not begin (2).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/module.h"
#include "game/register.h"
#include "tests/fixture/fixture.h"
#include "tests/support/front_run.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// Registers the game's own modules first and the fixture's after them in the same module set, and
// takes the asset roots from the default test options, so a case varies only in its arguments and
// its input.
qvtest::FrontRun Front(std::vector<std::string> args, const std::string& input) {
  return qvtest::Front(
      std::move(args),
      [](eng::Modules& m) {
        game::RegisterModules(m);
        fx::Register(m);
      },
      qvtest::Options("").asset_roots, input);
}

TEST(FrontEnd, EveryFailureIsOneLineAndItsExitStatus) {
  qvtest::TempDir tmp;
  const std::string d = tmp.path();
  std::ofstream(d + "/file") << "not a folder";
  // The bad command is the second of three lines on purpose. The case that runs this script
  // expects exit status 1 and still expects the list with Ann on the output, so a failed line must
  // not stop the lines after it.
  std::ofstream(d + "/my.qvs") << "profile add Ann\nclik spr_x\nprofile list\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;  // standard input
    int rc;
    // Left empty, it demands that nothing at all is written to the error stream.
    std::string err;  // the one line's start
    std::string out = "";
  };
  const std::string data = d + "/data";
  // The order of these cases matters, because most of them share one data folder. The first
  // expects an empty profile list, so it must run before my.qvs adds Ann; the last expects Ann to
  // be taken, so it must run after.
  const Case cases[] = {
      {{"--data-dir", data, "run"}, "profile list\n", 0, "", "[]\n"},
      {{"--data-dir", d + "/made/deeper", "run"}, "profile list\n", 0, "", "[]\n"},
      {{"--data-dir", "", "run"}, "", 2, "error: --data-dir needs a folder\nsee quorvane --help"},
      {{"--data-dir", d + "/file", "run"}, "", 2, "error: data folder " + d + "/file: a file is in its place"},
      {{"--data-dir", d + "/file/sub", "run"}, "", 2, "error: data folder " + d + "/file/sub: cannot be made: "},
      // Not even the superuser makes files there.
      {{"--data-dir", "/sys", "run"}, "", 2, "error: data folder /sys: cannot be written: "},
      {{"--data-dir", data, "run", d}, "", 2, "error: cannot read " + d + ": it is a folder"},
      {{"--data-dir", data, "run", d + "/none.qvs"}, "", 2,
       "error: cannot read " + d + "/none.qvs: No such file or directory"},
      {{"--data-dir", data, "run", d + "/my.qvs"}, "", 1, d + "/my.qvs:2: unknown command 'clik'", "[\"Ann\"]\n"},
      {{"--data-dir", data, "run"}, "# typo\nclik\n", 1, "<stdin>:2: unknown command 'clik'"},
      {{"--data-dir", data, "run", "-"}, "clik\n", 1, "<stdin>:1: unknown command 'clik'"},
      // The game would start its menu instead.
      {{"--data-dir", data, "run"}, "start nosuchlevel\nshow room\n", 1, "<stdin>:1: start: no level 'nosuchlevel'",
       "{\"room\":null,\"shown\":null,\"zoom\":null}\n"},
      {{"--data-dir", data, "run"}, "start level\nsettle\nkey 112\n", 1, "<stdin>:3: key: debug keys need --debug"},
      {{"--data-dir", data, "--debug", "run"}, "key 112\n", 1,
       "<stdin>:1: key: nothing listens to Engine_DebugKey (the game is not started)"},
      {{"--data-dir", data, "run"}, "profile add Ann\n", 1, "<stdin>:1: profile add Ann: the name is taken"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line + "< " + c.input);
    const qvtest::FrontRun r = Front(c.args, c.input);
    EXPECT_EQ(r.rc, c.rc) << r.err;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
      // The search starts behind the expected text because that text may hold a line break itself,
      // as the --data-dir hint does. The next break must be the last character, which also fails
      // output that lacks a final break.
      EXPECT_EQ(r.err.find('\n', c.err.size()), r.err.size() - 1) << "one line: " << r.err;
    }
    EXPECT_EQ(r.out, c.out);
  }
  EXPECT_TRUE(fs::is_directory(d + "/made/deeper")) << "a missing folder is made";
  // Two cases named this file as the data folder or as its parent; neither may have replaced it.
  EXPECT_TRUE(fs::is_regular_file(d + "/file"));
}

}  // namespace
