// Object-name utilities, the drop test with the zoom-in rule, and the trace
// of values.
#include "engine/api.h"
#include "engine/engine.h"
#include "engine/sceneload.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"

namespace game {

std::optional<std::string> Common::GetObjectName(const std::string& name) { return NameAfterPrefix(name); }

std::optional<std::string> Common::GetObjectPrefix(const std::string& name) { return NamePrefix(name); }

// Both a and b are already evaluated when this is called, unlike with ?:, so neither may depend on
// the condition to be valid.
eng::Value Common::ConditionChoose(const eng::Value& cond, const eng::Value& a, const eng::Value& b) {
  return cond.truthy() ? a : b;
}

// A missing object gives a null JSON, not an empty object, so callers can tell the two apart.
eng::Json Common::GetObjParamsForSet(const std::string& name) const {
  if (!eng::Exists(name)) return eng::Json();
  eng::Json p = eng::DescribeObject(eng::E(), name);
  // Only what can be applied to another object.
  for (const char* k : {"name", "kind", "parent", "children", "world", "shown", "playing", "remaining"}) p.erase(k);
  return p;
}

bool Common::ApplyObj(const std::string& dragged, const std::string& target, bool in_zoom, const std::string& parent) {
  // Nothing can be dropped while the zoom window is moving, whatever the target.
  if (eng::CallIf("subroom_impl", "GetIsAnim").truthy()) return false;
  bool open = IsInSubRoom();
  // The target's place must match what is on screen: with a zoom open, in_zoom false is refused,
  // and so is true with none open.
  if (in_zoom != open) return false;
  return eng::DropTest(eng::Obj(dragged), eng::Obj(target), parent.empty() ? eng::Obj() : eng::Obj(parent));
}

namespace {

std::string ValueText(const eng::Json& v) {
  if (v.is_null()) return "nil";
  if (v.is_object() || v.is_array()) return "table";
  return eng::Value(v).str();
}

// The function case comes first because the JSON overload has no text for one.
std::string ValueText(const eng::Value& v) {
  if (v.is_fn()) return "function";
  return ValueText(v.json());
}

// Lua-like iteration: a list's keys are 1, 2, ...
template <class F>
void ForEachEntry(const eng::Json& t, F f) {
  if (t.is_array()) {
    for (size_t i = 0; i < t.size(); ++i) f(std::to_string(i + 1), t[i]);
  } else if (t.is_object()) {
    for (const auto& [k, v] : t.items()) f(k, v);
  }
}

// Counts leaves at any depth, the containers themselves adding nothing: [[1, 2], [3]] gives 3 and
// [[], []] gives 0.
size_t PlainValues(const eng::Json& t) {
  size_t n = 0;
  ForEachEntry(t, [&](const std::string&, const eng::Json& v) {
    n += (v.is_object() || v.is_array()) ? PlainValues(v) : 1;
  });
  return n;
}

// A list of lists of plain values, as a grid; nothing when it is not one.
std::optional<std::string> Grid(const eng::Json& t) {
  // An empty object passes as an empty list, as an empty table could be either; it yields the
  // heading alone.
  if (!t.is_array() && !(t.is_object() && t.empty())) return std::nullopt;
  std::string out = "Вывод квадратного массива:\n";
  size_t printed = 0;
  for (const auto& row : t) {
    if (!row.is_array()) return std::nullopt;
    for (const auto& cell : row) {
      if (cell.is_object() || cell.is_array()) return std::nullopt;
      out += ValueText(cell) + "; ";
      ++printed;
    }
    out += "\n";
  }
  if (printed != PlainValues(t)) return std::nullopt;
  return out;
}

}  // namespace

// Each entry starts its own line, one tab deeper than indent, and a nested table recurses with
// that deeper indent. {"a": 1} with one tab gives that tab, a line break, then two tabs and a =>
// 1.
std::string Common::TableString(const eng::Json& t, const std::string& indent) {
  std::string out = indent;
  ForEachEntry(t, [&](const std::string& k, const eng::Json& v) {
    if (v.is_object() || v.is_array()) {
      out += "\n" + indent + "\t" + k + " :: " + ValueText(v);
      out += TableString(v, indent + "\t");
    } else {
      out += "\n\t" + indent + k + " => " + ValueText(v);
    }
  });
  return out;
}

void Common::LogTrace(const eng::Args& values) const {
  // Only a single table is tried as a grid; one that does not fit falls through to the general
  // output.
  if (values.size() == 1 && values[0].is_table()) {
    if (auto g = Grid(values[0].json())) {
      eng::Log(*g);
      return;
    }
  }
  // Trailing nils are cut before the layout is chosen: 5, nil, nil prints as the single value 5
  // without a separator, while nil, 5 keeps its nil and prints "nil; 5; ". If all are nil, an
  // empty line is logged.
  size_t last = values.size();
  while (last > 0 && values[last - 1].is_nil()) --last;
  std::string out;
  for (size_t i = 0; i < last; ++i) {
    const eng::Value& v = values[i];
    if (last > 1) {
      if (v.is_table())
        out += "\n" + ValueText(v) + TableString(v.json(), "\t") + "\n";
      else
        out += ValueText(v) + "; ";
    } else {
      out += v.is_table() ? TableString(v.json(), "\t") : ValueText(v);
    }
  }
  eng::Log(out);
}

}  // namespace game
