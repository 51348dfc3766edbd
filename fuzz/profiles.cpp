// The profile list and the settings file of the player's folder: the same
// bytes stand as `profiles.json` and as `settings.json` when the engine
// opens the folder; then the store is used as the menu would use it.
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = qvfuzz::Scratch("data");
  qvfuzz::WriteFile(dir + "/profiles.json", data, size);
  qvfuzz::WriteFile(dir + "/settings.json", data, size);
  qvfuzz::WriteFile(dir + "/p1.json", R"({"format": 1, "name": "Ann", "record": {"gamemode": 1}})");
  eng::Engine e(qvfuzz::Options({}, dir));
  eng::Profiles& p = e.profiles();
  (void)p.Current();
  std::vector<std::string> names = p.List();
  if (!names.empty()) p.Select(names.front());
  (void)p.Load();
  p.Record()["fuzz"] = 1;
  p.Save();
  p.Add("Fuzz");
  if (!names.empty()) p.Delete(names.back());
  p.Repair();
  e.Close();
  return 0;
}
