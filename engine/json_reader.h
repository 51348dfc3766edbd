// A strict reader of JSON text: the forms data files hold, several times
// faster than the library. What it gives up on goes to the library's parser,
// so it decides nothing about what JSON is (see ParseJson).
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/value.h"

namespace eng {

// Well-formed texts with plain escapes, within the depth bound. Anything
// else gives up: what is accepted, the type of every value and every error
// stay the library's.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Read(Json& out) {
    Space();
    if (!Value(out, 0)) return false;
    Space();
    return p_ == end_;
  }

  // The primitives, for a reader that builds its own structure from the
  // text: each gives false where this reader would give up.
  void Space() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Next(char c) {
    Space();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool At(char c) const { return p_ != end_ && *p_ == c; }
  bool AtEnd() const { return p_ == end_; }
  // A value inside `depth` containers (the document's own at 0).
  bool Value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': out = true; return Word("true");
      case 'f': out = false; return Word("false");
      case 'n': out = nullptr; return Word("null");
      default: return Number(out);
    }
  }

  // The members of an object or an array, from its opening bracket up to
  // `close`, each read by `one`.
  template <class F>
  bool Members(char close, F one) {
    ++p_;
    Space();
    if (p_ != end_ && *p_ == close) return ++p_, true;
    for (;;) {
      if (!one()) return false;
      Space();
      if (p_ == end_) return false;
      if (*p_ == close) return ++p_, true;
      if (*p_ != ',') return false;
      ++p_;
      Space();
    }
  }

  // A text of printable ASCII without escapes, from its opening quote, as a
  // view into the text; false for any other.
  bool PlainString(std::string_view& out) {
    const char* from = ++p_;
    while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
    if (p_ == end_ || *p_ != '"') return false;
    out = std::string_view(from, static_cast<size_t>(p_ - from));
    ++p_;
    return true;
  }

  // A number as the double that the library's value of it gives: whole
  // numbers as their integer converted, others as parsed.
  bool Number(double& out) {
    const char* from = p_;
    bool whole = false;
    if (!Scan(whole)) return false;
    const bool negative = *from == '-';
    // Up to 18 digits fit the integer exactly: summed here, with no parse.
    if (whole && p_ - from <= 18) {
      int64_t n = 0;
      for (const char* c = from + negative; c != p_; ++c) n = n * 10 + (*c - '0');
      out = static_cast<double>(negative ? -n : n);
      return true;
    }
    Json j;
    if (!Typed(from, whole, j)) return false;
    out = j.get<double>();
    return true;
  }
  bool Truth(bool& out) {
    if (At('t')) return out = true, Word("true");
    if (At('f')) return out = false, Word("false");
    return false;
  }
  // A text from its opening quote.
  bool String(std::string& out) {
    const char* run = ++p_;
    while (p_ != end_) {
      // Most bytes of a text are plain: one look-up passes them.
      while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
      if (p_ == end_) break;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, p_);
        ++p_;
        return true;
      }
      if (c == '\\') {
        out.append(run, p_);
        if (++p_ == end_) return false;
        switch (*p_) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          default: return false;  // \u and what is no escape
        }
        run = ++p_;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        ++p_;
      } else if (!Utf8()) {
        return false;
      }
    }
    return false;
  }

 private:
  bool Word(std::string_view w) {
    if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
    p_ += w.size();
    return true;
  }

  bool Object(Json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    out = Json::object();
    auto& members = *out.get_ptr<Json::object_t*>();
    return Members('}', [&] {
      std::string key;
      if (p_ == end_ || *p_ != '"' || !String(key) || !Next(':')) return false;
      Space();
      // A repeated key keeps its last value, as the library's parser does.
      return Value(members.try_emplace(std::move(key)).first->second, depth);
    });
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    out = Json::array();
    auto& items = *out.get_ptr<Json::array_t*>();
    return Members(']', [&] { return Value(items.emplace_back(), depth); });
  }

  // One well-formed UTF-8 sequence of two to four bytes.
  bool Utf8() {
    const auto at = [this](int i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char c = at(0);
    int more = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (end_ - p_ <= more || at(1) < lo || at(1) > hi) return false;
    for (int i = 2; i <= more; ++i)
      if (at(i) < 0x80 || at(i) > 0xBF) return false;
    p_ += more + 1;
    return true;
  }

  bool Digits() {
    const char* from = p_;
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ != from;
  }

  // Past a number as JSON writes it; `whole` when it has no fraction and no exponent.
  bool Scan(bool& whole) {
    if (p_ == end_) return false;
    if (*p_ == '-') ++p_;
    if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
    if (*p_ == '0')
      ++p_;
    else
      Digits();
    whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (!Digits()) return false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!Digits()) return false;
    }
    return true;
  }
  bool Number(Json& out) {
    const char* from = p_;
    bool whole = false;
    return Scan(whole) && Typed(from, whole, out);
  }
  // The number scanned from `from`: whole numbers are unsigned unless
  // negative, others double, as the library makes them; one out of range is
  // the library's to handle.
  bool Typed(const char* from, bool whole, Json& out) {
    if (whole && *from == '-') return Parsed<Json::number_integer_t>(from, out);
    if (whole) return Parsed<Json::number_unsigned_t>(from, out);
    return Parsed<Json::number_float_t>(from, out);
  }
  template <class N>
  bool Parsed(const char* from, Json& out) {
    N n{};
    auto r = std::from_chars(from, p_, n);
    if (r.ec != std::errc() || r.ptr != p_) return false;
    if constexpr (std::is_floating_point_v<N>)
      if (!std::isfinite(n)) return false;
    out = n;
    return true;
  }

  // Printable ASCII but the quote and the backslash.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
    return t;
  }();

  const char* p_;
  const char* end_;
};

}  // namespace eng
