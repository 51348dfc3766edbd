/*
 * One table, kSettable, drives the listing, the parsing and the description of facts, so a row
 * added there reaches all three. SetFact turns text into a change of the caller's PlatformFacts,
 * and DescribeFacts turns the struct back into JSON. The Platform methods here only append to
 * in-memory lists or scan them.
 */
#include "engine/platform.h"

#include <algorithm>

namespace eng {

namespace {

// Exactly one of the two member pointers is set in each row. Readers test `text` first and
// otherwise go through `flag`, so a row with neither would dereference a null member pointer.
struct Fact {
  const char* name;
  bool PlatformFacts::*flag;
  std::string PlatformFacts::*text;
};

constexpr Fact kSettable[] = {
    {"sound_device", &PlatformFacts::sound_device, nullptr},
    {"fullscreen_forced", &PlatformFacts::fullscreen_forced, nullptr},
    {"can_start", &PlatformFacts::can_start, nullptr},
    {"consent", nullptr, &PlatformFacts::consent},
    {"internet", &PlatformFacts::internet, nullptr},
    {"expansion", nullptr, &PlatformFacts::expansion},
    {"device_model", nullptr, &PlatformFacts::device_model},
    {"language", nullptr, &PlatformFacts::language},
};

}  // namespace

const std::vector<std::string>& SettableFacts() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Fact& f : kSettable) v.emplace_back(f.name);
    return v;
  }();
  return names;
}

bool SetFact(PlatformFacts& facts, std::string_view name, const std::string& value, std::string& error) {
  for (const Fact& f : kSettable) {
    if (name != f.name) continue;
    // Text facts refuse an empty value too, so `consent` cannot be blanked this way. Facts stay
    // unchanged on every false return.
    if (value.empty()) {
      error = "a value is needed for " + std::string(name);
      return false;
    }
    if (f.text) {
      facts.*f.text = value;
      return true;
    }
    if (value == "1" || value == "true") {
      facts.*f.flag = true;
    } else if (value == "0" || value == "false") {
      facts.*f.flag = false;
    } else {
      error = std::string(name) + " takes 1, 0, true or false";
      return false;
    }
    return true;
  }
  std::string known;
  for (const Fact& f : kSettable) known += std::string(known.empty() ? "" : ", ") + f.name;
  error = "unknown fact " + std::string(name) + " (settable: " + known + ")";
  return false;
}

Json DescribeFacts(const PlatformFacts& f) {
  Json j = {{"name", f.name}, {"tablet", f.tablet}, {"debug", f.debug}, {"editor", f.editor}};
  // Adds the settable facts to the four fixed ones above, which SetFact rejects as unknown.
  for (const Fact& k : kSettable) j[k.name] = k.text ? Json(f.*k.text) : Json(f.*k.flag);
  return j;
}

void Platform::Service(const std::string& name, Json args) { log_.emplace_back(name, std::move(args)); }

size_t Platform::Count(std::string_view name) const {
  size_t n = 0;
  for (const auto& [k, v] : log_)
    if (k == name) ++n;
  return n;
}

void Platform::DebugVideoAdd(const std::string& name) {
  if (name.empty() || std::find(debug_videos_.begin(), debug_videos_.end(), name) != debug_videos_.end()) return;
  debug_videos_.push_back(name);
}

}  // namespace eng
