// A name in the kit's tables: a view of the run's one copy of it (see
// eng::Keep), so that building, copying and moving steps and looks at every
// level start costs no heap block for the names, and what is kept by name
// is found by its index without a look-up. Read as a std::string too.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/kept_text.h"

namespace game::kit {

class Name : public std::string_view {
 public:
  Name() : Name(None()) {}
  Name(const char* s) : Name(*s ? &eng::Keep(s) : None()) {}
  Name(std::string_view s) : Name(s.empty() ? None() : &eng::Keep(s)) {}
  Name(const std::string& s) : Name(s.empty() ? None() : &eng::Keep(s)) {}

  operator const std::string&() const { return kept_->text; }
  const std::string& str() const { return kept_->text; }
  const eng::KeptText& kept() const { return *kept_; }
  const char* c_str() const { return kept_->text.c_str(); }
  void clear() { *this = Name(); }
  // A copy, as a std::string's own gives.
  std::string substr(size_t pos, size_t n = std::string::npos) const { return kept_->text.substr(pos, n); }

  // The same name is the same copy.
  friend bool operator==(const Name& a, const Name& b) { return a.kept_ == b.kept_; }
  friend bool operator==(const Name& a, const std::string& b) { return a.kept_->text == b; }
  friend bool operator==(const Name& a, const char* b) { return a.kept_->text == b; }

  friend std::string operator+(const Name& a, const Name& b) { return a.kept_->text + b.kept_->text; }
  friend std::string operator+(const Name& a, const std::string& b) { return a.kept_->text + b; }
  friend std::string operator+(const Name& a, const char* b) { return a.kept_->text + b; }
  friend std::string operator+(const Name& a, char b) { return a.kept_->text + b; }
  friend std::string operator+(const std::string& a, const Name& b) { return a + b.kept_->text; }
  friend std::string operator+(std::string&& a, const Name& b) { return std::move(a) + b.kept_->text; }
  friend std::string operator+(const char* a, const Name& b) { return a + b.kept_->text; }
  friend std::string operator+(char a, const Name& b) { return a + b.kept_->text; }
  friend std::ostream& operator<<(std::ostream& os, const Name& n) { return os << n.kept_->text; }

 private:
  explicit Name(const eng::KeptText* kept) : std::string_view(kept->text), kept_(kept) {}
  // The empty name, which the most steps' fields hold.
  static const eng::KeptText* None() {
    static const eng::KeptText* const none = &eng::Keep({});
    return none;
  }
  const eng::KeptText* kept_;
};

}  // namespace game::kit
