#include "engine/value.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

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

}  // namespace eng
