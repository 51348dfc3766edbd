/*
 * Reads the text of one module call into its parts and writes such parts back as text. A parser
 * makes a single pass with one cursor, `i_`, which its steps share and move past whatever they
 * accept. The first mismatch ends the pass with a reason and a position, so a half-read call is
 * not handed out. The writer quotes texts and spells numbers to suit what the parser accepts.
 */
#include "engine/textcall.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::optional<TextCall> Run(std::string* error) {
    TextCall call;
    Skip();
    if (Peek() == '*') {
      call.star = true;
      ++i_;
      Skip();
    }
    if (!Ident(call.module)) return Fail(error, "module name expected");
    Skip();
    if (Peek() != '.') return Fail(error, "'.' expected after module name");
    ++i_;
    Skip();
    if (!Ident(call.op)) return Fail(error, "operation name expected");
    Skip();
    if (Peek() != '(') return Fail(error, "'(' expected");
    ++i_;
    Skip();
    if (Peek() != ')') {
      for (;;) {
        Value v;
        // The literal reader has already set the reason, so it isn't overwritten here.
        if (!Literal(v, error)) return std::nullopt;
        call.args.push_back(std::move(v));
        Skip();
        if (Peek() == ',') {
          ++i_;
          Skip();
          // A literal must follow a comma: `a.b(1,)` fails at the closing bracket.
          continue;
        }
        if (Peek() == ')') break;
        return Fail(error, "',' or ')' expected");
      }
    }
    ++i_;  // ')'
    Skip();
    if (Peek() == ';') ++i_;
    Skip();
    // Only the end of the input will do, so a second call after the `;` makes the whole text fail.
    if (i_ != s_.size()) return Fail(error, "unexpected text after the call");
    return call;
  }

 private:
  // Past the end this gives a zero character, which matches none of the expected marks, so callers
  // can test it without a bounds check.
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  std::optional<TextCall> Fail(std::string* error, const char* why) {
    if (error) *error = std::string(why) + " at position " + std::to_string(i_);
    return std::nullopt;
  }
  // Without a leading letter or underscore the cursor stays put and `out` ends up empty, which is
  // the failure result.
  bool Ident(std::string& out) {
    size_t start = i_;
    if (i_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) {
      ++i_;
      while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
    }
    out.assign(s_.substr(start, i_ - start));
    return !out.empty();
  }
  // A list holds texts only, so that a scene can hand over a set of names
  // and nothing that could nest or be evaluated.
  bool List(Value& out, std::string* error) {
    ++i_;  // '['
    Json list = Json::array();
    Skip();
    if (Peek() != ']') {
      for (;;) {
        char c = Peek();
        if (c != '\'' && c != '"') {
          Fail(error, "a list holds texts only");
          return false;
        }
        Value text;
        if (!Text(text, error)) return false;
        list.push_back(text.json());
        Skip();
        if (Peek() == ',') {
          ++i_;
          Skip();
          continue;
        }
        if (Peek() == ']') break;
        Fail(error, "',' or ']' expected");
        return false;
      }
    }
    ++i_;  // ']'
    out = Value(std::move(list));
    return true;
  }
  bool Text(Value& out, std::string* error) {
    char quote = Peek();
    ++i_;
    std::string text;
    while (i_ < s_.size() && s_[i_] != quote) {
      // Steps over the backslash so that the push below takes the escaped character without
      // testing it as the closing quote: `'it\'s'` gives `it's`.
      if (s_[i_] == '\\') {
        ++i_;
        if (i_ >= s_.size()) break;
        char e = s_[i_];
        if (e != '\\' && e != '\'' && e != '"') {
          Fail(error, "unknown escape in text");
          return false;
        }
      }
      text.push_back(s_[i_++]);
    }
    if (i_ >= s_.size()) {
      Fail(error, "unterminated text");
      return false;
    }
    ++i_;
    out = Value(std::move(text));
    return true;
  }
  bool Literal(Value& out, std::string* error) {
    char c = Peek();
    if (c == '\'' || c == '"') return Text(out, error);
    if (c == '[') return List(out, error);
    if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t start = i_;
      if (c == '-' || c == '+') ++i_;
      bool digits = false, dot = false;
      // Stops at a second point or at an exponent and leaves it to the caller, which then refuses
      // it: `1.2.3` reads as 1.2 and fails at the next point.
      while (i_ < s_.size()) {
        char d = s_[i_];
        if (std::isdigit(static_cast<unsigned char>(d))) {
          digits = true;
          ++i_;
        } else if (d == '.' && !dot) {
          dot = true;
          ++i_;
        } else {
          break;
        }
      }
      if (!digits) {
        Fail(error, "number expected");
        return false;
      }
      // The view need not end in a zero byte, which strtod relies on, hence the copy.
      std::string num(s_.substr(start, i_ - start));
      double d = std::strtod(num.c_str(), nullptr);
      // A long enough run of digits overflows to infinity.
      if (!std::isfinite(d)) {
        Fail(error, "number out of range");
        return false;
      }
      // Without a point the number becomes an integer, but only up to 9e15, below 2^53, where a
      // double still holds whole numbers exactly. `5` is an integer, `5.0` a double.
      if (!dot && d >= -9e15 && d <= 9e15)
        out = Value(static_cast<long long>(d));
      else
        out = Value(d);
      return true;
    }
    std::string word;
    if (Ident(word)) {
      if (word == "true") { out = Value(true); return true; }
      if (word == "false") { out = Value(false); return true; }
      if (word == "nil") { out = Value(); return true; }
    }
    // After an unknown word the cursor is already past it, so the position reported is the word's
    // end.
    Fail(error, "a text, list of texts, number, true, false or nil expected");
    return false;
  }

  std::string_view s_;
  size_t i_ = 0;
};

// A number as the parser reads it back to the same value: digits and at
// most one point, never an exponent.
std::string NumberText(const Json& j) {
  if (!j.is_number_float()) return j.dump();
  // Fixed notation of the largest doubles takes over 300 characters, as do the tiniest fractions,
  // hence the size.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, j.get<double>(), std::chars_format::fixed);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : j.dump();
}

}  // namespace

std::optional<TextCall> ParseTextCall(std::string_view text, std::string* error) {
  return Parser(text).Run(error);
}

bool IsIdentifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

namespace {
void QuotedText(std::string& out, const std::string& text) {
  out += "'";
  for (char c : text) {
    // Escapes just the two characters that would otherwise end the text or start an escape when it
    // is read back.
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  out += "'";
}
}  // namespace

std::string FormatTextCall(const TextCall& call) {
  std::string out = call.star ? "*" : "";
  out += call.module + "." + call.op + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i) out += ",";
    const Value& a = call.args[i];
    if (a.is_string()) {
      QuotedText(out, a.str());
    } else if (a.json().is_array()) {
      out += "[";
      bool first = true;
      for (const Json& t : a.json()) {
        if (!first) out += ",";
        first = false;
        // The list form has room for texts only, so another kind of item is written as quoted
        // JSON: 3 becomes `'3'`.
        QuotedText(out, t.is_string() ? t.get<std::string>() : t.dump());
      }
      out += "]";
    } else if (a.is_number()) {
      out += NumberText(a.json());
    } else {
      // Booleans and nil come out as the very words the parser knows.
      out += a.debug();
    }
  }
  return out + ");";
}

}  // namespace eng
