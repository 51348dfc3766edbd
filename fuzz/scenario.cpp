// A scenario script for the front end, run against the fixture level on a
// fresh engine and data folder. Unknown commands and bad arguments give
// error lines; nothing may crash or hang.
#include <sstream>

#include "apps/quorvane/scenario.h"
#include "fuzz/support.h"

namespace {
// The front end bounds what one command runs; a long script of such commands
// is cut off here, so that only a command that never ends counts as a hang.
constexpr uint64_t kFrameBudget = 2'000'000;  // about nine hours of game time
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = qvfuzz::Scratch("data");
  eng::Engine e(qvfuzz::Options(qvfuzz::GameRoots(), dir));
  qvfuzz::RegisterGame(e);
  std::ostringstream out, err;
  qv::Scenario sc(e, out, err);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (!sc.quit() && !e.closed() && e.runtime().frame() < kFrameBudget && std::getline(in, line)) sc.Line(line);
  e.Close();
  return 0;
}
