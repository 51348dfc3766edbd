// Object and text utilities, and the look of button texts.
#include "engine/api.h"
#include "engine/engine.h"
#include "engine/sceneload.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

// Gives the level code small helpers for copying objects, splitting names, testing drops and
// styling buttons, and registers most of them as named operations. Copying turns a short type word
// into an engine kind, makes the new object, then carries over properties and handlers. The drop
// tests combine geometry with whether the zone takes input. Most helpers answer bad input with an
// empty result, a log line or no action, so the registered wrappers mainly convert arguments. The
// button font is the one object kept here for the whole run.
bool CommonImpl::KindOf(const std::string& type, eng::Kind& out) {
  static const std::pair<const char*, eng::Kind> kShort[] = {
      {"spr", eng::Kind::Sprite},       {"obj", eng::Kind::Node},  {"vid", eng::Kind::Video},
      {"pfx", eng::Kind::Particles},    {"grd", eng::Kind::Grid},  {"pnt", eng::Kind::Point},
      {"partsys", eng::Kind::Particles}};
  for (const auto& [name, kind] : kShort)
    if (type == name) {
      out = kind;
      return true;
    }
  // Words not in the short table are tried as the engine's own kind names.
  return eng::KindFromName(type, out);
}

namespace {

// What a description holds that cannot be set on another object; handlers
// are copied as they are.
constexpr const char* kNotCopied[] = {"kind", "parent", "children", "world", "shown", "playing", "remaining", "on"};

}  // namespace

// Gives null for an unknown source. Otherwise the result is a description ready to be applied
// under the new name.
eng::Json CommonImpl::CopyObjParams(const std::string& fromname, const std::string& toname) {
  Json props = eng::DescribeObject(eng::E(), fromname);
  if (props.is_null()) return Json();
  // Erasing a key that is not there does nothing, so kinds without some of these need no test.
  for (const char* k : kNotCopied) props.erase(k);
  props["name"] = toname;
  for (auto& [key, value] : props.items())
    if (value.is_boolean()) value = value.get<bool>() ? "1" : "0";
  return props;
}

void CommonImpl::CopyObj(const std::string& fromname, const std::string& toname, const std::string& obj_type,
                         const std::string& attachto) {
  eng::Kind kind;
  // The kind comes from the argument, sprite by default, and not from the source object.
  const std::string type = obj_type.empty() ? "spr" : obj_type;
  if (!KindOf(type, kind)) {
    eng::Log("Error in CopyObj: unknown object type " + type + " for " + toname);
    return;
  }
  eng::Obj copy = eng::Create(kind, toname);
  if (!copy.exists()) return;
  // Attached before the source is looked up, so a missing source leaves a bare object under this
  // parent.
  if (!attachto.empty()) copy.attach(eng::Obj(attachto));
  eng::Obj source(fromname);
  if (!source.exists()) {
    if (Common* c = Common::Get()) c->LogTrace({"Error in CopyObj: fromname not exist", fromname});
    return;
  }
  // The table CopyObjParams gives, without its name and the flags' way
  // through texts and back (every boolean a description holds at the top is
  // a flag), copied straight from object to object.
  std::string error;
  if (!eng::CopyProperties(eng::E(), fromname, toname, error)) eng::Log("CopyObj: " + error);
  const eng::Object* src = source.get();
  // Handlers are carried over one event at a time. Empty ones are skipped, and a null source ends
  // the loop at once.
  for (int i = 0; src && i < static_cast<int>(eng::Ev::Count); ++i)
    if (const eng::Handler& h = src->handlers[static_cast<size_t>(i)]) copy.on(static_cast<eng::Ev>(i), h);
}

// Empty pieces are kept, so positions stay meaningful: a__b gives a, an empty piece and b, and a
// trailing underscore adds an empty last piece. An empty text gives no pieces at all.
std::vector<std::string> CommonImpl::StringDivide(const std::string& text) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  size_t from = 0;
  for (;;) {
    size_t at = text.find('_', from);
    pieces.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    // The rest after the last underscore has been added by now, so the loop may end.
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return pieces;
}

// Reads the digits at the end of a name, so item_12 gives 12 and lvl007 gives 7. A minus sign is
// not read.
std::optional<long long> CommonImpl::NumberFromString(const std::string& text) {
  size_t end = text.size(), begin = end;
  while (begin > 0 && end - begin < 10 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
  // No digit at the end gives no number, and stoll never sees an empty text, for which it would
  // throw.
  if (begin == end) return std::nullopt;
  // At most ten digits were taken, which fits a long long; from a longer run only the last ten
  // count.
  return std::stoll(text.substr(begin));
}

size_t CommonImpl::TableCount(const eng::Json& table) {
  // The JSON size of a lone number or text is 1, so anything but an object or array is answered
  // with 0 here.
  return table.is_object() || table.is_array() ? table.size() : 0;
}

// The list is either the name of a preset or an array of widget names. An unknown preset or
// another type changes nothing.
void CommonImpl::SetWidgetsVisible(const eng::Value& list, const eng::Value& visible_arg, bool fast) {
  static const std::map<std::string, std::vector<std::string>> kPresets = {
      {"DialogVideoShow",
       {"InterfaceWidget_Inventory", "InterfaceWidget_BtnHint", "InterfaceWidget_BtnGuide", "InterfaceWidget_BtnMenu",
        "InterfaceWidget_BtnMap", "InterfaceWidget_Helper"}},
      {"DialogVideoHide",
       {"InterfaceWidget_Inventory", "InterfaceWidget_BtnHint", "InterfaceWidget_BtnGuide", "InterfaceWidget_BtnMenu",
        "InterfaceWidget_BtnMap", "InterfaceWidget_Helper"}},
      {"DialogStoryMG",
       {"InterfaceWidget_BtnSkip", "InterfaceWidget_BtnReset", "InterfaceWidget_BtnInfo", "InterfaceWidget_BtnGuide",
        "InterfaceWidget_BtnMenu", "InterfaceWidget_BtnMap", "InterfaceWidget_Helper"}},
  };
  std::vector<std::string> widgets;
  if (list.is_string()) {
    auto it = kPresets.find(list.str());
    if (it == kPresets.end()) return;
    widgets = it->second;
  } else if (list.json().is_array()) {
    for (const Json& w : list.json())
      if (w.is_string()) widgets.push_back(w.get<std::string>());
  } else {
    return;
  }
  // A number shows the widgets only when it is exactly 1, so 2 hides them; other types go by their
  // truth value.
  bool visible = visible_arg.is_bool()     ? visible_arg.truthy()
                 : visible_arg.is_number() ? visible_arg.num() == 1
                                           : visible_arg.truthy();
  // The last argument is the opposite of fast.
  for (const std::string& w : widgets) eng::CallIf("interface", "WidgetSetVisible", {w, visible, !fast});
}

bool CommonImpl::ApplyCheck(const std::string& obj, const std::string& zone, bool inzz, const std::string& parent) {
  Common* c = Common::Get();
  // Without the shared module no drop applies. The zone must also take input, so a disabled one
  // refuses an item that lies on it.
  return c && c->ApplyObj(obj, zone, inzz, parent) && eng::Obj(zone).input();
}

// The second word of the zone's name tells its view: zone_box_lid belongs to inv_complex_box. The
// item must overlap the zone, and both the view and the zone must take input.
bool CommonImpl::ComplexApplyCheck(const std::string& obj1, const std::string& obj2) {
  std::vector<std::string> words = StringDivide(obj2);
  if (words.size() < 2) return false;
  eng::Obj zone(obj2), view("inv_complex_" + words[1]);
  if (!zone.exists() || !view.exists() || !eng::Exists(obj1)) return false;
  return eng::Obj(obj1).overlaps(zone) && view.input() && zone.input();
}

namespace {

// The buttons' font, one text for the run that every button shares.
using ObjectText = decltype(eng::Object::font);
const ObjectText& ButtonFont() {
  // Built at the first call and never deleted, so the reference stays good until the program ends.
  static const ObjectText* font = [] {
    auto* f = new ObjectText(std::string("assets/fonts/georgiai"));
    f->MakeLasting();
    return f;
  }();
  return *font;
}

}  // namespace

// An entry is a name or a pair of name and size, and its own size goes before the common one.
void CommonImpl::SetButtonTextColor(const eng::Json& list, std::optional<double> size, std::optional<double> outline,
                                    std::optional<Rgb> color, const std::string& apply) {
  // The colour has two uses. In text mode it colours the letters; otherwise the letters get the
  // resting colour and the given one goes to the outline.
  Rgb text = apply == "text" && color ? *color : ButtonTextColorLeave();
  int missing = 0;
  if (list.is_array()) {
    // The objects as they stand: no handle (and no copy of a name) per entry.
    eng::Engine* e = eng::Engine::current();
    for (const Json& entry : list) {
      // Points into the list, which outlives the loop, so names are not copied.
      const std::string* name = nullptr;
      std::optional<double> own = size;
      if (entry.is_string()) {
        name = &entry.get_ref<const std::string&>();
      } else if (entry.is_array() && !entry.empty() && entry[0].is_string()) {
        name = &entry[0].get_ref<const std::string&>();
        if (entry.size() > 1 && entry[1].is_number()) own = entry[1].get<double>();
      }
      // Malformed entries and empty names end up as null too, and are counted as missing with the
      // unknown objects.
      eng::Object* o = e && name && !name->empty() ? e->scene().Find(*name) : nullptr;
      if (!o) {
        ++missing;
        continue;
      }
      // The font changes only together with a size; without one, the object keeps both.
      if (own) {
        o->extra.mut().font_size = *own;
        e->Remeasure(*o);
        o->font = ButtonFont();
      }
      o->r = text[0];
      o->g = text[1];
      o->b = text[2];
      // Without an outline size the outline is left as it was, and so is its colour, even if a
      // colour was given.
      if (outline) {
        o->outline_on = true;
        // A negative size becomes 0.
        o->extra.mut().outline_size = *outline > 0 ? *outline : 0;
        // The "text" mode recolours the text only: the outline keeps its colour.
        if (apply != "text" && color) o->extra.mut().outline_color = {(*color)[0], (*color)[1], (*color)[2]};
      }
    }
  }
  // One line for the whole list, so a long list of absent buttons does not flood the log.
  if (missing > 0) eng::Log("Error: SetButtonTextColor missing " + std::to_string(missing) + " object(s) in list");
}

void CommonImpl::DefineUtilityOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("CopyObj", [this](const Args& a) -> Value {
    // Names must be texts; nothing is created otherwise.
    if (!Arg(a, 0).is_string() || !Arg(a, 1).is_string()) {
      if (Common* c = Common::Get())
        c->LogTrace({"Error in ld.CopyObj(): incorrect names or type of names", Arg(a, 0), Arg(a, 1), Arg(a, 2),
                     Arg(a, 3)});
      return {};
    }
    // A type or parent that is not a text counts as left out: sprite, and no parent.
    CopyObj(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).is_string() ? Arg(a, 2).str() : "spr",
            Arg(a, 3).is_string() ? Arg(a, 3).str() : "");
    return {};
  });
  Def("StringDivide", [](const Args& a) -> Value {
    Json out = Json::array();
    for (auto& p : StringDivide(Arg(a, 0).str())) out.push_back(p);
    return out;
  });
  Def("NumberFromString", [](const Args& a) -> Value {
    std::optional<long long> n = NumberFromString(Arg(a, 0).str());
    // Nil when the text has no number at its end, so that 0 remains a real answer.
    return n ? Value(*n) : Value();
  });
  Def("TableCount", [](const Args& a) -> Value { return TableCount(Arg(a, 0).json()); });
  Def("SetWidgetsVisible", [this](const Args& a) -> Value {
    SetWidgetsVisible(Arg(a, 0), Arg(a, 1), Arg(a, 2).truthy());
    return {};
  });
  Def("ApplyCheck", [this](const Args& a) -> Value {
    return ApplyCheck(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).truthy(), Arg(a, 3).str());
  });
  Def("ComplexApplyCheck", [this](const Args& a) -> Value {
    return ComplexApplyCheck(Arg(a, 0).str(), Arg(a, 1).str());
  });
  Def("SetButtonTextColor", [this](const Args& a) -> Value {
    // Arguments that are not numbers count as not given, rather than as 0.
    auto opt = [&](size_t i) { return Arg(a, i).is_number() ? std::optional<double>(Arg(a, i).num()) : std::nullopt; };
    std::optional<Rgb> color;
    // All three parts are needed; with only some of them the call goes on without a colour.
    if (opt(3) && opt(4) && opt(5)) color = Rgb{*opt(3), *opt(4), *opt(5)};
    SetButtonTextColor(Arg(a, 0).json(), opt(1), opt(2), color, Arg(a, 6).str());
    return {};
  });
  auto rgb = [](Rgb c) { return Value(Json::array({c[0], c[1], c[2]})); };
  Def("ButtonTextColorEnter", [rgb](const Args&) -> Value { return rgb(ButtonTextColorEnter()); });
  Def("ButtonTextColorLeave", [rgb](const Args&) -> Value { return rgb(ButtonTextColorLeave()); });
  Def("ButtonTextColorLeaveMainMenu", [rgb](const Args&) -> Value { return rgb(ButtonTextColorLeaveMainMenu()); });
  Def("ButtonTextOutlineColor", [](const Args&) -> Value {
    auto c = ButtonTextOutlineColor();
    return Json::array({c[0], c[1], c[2], c[3]});
  });
}

}  // namespace game
