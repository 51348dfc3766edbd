// A save record as the player's folder holds it (`p1.json` of the current
// profile): the profile store reads it, the framework loads it into the
// menu, then the fixture level starts on it, and the application closes,
// saving it again.
#include "fuzz/support.h"
#include "game/shared/common/common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = qvfuzz::Scratch("data");
  qvfuzz::WriteFile(dir + "/profiles.json",
                    R"({"format": 1, "profiles": [{"id": "p1", "name": "Tester"}], "current": "p1", "next": 2})");
  qvfuzz::WriteFile(dir + "/p1.json", data, size);
  eng::Engine e(qvfuzz::Options(qvfuzz::GameRoots(), dir));
  qvfuzz::RegisterGame(e);
  e.Boot(game::kCommonPath, {false, "common", "Start", {}});
  e.Settle(30);
  if (game::Common* c = game::Common::Get()) c->LevelSwitch("level", {});
  e.Settle(30);
  e.Close();
  return 0;
}
