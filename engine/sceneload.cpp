#include "engine/sceneload.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>
#include <unordered_set>
#include <utility>

#include "engine/engine.h"
#include "engine/json_reader.h"

namespace eng {

using namespace std::string_view_literals;

namespace {

using Check = std::function<bool(const Json&)>;
using Apply = std::function<void(Object&, const Json&)>;
using Describe = std::function<Json(const Object&)>;

using Copy = void (*)(Object& to, const Object& from);

// `copy` sets on one object what `apply` would set from `describe` of
// another, without the description: a property whose description could be
// refused goes through its check first (see CopyProperties).
struct PropSpec {
  const char* key;
  Check check;
  Apply apply;
  Describe describe;
  Copy copy = nullptr;
  // A property that is any number, or a truth value, set as it stands on a
  // field that no other property sets.
  double Object::*number = nullptr;
  bool Object::*truth = nullptr;
  // A property that is any text, set as it stands on a field of its own.
  Str Object::*text = nullptr;
};

template <auto M>
void CopyOf(Object& to, const Object& from) {
  to.*M = from.*M;
}
template <auto M>
void CopyOfExtra(Object& to, const Object& from) {
  to.extra.mut().*M = from.extra.get().*M;
}

bool IsNum(const Json& j) { return j.is_number(); }
bool IsBool(const Json& j) { return j.is_boolean(); }
bool IsStr(const Json& j) { return j.is_string(); }
// A whole number that fits the field it goes to.
bool IsInt(const Json& j, int lo = INT_MIN, int hi = INT_MAX) {
  if (!j.is_number_integer()) return false;
  double d = j.get<double>();
  return d >= lo && d <= hi;
}
int Int(const Json& j) { return ToInt(j, INT_MIN, INT_MAX, 0); }
// A sequence's frame count, and a rate of frames.
bool IsFrames(const Json& j) { return IsInt(j, 1); }
bool IsRate(const Json& j) { return j.is_number() && j.get<double>() > 0; }

// An event bound to a textual call (`call` null: the value is no text);
// the reason names the event that is wrong.
bool CheckCall(const std::string& event, const std::string* call, Ev& ev, std::string& why) {
  if (!EvFromName(event, ev)) {
    why = "unknown event \"" + event + "\"";
    return false;
  }
  std::string error = "not a text";
  if (!call || !ParseTextCall(*call, &error)) {
    why = "event \"" + event + "\": " + error;
    return false;
  }
  return true;
}

bool CheckHandler(const std::string& event, const Json& call, std::string& why) {
  Ev ev;
  return CheckCall(event, call.is_string() ? &call.get_ref<const std::string&>() : nullptr, ev, why);
}

// One binding set on its object, or the reason it is refused.
void Bind(Object& o, const std::string& event, std::optional<std::string> call, std::vector<std::string>& refusals) {
  Ev ev;
  std::string why;
  if (!CheckCall(event, call ? &*call : nullptr, ev, why)) return refusals.push_back(std::move(why));
  o.handlers.set(static_cast<size_t>(ev), Handler{nullptr, std::move(*call)});
}

bool CheckHandlers(const Json& on, std::string& why) {
  if (!on.is_object()) {
    why = "must map events to textual calls";
    return false;
  }
  for (auto it = on.begin(); it != on.end(); ++it)
    if (!CheckHandler(it.key(), *it, why)) return false;
  return true;
}

bool IsNums(const Json& j, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  return true;
}

template <double Object::*M>
PropSpec NumberProp(const char* key) {
  return {key, IsNum, [](Object& o, const Json& j) { o.*M = j.get<double>(); },
          [](const Object& o) { return Json(o.*M); }, CopyOf<M>, M, nullptr};
}
template <double ObjectExtra::*M>
PropSpec ExtraNumberProp(const char* key) {
  return {key, IsNum, [](Object& o, const Json& j) { o.extra.mut().*M = j.get<double>(); },
          [](const Object& o) { return Json(o.extra.get().*M); }, CopyOfExtra<M>};
}
template <bool Object::*M>
PropSpec TruthProp(const char* key) {
  return {key, IsBool, [](Object& o, const Json& j) { o.*M = j.get<bool>(); },
          [](const Object& o) { return Json(o.*M); }, CopyOf<M>, nullptr, M};
}
template <Str Object::*M>
PropSpec TextProp(const char* key) {
  return {key, IsStr, [](Object& o, const Json& j) { o.*M = j.get<std::string>(); },
          [](const Object& o) { return Json(o.*M); }, CopyOf<M>, nullptr, nullptr, M};
}

const std::vector<PropSpec>& Props() {
  static const std::vector<PropSpec> kProps = {
      NumberProp<&Object::x>("x"),
      NumberProp<&Object::y>("y"),
      {"scale",
       [](const Json& j) { return j.is_number() || IsNums(j, 2); },
       [](Object& o, const Json& j) {
         if (j.is_number()) {
           o.scale_x = o.scale_y = j.get<double>();
         } else {
           o.scale_x = j[0].get<double>();
           o.scale_y = j[1].get<double>();
         }
       },
       [](const Object& o) { return Json::array({o.scale_x, o.scale_y}); },
       [](Object& t, const Object& f) { t.scale_x = f.scale_x, t.scale_y = f.scale_y; }},
      NumberProp<&Object::angle>("angle"),
      NumberProp<&Object::alpha>("alpha"),
      {"color", [](const Json& j) { return IsNums(j, 3); },
       [](Object& o, const Json& j) {
         o.r = j[0].get<double>();
         o.g = j[1].get<double>();
         o.b = j[2].get<double>();
       },
       [](const Object& o) { return Json::array({o.r, o.g, o.b}); },
       [](Object& t, const Object& f) { t.r = f.r, t.g = f.g, t.b = f.b; }},
      TruthProp<&Object::visible>("visible"),
      TruthProp<&Object::active>("active"),
      TruthProp<&Object::input>("input"),
      {"rect", [](const Json& j) { return j.is_null() || IsNums(j, 4); },
       [](Object& o, const Json& j) {
         o.rect_custom = !j.is_null();
         if (o.rect_custom)
           o.extra.mut().rect = {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()};
       },
       [](const Object& o) {
         const Rect& r = o.extra->rect;
         return o.rect_custom ? Json::array({r.x, r.y, r.w, r.h}) : Json();
       },
       [](Object& t, const Object& f) {
         t.rect_custom = f.rect_custom;
         if (f.rect_custom) t.extra.mut().rect = f.extra->rect;
       }},
      {"crop", [](const Json& j) { return j.is_null() || IsNums(j, 4); },
       [](Object& o, const Json& j) {
         o.crop_on = !j.is_null();
         if (o.crop_on)
           o.extra.mut().crop = {j[0].get<double>(), j[1].get<double>(), j[2].get<double>(), j[3].get<double>()};
       },
       [](const Object& o) {
         const Rect& c = o.extra->crop;
         return o.crop_on ? Json::array({c.x, c.y, c.w, c.h}) : Json();
       },
       [](Object& t, const Object& f) {
         t.crop_on = f.crop_on;
         if (f.crop_on) t.extra.mut().crop = f.extra->crop;
       }},
      NumberProp<&Object::z>("z"),
      TextProp<&Object::res>("res"),
      TextProp<&Object::text>("text"),
      TruthProp<&Object::literal>("literal"),
      {"params",
       [](const Json& j) {
         if (!j.is_array() || j.size() > 5) return false;
         for (const auto& v : j)
           if (!v.is_string()) return false;
         return true;
       },
       [](Object& o, const Json& j) {
         for (size_t i = 0; i < 5; ++i) o.params.mut()[i] = i < j.size() ? j[i].get<std::string>() : "";
       },
       [](const Object& o) {
         Json a = Json::array();
         for (const auto& p : o.params.get()) a.push_back(p);
         return a;
       },
       [](Object& t, const Object& f) { t.params.mut() = f.params.get(); }},
      TextProp<&Object::font>("font"),
      ExtraNumberProp<&ObjectExtra::font_size>("font_size"),
      {"max_w", IsNum, [](Object& o, const Json& j) { o.extra.mut().max_w = std::max(0.0, j.get<double>()); },
       [](const Object& o) { return Json(o.extra->max_w); },
       [](Object& t, const Object& f) { t.extra.mut().max_w = std::max(0.0, f.extra->max_w); }},
      {"outline",
       [](const Json& j) {
         if (!j.is_object()) return false;
         for (const auto& [k, v] : j.items()) {
           if (k == "on" ? !v.is_boolean() : k == "size" ? !v.is_number() : k == "color" ? !IsNums(v, 3) : true)
             return false;
         }
         return true;
       },
       [](Object& o, const Json& j) {
         if (j.contains("on")) o.outline_on = j["on"].get<bool>();
         if (j.contains("size")) o.extra.mut().outline_size = std::max(0.0, j["size"].get<double>());
         if (j.contains("color"))
           for (size_t i = 0; i < 3; ++i) o.extra.mut().outline_color[i] = j["color"][i].get<double>();
       },
       [](const Object& o) {
         const auto& c = o.extra->outline_color;
         return Json{{"on", o.outline_on}, {"size", o.extra->outline_size}, {"color", Json::array({c[0], c[1], c[2]})}};
       },
       [](Object& t, const Object& f) {
         t.outline_on = f.outline_on;
         t.extra.mut().outline_size = std::max(0.0, f.extra->outline_size);
         t.extra.mut().outline_color = f.extra->outline_color;
       }},
      NumberProp<&Object::w>("w"),
      NumberProp<&Object::h>("h"),
      {"off", [](const Json& j) { return IsNums(j, 2); },
       [](Object& o, const Json& j) {
         ObjectExtra& x = o.extra.mut();
         x.off_x = j[0].get<double>();
         x.off_y = j[1].get<double>();
       },
       [](const Object& o) { return Json::array({o.extra->off_x, o.extra->off_y}); },
       [](Object& t, const Object& f) {
         ObjectExtra& x = t.extra.mut();
         x.off_x = f.extra->off_x, x.off_y = f.extra->off_y;
       }},
      {"blend", [](const Json& j) { return IsInt(j); },
       [](Object& o, const Json& j) { o.blend = Int(j); }, [](const Object& o) { return Json(o.blend); },
       CopyOf<&Object::blend>},
      TruthProp<&Object::drag>("drag"),
      TextProp<&Object::tag>("tag"),
      TruthProp<&Object::baked>("baked"),
      {"sequences",
       [](const Json& j) {
         if (!j.is_object()) return false;
         for (const auto& [k, v] : j.items())
           if (!v.is_object() || !v.contains("frames") || !IsFrames(v["frames"]) || (v.contains("fps") && !IsRate(v["fps"])))
             return false;
         return true;
       },
       [](Object& o, const Json& j) {
         for (const auto& [k, v] : j.items())
           o.sequences[k] = Sequence{Int(v["frames"]), v.value("fps", 25.0)};
       },
       [](const Object& o) {
         Json s = Json::object();
         for (const auto& [k, v] : o.sequences) s[k] = {{"frames", v.frames}, {"fps", v.fps}};
         return s;
       },
       [](Object& t, const Object& f) {
         if (t.sequences.empty()) {
           t.sequences = f.sequences;
           return;
         }
         for (const auto& [k, v] : f.sequences) t.sequences[k] = v;
       }},
      TextProp<&Object::seq>("seq"),
      {"frame", [](const Json& j) { return IsInt(j); },
       [](Object& o, const Json& j) { o.frame = Int(j); }, [](const Object& o) { return Json(o.frame); },
       CopyOf<&Object::frame>},
      {"duration", [](const Json& j) { return j.is_number() && j.get<double>() >= 0; },
       [](Object& o, const Json& j) {
         ObjectExtra& x = o.extra.mut();
         x.video_duration = x.timer_time = j.get<double>();
       },
       [](const Object& o) { return Json(o.kind == Kind::Timer ? o.extra->timer_time : o.extra->video_duration); },
       [](Object& t, const Object& f) {
         ObjectExtra& x = t.extra.mut();
         x.video_duration = x.timer_time = f.kind == Kind::Timer ? f.extra->timer_time : f.extra->video_duration;
       }},
      {"fps", IsRate,
       [](Object& o, const Json& j) { o.extra.mut().video_fps = j.get<double>(); },
       [](const Object& o) { return Json(o.extra->video_fps); },
       CopyOfExtra<&ObjectExtra::video_fps>},
      TextProp<&Object::fx_mask>("mask"),
      {"on",
       [](const Json& j) {
         std::string why;
         return CheckHandlers(j, why);
       },
       [](Object& o, const Json& j) {
         // Checked before: nothing is refused here.
         std::vector<std::string> refused;
         for (const auto& [k, v] : j.items()) Bind(o, k, v.get<std::string>(), refused);
       },
       [](const Object& o) {
         Json on = Json::object();
         for (int i = 0; i < static_cast<int>(Ev::Count); ++i)
           if (!o.handlers[i].call.empty())
             on[EvName(static_cast<Ev>(i))] = o.handlers[i].call;
           else if (o.handlers[i].fn)
             on[EvName(static_cast<Ev>(i))] = "<function>";
         return on;
       }},
  };
  return kProps;
}

// Looked up for every key of every laid-out object: a slot from the key's
// length and its first and last bytes, probed onward past others.
const PropSpec* FindProp(std::string_view key) {
  constexpr size_t kSlots = 256;  // a power of two, several times the keys
  constexpr auto slot = [](std::string_view k) {
    return (k.size() * 31 + static_cast<unsigned char>(k.front()) * 7 + static_cast<unsigned char>(k.back())) &
           (kSlots - 1);
  };
  using Slot = std::pair<std::string_view, const PropSpec*>;
  static const std::array<Slot, kSlots> kTable = [&] {
    std::array<Slot, kSlots> t{};
    for (const auto& p : Props()) {
      size_t i = slot(p.key);
      while (t[i].second) i = (i + 1) & (kSlots - 1);
      t[i] = {p.key, &p};
    }
    return t;
  }();
  if (key.empty()) return nullptr;
  for (size_t i = slot(key); kTable[i].second; i = (i + 1) & (kSlots - 1))
    if (kTable[i].first == key) return kTable[i].second;
  return nullptr;
}

// What is wrong with one property of an object, or "" when nothing is.
std::string PropFault(const std::string& k, const Json& v, const std::string& name) {
  std::string why;
  if (k == "on"sv && !CheckHandlers(v, why)) return "object " + name + ": bad \"on\": " + why;
  const PropSpec* p = FindProp(k);
  if (!p) return "object " + name + ": unknown property \"" + k + "\"";
  if (!p->check(v)) return "object " + name + ": bad value for \"" + k + "\": " + v.dump();
  return {};
}

bool CheckProps(const Json& obj, const std::string& name, std::string& error) {
  for (const auto& [k, v] : obj.items())
    if (std::string fault = PropFault(k, v, name); !fault.empty()) {
      error = std::move(fault);
      return false;
    }
  return true;
}

bool IsRootName(std::string_view n) {
  static const std::string_view kRoots[] = {kAppRoot, kLevelRoot, kInterfaceOuter, kInterfaceRoot, kDisplayRoot};
  for (std::string_view r : kRoots)
    if (n == r) return true;
  return false;
}

// A member of a small object, or null: the keys are compared by length
// first, which a tree look-up by a C string cannot do.
const Json* Member(const Json& o, std::string_view key) {
  for (auto it = o.begin(); it != o.end(); ++it)
    if (std::string_view(it.key()) == key) return &*it;
  return nullptr;
}

// Visits every entry of a list of objects and of their children, parents
// first and in file order, without recursion: how deep a file nests must not
// decide how deep the stack grows. `visit(entry, context)` gives the context
// of the entry's children, or nothing to leave them out.
template <class Ctx, class F>
void Walk(const Json& list, Ctx top, F visit) {
  std::vector<std::pair<const Json*, Ctx>> todo;
  auto push = [&](const Json& kids, const Ctx& ctx) {
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.emplace_back(&*it, ctx);
  };
  push(list, top);
  while (!todo.empty()) {
    auto [entry, ctx] = std::move(todo.back());
    todo.pop_back();
    std::optional<Ctx> kids = visit(*entry, ctx);
    if (!kids || !entry->is_object()) continue;
    if (const Json* list = Member(*entry, "children"); list && list->is_array()) push(*list, *kids);
  }
}

// One entry, without its children; `where` says where it stands, for entries
// that have no name (empty at the top level).
bool CheckObject(const Json& o, const Json* parent, std::unordered_set<std::string_view>& names,
                 std::string& error) {
  const bool top = parent == nullptr;
  // Only an entry without a name needs to say where it stands.
  auto where = [&] { return top ? std::string() : " among the children of " + (*parent)["name"].get<std::string>(); };
  if (!o.is_object()) {
    error = "an object entry" + where() + " is not a JSON object";
    return false;
  }
  // One pass over the entry: its own keys are kept aside, and the first
  // property at fault waits until the entry's own keys have passed.
  const Json *name_v = nullptr, *kind_v = nullptr, *parent_v = nullptr, *kids_v = nullptr;
  const std::string* bad_prop = nullptr;
  const Json* bad_value = nullptr;
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string& k = it.key();
    if (k == "name"sv) name_v = &*it;
    else if (k == "kind"sv) kind_v = &*it;
    else if (k == "parent"sv) parent_v = &*it;
    else if (k == "children"sv) kids_v = &*it;
    else if (!bad_prop && k != "on"sv) {
      const PropSpec* p = FindProp(k);
      if (!p || !p->check(*it)) bad_prop = &k, bad_value = &*it;
    }
  }
  if (!name_v || !name_v->is_string() || name_v->get_ref<const std::string&>().empty()) {
    error = "an object" + where() + " has no name";
    return false;
  }
  const std::string& name = name_v->get_ref<const std::string&>();
  if (IsRootName(name)) {
    error = "object " + name + " is a root; a scene file cannot replace it";
    return false;
  }
  if (!names.insert(name).second) {
    error = "object " + name + " is named twice";
    return false;
  }
  if (kind_v) {
    Kind k;
    if (!kind_v->is_string() || !KindFromName(kind_v->get<std::string>(), k)) {
      error = "object " + name + ": unknown kind " + kind_v->dump();
      return false;
    }
  }
  if (parent_v) {
    if (!top) {
      error = "object " + name + ": only top-level objects may name a parent";
      return false;
    }
    if (!parent_v->is_string()) {
      error = "object " + name + ": parent must be a name";
      return false;
    }
  }
  if (bad_prop) {
    error = PropFault(*bad_prop, *bad_value, name);
    return false;
  }
  if (kids_v && !kids_v->is_array()) {
    error = "object " + name + ": children must be a list";
    return false;
  }
  return true;
}

void ApplyAll(Object& o, const Json& spec) {
  for (const auto& [k, v] : spec.items())
    if (const PropSpec* p = FindProp(k)) p->apply(o, v);
}

// A sprite animation shows a frame of its sequence: 999 stands for the last.
// A video stands on one of its frames.
void ClampFrame(Object& o) {
  if (o.kind == Kind::Video) o.frame = std::clamp(o.frame, 0, VideoFrames(o));
  if (o.kind != Kind::Anim) return;
  auto it = o.sequences.find(o.seq);
  int frames = it == o.sequences.end() ? 1 : it->second.frames;
  o.frame = std::clamp(o.frame, 0, frames - 1);
}

// A bad binding costs only itself: the object and the rest of the place
// stay, so the player is never left in an empty place with no way out. The
// reasons are kept to be traced at each build.
void ApplyBindings(Object& o, const Json& on, std::vector<std::string>& refusals) {
  if (!on.is_object()) {
    refusals.push_back("\"on\" must map events to textual calls");
    return;
  }
  for (auto it = on.begin(); it != on.end(); ++it)
    Bind(o, it.key(), it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt, refusals);
}

// One member of an entry on its object; members go in the order of their
// keys, and the frame is held to its sequence after the last.
void ApplyMember(SceneTemplate::Entry& en, std::string_view key, const PropSpec* p, const Json& v) {
  if (key == "on"sv) {
    std::vector<std::string> why;
    ApplyBindings(en.proto, v, why);
    en.Refused(std::move(why));
  } else if (p)
    p->apply(en.proto, v);
}

// One entry as the object it makes, before it has a place in the scene.
void LayOut(const Json& spec, SceneTemplate::Entry& en) {
  Object& o = en.proto;
  o.name = Member(spec, "name")->get_ref<const std::string&>();
  if (const Json* kind = Member(spec, "kind")) KindFromName(kind->get_ref<const std::string&>(), o.kind);
  o.input = o.kind == Kind::Node;
  for (auto it = spec.begin(); it != spec.end(); ++it) ApplyMember(en, it.key(), FindProp(it.key()), *it);
  ClampFrame(o);
}

Object* ResolveParent(Engine& e, std::string_view p) {
  if (p == "$level") return e.scene().Find(kLevelRoot);
  if (p == "$interface") return e.scene().Find(kInterfaceRoot);
  if (p == "$interface_outer") return e.scene().Find(kInterfaceOuter);
  if (p == "$display") return e.scene().Find(kDisplayRoot);
  if (p == "$app") return e.scene().Find(kAppRoot);
  return e.scene().Find(p);
}

// Entries come parents first, so a subtree is the run of entries after its
// top; its end is found from the back.
void Close(SceneTemplate& t) {
  for (size_t i = 0; i < t.entries.size(); ++i) t.entries[i].end = i + 1;
  for (size_t i = t.entries.size(); i-- > 0;)
    if (long p = t.entries[i].parent; p >= 0) {
      t.entries[p].end = std::max(t.entries[p].end, t.entries[i].end);
      ++t.entries[p].kids;
    }
}

// A scene file read from its text into the laid-out entries without a tree
// of the document: each member of an entry is checked as it is read and
// applied, in the order of the keys as the tree holds them, once the entry
// is whole; its children are read as they come. Anything that is not
// plainly a valid file gives nothing, and the tree's way reads it and says
// what is wrong, so this way never decides what is refused.
class StraightScene {
 public:
  explicit StraightScene(std::string_view text) : in_(text) {
    // The entries are whole objects, not to be moved at each growth: room
    // for more than the game's files hold for their size (about one per 150
    // bytes; the room left over is never written, so it takes no memory).
    t_.entries.reserve(text.size() / 64 + 1);
  }

  std::optional<SceneTemplate> Read() {
    in_.Space();
    std::string key;
    if (!in_.At('{') || !in_.Next('{') || (in_.Space(), !in_.At('"')) || !in_.String(key) || key != "objects" ||
        !in_.Next(':'))
      return std::nullopt;
    in_.Space();
    if (!List(-1, 1) || !in_.Next('}')) return std::nullopt;
    in_.Space();
    if (!in_.AtEnd() || !NamedOnce()) return std::nullopt;
    Close(t_);
    return std::move(t_);
  }

 private:
  // An entry's members while it is read.
  struct Prop {
    unsigned rank;  // of its key among the properties' keys, as texts are ordered
    const PropSpec* prop;
    Json value;
  };

  static unsigned KeyRank(const PropSpec* p) {
    static const std::vector<unsigned> kRanks = [] {
      const auto& props = Props();
      std::vector<size_t> order(props.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::sort(order.begin(), order.end(),
                [&](size_t a, size_t b) { return std::string_view(props[a].key) < std::string_view(props[b].key); });
      std::vector<unsigned> ranks(props.size());
      for (size_t r = 0; r < order.size(); ++r) ranks[order[r]] = static_cast<unsigned>(r);
      return ranks;
    }();
    return kRanks[static_cast<size_t>(p - Props().data())];
  }
  struct Binding {
    std::string_view event;
    std::optional<std::string> call;  // none: the value is no text
  };
  struct Pending {
    std::vector<Prop> props;
    // Plain numbers, truth values and texts, set in the order read (their
    // fields are their own, so the order among the other properties is no
    // matter).
    std::vector<std::pair<double Object::*, double>> numbers;
    std::vector<std::pair<bool Object::*, bool>> truths;
    std::vector<std::pair<Str Object::*, std::string>> texts;
    // Bindings and sequences as they stand, judged once the entry is whole.
    std::vector<Binding> binds;
    std::vector<std::pair<std::string, Sequence>> seqs;
    std::string name, parent;
    std::string_view kind;
    bool has_kind = false, has_parent = false, has_on = false, has_seqs = false;
  };

  // A list of entries inside `depth` containers.
  bool List(long parent, int depth) {
    if (!in_.At('[') || depth + 1 > kMaxJsonDepth) return false;
    return in_.Members(']', [&] { return Entry(parent, depth + 1); });
  }

  bool Entry(long parent, int depth) {
    if (!in_.At('{') || depth + 1 > kMaxJsonDepth) return false;
    const size_t index = t_.entries.size();
    t_.entries.emplace_back().parent = parent;
    while (pending_.size() <= static_cast<size_t>(depth)) pending_.emplace_back();
    Pending& m = pending_[static_cast<size_t>(depth)];
    m.props.clear();
    m.numbers.clear();
    m.truths.clear();
    m.texts.clear();
    m.binds.clear();
    m.seqs.clear();
    m.name.clear();
    m.parent.clear();
    m.has_kind = m.has_parent = m.has_on = m.has_seqs = false;
    bool kids = false;
    const bool read = in_.Members('}', [&] {
      // Keys are plain: any other leaves the file to the tree.
      std::string_view key;
      if (!in_.At('"') || !in_.PlainString(key) || !in_.Next(':')) return false;
      in_.Space();
      const int inside = depth + 1;
      // Properties first: most members are.
      if (const PropSpec* p = FindProp(key)) {
        // Any other value fails the property's check: the tree's to refuse.
        if (p->number) return in_.Number(m.numbers.emplace_back(p->number, 0).second);
        if (p->truth) return in_.Truth(m.truths.emplace_back(p->truth, false).second);
        if (p->text) return in_.At('"') && in_.String(m.texts.emplace_back(p->text, std::string()).second);
        // Given twice, the tree would keep the last whole.
        static const PropSpec* const kOn = FindProp("on");
        static const PropSpec* const kSequences = FindProp("sequences");
        if (p == kOn) return !std::exchange(m.has_on, true) && Bindings(m.binds, inside);
        if (p == kSequences) return !std::exchange(m.has_seqs, true) && SequenceList(m.seqs, inside);
        Json& v = m.props.emplace_back(Prop{KeyRank(p), p, Json()}).value;
        return in_.Value(v, inside) && p->check(v);
      }
      if (key == "children"sv) {
        // Twice would leave the tree with the last list only.
        if (kids) return false;
        kids = true;
        return List(static_cast<long>(index), inside);
      }
      // The entry's own keys hold texts; any other value is the tree's to refuse.
      if (key == "name"sv) return in_.At('"') && (m.name.clear(), in_.String(m.name));
      if (key == "kind"sv) return m.has_kind = true, in_.At('"') && in_.PlainString(m.kind);
      if (key == "parent"sv) return m.has_parent = true, in_.At('"') && (m.parent.clear(), in_.String(m.parent));
      return false;
    });
    // The entry's own keys as the tree's check takes them.
    Kind kind = Kind::Node;
    if (!read || m.name.empty() || IsRootName(m.name) || (m.has_kind && !KindFromName(std::string(m.kind), kind)) ||
        (m.has_parent && parent >= 0))
      return false;
    SceneTemplate::Entry& en = t_.entries[index];
    Object& o = en.proto;
    o.name = std::move(m.name);
    o.kind = kind;
    o.input = kind == Kind::Node;
    // The tree holds the members by key, the last of a key given twice: an
    // insertion sort of their places keeps the order of equal keys.
    auto key = [&](size_t i) { return m.props[i].rank; };
    order_.clear();
    for (size_t i = 0; i < m.props.size(); ++i) {
      size_t at = order_.size();
      order_.push_back(i);
      for (; at > 0 && key(order_[at - 1]) > key(i); --at) order_[at] = order_[at - 1];
      order_[at] = i;
    }
    for (size_t n = 0; n < order_.size(); ++n)
      if (const size_t i = order_[n]; n + 1 == order_.size() || key(order_[n + 1]) != key(i))
        ApplyMember(en, m.props[i].prop->key, m.props[i].prop, m.props[i].value);
    for (const auto& [field, n] : m.numbers) o.*field = n;
    for (const auto& [field, t] : m.truths) o.*field = t;
    for (auto& [field, text] : m.texts) o.*field = std::move(text);
    for (const auto& [name, seq] : m.seqs) o.sequences[name] = seq;
    std::vector<std::string> why;
    BindAll(o, m.binds, why);
    en.Refused(std::move(why));
    ClampFrame(o);
    if (m.has_parent) {
      en.names_parent = true;
      en.rare.mut().parent_ref = std::move(m.parent);
    }
    en.hash = Scene::NameHash(o.name);
    return true;
  }

  // An object of events to textual calls, inside `depth` containers.
  bool Bindings(std::vector<Binding>& out, int depth) {
    // Bindings that are no object go to the tree, which refuses them whole.
    if (!in_.At('{') || depth + 1 > kMaxJsonDepth) return false;
    return in_.Members('}', [&] {
      Binding& b = out.emplace_back();
      if (!in_.At('"') || !in_.PlainString(b.event) || !in_.Next(':')) return false;
      in_.Space();
      if (in_.At('"')) return in_.String(b.call.emplace());
      Json other;  // refused as the tree refuses it
      return in_.Value(other, depth + 1);
    });
  }

  // The tree holds the bindings by event, the last of one given twice.
  static void BindAll(Object& o, std::vector<Binding>& binds, std::vector<std::string>& refusals) {
    for (size_t i = 1; i < binds.size(); ++i)
      for (size_t j = i; j > 0 && binds[j - 1].event > binds[j].event; --j) std::swap(binds[j - 1], binds[j]);
    for (size_t i = 0; i < binds.size(); ++i)
      if (i + 1 == binds.size() || binds[i + 1].event != binds[i].event)
        Bind(o, std::string(binds[i].event), std::move(binds[i].call), refusals);
  }

  // An object of sequences by name, inside `depth` containers, each checked
  // as the property's check does.
  bool SequenceList(std::vector<std::pair<std::string, Sequence>>& out, int depth) {
    if (!in_.At('{') || depth + 2 > kMaxJsonDepth) return false;
    return in_.Members('}', [&] {
      auto& named = out.emplace_back();
      Sequence& seq = named.second;
      if (!in_.At('"') || !in_.String(named.first) || !in_.Next(':')) return false;
      in_.Space();
      if (!in_.At('{')) return false;
      bool frames = false;
      return in_.Members('}', [&] {
        std::string_view key;
        Json v;
        if (!in_.At('"') || !in_.PlainString(key) || !in_.Next(':')) return false;
        in_.Space();
        if (!in_.Value(v, depth + 2)) return false;
        if (key == "frames"sv) {
          // The last of a key given twice is the tree's: a bad first one leaves the file to it.
          if (!IsFrames(v)) return false;
          seq.frames = Int(v);
          frames = true;
        } else if (key == "fps"sv) {
          if (!IsRate(v)) return false;
          seq.fps = v.get<double>();
        }
        return true;
      }) && frames;
    });
  }

  // No name twice in the file, as the tree's check requires: each entry's
  // name is looked for among those before it, by its hash.
  bool NamedOnce() {
    const auto& all = t_.entries;
    const size_t mask = std::bit_ceil(2 * all.size() + 1) - 1;
    seen_.assign(mask + 1, 0);
    for (uint32_t i = 0; i < all.size(); ++i) {
      size_t s = all[i].hash & mask;
      for (; seen_[s]; s = (s + 1) & mask)
        if (const auto& other = all[seen_[s] - 1]; other.hash == all[i].hash && other.proto.name == all[i].proto.name)
          return false;
      seen_[s] = i + 1;
    }
    return true;
  }

  JsonReader in_;
  SceneTemplate t_;
  // One entry's members per depth, kept from entry to entry; made as deep
  // as the file goes, in a deque so that the entries around one being read
  // keep theirs.
  std::deque<Pending> pending_;
  std::vector<size_t> order_;
  std::vector<uint32_t> seen_;  // entries' places + 1 by their names' hashes
};
}  // namespace

bool ValidateScene(const Json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = "a scene file is a JSON object";
    return false;
  }
  for (const auto& [k, v] : doc.items())
    if (k != "objects") {
      error = "unknown top-level key \"" + k + "\"";
      return false;
    }
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    error = "a scene file needs a list \"objects\"";
    return false;
  }
  // The names stay in the document while it is checked.
  std::unordered_set<std::string_view> names;
  bool ok = true;
  Walk(doc["objects"], static_cast<const Json*>(nullptr),
       [&](const Json& o, const Json* parent) -> std::optional<const Json*> {
         if (!ok || !(ok = CheckObject(o, parent, names, error))) return std::nullopt;
         return &o;
       });
  return ok;
}

SceneTemplate LayOutScene(const Json& doc) {
  SceneTemplate t;
  // An entry holds a whole object: count them first rather than move them
  // all at each growth.
  size_t count = 0;
  Walk(doc["objects"], 0, [&](const Json&, int) -> std::optional<int> { return ++count, 0; });
  t.entries.reserve(count);
  Walk(doc["objects"], -1L, [&](const Json& spec, long parent) -> std::optional<long> {
    SceneTemplate::Entry& en = t.entries.emplace_back();
    en.parent = parent;
    if (const Json* ref = parent < 0 ? Member(spec, "parent") : nullptr) {
      en.names_parent = true;
      en.rare.mut().parent_ref = ref->get_ref<const std::string&>();
    }
    LayOut(spec, en);
    en.hash = Scene::NameHash(en.proto.name);
    return static_cast<long>(t.entries.size() - 1);
  });
  Close(t);
  return t;
}

std::optional<SceneTemplate> ReadSceneText(std::string_view text) { return StraightScene(text).Read(); }

Json DescribeTemplate(const SceneTemplate& t) {
  Json out = Json::array();
  for (const auto& en : t.entries) {
    const Object& o = en.proto;
    Json j = {{"name", o.name}, {"kind", KindName(o.kind)}, {"end", en.end}, {"parent", en.parent},
              {"kids", en.kids}, {"hash", en.hash}, {"parent_ref", en.parent_ref()}, {"names_parent", en.names_parent},
              {"refusals", en.refusals()}};
    for (const auto& p : Props()) j[p.key] = p.describe(o);
    out.push_back(std::move(j));
  }
  return out;
}

void SceneTemplate::Entry::Refused(std::vector<std::string> why) {
  if (why.empty()) return;
  auto& kept = rare.mut().refusals;
  kept.insert(kept.end(), std::make_move_iterator(why.begin()), std::make_move_iterator(why.end()));
}

void SceneTemplate::MakeLasting() {
  for (auto& en : entries) {
    for (Str* s : {&en.proto.name, &en.proto.res, &en.proto.text, &en.proto.font, &en.proto.tag, &en.proto.seq,
                   &en.proto.fx_mask})
      s->MakeLasting();
    en.proto.extra.MakeLasting();
    en.proto.params.MakeLasting();
    en.proto.grid.MakeLasting();
  }
}

void BuildScene(Engine& e, const Json& doc, const std::string& source) { BuildScene(e, LayOutScene(doc), source); }

void BuildScene(Engine& e, const SceneTemplate& t, std::string_view path) {
  Scene& scene = e.scene();
  const std::string* source = scene.Source(path);
  // What the file built before goes first, with its subtrees, so that no
  // parent looked up below can lie inside something it is about to replace.
  if (scene.Built(source))
    for (const auto& en : t.entries)
      if (Object* old = scene.Find(en.proto.name, en.hash); old && old->source == source) scene.Delete(old);
  // The list of what each entry made, kept from one file to the next (a
  // build nested in this one would make its own).
  static std::vector<Object*> spare;
  std::vector<Object*> made = std::move(spare);
  made.assign(t.entries.size(), nullptr);
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < t.entries.size();) {
    const SceneTemplate::Entry& en = t.entries[i];
    if (i + kAhead < t.entries.size()) scene.PrefetchSlot(t.entries[i + kAhead].hash);
    // What is still there belongs to someone else: another module's scene
    // must never lose an object to a file that happens to name it.
    if (const Object* other = scene.Find(en.proto.name, en.hash)) {
      e.trace().Write("scene file " + *source + ": object " + other->name + " belongs to " +
                      (other->source ? *other->source : std::string("the game")) + "; refused");
      i = en.end;
      continue;
    }
    Object* parent = en.parent >= 0 ? made[en.parent] : nullptr;
    if (en.names_parent) {
      parent = ResolveParent(e, en.parent_ref());
      if (!parent) e.trace().Write("scene object " + en.proto.name + ": no parent " + en.parent_ref() + "; left loose");
    }
    Object* o = scene.CreateFrom(en.proto, parent, source, en.hash);
    for (const std::string& why : en.refusals())
      e.trace().Write("scene file " + *source + ": object " + o->name + ": bad binding: " + why + "; refused");
    if (o->kind == Kind::Text || o->kind == Kind::TextEntry) e.Remeasure(*o);
    o->children.reserve(en.kids);
    made[i++] = o;
  }
  spare = std::move(made);
}

namespace {
// A valid file needs no tree: its objects are laid out as it is read.
bool ReadStraight(std::string_view text, AssetDoc& doc) {
  auto t = ReadSceneText(text);
  if (!t) return false;
  auto kept = std::make_shared<SceneTemplate>(std::move(*t));
  kept->MakeLasting();  // the assets keep it for the engine's life
  doc.passed = true;
  doc.scene = std::move(kept);
  return true;
}
}  // namespace

bool LoadSceneFile(Engine& e, std::string_view path, std::string* error) {
  std::string why;
  const AssetDoc* doc = e.assets().Document(path, &why, ReadStraight);
  // The file is kept parsed for the run; it is checked on its first load only.
  if (doc && !doc->passed) doc->passed = ValidateScene(doc->json, doc->why);
  if (doc && !*doc->passed) why = doc->why;
  if (!doc || !*doc->passed) {
    e.trace().Write("scene file " + std::string(path) + " refused: " + why);
    if (error) *error = why;
    return false;
  }
  if (!doc->scene) {
    auto t = std::make_shared<SceneTemplate>(LayOutScene(doc->json));
    t->MakeLasting();  // the assets keep it for the engine's life
    doc->scene = std::move(t);
  }
  BuildScene(e, *doc->scene, path);
  return true;
}

std::string ScenePathFor(std::string_view module_path) { return std::string(module_path) + std::string(kSceneSuffix); }

namespace {
// Only a literal text carries the mark, so a description holds "literal"
// only then; likewise an outline shows only once it was ever given.
bool ShowsOutline(const Object& o) {
  return o.outline_on || o.extra->outline_size != 0 || o.extra->outline_color != std::array<double, 3>{0, 0, 0};
}

// What the checks would refuse in a description of the object: values the
// game may set directly that no scene file or set may give.
bool DescribesValidly(const Object& o) {
  const ObjectExtra& x = o.extra.get();
  if (!((o.kind == Kind::Timer ? x.timer_time : x.video_duration) >= 0) || !(x.video_fps > 0)) return false;
  for (const auto& [k, v] : o.sequences)
    if (v.frames < 1 || !(v.fps > 0)) return false;
  return true;
}
}  // namespace

Json DescribeObject(Engine& e, const std::string& name) {
  Object* o = e.scene().Find(name);
  if (!o) return Json();
  Json j = {{"name", o->name}, {"kind", KindName(o->kind)}};
  for (const auto& p : Props()) j[p.key] = p.describe(*o);
  if (!o->literal) j.erase("literal");
  if (!ShowsOutline(*o)) j.erase("outline");
  j["parent"] = o->parent ? Json(o->parent->name) : Json();
  Json kids = Json::array();
  for (const Object* k : o->children) kids.push_back(k->name);
  j["children"] = kids;
  Point2 w = e.scene().WorldPos(*o);
  j["world"] = Json::array({w.x, w.y});
  if (o->kind == Kind::Text || o->kind == Kind::TextEntry) j["shown"] = e.Shown(*o);
  if (o->kind == Kind::Anim) j["playing"] = o->anim_playing;
  if (o->kind == Kind::Video) j["playing"] = e.runtime().VideoPlaying(*o);
  if (o->kind == Kind::Timer) {
    j["playing"] = e.runtime().TimerPlaying(*o);
    j["remaining"] = e.runtime().TimerRemaining(*o);
  }
  if (o->kind == Kind::Particles) j["playing"] = o->fx_playing;
  return j;
}

bool ApplyProperties(Engine& e, const std::string& name, const Json& props, std::string& error) {
  Object* o = e.scene().Find(name);
  if (!o) {
    error = "no object " + name;
    return false;
  }
  if (!props.is_object() || !CheckProps(props, name, error)) {
    if (error.empty()) error = "properties must be a JSON object";
    return false;
  }
  ApplyAll(*o, props);
  if (props.contains("text") || props.contains("literal") || props.contains("params") ||
      props.contains("font_size") || props.contains("max_w"))
    e.Remeasure(*o);
  return true;
}

bool CopyProperties(Engine& e, const std::string& from, const std::string& to, std::string& error) {
  const Object* s = e.scene().Find(from);
  Object* d = e.scene().Find(to);
  if (!s || !d || !DescribesValidly(*s)) {
    // The description's own way gives the same refusal and its text.
    Json props = DescribeObject(e, from);
    if (props.is_object())
      for (const char* k : {"name", "kind", "parent", "children", "world", "shown", "playing", "remaining", "on"})
        props.erase(k);
    return ApplyProperties(e, to, props, error);
  }
  for (const auto& p : Props()) {
    const std::string_view key = p.key;
    if (key == "on" || (key == "literal" && !s->literal) || (key == "outline" && !ShowsOutline(*s))) continue;
    p.copy(*d, *s);
  }
  // The text is always among them.
  e.Remeasure(*d);
  return true;
}

}  // namespace eng

namespace eng {
void Engine::LoadSceneFor(std::string_view module_path) {
  if (const std::string* path = assets_.ScenePath(module_path)) LoadSceneFile(*this, *path);
}
}  // namespace eng
