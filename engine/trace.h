// The debug trace: a sink of lines that tests read and the front end prints.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Trace {
 public:
  void Write(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view needle) const;
  size_t Count(std::string_view needle) const;
  void Clear() { lines_.clear(); }
  // Called with every line as it is written (the front end's --trace).
  void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }
  // Replaces the printed output (the echo) by a collector of the game's own;
  // the lines tests read stay as they are. Empty puts the echo back.
  void SetCollector(std::function<void(const std::string&)> c) { collector_ = std::move(c); }
  bool collecting() const { return static_cast<bool>(collector_); }
  // Keeps at most this many lines; the oldest go first.
  void SetLimit(size_t n) { limit_ = n; }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> echo_;
  std::function<void(const std::string&)> collector_;
  size_t limit_ = 200000;
};

}  // namespace eng
