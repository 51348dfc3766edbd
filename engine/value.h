// Dynamic values passed to operations that are called by name, and the
// payloads of messages. Data is a JSON tree; functions travel beside it.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;

class Value;
using Args = std::vector<Value>;
using Fn = std::function<Value(const Args&)>;

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(int n) : data_(n) {}
  Value(long n) : data_(n) {}
  Value(long long n) : data_(n) {}
  Value(unsigned n) : data_(n) {}
  Value(unsigned long n) : data_(n) {}
  Value(double d) : data_(d) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(Json j) : data_(std::move(j)) {}
  Value(Fn f);
  // Any callable without arguments becomes a function value.
  template <class F,
            class = std::enable_if_t<std::is_invocable_v<F&> &&
                                     !std::is_convertible_v<F, Fn> &&
                                     !std::is_convertible_v<F, Json> &&
                                     !std::is_convertible_v<F, std::string>>>
  Value(F f) : Value(Fn([f = std::move(f)](const Args&) mutable -> Value {
                 if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
                   f();
                   return {};
                 } else {
                   return Value(f());
                 }
               })) {}

  bool is_nil() const { return !fn_ && data_.is_null(); }
  bool is_bool() const { return data_.is_boolean(); }
  bool is_number() const { return data_.is_number(); }
  bool is_string() const { return data_.is_string(); }
  bool is_table() const { return data_.is_object() || data_.is_array(); }
  bool is_fn() const { return static_cast<bool>(fn_); }

  // Anything but nothing and false counts as true.
  bool truthy() const;
  // A number, or a text that reads as one; `def` otherwise.
  double num(double def = 0) const;
  // The number as an int (checked: see ToInt); `def` for anything out of range.
  int integer(int def = 0) const;
  // A text; numbers and booleans as their usual text; `def` otherwise.
  std::string str(const std::string& def = "") const;
  const Json& json() const { return data_; }
  Json& json() { return data_; }
  const Fn& fn() const { return *fn_; }
  // Calls the function; does nothing for other values.
  Value operator()(const Args& args = {}) const;

  // Text for traces: nil, numbers, texts; tables as JSON; functions as "function".
  std::string debug() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  Json data_;
  std::shared_ptr<Fn> fn_;
};

// Numbers from outside (files, records, calls) become ints only through
// this: the whole part (towards zero) when it lies in [lo, hi], else `def`,
// so that NaN, infinities and 1e300 never reach a cast.
int ToInt(double d, int lo, int hi, int def);
// A JSON value as an int the same way; a value that is not a number gives `def`.
int ToInt(const Json& j, int lo, int hi, int def);
// A setting from outside held to its range; NaN gives `def`.
double Clamp(double d, double lo, double hi, double def);

// No JSON the engine reads or writes nests deeper than this (arrays and
// objects); real files stay far below it, and deeper ones would exhaust the
// stack of the writer and of every recursive reader.
inline constexpr int kMaxJsonDepth = 256;
// A key that one object of a JSON text gives again, and the lines (from 1)
// where it stands first and again.
struct RepeatedKey {
  std::string key;
  int first_line = 0;
  int line = 0;
};
// Parses JSON that comes from outside. Nothing when the text is not JSON or
// nests deeper than kMaxJsonDepth; `error` then tells where and why. A key
// given twice in one object keeps its last value; with `repeats`, a text that
// parses also lists every such key, in the order of the text.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr,
                              std::vector<RepeatedKey>* repeats = nullptr);
// Whether a value nests no deeper than `max` (measured without recursion).
bool DepthWithin(const Json& j, int max = kMaxJsonDepth);
// Whether two values are the same to the type: 1 and 1.0, or 0.0 and -0.0,
// are not (an assignment of one over the other would change the value).
bool SameJson(const Json& a, const Json& b);
// Appends `j` as compact JSON text to `out` in one pass: the same text as
// j.dump(-1, ' ', false, Json::error_handler_t::replace). False, with `out`
// as it was, when `j` nests deeper than `max`.
bool WriteJson(const Json& j, std::string& out, int max = kMaxJsonDepth);

// Argument i of a call, nil when absent.
inline const Value& Arg(const Args& a, size_t i) {
  static const Value kNil;
  return i < a.size() ? a[i] : kNil;
}

}  // namespace eng
