#include "engine/value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/json_reader.h"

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

// The keys that a text already parsed gives twice in one object. It is
// JSON, so a text opens an object's key at its opening brace and after each
// comma of the object, and holds no raw line break. The parser ends the
// text at a zero byte, and so does this: what follows may be anything.
std::vector<RepeatedKey> RepeatsOf(std::string_view text) {
  struct Open {
    bool object = false;
    bool key_next = false;
    std::unordered_map<std::string, int> lines;
  };
  std::vector<RepeatedKey> out;
  std::vector<Open> open;
  int line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '\0': return out;
      case '\n': ++line; break;
      case '{': open.push_back({true, true, {}}); break;
      case '[': open.push_back({}); break;
      case '}':
      case ']':
        if (!open.empty()) open.pop_back();
        break;
      case ',':
        if (!open.empty()) open.back().key_next = open.back().object;
        break;
      case '"': {
        size_t end = i + 1;
        bool escaped = false;
        for (; end < text.size() && text[end] != '"'; ++end)
          if (text[end] == '\\') escaped = true, ++end;
        if (end >= text.size()) return out;
        if (!open.empty() && open.back().key_next) {
          open.back().key_next = false;
          std::string key(text.substr(i + 1, end - i - 1));
          // An escaped key is compared as the text it stands for.
          if (escaped)
            if (Json k = Json::parse(text.begin() + i, text.begin() + end + 1, nullptr, false); k.is_string())
              key = k.get<std::string>();
          auto [at, fresh] = open.back().lines.try_emplace(key, line);
          if (!fresh) out.push_back({std::move(key), at->second, line});
        }
        i = end;
        break;
      }
      default: break;
    }
  }
  return out;
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
  if (Json j; JsonReader(text).Read(j)) return j;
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

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, std::vector<RepeatedKey>* repeats) {
  auto j = Parse(text, error);
  if (j && repeats) *repeats = RepeatsOf(text);
  return j;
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

bool SameJson(const Json& a, const Json& b) {
  std::vector<std::pair<const Json*, const Json*>> todo{{&a, &b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x->type() != y->type() || x->size() != y->size()) return false;
    switch (x->type()) {
      case Json::value_t::null: break;
      case Json::value_t::boolean:
        if (x->get<bool>() != y->get<bool>()) return false;
        break;
      case Json::value_t::number_integer:
        if (x->get<std::int64_t>() != y->get<std::int64_t>()) return false;
        break;
      case Json::value_t::number_unsigned:
        if (x->get<std::uint64_t>() != y->get<std::uint64_t>()) return false;
        break;
      case Json::value_t::number_float: {
        const double dx = x->get<double>(), dy = y->get<double>();
        if (std::memcmp(&dx, &dy, sizeof dx) != 0) return false;
        break;
      }
      case Json::value_t::string:
        if (x->get_ref<const std::string&>() != y->get_ref<const std::string&>()) return false;
        break;
      case Json::value_t::array:
        for (size_t i = 0; i < x->size(); ++i) todo.emplace_back(&(*x)[i], &(*y)[i]);
        break;
      case Json::value_t::object:
        for (auto i = x->begin(), j = y->begin(); i != x->end(); ++i, ++j) {
          if (i.key() != j.key()) return false;
          todo.emplace_back(&*i, &*j);
        }
        break;
      default: return false;  // binary and discarded values are never taken as the same
    }
  }
  return true;
}

namespace {

// Texts and numbers that need no care are written here; the rest (escapes,
// UTF-8 to check or replace, floats) goes to the library's own writer, so
// that the text stays the library's to the byte. Bytes go straight into the
// string's own room, which grows by doubling; `len_` is what is written.
class JsonWriter {
 public:
  JsonWriter(std::string& out, int max) : out_(out), len_(out.size()), max_(max) {
    out_.resize(std::max(out_.capacity(), len_ + 64));
  }
  ~JsonWriter() { out_.resize(len_); }

  bool Write(const Json& j, int depth) {
    switch (j.type()) {
      case Json::value_t::object:
        return Members('{', '}', *j.get_ptr<const Json::object_t*>(), depth, [&](const auto& kv) {
          if (Plain(kv.first))
            Quote(kv.first);
          else
            Library(Json(kv.first));
          Put(':');
          return Write(kv.second, depth + 1);
        });
      case Json::value_t::array:
        return Members('[', ']', *j.get_ptr<const Json::array_t*>(), depth,
                       [&](const Json& v) { return Write(v, depth + 1); });
      case Json::value_t::string: {
        const auto& s = *j.get_ptr<const Json::string_t*>();
        if (Plain(s))
          Quote(s);
        else
          Library(j);
        return true;
      }
      case Json::value_t::number_integer: Number(*j.get_ptr<const Json::number_integer_t*>()); return true;
      case Json::value_t::number_unsigned: Number(*j.get_ptr<const Json::number_unsigned_t*>()); return true;
      case Json::value_t::boolean:
        *j.get_ptr<const Json::boolean_t*>() ? Put("true", 4) : Put("false", 5);
        return true;
      case Json::value_t::null: Put("null", 4); return true;
      default: Library(j); return true;
    }
  }

 private:
  // An object's or an array's members between its brackets, each written
  // by `one`; refused past the depth bound.
  template <class Items, class F>
  bool Members(char open, char close, const Items& items, int depth, F one) {
    if (depth >= max_) return false;
    Put(open);
    bool first = true;
    for (const auto& item : items) {
      if (!first) Put(',');
      first = false;
      if (!one(item)) return false;
    }
    Put(close);
    return true;
  }
  // Printable ASCII without a quote or a backslash is written as it stands.
  static bool Plain(const std::string& s) {
    static constexpr auto kPlain = [] {
      std::array<bool, 256> t{};
      for (int b = 0x20; b < 0x80; ++b) t[b] = b != '"' && b != '\\';
      return t;
    }();
    for (char c : s)
      if (!kPlain[static_cast<unsigned char>(c)]) return false;
    return true;
  }
  // Every key and value asks for room: the check stays inline, the growth not.
  [[gnu::always_inline]] char* Room(size_t n) {
    if (out_.size() - len_ < n) Grow(n);
    return out_.data() + len_;
  }
  [[gnu::noinline]] void Grow(size_t n) { out_.resize(std::max(2 * out_.size(), len_ + n)); }
  void Put(char c) {
    *Room(1) = c;
    ++len_;
  }
  void Put(const char* s, size_t n) {
    std::memcpy(Room(n), s, n);
    len_ += n;
  }
  void Quote(const std::string& s) {
    char* p = Room(s.size() + 2);
    *p = '"';
    std::memcpy(p + 1, s.data(), s.size());
    p[s.size() + 1] = '"';
    len_ += s.size() + 2;
  }
  template <class N>
  void Number(N n) {
    char* p = Room(24);
    len_ = static_cast<size_t>(std::to_chars(p, p + 24, n).ptr - out_.data());
  }
  // The library appends to the string itself.
  void Library(const Json& j) {
    out_.resize(len_);
    if (!library_) library_.emplace(nlohmann::detail::output_adapter<char>(out_), ' ', Json::error_handler_t::replace);
    library_->dump(j, false, false, 0);
    len_ = out_.size();
  }

  std::string& out_;
  size_t len_;
  const int max_;
  std::optional<nlohmann::detail::serializer<Json>> library_;
};

}  // namespace

bool WriteJson(const Json& j, std::string& out, int max) {
  const size_t start = out.size();
  bool ok = JsonWriter(out, max).Write(j, 0);
  if (!ok) out.resize(start);
  return ok;
}

}  // namespace eng
