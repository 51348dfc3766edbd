// Table utilities, pools of reusable objects, the stopwatch and the
// short-lived debug drawings.
#include <algorithm>
#include <numeric>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/sceneload.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_toolkit.h"

namespace game {

using eng::Json;

namespace {

// Lists arrive as JSON arrays and named tables as JSON objects; both count as tables here, while
// null and plain values do not.
bool IsTable(const Json& j) { return j.is_array() || j.is_object(); }

// A list's length: its entries from position 1 up to the first hole.
size_t ListLength(const Json& t) {
  // An object has no positions, so its length is 0, and two objects pass the length check in
  // EqualsWalk whatever names they hold.
  if (!t.is_array()) return 0;
  size_t n = 0;
  while (n < t.size() && !t[n].is_null()) ++n;
  return n;
}

const char* TypeName(const Json* j) {
  // A missing entry and a null one both read as "nil", so EqualsWalk can pass the result of At
  // straight in without testing the pointer first.
  if (!j || j->is_null()) return "nil";
  if (j->is_number()) return "number";
  if (j->is_string()) return "string";
  if (j->is_boolean()) return "boolean";
  return "table";
}

// Every present entry of a table with its key: positions from 1, or names.
template <class F>
void ForEach(const Json& t, F f) {
  // Positions are handed over counted from 1, so index 0 reaches f as key 1. Unlike ListLength,
  // the walk does not stop at a hole: in [5, null, 7] it visits keys 1 and 3.
  if (t.is_array()) {
    for (size_t i = 0; i < t.size(); ++i)
      if (!t[i].is_null()) f(eng::Value(static_cast<int>(i + 1)), t[i]);
  } else if (t.is_object()) {
    for (const auto& [k, v] : t.items())
      if (!v.is_null()) f(eng::Value(k), v);
  }
}

const Json* At(const Json& t, const eng::Value& key) {
  if (key.is_number() && t.is_array()) {
    // Key 0 or a negative key wraps to a huge unsigned index, so the bounds test below turns it
    // into nullptr as it does a key past the end.
    size_t i = static_cast<size_t>(key.integer() - 1);
    return i < t.size() ? &t[i] : nullptr;
  }
  if (key.is_string() && t.is_object()) {
    auto it = t.find(key.str());
    return it == t.end() ? nullptr : &*it;
  }
  return nullptr;
}

// nullopt: a failure that makes the whole comparison false.
std::optional<std::pair<int, int>> EqualsWalk(const Json& t1, const Json& t2) {
  if (!IsTable(t1) || !IsTable(t2)) {
    eng::Log("Error: in common_impl.TableEquals, type is not a table");
    return std::nullopt;
  }
  // Lengths are compared before any value, so lists of 2 and 3 entries fail at once with nothing
  // counted.
  if (ListLength(t1) != ListLength(t2)) return std::nullopt;
  // Counts cover plain values, with those of nested tables added in. Comparing [1, 2, 3] with [1,
  // 5, 3] gives same 2 and compared 3, which Equals reports as counted but not equal.
  int same = 0, compared = 0;
  bool failed = false;
  ForEach(t1, [&](const eng::Value& key, const Json& v1) {
    // ForEach cannot be broken off, so after a failure the remaining entries are passed over here.
    if (failed) return;
    const Json* v2 = At(t2, key);
    if (IsTable(v1)) {
      static const Json kNil;
      // A missing partner is compared as null. The nested walk then finds it is not a table, logs
      // that and returns nullopt, which fails the outer comparison too.
      auto sub = EqualsWalk(v1, v2 ? *v2 : kNil);
      if (!sub) {
        failed = true;
        return;
      }
      same += sub->first;
      compared += sub->second;
      return;
    }
    const char* a = TypeName(&v1);
    const char* b = TypeName(v2);
    // Compares text, not pointers. Since v1 is never null here, equal type names also mean that v2
    // was found, and the dereference further down relies on that.
    if (std::string(a) != b) {
      eng::Log(std::string("Error: in common_impl.TableEquals, different keys or types of values in comparable "
                           "tables ") +
               a + " ~= " + b);
      failed = true;
      return;
    }
    ++compared;
    if (v1 == *v2) ++same;
  });
  if (failed) return std::nullopt;
  return std::make_pair(same, compared);
}

}  // namespace

TableEqualsResult LdTable::Equals(const Json& t1, const Json& t2) const {
  auto r = EqualsWalk(t1, t2);
  // A failed walk gives the default result, while two empty tables give 0 of 0, which counts as
  // equal.
  if (!r) return {};
  return {r->first == r->second, r->first, r->second, true};
}

// Looks at the entries of test and one level inside those that are tables. For a hit inside a
// nested table the outer key is reported, not the inner one.
eng::Value LdTable::Contains(const Json& test, const Json& val, bool key_return) const {
  eng::Value found;
  // Tables are equal only to themselves, so a table never matches.
  auto match = [&](const Json& v) { return !IsTable(val) && !IsTable(v) && v == val; };
  ForEach(test, [&](const eng::Value& key, const Json& v) {
    bool hit = false;
    if (IsTable(v))
      ForEach(v, [&](const eng::Value&, const Json& inner) { hit = hit || match(inner); });
    else
      hit = match(v);
    // The walk goes on after a hit and overwrites the key, so the last match wins: looking for 5
    // in [5, 7, 5] gives key 3.
    if (hit) found = key;
  });
  // With key_return a miss gives the number 0, which no list position can be, as positions start
  // at 1. Without it the answer is a plain boolean.
  if (key_return) return found.is_nil() ? eng::Value(0) : found;
  return !found.is_nil();
}

// Works on a copy of the entries before the first hole; what lies behind the hole is not in the
// result. A table with names gives an empty list.
Json LdTable::Shuffle(const Json& tab) const {
  if (!tab.is_array()) return Json::array();
  const size_t n = ListLength(tab);
  Json head = Json::array();
  for (size_t i = 0; i < n; ++i) head.push_back(tab[i]);
  if (n < 2) return head;
  // When every entry is the same, no other order exists.
  if (std::all_of(head.begin(), head.end(), [&](const Json& e) { return e == head[0]; })) return head;
  // Draws again until the order differs from the input, so [1, 2] always comes back as [2, 1]. The
  // two early returns above are needed for this: with fewer than two entries, or with all entries
  // alike, the loop would never end.
  for (;;) {
    std::vector<std::pair<double, size_t>> draw;
    for (size_t i = 0; i < n; ++i) draw.emplace_back(eng::RandUniform(0, 1), i);
    // Sorting random numbers that carry their old index yields the permutation. Equal draws keep
    // their old order.
    std::stable_sort(draw.begin(), draw.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Json out = Json::array();
    for (const auto& d : draw) out.push_back(head[d.second]);
    if (out != head) return out;
  }
}

// Adds numbers and strings that read as numbers. A NaN does not equal itself, so the comparison of
// num with itself rejects a string for which num gives back the NaN passed in. Other entries are
// logged and left out of the sum.
double LdTable::Sum(const Json& t) const {
  double sum = 0;
  ForEach(t, [&](const eng::Value&, const Json& v) {
    eng::Value value(v);
    if (v.is_number() || (v.is_string() && value.num(std::nan("")) == value.num(std::nan(""))))
      sum += value.num();
    else
      eng::Log("Error in ld.Table.Sum: a value is not a number");
  });
  return sum;
}

int LdTable::ValuesCount(const Json& t) const {
  int n = 0;
  // Nested tables add their contents, not themselves: [1, [2, 3], []] counts 1 + 2 + 0 = 3.
  ForEach(t, [&](const eng::Value&, const Json& v) { n += IsTable(v) ? ValuesCount(v) : 1; });
  return n;
}

void LdTable::Reverse(Json& list) const {
  if (!list.is_array()) return;
  size_t n = ListLength(list);
  // j is one past the right-hand entry, which lets an empty list stop at j > 0 without an unsigned
  // underflow. With four entries it swaps 0 with 3 and 1 with 2, then stops at i = 2, j = 2.
  // Entries behind a hole stay where they are.
  for (size_t i = 0, j = n; j > 0 && i + 1 < j; ++i, --j) std::swap(list[i], list[j - 1]);
}

// --- pools --------------------------------------------------------------------

LdPool::LdPool(LdPools& owner, std::string name) : pools_(owner), name_(std::move(name)) {}

// Stores only the recipe; no object is created until obj_prepare or the first obj_get. Settings
// that are not a table become an empty one, which obj_prepare takes as nothing to apply.
void LdPool::obj_new(const std::string& name, const std::string& obj_type, const std::string& obj_owner,
                     const Json& obj_set) {
  if (destroyed_) {
    eng::Log("Pool " + name_ + ": obj_new after Destroy");
    return;
  }
  objs_[name] = Rule{name, obj_type, obj_owner, obj_set.is_object() ? obj_set : Json::object(), 0, {}};
}

void LdPool::obj_prepare(const std::string& name, int prepare_count) {
  auto it = objs_.find(name);
  if (destroyed_ || it == objs_.end()) {
    eng::Log("Pool " + name_ + ": no rule " + name + " to prepare");
    return;
  }
  Rule& rule = it->second;
  eng::Kind kind;
  if (!CommonImpl::KindOf(rule.obj_type.empty() ? "obj" : rule.obj_type, kind)) {
    eng::Log("Pool " + name_ + ": unknown object type " + rule.obj_type);
    return;
  }
  for (int i = 0; i < prepare_count; ++i) {
    // The counter rises before the creation is tried, so a failed attempt uses up its number. For
    // a rule "coin" the names end in _coin_1, _coin_2 and so on.
    ++rule.created_count;
    const std::string obj = root() + "_" + name + "_" + std::to_string(rule.created_count);
    if (!eng::Create(kind, obj).exists()) continue;
    std::string error;
    // A property that cannot be applied is logged, but the object still joins the pool.
    if (!rule.obj_set.empty() && !eng::ApplyProperties(eng::E(), obj, rule.obj_set, error))
      eng::Log("Pool " + name_ + ": " + error);
    rule.pooled.push_back(obj);
    // Remembers which rule made the object, since PutNow is given only the object's name.
    by_obj_[obj] = name;
  }
}

// Hands out the object put back last, and creates one when the pool has run dry. An empty string
// means there was none to give, so callers must test for it.
std::string LdPool::obj_get(const std::string& name, std::optional<double> return_to_pool_time) {
  auto it = objs_.find(name);
  if (destroyed_ || it == objs_.end()) {
    eng::Log("Pool " + name_ + ": no rule " + name + " to get from");
    return "";
  }
  if (it->second.pooled.empty()) obj_prepare(name, 1);
  if (it->second.pooled.empty()) return "";
  std::string obj = it->second.pooled.back();
  it->second.pooled.pop_back();
  eng::Obj(obj).attach(eng::Obj(it->second.obj_owner));
  // The optional is tested for presence, so a time of 0 still asks for a return, through a timer.
  if (return_to_pool_time) obj_put(obj, return_to_pool_time);
  return obj;
}

void LdPool::PutNow(const std::string& obj) {
  // Covers objects that were handed out when the pool was destroyed: with no pool to go back to,
  // they are deleted on their return.
  if (destroyed_) {
    if (eng::Exists(obj)) eng::O(obj).del();
    return;
  }
  auto it = by_obj_.find(obj);
  if (it == by_obj_.end()) {
    eng::Log("Pool " + name_ + ": " + obj + " is not of this pool");
    return;
  }
  Rule& rule = objs_[it->second];
  // A name listed twice would be handed out to two users at once, so a second return is refused.
  if (std::find(rule.pooled.begin(), rule.pooled.end(), obj) != rule.pooled.end()) {
    eng::Log("Pool " + name_ + ": " + obj + " is already back");
    return;
  }
  rule.pooled.push_back(obj);
  eng::Obj(obj).attach(eng::Obj(root()));
}

// Without a time the object goes back at once. With one, the timer holds only a weak reference to
// the pool, so a pending return does not keep the pool alive.
void LdPool::obj_put(const std::string& obj, std::optional<double> return_to_pool_time) {
  if (!return_to_pool_time) {
    PutNow(obj);
    return;
  }
  // A pool gone with its level lets the object go with it.
  ld().StartTimer("tmr_" + obj, *return_to_pool_time, [self = weak_from_this(), obj] {
    if (auto pool = self.lock())
      pool->PutNow(obj);
    else if (eng::Exists(obj))
      eng::O(obj).del();
  });
}

void LdPool::destroy() {
  // Goes through the owner, so that the pool also leaves the list of live pools and its name
  // becomes free. A second call does nothing.
  if (!destroyed_) pools_.Destroy(name_);
}

// Deletes the objects lying in the pool, then its root. Objects in use are not in the pooled
// lists; PutNow deletes them later, once it sees destroyed_.
void LdPool::Kill() {
  for (auto& [name, rule] : objs_)
    for (const std::string& obj : rule.pooled)
      if (eng::Exists(obj)) eng::O(obj).del();
  for (auto& [name, rule] : objs_) rule.pooled.clear();
  destroyed_ = true;
  if (eng::Exists(root())) eng::O(root()).del();
}

std::vector<std::string> LdPool::pooled(const std::string& rule) const {
  auto it = objs_.find(rule);
  return it == objs_.end() ? std::vector<std::string>{} : it->second.pooled;
}

LdPool* LdPools::New(const std::string& pool_name) {
  const std::string root = "obj_common_impl_pool_root_" + pool_name;
  // A name in use is refused with nullptr, not answered with the existing pool; Find is the way to
  // get that one.
  if (pools_.count(pool_name)) {
    ld().LogTrace({"ERROR: Pool.New >> " + pool_name + " EXIST!!!"});
    return nullptr;
  }
  if (!eng::Exists(root)) eng::Create(eng::Kind::Node, root);
  // The pool must be owned by a shared_ptr, because obj_put calls weak_from_this for its timers.
  auto pool = std::make_shared<LdPool>(*this, pool_name);
  pools_[pool_name] = pool;
  return pool.get();
}

void LdPools::Destroy(const std::string& pool_name) {
  auto it = pools_.find(pool_name);
  if (it == pools_.end()) {
    eng::Log("Pool.Destroy: no pool " + pool_name);
    return;
  }
  it->second->Kill();
  // New and Find give out raw pointers, so the dead pool is kept: a caller's old pointer stays
  // valid and meets the destroyed_ checks. Returns still waiting on a timer can lock it as well.
  gone_.push_back(it->second);
  pools_.erase(it);
}

LdPool* LdPools::Find(const std::string& pool_name) {
  auto it = pools_.find(pool_name);
  return it == pools_.end() ? nullptr : it->second.get();
}

// --- stopwatch ------------------------------------------------------------------

void LdClock::Start(const std::string& name) {
  name_ = name;
  start_ = eng::ProcessorSeconds();
}

// Leaves the start untouched, so repeated calls print growing times from the same beginning.
void LdClock::Show() const { ld().LogTrace({"Clock " + name_, eng::ProcessorSeconds() - start_}); }

void LdClock::Stop() {
  Show();
  start_ = 0;
}

void LdClock::Restart() {
  Stop();
  Start();
}

// --- debug drawings --------------------------------------------------------------

namespace {

eng::Obj Drawing(const char* prefix, const std::string& name, eng::Kind kind) {
  const std::string place = eng::CallIf("common_impl", "GetCurrentPlace").str();
  eng::Obj o(std::string(prefix) + place + "_" + name);
  // A drawing of the same name in the same place is reused, so drawing again moves it instead of
  // adding another. The setup below is done only for a new one.
  if (o.exists()) return o;
  o = eng::Create(kind, o.name(), eng::Obj(place));
  if (!o.exists()) return o;
  o.input(false).z(99);
  if (kind == eng::Kind::Text)
    o.font("assets/fonts/arial");
  else
    o.res("assets/shared/cheater/editor_back");
  return o;
}

void ShowFor(eng::Obj& o, double t, double r, double g, double b) {
  o.color(r, g, b);
  // The handler keeps the name and not the object, since the drawing may already be gone when the
  // fade ends. With t = 2 it stays solid until 2 and is deleted at 2.25.
  std::string name = o.name();
  o.animate(eng::ch::kAlpha, {{0, 0, {1}}, {t, 1, {1}}, {t + 0.25, 1, {0}}}, [name] {
    if (eng::Exists(name)) eng::O(name).del();
  });
}

}  // namespace

void LdDebag::Line(const std::string& name, double x1, double y1, double x2, double y2, double t, double r, double g,
                   double b) const {
  eng::Obj o = Drawing("spr_common_impl_debag_line_", name, eng::Kind::Sprite);
  if (!o.exists()) return;
  auto [ang, len] = LdMath().AngGip(x1, y1, x2, y2);
  // The sprite starts at the first point and is turned towards the second. Half the length as
  // scale fits a picture two units wide: a length of 100 gives scale 50.
  o.offset(1, 0).pos(x1, y1).angle(ang).scale(len / 2, 2);
  ShowFor(o, t, r, g, b);
}

void LdDebag::Dot(const std::string& name, double x, double y, double t, double r, double g, double b) const {
  eng::Obj o = Drawing("spr_common_impl_debag_dot_", name, eng::Kind::Sprite);
  if (!o.exists()) return;
  o.scale(2, 2).pos(x, y);
  ShowFor(o, t, r, g, b);
}

void LdDebag::Text(const std::string& name, double x, double y, const std::string& text, double t, double r,
                   double g, double b) const {
  eng::Obj o = Drawing("txt_common_impl_debag_text_", name, eng::Kind::Text);
  if (!o.exists()) return;
  o.pos(x, y).literal(text);
  ShowFor(o, t, r, g, b);
}

}  // namespace game

namespace game {

void CommonImpl::DefineLibraryOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // Each handler captures its own copy, as this local is gone by the time the handlers run.
  const LdTable table;
  Def("TableCopy", [table](const Args& a) -> Value { return table.Copy(Arg(a, 0).json()); });
  Def("TableEquals", [table](const Args& a) -> Value {
    // When the comparison could not be counted, the second result is false and the third null, so
    // a script can tell this from a count of 0.
    TableEqualsResult r = table.Equals(Arg(a, 0).json(), Arg(a, 1).json());
    // The three results as a list: all equal, equal values, values compared.
    return Json::array({r.equal, r.counted ? Json(r.same) : Json(false), r.counted ? Json(r.compared) : Json()});
  });
  Def("TableContains", [table](const Args& a) -> Value {
    return table.Contains(Arg(a, 0).json(), Arg(a, 1).json(), Arg(a, 2).truthy());
  });
  Def("TableShuffle", [table](const Args& a) -> Value { return table.Shuffle(Arg(a, 0).json()); });
  Def("TableSum", [table](const Args& a) -> Value { return table.Sum(Arg(a, 0).json()); });
  Def("TableValuesCount", [table](const Args& a) -> Value { return table.ValuesCount(Arg(a, 0).json()); });
  Def("CopyStruct", [](const Args& a) -> Value {
    CopyStruct(Arg(a, 0), Arg(a, 1), Arg(a, 2));
    return {};
  });
  Def("IsLdCheater", [](const Args&) -> Value { return ld().IsLdCheater(); });
}

}  // namespace game
