#include "engine/value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace eng {

Value::Value(Fn f) {
  if (f) fn_ = std::make_shared<Fn>(std::move(f));
}

bool Value::truthy() const {
  if (fn_) return true;
  if (data_.is_null()) return false;
  if (data_.is_boolean()) return data_.get<bool>();
  return true;
}

double Value::num(double def) const {
  if (data_.is_number()) return data_.get<double>();
  if (data_.is_boolean()) return data_.get<bool>() ? 1 : 0;
  if (data_.is_string()) {
    const std::string& s = data_.get_ref<const std::string&>();
    if (s.empty()) return def;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end && *end == '\0') return d;
  }
  return def;
}

int Value::integer(int def) const { return ToInt(num(def), INT_MIN, INT_MAX, def); }

std::string Value::str(const std::string& def) const {
  if (data_.is_string()) return data_.get<std::string>();
  if (data_.is_boolean()) return data_.get<bool>() ? "true" : "false";
  if (data_.is_number_integer()) return std::to_string(data_.get<long long>());
  if (data_.is_number()) {
    double d = data_.get<double>();
    if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    std::ostringstream os;
    os.precision(14);
    os << d;
    return os.str();
  }
  return def;
}

Value Value::operator()(const Args& args) const {
  if (!fn_) return {};
  return (*fn_)(args);
}

std::string Value::debug() const {
  if (fn_) return "function";
  if (data_.is_null()) return "nil";
  if (data_.is_string() || data_.is_number() || data_.is_boolean()) return str();
  return data_.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool operator==(const Value& a, const Value& b) {
  if (a.fn_ || b.fn_) return a.fn_ == b.fn_;
  return a.data_ == b.data_;
}

int ToInt(double d, int lo, int hi, int def) {
  if (!std::isfinite(d)) return def;
  double whole = std::trunc(d);
  if (whole < lo || whole > hi) return def;
  return static_cast<int>(whole);
}

int ToInt(const Json& j, int lo, int hi, int def) { return j.is_number() ? ToInt(j.get<double>(), lo, hi, def) : def; }

double Clamp(double d, double lo, double hi, double def) { return std::isnan(d) ? def : std::clamp(d, lo, hi); }

namespace {
struct TooDeep {};

// The deepest nesting of brackets outside strings. Up to a parse error it
// is the parser's own depth, so a text that stays within the bound can
// never trip it and goes to the parser without the per-value callback.
int BracketDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  std::string why;
  try {
    if (BracketDepth(text) <= kMaxJsonDepth) return Json::parse(text.begin(), text.end());
    // The parser itself keeps its own stack; the bound protects what reads
    // and writes the tree afterwards.
    return Json::parse(text.begin(), text.end(), [](int depth, Json::parse_event_t ev, Json&) {
      if ((ev == Json::parse_event_t::object_start || ev == Json::parse_event_t::array_start) && depth >= kMaxJsonDepth)
        throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  } catch (const Json::parse_error& ex) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without its tag.
    std::string what = ex.what();
    if (size_t cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
    why = "not valid JSON at byte " + std::to_string(ex.byte) + ": " + what;
  } catch (const Json::exception& ex) {
    why = std::string("not valid JSON: ") + ex.what();
  }
  if (error) *error = why;
  return std::nullopt;
}

bool DepthWithin(const Json& j, int max) {
  std::vector<std::pair<const Json*, int>> todo{{&j, 0}};
  while (!todo.empty()) {
    auto [v, depth] = todo.back();
    todo.pop_back();
    if (!v->is_structured()) continue;
    if (depth + 1 > max) return false;
    for (const auto& c : *v)
      if (c.is_structured()) todo.emplace_back(&c, depth + 1);
  }
  return true;
}

}  // namespace eng
