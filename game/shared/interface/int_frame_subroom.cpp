/*
 * Fits a frame around a picture and runs its opening and closing animations. Construct places the
 * four close fields and passes the grid sizes to the interface module. Show and Hide switch input
 * off and hand their key lists to Play, which converts them with KeysFromJson and reports the end
 * by module name. A close click only sends an event; the frame does not hide itself.
 */
#include "game/shared/interface/int_frame_subroom.h"

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/events.h"

namespace game {

namespace {
constexpr const char* kImplWord = "frame_subroom";
constexpr const char* kTop = "obj_int_frame_subroom_top";
constexpr const char* kBot = "obj_int_frame_subroom_bot";
constexpr const char* kLeft = "obj_int_frame_subroom_left";
constexpr const char* kRight = "obj_int_frame_subroom_right";

// The top and bottom fields span the picture's width; their heights are the scene's.
void SpanField(const char* name, double w, double y) {
  // The picture is centred on x = 0: a width of 800 gives a field from -400 to 400. The rectangle
  // keeps its own y and height, and the object's y is then set to the picture's edge.
  eng::Obj f(name);
  if (!f.exists()) {
    eng::Log("int_frame_subroom: no close field " + std::string(name));
    return;
  }
  eng::Rect r = f.rect();
  f.rect(-w / 2, r.y, w, r.h);
  f.y(y);
}

void PlaceField(const char* name, double x) {
  eng::Obj f(name);
  if (f.exists())
    f.x(x);
  else
    eng::Log("int_frame_subroom: no close field " + std::string(name));
}
}  // namespace

eng::KeyList KeysFromJson(const eng::Json& keys) {
  eng::KeyList out;
  if (!keys.is_array()) return out;
  for (const eng::Json& k : keys) {
    // A key needs a time, an interpolation and at least one value: [0.5, 1, 10, 20] becomes t 0.5,
    // interp 1 and v {10, 20}, while [0.5, 1] is skipped.
    if (!k.is_array() || k.size() < 3) continue;
    bool numbers = true;
    for (const eng::Json& v : k) numbers = numbers && v.is_number();
    if (!numbers) continue;
    eng::Key key;
    key.t = k[0].get<double>();
    key.interp = eng::ToInt(k[1].get<double>(), 0, 3, 0);
    for (size_t i = 2; i < k.size(); ++i) key.v.push_back(k[i].get<double>());
    out.push_back(std::move(key));
  }
  return out;
}

IntFrameSubroom::IntFrameSubroom() : WidgetCore("int_frame_subroom") {
  Def("Construct", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Construct(eng::Arg(a, 0).num(0), eng::Arg(a, 1).num(0), eng::Arg(a, 2));
        return {};
      }));
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Show(eng::Arg(a, 0).json(), eng::Arg(a, 1).json(), eng::Arg(a, 2).json());
        return {};
      }));
  Def("Hide", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Hide(eng::Arg(a, 0).json(), eng::Arg(a, 1).json(), eng::Arg(a, 2).json());
        return {};
      }));
  Def("ButtonCloseClick", this, &IntFrameSubroom::ButtonCloseClick);
  Def("FieldCloseMouseEnter", [](const eng::Args&) -> eng::Value { return SetCursor(CURSOR_DOWN), eng::Value(); });
  Def("FieldCloseMouseLeave", [](const eng::Args&) -> eng::Value { return SetCursor(CURSOR_DEFAULT), eng::Value(); });
  Def("BlockClose", eng::Fn([this](const eng::Args& a) -> eng::Value {
        BlockClose(eng::Arg(a, 0).truthy());
        return {};
      }));
}

void IntFrameSubroom::Init(const eng::Value& z) {
  LoadImplementation(kImplWord);
  AttachToInterface(z.num(0));
  block_ = false;
  HoldOnLevelPause();
}

void IntFrameSubroom::Construct(double w, double h, const eng::Value& extended) {
  SpanField(kTop, w, -h / 2);
  SpanField(kBot, w, h / 2);
  PlaceField(kLeft, -w / 2);
  PlaceField(kRight, w / 2);

  auto constant = [this](const char* k) { return eng::CallIf(impl(), k).num(0); };
  // A constant that is no number counts as 0. With a width of 800 and a GRID_BORDER_W of 40 the
  // grid is 840 wide, while the close fields stay at the picture's 800.
  const double grid_w = w + constant("GRID_BORDER_W"), grid_h = h + constant("GRID_BORDER_H");
  eng::Json grid{{"grid_w", grid_w},
                 {"grid_h", grid_h},
                 {"corner_w", constant("GRID_CORNER_W")},
                 {"corner_h", constant("GRID_CORNER_H")},
                 {"mid_w", constant("GRID_MID_W")},
                 {"mid_h", constant("GRID_MID_H")}};
  eng::CallIf("interface", "FrameGridSet", {name(), grid});
  if (eng::Has(impl(), "ShowExtended"))
    eng::Call(impl(), "ShowExtended", {eng::Json{{"width", grid_w}, {"height", grid_h}}, extended});
}

void IntFrameSubroom::Play(const eng::Json& alpha, const eng::Json& pos, const eng::Json& scale,
                           const std::string& id) {
  eng::Obj r = root();
  if (!r.exists()) return;
  Record(id);
  std::string self = name();
  // Only the alpha channel reports the end, so scale or position keys that run longer would still
  // be playing when EventAnimEnd comes. The callback holds the module's name and not this object.
  r.animate(eng::ch::kAlpha, KeysFromJson(alpha), [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
  r.animate(eng::ch::kScale, KeysFromJson(scale));
  r.animate(eng::ch::kPos, KeysFromJson(pos));
}

void IntFrameSubroom::Show(const eng::Json& alpha, const eng::Json& pos, const eng::Json& scale) {
  root().input(false).visible(true).active(true);
  Play(alpha, pos, scale, "show");
}

void IntFrameSubroom::Hide(const eng::Json& alpha, const eng::Json& pos, const eng::Json& scale) {
  root().input(false);
  Play(alpha, pos, scale, "hide");
}

void IntFrameSubroom::ButtonCloseClick() {
  // While blocked, the click is dropped and not kept for later.
  if (block_) return;
  eng::Send(Event_FrameSubroom_Click, eng::Json::object());
}

}  // namespace game
