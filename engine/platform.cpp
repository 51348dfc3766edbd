#include "engine/platform.h"

#include <algorithm>

namespace eng {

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
