/*
 * Loads a level's widgets and works them by type. Init clears what the last level left, then the
 * interface's game half is started. WidgetAdd turns a type into a module name, loads the module
 * and calls its Init with a z order; LoadImplementation joins a game half to its generic half. The
 * other widget calls look up the same name, which is also the name of the widget's scene object,
 * and do nothing if it does not stand. Most calls are also defined as operations, so that other
 * modules reach them by name.
 */
#include "game/shared/interface/interface.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/kept.h"
#include "game/shared/interface/widget.h"

namespace game {

namespace {

// Widgets that are neither cropped nor squeezed on the notched phone; the
// helper is only spared the crop.
const char* const kCropExceptions[] = {
    "int_dialog_video", "int_window", "int_strategy_guide", "int_pause", "int_effects", "int_map", "int_dialog",
    "int_dialog_ho", "int_dialog_character", "int_blackbartext", "int_dialog_story", "int_frame_subroom",
    "int_complex_inv", "int_deploy_inv", "int_top", "int_tutorial", "int_popup", "int_button_lock",
    "int_button_task", "int_button_skull", "int_dialog_scr", "int_dialog_secret", "int_diary",
    "int_dialog_task", "int_slider", "int_power", "int_dialog_secret", "int_timer_secret", "int_morph_secret",
    "int_taskpanel_secret", "int_dialog_hint", "int_helper",
};

// The search compares text, not pointers, because m is a string_view.
bool InCropExceptions(std::string_view m) {
  return std::find(std::begin(kCropExceptions), std::end(kCropExceptions), m) != std::end(kCropExceptions);
}
bool InScaleExceptions(std::string_view m) { return m != "int_helper" && InCropExceptions(m); }

// An empty module name marks a type without a widget of its own here: WidgetAdd refuses it until
// CustomWidgetAdd names a module for it.
const std::pair<const char*, const char*> kRegistry[] = {
    {InterfaceWidget_FrameSubroom, "int_frame_subroom"},
    {InterfaceWidget_Inventory, "int_inventory"},
    {InterfaceWidget_TaskPanel, "int_taskpanel"},
    {InterfaceWidget_TaskHeader, "int_taskheader"},
    {InterfaceWidget_ItemPanel, "int_itempanel"},
    {InterfaceWidget_BtnHint, "int_button_hint"},
    {InterfaceWidget_BtnSkip, "int_button_skip"},
    {InterfaceWidget_BtnInfo, "int_button_info"},
    {InterfaceWidget_BtnReset, "int_button_reset"},
    {InterfaceWidget_BtnGuide, "int_button_guide"},
    {InterfaceWidget_Map, "int_map"},
    {InterfaceWidget_BtnMap, "int_button_map"},
    {InterfaceWidget_BtnMenu, "int_button_menu"},
    {InterfaceWidget_DialogHo, "int_dialog_ho"},
    {InterfaceWidget_Dialog, "int_dialog"},
    {InterfaceWidget_Tutorial, "int_tutorial"},
    {InterfaceWidget_BlackBarText, "int_blackbartext"},
    {InterfaceWidget_DialogVideo, "int_dialog_video"},
    {InterfaceWidget_DialogStory, "int_dialog_story"},
    {InterfaceWidget_DialogCharacter, "int_dialog_character"},
    {InterfaceWidget_Window, "int_window"},
    {InterfaceWidget_Popup, "int_popup"},
    {InterfaceWidget_Effects, "int_effects"},
    {InterfaceWidget_Pause, "int_pause"},
    {InterfaceWidget_StrategyGuide, "int_strategy_guide"},
    {InterfaceWidget_Top, ""},
    {InterfaceWidget_Transporter, ""},
    {InterfaceWidget_Custom, ""},
};

// Module paths are short: they are joined on the stack, and only a longer
// one takes a heap block.
constexpr size_t kPathBuffer = 96;
// The result is a view into buf or heap, so both must outlive it, and heap must come in empty
// because it is appended to. No end mark is written, so a path of exactly 96 characters still fits
// in buf and one of 97 goes to the heap.
std::string_view Join(std::string_view a, std::string_view b, char (&buf)[kPathBuffer], std::string& heap) {
  if (a.size() + b.size() > kPathBuffer) {
    heap.reserve(a.size() + b.size());
    heap.append(a).append(b);
    return heap;
  }
  std::copy(a.begin(), a.end(), buf);
  std::copy(b.begin(), b.end(), buf + a.size());
  return {buf, a.size() + b.size()};
}

// A widget's game half by its word, named once for the run.
const std::string& ImplOf(const std::string& word) {
  // The word tutorial gives int_tutorial_impl. LoadImplementation cuts the last five characters
  // off again, so the ending here and the 5 there must change together.
  return KeptFor<std::string>(word, [&word] { return "int_" + word + "_impl"; });
}

// An argument's text, without a copy when it is a text already.
template <class F>
void WithText(const eng::Value& v, F f) {
  // The view is good only while f runs, as the other branch may hand over a temporary; f must not
  // keep it.
  if (v.is_string())
    f(std::string_view(v.json().get_ref<const std::string&>()));
  else
    f(std::string_view(v.str()));
}

double Arg(const eng::Args& a, size_t i, double def) {
  const eng::Value& v = eng::Arg(a, i);
  return v.is_nil() ? def : v.num(def);
}

}  // namespace

FrameGridParams FrameGridParams::From(const eng::Json& j) {
  FrameGridParams p;
  // Each size falls back to 0. A grid size of 0 leaves the corners and the middle to set the size,
  // since FrameGridSet takes the larger of the two.
  auto get = [&](const char* k) { return Num(&j, k, 0); };
  p.grid_w = get("grid_w");
  p.grid_h = get("grid_h");
  p.corner_w = get("corner_w");
  p.corner_h = get("corner_h");
  p.mid_w = get("mid_w");
  p.mid_h = get("mid_h");
  return p;
}

Interface::Interface() : eng::Module("interface") {
  DefineFrameworkOps();
  DefinePanelOps();
  DefineFacadeOps();
}

Interface::~Interface() = default;

// Gives null when there is no current engine, so the result needs a check before use.
Interface* Interface::Get() {
  return eng::Engine::current() ? eng::E().modules().Find<Interface>("interface") : nullptr;
}

// --- set-up ---------------------------------------------------------------------

void Interface::Init() {
  // Widgets of the ended level may still be loaded; none of them may hear
  // anything of this one.
  eng::Modules& mods = eng::E().modules();
  // Not every unit with this prefix need be a WidgetCore, hence the cast; the removal by owner is
  // done for all of them.
  for (eng::Module* m : mods.UnitsNamed("int_")) {
    if (auto* w = dynamic_cast<WidgetCore*>(m)) w->DropSubscriptions();
    eng::E().messages().UnsubscribeOwner(m);
  }

  // Custom types hold for one level only. With the count back at 0, the first widget added without
  // a z order gets 1.
  custom_.clear();
  registry_on_ = true;
  count_ = 0;

  // The node is kept if it already stands and is only attached again. It must be there before any
  // widget starts: the tutorial, for one, hangs its retry timer on it in its Init.
  eng::Obj top(InterfaceWidget_Top_Name);
  if (!top.exists()) top = eng::Create(eng::Kind::Node, InterfaceWidget_Top_Name);
  top.attach(eng::InterfaceRoot());
  top.z(kIntTopZ);

  // Comes last, so that widgets added from there meet the emptied registry, the fresh count and
  // the top node.
  if (eng::Load(kInterfaceImplModulePath)) eng::Call("interface_impl", "Init");
}

void Interface::LoadImplementation(const std::string& word, const std::string& module) {
  const std::string& impl = ImplOf(word);
  // A view into the kept name without its ending: int_tutorial_impl, 17 characters, gives
  // int_tutorial, 12.
  const std::string_view core(impl.data(), impl.size() - 5);
  char buf[kPathBuffer];
  std::string long_path;
  if (!eng::Load(Join(kGameWidgetDir, module.empty() ? impl : module, buf, long_path))) {
    eng::Log("LoadImplementation: no implementation " + (module.empty() ? impl : module) + " for " +
             std::string(core));
    return;
  }
  // The game half always goes by its generic half's name, whichever module
  // supplies it.
  eng::Call(impl, "Init");
  // Looked up after Init, so that an object made there is found too. The game half is hung under
  // the generic one only if both stand.
  eng::Object* half = Standing(impl);
  if (eng::Object* whole = half ? Standing(core) : nullptr) eng::E().scene().Attach(half, whole);
  WideScreenUpdateOf(impl);
}

void Interface::WideScreenUpdate(const std::string& word) { WideScreenUpdateOf(ImplOf(word)); }

void Interface::WideScreenUpdateOf(const std::string& impl) {
  // Places the half for the screen width. The place is worked out from the fixed POSITION, not
  // from the present x, so repeated calls do not add up: POSITION 100, DIRECTION -1 and an offset
  // of 50 give 50 each time. Without a direction nothing is moved.
  if (!eng::Mod(impl)) return;
  double d = eng::CallIf(impl, "DIRECTION").num(0);
  if (d != 0) {
    double pos = eng::CallIf(impl, "POSITION").num(0);
    if (eng::Object* o = Standing(impl))
      o->x = pos + d * WideScreenOffset();
  }
  // Called with or without a shift, and after it, so the half's own layout has the last word.
  eng::CallIf(impl, "WideScreenUpdate");
}

// --- the registry -------------------------------------------------------------

std::string_view Interface::ModuleView(std::string_view type, bool* custom) const {
  if (custom) *custom = false;
  // A custom entry wins over the fixed table, so a level can put its own widget in place of a
  // standard one. The view returned points into that entry and is good only until the entry
  // changes.
  if (auto it = custom_.find(type); it != custom_.end()) {
    if (custom) *custom = true;
    return it->second;
  }
  if (registry_on_)
    for (const auto& [t, module] : kRegistry)
      if (type == t) return module;
  // An empty name means an unknown type; callers treat it like the empty names in the table.
  return {};
}

// Returns a copy, which stays good when the custom entry changes later.
std::string Interface::ModuleOf(std::string_view type) const { return std::string(ModuleView(type)); }

// Both the module and the scene object of the same name are needed: after WidgetRemove a module
// may still be loaded while its object is gone.
bool Interface::Present(std::string_view module) {
  return !module.empty() && eng::Mod(module) != nullptr && eng::Exists(module);
}

// Gives nil when the widget is not present, so callers need not check first.
eng::Value Interface::Forward(std::string_view module, std::string_view op, const eng::Args& args) {
  if (!Present(module)) return {};
  return eng::Call(module, op, args);
}

void Interface::WidgetAdd(std::string_view type, const eng::Value& z_in, std::string_view path_in) {
  bool custom = false;
  std::string_view module = ModuleView(type, &custom);
  if (module.empty()) {
    eng::Log("WidgetAdd: no widget registered for " + std::string(type));
    return;
  }
  // The widget's Init may register its type anew.
  std::string held;
  // Only a custom name is copied: its view would dangle if CustomWidgetAdd gave the entry new text
  // during Init. Names from the table are literals and last.
  if (custom) module = held = module;
  char buf[kPathBuffer];
  std::string long_path;
  std::string_view path = path_in.empty() ? Join(kSharedWidgetDir, module, buf, long_path) : path_in;
  // A widget this build does not have yet is left out quietly; it still
  // counts, so that the others keep their z orders.
  eng::Module* m = eng::E().modules().Known(path) ? eng::Load(path) : nullptr;

  // The count runs over the calls, so that a level's z orders stay the same
  // whichever of its widgets stand.
  double z = 0;
  // An explicit z order wins, then the fixed one of the window stack, then the count. The count
  // goes up in all three cases: calls with nil, 50 and nil give 1, 50 and 3.
  bool has_z = !z_in.is_nil();
  if (has_z) z = z_in.num(0);
  if (!has_z && type == InterfaceWidget_Window) {
    z = kIntWindowZ;
    has_z = true;
  }
  ++count_;
  if (!has_z) z = count_;
  if (!m) {
    eng::Log("WidgetAdd: widget " + std::string(module) + " is not available at " + std::string(path));
    return;
  }
  {
    // The argument lists of the widgets' Init, one per nesting of widget
    // starts, kept for the run: an Init may add a widget in turn.
    static auto* lists = new std::deque<eng::Args>;
    // The first start uses list 0, and a widget added from within its Init uses list 1, so the
    // arguments of the outer call are not overwritten while it runs. The destructor of Nest lowers
    // the depth on every way out. A deque is needed because growing it at the end leaves
    // references to its older lists valid.
    static size_t depth = 0;
    struct Nest {
      size_t at = depth++;
      ~Nest() { --depth; }
    } nest;
    if (lists->size() <= nest.at) lists->emplace_back();
    eng::Args& args = (*lists)[nest.at];
    args.assign(1, eng::Value(z));
    eng::Call(module, "Init", args);
  }

  // Done after Init, when an object made there stands as well. The squeeze changes the height
  // alone and keeps the widget's own x scale.
  const eng::PlatformFacts& f = eng::E().platform().facts;
  if (f.name == "ios" && f.device_model == "iPhone X") {
    eng::Obj o{std::string(module)};
    if (o.exists()) {
      if (!InCropExceptions(module)) o.crop(0, 0, 1024, 768);
      if (!InScaleExceptions(module)) o.scale(o.scale_x(), 0.96);
    }
  }
}

void Interface::CustomWidgetAdd(std::string_view type, std::string_view path, std::string_view module,
                                const eng::Value& z) {
  // Registers the module first and then takes the normal way through WidgetAdd, which finds the
  // new entry before the table. Naming a type again replaces its module.
  if (module.empty()) {
    eng::Log("CustomWidgetAdd: no module named for " + std::string(type));
    return;
  }
  if (auto it = custom_.find(type); it != custom_.end())
    it->second = module;
  else
    custom_.emplace(type, module);
  // A missing z order becomes 0 here, so a custom widget never takes its z from the count,
  // although it still raises it.
  WidgetAdd(type, z.is_nil() ? eng::Value(0) : z, path);
}

void Interface::WidgetRemove(const std::string& type) {
  std::string module = ModuleOf(type);
  if (module.empty() || !eng::Mod(module)) return;
  // Destroy comes first, while the widget can still reach its object. The object is looked for
  // only afterwards, as Destroy may have deleted it already.
  eng::Call(module, "Destroy");
  eng::Obj o(module);
  if (o.exists()) o.del();
}

void Interface::WidgetSetInput(const std::string& type, bool on) {
  eng::Obj o(ModuleOf(type));
  if (o.name().empty() || !o.exists()) return;
  o.input(on);
}

bool Interface::WidgetGetInput(const std::string& type) const {
  eng::Obj o(ModuleOf(type));
  // False covers an unknown type, a missing object and input that is off alike.
  return !o.name().empty() && o.exists() && o.input();
}

void Interface::FadeAlpha(const std::string& name, bool visible, bool fade, double time) {
  eng::Obj o(name);
  if (name.empty() || !o.exists()) return;
  double target = visible ? 1 : 0;
  // A fade still running would overwrite what is set now.
  o.stop_animation(eng::ch::kAlpha);
  if (!fade) {
    o.visible(visible).alpha(target);
    return;
  }
  // Must be visible for a fade in either direction. It starts from the present alpha, so a fade
  // turned round at 0.4 goes on from 0.4 without a jump.
  o.visible(true);
  double from = o.alpha();
  o.animate(eng::ch::kAlpha, {{0, 0, {from}}, {time, 0, {target}}}, [name, visible] {
    // The object may have been deleted during the fade, so it is found again by name.
    if (eng::Exists(name)) eng::O(name).visible(visible);
  });
}

void Interface::WidgetSetVisible(const std::string& type, bool visible, bool fade) {
  FadeAlpha(ModuleOf(type), visible, fade, 0.5);
}

void Interface::InterfaceSetVisible(bool visible, bool fade) {
  FadeAlpha(eng::InterfaceRoot().name(), visible, fade, 0.6);
}

void Interface::InterfaceSetInput(bool on) {
  eng::Obj root = eng::InterfaceRoot();
  root.input(on);
  // The pause overlay must keep taking input while the layer takes none.
  eng::Obj pause("int_pause");
  if (!pause.exists()) return;
  // Under the outer hub the overlay no longer inherits the root's scale and has to carry it
  // itself; back under the root its own scale must be 1, or the two would multiply.
  if (!on) {
    pause.attach(eng::InterfaceOuter());
    pause.scale(root.scale_x(), root.scale_y());
  } else {
    pause.attach(root);
    pause.scale(1, 1);
  }
}

// --- frame grids -------------------------------------------------------------------

void Interface::FrameGridSet(const std::string& grid, const FrameGridParams& p) {
  // The grid is never smaller than its two corners and the middle, or the corners would overlap.
  // With grid_w 100, corner_w 40 and mid_w 50 the width is 130, from -65 to 65.
  double w = std::max(p.grid_w, 2 * p.corner_w + p.mid_w);
  double h = std::max(p.grid_h, 2 * p.corner_h + p.mid_h);
  double left = -std::floor(w / 2), right = std::floor(w / 2);
  double top = -std::floor(h / 2), bottom = std::floor(h / 2);

  eng::Obj g("grd_" + grid);
  if (g.exists()) {
    // Sixteen points, row by row: the example above has columns at -65, -25, 25 and 65, and row 2,
    // column 1 is point 9. The corners keep their size and the middle takes up the rest.
    const double xs[4] = {left, left + p.corner_w, right - p.corner_w, right};
    const double ys[4] = {top, top + p.corner_h, bottom - p.corner_h, bottom};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) g.grid_point(r * 4 + c, xs[c], ys[r]);
    g.rect(-w / 2, -h / 2, w, h);
  } else {
    eng::Log("FrameGridSet: no grid grd_" + grid);
  }

  const struct {
    const char* suffix;
    double x, y;
  } anchors[] = {{"_mid", 0, 0},           {"_top", 0, -h / 2},          {"_bot", 0, h / 2},
                 {"_lft", -w / 2, 0},      {"_rgt", w / 2, 0},           {"_lft_top", -w / 2, -h / 2},
                 {"_rgt_top", w / 2, -h / 2}, {"_lft_bot", -w / 2, h / 2}, {"_rgt_bot", w / 2, h / 2}};
  // Anchors are optional and are placed even when the grid itself is missing. Their places count
  // from the grid's middle.
  for (const auto& a : anchors) {
    eng::Obj pnt("pnt_" + grid + a.suffix);
    if (pnt.exists()) pnt.pos(a.x, a.y);
  }
}

GridSize Interface::GetParamsForGrid(const std::string& table, double text_w, double text_h) const {
  auto constant = [&](const std::string& k) { return eng::CallIf(table, k); };
  auto size = [&](const char* axis, double v) {
    // A fixed size ends the matter and the text is ignored. For this and for both limits, 0 or a
    // missing constant means not set.
    double fixed = constant(std::string("GRID_FIXED_") + axis).num(0);
    if (fixed > 0) return fixed;
    eng::Value border = constant(std::string("GRID_BORDER_") + axis);
    if (!border.is_nil()) v += border.num(0);
    double lo = constant(std::string("GRID_MIN_") + axis).num(0);
    if (lo > 0 && v < lo) v = lo;
    // The upper limit is applied last and so wins over the lower one. With a border of 60 and
    // limits of 300 and 500, a text of 200 gives 260 and then 300; one of 480 gives 540 and then
    // 500.
    double hi = constant(std::string("GRID_MAX_") + axis).num(0);
    if (hi > 0 && v > hi) v = hi;
    return v;
  };
  return {size("W", text_w), size("H", text_h)};
}

// --- small queries -------------------------------------------------------------------

std::optional<std::string> Interface::GetObjectName(const std::string& name) { return NameAfterPrefix(name); }

std::string Interface::GetGameModeDesc() { return GameModeOf(Save()) == 0 ? "casual" : "adv"; }

double Interface::GetGlobalVector(const std::string& a, const std::string& b) {
  eng::Obj oa(a), ob(b);
  if (!oa.exists() || !ob.exists()) {
    eng::Log("GetGlobalVector: no object " + (oa.exists() ? b : a));
    return 0;
  }
  // World places are used because the two objects may hang under different parents: (0, 0) and (3,
  // 4) give 5. A missing object gives 0 too, and only the log tells the cases apart.
  eng::Point2 pa = oa.world(), pb = ob.world();
  return std::hypot(pa.x - pb.x, pa.y - pb.y);
}

std::string Interface::ShownRoom() { return eng::CallIf("room", "GetCurrent").str(); }

std::string Interface::ShownShortName() { return GetObjectName(ShownRoom()).value_or(""); }

// --- operations by name ----------------------------------------------------------------

void Interface::DefineFrameworkOps() {
  using eng::Args;
  using eng::Value;
  Def("Init", this, &Interface::Init);
  Def("LoadImplementation", eng::Fn([this](const Args& a) -> Value {
        LoadImplementation(eng::Arg(a, 0).str(), eng::Arg(a, 1).str());
        return {};
      }));
  Def("WideScreenUpdate", eng::Fn([this](const Args& a) -> Value {
        WideScreenUpdate(eng::Arg(a, 0).str());
        return {};
      }));
  Def("WidgetAdd", eng::Fn([this](const Args& a) -> Value {
        WithText(eng::Arg(a, 0), [&](std::string_view type) {
          // The z order is passed on as it came, since WidgetAdd tells nil from 0.
          WithText(eng::Arg(a, 2), [&](std::string_view path) { WidgetAdd(type, eng::Arg(a, 1), path); });
        });
        return {};
      }));
  // The arguments come as type, path, module and z order, unlike WidgetAdd, where the z order is
  // second.
  Def("CustomWidgetAdd", eng::Fn([this](const Args& a) -> Value {
        WithText(eng::Arg(a, 0), [&](std::string_view type) {
          WithText(eng::Arg(a, 1), [&](std::string_view path) {
            WithText(eng::Arg(a, 2),
                     [&](std::string_view module) { CustomWidgetAdd(type, path, module, eng::Arg(a, 3)); });
          });
        });
        return {};
      }));
  Def("WidgetRemove", eng::Fn([this](const Args& a) -> Value {
        WidgetRemove(eng::Arg(a, 0).str());
        return {};
      }));
  Def("WidgetSetInput", eng::Fn([this](const Args& a) -> Value {
        WidgetSetInput(eng::Arg(a, 0).str(), eng::Arg(a, 1).truthy());
        return {};
      }));
  Def("WidgetGetInput", eng::Fn([this](const Args& a) -> Value { return WidgetGetInput(eng::Arg(a, 0).str()); }));
  Def("WidgetSetVisible", eng::Fn([this](const Args& a) -> Value {
        WidgetSetVisible(eng::Arg(a, 0).str(), eng::Arg(a, 1).truthy(), eng::Arg(a, 2).truthy());
        return {};
      }));
  Def("InterfaceSetVisible", eng::Fn([this](const Args& a) -> Value {
        InterfaceSetVisible(eng::Arg(a, 0).truthy(), eng::Arg(a, 1).truthy());
        return {};
      }));
  Def("InterfaceSetInput", eng::Fn([this](const Args& a) -> Value {
        InterfaceSetInput(eng::Arg(a, 0).truthy());
        return {};
      }));
  Def("FrameGridSet", eng::Fn([this](const Args& a) -> Value {
        FrameGridSet(eng::Arg(a, 0).str(), FrameGridParams::From(eng::Arg(a, 1).json()));
        return {};
      }));
  Def("GetParamsForGrid", eng::Fn([this](const Args& a) -> Value {
        // A size left out counts as 0, so the border and the limits alone decide.
        GridSize s = GetParamsForGrid(eng::Arg(a, 0).str(), Arg(a, 1, 0), Arg(a, 2, 0));
        return eng::Json{{"width", s.width}, {"height", s.height}};
      }));
  Def("GetObjectName", eng::Fn([](const Args& a) -> Value {
        auto n = GetObjectName(eng::Arg(a, 0).str());
        return n ? Value(*n) : Value();
      }));
  Def("GetGameModeDesc", eng::Fn([](const Args&) -> Value { return GetGameModeDesc(); }));
  Def("GetGlobalVector", eng::Fn([](const Args& a) -> Value {
        return GetGlobalVector(eng::Arg(a, 0).str(), eng::Arg(a, 1).str());
      }));
  // Both hubs are handed out by name, not as objects.
  Def("originhub", eng::Fn([](const Args&) -> Value { return eng::InterfaceRoot().name(); }));
  Def("outerhub", eng::Fn([](const Args&) -> Value { return eng::InterfaceOuter().name(); }));
}

}  // namespace game
