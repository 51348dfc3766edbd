// A name in the kit's tables: a view of the run's one copy of it (see
// KeptName), so that building, copying and moving steps and looks at every
// level start costs no heap block for the names. Read as a std::string too.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "game/shared/interface/kept.h"

namespace game::kit {

class Name : public std::string_view {
 public:
  Name() : Name(None()) {}
  Name(const char* s) : Name(*s ? &KeptName(s) : None()) {}
  Name(std::string_view s) : Name(s.empty() ? None() : &KeptName(s)) {}
  Name(const std::string& s) : Name(s.empty() ? None() : &KeptName(s)) {}

  operator const std::string&() const { return *kept_; }
  const std::string& str() const { return *kept_; }
  const char* c_str() const { return kept_->c_str(); }
  void clear() { *this = Name(); }
  // A copy, as a std::string's own gives.
  std::string substr(size_t pos, size_t n = std::string::npos) const { return kept_->substr(pos, n); }

  // The same name is the same copy.
  friend bool operator==(const Name& a, const Name& b) { return a.kept_ == b.kept_; }
  friend bool operator==(const Name& a, const std::string& b) { return *a.kept_ == b; }
  friend bool operator==(const Name& a, const char* b) { return *a.kept_ == b; }

  friend std::string operator+(const Name& a, const Name& b) { return *a.kept_ + *b.kept_; }
  friend std::string operator+(const Name& a, const std::string& b) { return *a.kept_ + b; }
  friend std::string operator+(const Name& a, const char* b) { return *a.kept_ + b; }
  friend std::string operator+(const Name& a, char b) { return *a.kept_ + b; }
  friend std::string operator+(const std::string& a, const Name& b) { return a + *b.kept_; }
  friend std::string operator+(std::string&& a, const Name& b) { return std::move(a) + *b.kept_; }
  friend std::string operator+(const char* a, const Name& b) { return a + *b.kept_; }
  friend std::string operator+(char a, const Name& b) { return a + *b.kept_; }
  friend std::ostream& operator<<(std::ostream& os, const Name& n) { return os << *n.kept_; }

 private:
  explicit Name(const std::string* kept) : std::string_view(*kept), kept_(kept) {}
  // The empty name (the most steps' fields hold it), never destroyed, like
  // the kept ones.
  static const std::string* None() {
    static const std::string* const none = new std::string();
    return none;
  }
  const std::string* kept_;
};

}  // namespace game::kit
