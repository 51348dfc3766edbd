/*
 * Helpers the dialog widgets call for fades, label areas, frame grids and skip reports. They keep
 * no state of their own: the skip flag lives in `port`, and the grid's size and constants are
 * asked for by name on each call.
 */
#include "game/shared/interface/dialog_look.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "game/shared/common/device.h"

namespace game {

namespace {
// The size is lowered only if the result stays at or above this: 7 goes to 6, while 6.5 stays
// because 5.5 would be too small.
constexpr double kSmallestFont = 6;
}

void FadeFixed(const std::string& name, double from, double to, double time, std::function<void()> end, int interp) {
  eng::Obj o(name);
  if (!o.exists()) {
    eng::Log("dialog fade: no object " + name);
    // The end action runs even without an object, so a sequence that waits for the fade still goes
    // on.
    if (end) end();
    return;
  }
  o.animate(eng::ch::kAlpha, {{0, interp, {from}}, {std::max(0.0, time), interp, {to}}}, std::move(end));
}

void FadeShare(const std::string& name, double to, double time, std::function<void()> end, int interp) {
  eng::Obj o(name);
  // From 0.25 to 1 with a time of 0.4 the fade takes 0.75 * 0.4 = 0.3. A missing object counts as
  // having arrived, and FadeFixed then logs it and runs the end action.
  double from = o.exists() ? o.alpha() : to;
  FadeFixed(name, from, to, std::abs(to - from) * time, std::move(end), interp);
}

void FitLabelRect(const std::string& area, const std::string& text) {
  eng::Obj a(area), t(text);
  if (!a.exists() || !t.exists()) {
    eng::Log("dialog label: no " + (a.exists() ? text : area));
    return;
  }
  double w = t.w() + 10, h = t.h() + 10;
  // A text drawn 100 by 20 gives w = 110 and h = 30, so the area runs from x -110 to 10 and from y
  // -15 to 15.
  a.rect(-w, -h / 2, w + 10, h);
}

GridSize LayOutGrid(const std::string& impl, const std::string& grid, double w, double h) {
  eng::Json size = eng::CallIf("interface", "GetParamsForGrid", {impl, w, h}).json();
  GridSize s{size.value("width", 0.0), size.value("height", 0.0)};
  auto constant = [&](const char* k) { return eng::CallIf(impl, k).num(0); };
  eng::Json params{{"grid_w", s.width},
                   {"grid_h", s.height},
                   {"corner_w", constant("GRID_CORNER_W")},
                   {"corner_h", constant("GRID_CORNER_H")},
                   {"mid_w", constant("GRID_MID_W")},
                   {"mid_h", constant("GRID_MID_H")}};
  eng::CallIf("interface", "FrameGridSet", {grid, params});
  return s;
}

void ShrinkToHeight(const std::string& text, double max_h) {
  eng::Obj t(text);
  if (!t.exists()) return;
  // A text that cannot fit stops at a size that still reads.
  while (t.h() > max_h && t.font_size() - 1 >= kSmallestFont) t.font_size(t.font_size() - 1);
}

void SetSkipClicked(bool on) { eng::CallIf("port", "skip_click", {on}); }

void ReportDialogOpened(const std::string& object) { Analytics(11, object); }

void ReportDialogClosed(const std::string& object) {
  if (!InDevices()) return;
  bool skipped = eng::CallIf("port", "skip_click").truthy();
  // Cleared before the report, so the next dialog to close does not count the same skip again.
  if (skipped) SetSkipClicked(false);
  Analytics(12, object, skipped ? "yes" : "no");
}

void RunIf(const eng::Value& f) {
  if (f.is_fn()) f();
}

}  // namespace game
