#include "game/shared/interface/int_popup.h"

#include "engine/engine.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {
constexpr const char* kText = "txt_int_popup";
constexpr const char* kTimer = "tmr_int_popup_show";
constexpr const char* kImpl = "int_popup_impl";

double Constant(const char* name, double def) { return eng::CallIf(kImpl, name).num(def); }
}  // namespace

eng::Point2 PopupEndPoint(eng::Point2 start, double w, double h, double e) {
  const double off_x = Constant("OFFSET_POS_X", 20), off_y = Constant("OFFSET_POS_Y", 20);
  eng::Point2 end = start;
  if (start.x < -e + w / 2) end.x = -e + w / 2 + off_x;
  if (start.x > 1024 + e - w / 2) end.x = 1024 + e - w / 2 - off_x;
  if (start.y < h) {
    // Too near the top: below the cursor, and beside it clear of its arrow.
    end.y = start.y + h / 2 + off_y;
    end.x = start.x < -e + w ? start.x + w / 2 + off_x + IntPopup::CURSOR_W : start.x - w / 2 - off_x;
  } else {
    end.y = start.y - h / 2 - off_y;
  }
  return end;
}

IntPopup::IntPopup() : WidgetCore("int_popup") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value { return Show(a), eng::Value(); }));
  Def("Hide", this, &IntPopup::Hide);
  Def("hidden", eng::Fn([this](const eng::Args&) -> eng::Value { return hidden_; }));
}

void IntPopup::Init(const eng::Value& z) {
  LoadImplementation("popup");
  AttachToInterface(z.num(0));
  hidden_ = true;
  // The popup is inactive while hidden; its delay must run all the same.
  eng::Obj timer(kTimer);
  if (timer.exists() && eng::Exists(InterfaceWidget_Top_Name))
    timer.attach(eng::O(InterfaceWidget_Top_Name));
  else
    eng::Log("popup: no delay timer " + std::string(kTimer) + " or no int_top");
}

void IntPopup::Show(const eng::Args& a) {
  eng::Obj timer(kTimer);
  if (!timer.exists()) {
    eng::Log("popup: no delay timer " + std::string(kTimer));
    return;
  }
  std::string text = eng::Arg(a, 0).str();
  std::vector<std::string> params;
  for (size_t i = 1; i <= 5; ++i) params.push_back(eng::Arg(a, i).is_nil() ? "" : eng::Arg(a, i).str());
  timer.timer_stop();
  std::string self = name();
  timer.timer_start(SHOW_DELAY, [self, text, params] {
    if (auto* p = eng::E().modules().Find<IntPopup>(self)) p->Layout(text, params);
  });
}

void IntPopup::Hide() {
  if (eng::Exists(kTimer)) eng::O(kTimer).timer_stop();
  if (hidden_) return;
  hidden_ = true;
  Animate("HideAnim", "hide");
}

void IntPopup::Layout(const std::string& text, const std::vector<std::string>& params) {
  eng::Obj o = root();
  eng::Obj txt(kText);
  if (!o.exists() || !txt.exists()) {
    eng::Log("popup: no object " + name() + " or " + kText);
    return;
  }
  hidden_ = false;
  txt.text(text);
  for (size_t i = 0; i < params.size(); ++i) txt.param(static_cast<int>(i), params[i]);

  eng::Point2 start = eng::Cursor();
  if (text.find("inv_") != std::string::npos || text.find("pop_") != std::string::npos) {
    start = {512, 645};
    if (!eng::CallIf("port", "active_popup").truthy()) eng::CallIf("port", "ShowPopUp");
  }
  o.active(true).visible(true).pos(start.x, start.y);

  // The drawn size is known as soon as the text is set.
  const double w = txt.w() + Constant("GRID_BORDER_W", 50), h = txt.h() + Constant("GRID_BORDER_H", 20);
  eng::Point2 end = PopupEndPoint(start, w, h, WideScreenOffset());

  if (Interface* itf = Interface::Get()) {
    FrameGridParams grid;
    grid.grid_w = w;
    grid.grid_h = h;
    grid.corner_w = Constant("GRID_CORNER_W", 34);
    grid.corner_h = Constant("GRID_CORNER_H", 26);
    grid.mid_w = Constant("GRID_MID_W", 0);
    grid.mid_h = Constant("GRID_MID_H", 0);
    itf->FrameGridSet(name(), grid);
  }
  Animate("ShowAnim", "show", {eng::Json{start.x, start.y}, eng::Json{end.x, end.y}});
}

void IntPopup::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "hide") root().active(false).visible(false);
}

}  // namespace game
