// A scenario script for the front end, run against the fixture level on a
// fresh engine and data folder. Unknown commands and bad arguments give
// "error:" lines; nothing may crash or hang.
#include <sstream>

#include "apps/quorvane/scenario.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = qvfuzz::Scratch("data");
  eng::Engine e(qvfuzz::Options(qvfuzz::GameRoots(), dir));
  qvfuzz::RegisterGame(e);
  std::ostringstream out, err;
  qv::Scenario sc(e, out, err);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  sc.Run(in);
  return 0;
}
