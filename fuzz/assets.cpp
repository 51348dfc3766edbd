// String tables, configuration and the sound manifest: the same bytes stand
// as each of the three files when a fresh engine reads them. Then every
// string is shown through a text object and the sounds are played out.
#include "engine/api.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = qvfuzz::Scratch("data");
  const std::string root = qvfuzz::Scratch("assets");
  for (const char* f : {"strings.json", "strings_ce.json", "config.json", "sounds.json"})
    qvfuzz::WriteFile(root + "/assets/" + f, data, size);
  eng::Engine e(qvfuzz::Options({root}, dir));
  e.strings().Load(e.assets(), "assets/strings", e.trace());
  e.strings().Load(e.assets(), "assets/strings_ce", e.trace());

  const eng::Config& c = e.config();
  for (const char* key : {"project_version", "hint_time_casual", "hint_time_adv", "skip_time_casual",
                          "skip_time_adv", "inventory_size", "engine.flight_time", "engine.max_profiles"}) {
    (void)c.Num(key, 1);
    (void)c.Str(key, "");
    (void)c.Bool(key, false);
    (void)c.Get(key).str();
  }

  // The keys of the input, as ids and as sound paths.
  eng::Json doc = eng::Json::parse(data, data + size, nullptr, false);
  std::vector<std::string> keys;
  if (doc.is_object()) {
    for (const auto& [k, v] : doc.items()) keys.push_back(k);
    if (doc.contains("lengths") && doc["lengths"].is_object())
      for (const auto& [k, v] : doc["lengths"].items()) keys.push_back(k);
  }
  eng::Obj text = eng::Create(eng::Kind::Text, "txt_fuzz", eng::LevelRoot());
  int n = 0;
  for (const auto& k : keys) {
    text.text(k);
    text.param(0, k);
    (void)text.shown();
    eng::PlaySound(k, eng::SoundChannel::Effect, false, false, 0, eng::Handler("nowhere.Op()"));
    if (++n == 64) break;
  }
  e.Settle(5);
  return 0;
}
