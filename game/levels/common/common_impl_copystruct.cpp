// Rows and grids of numbered copies of a designed cell and everything under
// it. The cell is index 1 ("obj_cell_1") or (1, 1) ("obj_cell_1_1").
#include <cmath>
#include <optional>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_toolkit.h"
#include "game/shared/common/names.h"

namespace game {

namespace {

// The type test comes first because the conversions behind it are meant for numbers. Infinity and
// NaN are refused next, then the value is compared with its floor: 3 and 3.0 pass, 2.5 does not.
bool Whole(const eng::Json& j) {
  return j.is_number() && std::isfinite(j.get<double>()) && std::floor(j.get<double>()) == j.get<double>();
}

void Error(int n, const char* text, const eng::Value& what) {
  ld().LogTrace({"Error " + std::to_string(n) + " in ld.CopyStruct: " + text, what});
}

// One index: k of a row, or (i, j) of a grid.
struct Index {
  // A row leaves i at 1 and counts in j alone; grid picks the naming rule in Renamed.
  int i = 1, j = 1;
  bool grid = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The copy's name, or nothing when the name carries no index.
std::optional<std::string> Renamed(const std::string& name, const Index& at) {
  if (!at.grid) {
    // Only the last digit is replaced, wherever it stands, and the text behind it is kept: with j
    // = 12, "spr_cell_1_glow" becomes "spr_cell_12_glow".
    size_t p = name.find_last_of("0123456789");
    if (p == std::string::npos) return std::nullopt;
    return name.substr(0, p) + std::to_string(at.j) + name.substr(p + 1);
  }
  size_t end = name.size();
  while (end > 0 && !IsDigit(name[end - 1])) --end;
  // Here end lies just behind the last digit, so a suffix survives: at (2, 3), "spr_cell_1_1_glow"
  // becomes "spr_cell_2_3_glow". The length test must come first, or end - 3 would wrap below
  // zero.
  if (end < 3 || name.compare(end - 3, 3, "1_1") != 0) return std::nullopt;
  return name.substr(0, end - 3) + std::to_string(at.i) + "_" + std::to_string(at.j) + name.substr(end);
}

const char* KindByPrefix(const std::string& name) {
  const std::string prefix = NamePrefix(name).value_or(name);
  if (prefix == "obj") return "obj";
  if (prefix == "spr") return "spr";
  if (prefix == "fx") return "partsys";
  if (prefix == "txt") return "text";
  // An unknown prefix does not stop the copy; it is logged and the object is treated as an "obj".
  ld().LogTrace({"Error 18 in ld.CopyStruct: struct contains wrong prefix childs, registrate conversion rules",
                 prefix + " in " + name});
  ld().LogTrace({name + " copied as obj"});
  return "obj";
}

// Copies src under parent, then its children under the new copy, depth first and with the same
// index. A node without an index is skipped together with its whole subtree, since the recursion
// never reaches its children.
void CopyTree(CommonImpl& impl, const eng::Obj& src, const std::string& parent, const Index& at,
              std::optional<eng::Point2> place) {
  auto name = Renamed(src.name(), at);
  if (!name) {
    eng::Log("ld.CopyStruct: " + src.name() + " carries no index; not copied");
    return;
  }
  impl.CopyObj(src.name(), *name, KindByPrefix(src.name()), parent);
  eng::Obj copy(*name);
  if (!copy.exists()) return;
  // Only the top of the tree gets a place; children are passed none, so no position is set for
  // them here.
  if (place) copy.pos(place->x, place->y);
  for (const eng::Obj& child : src.children()) CopyTree(impl, child, *name, at, std::nullopt);
}

}  // namespace

void CopyStruct(const eng::Value& fromname, const eng::Value& count, const eng::Value& pos_step) {
  const eng::Json& c = count.json();
  const eng::Json& s = pos_step.json();
  // A non-empty object counts as a grid too, so it ends in error 9 rather than in the plain-number
  // checks.
  const bool grid = c.is_array() || (c.is_object() && !c.empty());
  double row_step = 0, col_step = 0;
  if (!pos_step.is_nil() && grid) {
    if (!pos_step.is_table()) return Error(1, "pos_step must be table because count is table", pos_step);
    if (!s.is_array() || s.size() != 2) return Error(2, "#pos_step ~= 2", pos_step);
    if (!s[0].is_number()) return Error(3, "pos_step[1] not number", eng::Value(s[0]));
    if (!Whole(s[0])) return Error(4, "pos_step[1] not integer", eng::Value(s[0]));
    if (!s[1].is_number()) return Error(5, "pos_step[2] not number", eng::Value(s[1]));
    if (!Whole(s[1])) return Error(6, "pos_step[2] not integer", eng::Value(s[1]));
    // The first step moves rows along y, the second moves columns along x. A nil pos_step leaves
    // both at 0, which puts the copies on the source's own spot.
    row_step = s[0].get<double>();
    col_step = s[1].get<double>();
  } else if (!pos_step.is_nil()) {
    if (!pos_step.is_number()) return Error(7, "pos_step not number", pos_step);
    if (!Whole(s)) return Error(8, "pos_step not integer", pos_step);
    col_step = pos_step.num();
  }
  int rows = 1, cols = 1;
  if (grid) {
    if (!c.is_array() || c.size() != 2) return Error(9, "#count ~= 2", count);
    if (!c[0].is_number()) return Error(10, "count[1] not number", eng::Value(c[0]));
    if (!Whole(c[0])) return Error(11, "count[1] not integer", eng::Value(c[0]));
    if (!c[1].is_number()) return Error(12, "count[2] not number", eng::Value(c[1]));
    if (!Whole(c[1])) return Error(13, "count[2] not integer", eng::Value(c[1]));
    rows = eng::ToInt(c[0], INT_MIN, INT_MAX, 0);
    cols = eng::ToInt(c[1], INT_MIN, INT_MAX, 0);
  } else {
    if (!count.is_number()) return Error(14, "count not number", count);
    if (!Whole(c)) return Error(15, "count not integer", count);
    cols = count.integer(0);
  }
  // The designed cell is counted in, so 2 is the least that makes a copy. Testing the signs first
  // keeps -2 by -3 from passing as 6, and the wide type keeps a large product from overflowing.
  const long long places = rows < 1 || cols < 1 ? 0 : static_cast<long long>(rows) * cols;
  if (places < 2) return Error(16, "count < 2", eng::Value(places));
  eng::Obj src(fromname.str());
  if (!fromname.is_string() || !src.exists()) return Error(17, "fromname not exist", fromname);
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return;

  const eng::Point2 origin{src.x(), src.y()};
  const std::string parent = src.parent().exists() ? src.parent().name() : "";
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      if (i == 1 && j == 1) continue;
      Index at{i, j, grid};
      // With the source at (100, 200), steps {50, 80} and index (2, 3), the copy lands at x = 100
      // + 2 * 80 = 260 and y = 200 + 50 = 250.
      eng::Point2 place{origin.x + (j - 1) * col_step, origin.y + (i - 1) * row_step};
      CopyTree(*impl, src, parent, at, place);
    }
}

}  // namespace game
