#include "engine/platform.h"

namespace eng {

void Platform::Service(const std::string& name, Json args) { log_.emplace_back(name, std::move(args)); }

size_t Platform::Count(std::string_view name) const {
  size_t n = 0;
  for (const auto& [k, v] : log_)
    if (k == name) ++n;
  return n;
}

}  // namespace eng
