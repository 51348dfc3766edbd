/*
 * Keeps trace lines for searching and passes each new one to a single listener, the collector
 * before the echo.
 */
#include "engine/trace.h"

namespace eng {

void Trace::Write(std::string line) {
  if (collector_)
    collector_(line);
  else if (echo_)
    echo_(line);
  // Drops the older half at once, 100000 of 200000, so shifting is rare.
  if (lines_.size() >= limit_) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(limit_ / 2));
  lines_.push_back(std::move(line));
}

bool Trace::Contains(std::string_view needle) const {
  for (const auto& l : lines_)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

size_t Trace::Count(std::string_view needle) const {
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
