/*
 * Binds the guide's controls and fades the guide and its pages. A table built once lists each
 * control with its glow and its press; Init goes through it and attaches handlers that point back
 * into the table. Presses go to the core widget as named operations, and hovers go to the shared
 * interface animations. The page layouts are kept as a C++ table and also given out as JSON. The
 * fades and page animations end by sending the core EventAnimEnd with the id they were given.
 */
#include "game/interface/int_strategy_guide_impl.h"

#include <array>

#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"

namespace game {

namespace {

constexpr const char* kCore = "int_strategy_guide";
constexpr const char* kCloseLabel = "txt_int_strategy_guide_button_close";

void Hover(const std::string& control, const std::string& glow, bool enter) {
  eng::CallIf("interface", enter ? "ButtonMouseEnterAnim" : "ButtonMouseLeaveAnim", {control, eng::Value(), glow});
}

// A press on a control: an operation of the guide, with a number or without.
struct Press {
  // Null means the control has no press, and Bind then attaches hover handlers only.
  const char* op = nullptr;
  int n = 0;
  // Tells a press without a number apart from one whose number is 0.
  bool with_n = false;
  void operator()() const {
    if (with_n)
      eng::Call(kCore, op, {n});
    else
      eng::Call(kCore, op);
  }
};

// A control with its glow, its press and what its hover does besides.
struct Control {
  std::string control, glow;
  Press click;
  // A plain function pointer, so only a lambda without captures fits here.
  void (*extra)(bool) = nullptr;
};

// The guide's controls, made once for the run: the handlers hold a row by address.
const std::vector<Control>& Controls() {
  // Allocated once and never freed, so the row addresses stay valid for handlers however late they
  // run. The vector is filled before it is handed out; a push_back after binding could move the
  // rows and leave the handlers pointing at nothing.
  static const auto* rows = [] {
    auto* r = new std::vector<Control>;
    auto core = [](const char* op) { return Press{op}; };
    auto core_n = [](const char* op, int n) { return Press{op, n, true}; };
    const std::string b = "btn_int_strategy_guide_button_";
    auto add = [&](const std::string& button, Press click, void (*extra)(bool) = nullptr) {
      // Dropping four characters takes off "btn_": btn_int_strategy_guide_button_toc gets the glow
      // spr_int_strategy_guide_button_toc_focus.
      r->push_back({button, "spr_" + button.substr(4) + "_focus", click, extra});
    };
    add(b + "close", core("ButtonCloseMouseDown"), [](bool enter) {
      auto c = enter ? CommonImpl::ButtonTextColorEnter() : CommonImpl::ButtonTextColorLeave();
      if (eng::Exists(kCloseLabel)) eng::O(kCloseLabel).color(c[0], c[1], c[2]);
    });
    add(b + "toc", core("ButtonTOCMouseDown"));
    add(b + "gtips", core_n("ButtonChapterMouseDown", 1));
    add(b + "next", core("ButtonNextMouseDown"));
    add(b + "prev", core("ButtonPrevMouseDown"));
    // Picture slots count from 1, and the same number is passed to ImageShow: slot 3 calls
    // ImageShow with 3 and glows with grd_int_strategy_guide_page_image_3_focus.
    for (int i = 1; i <= 6; ++i) {
      const std::string slot = "obj_int_strategy_guide_page_image_" + std::to_string(i);
      r->push_back({slot, "grd_" + slot.substr(4) + "_focus", core_n("ImageShow", i)});
    }
    // The chapter lines get an empty press, so only their hover is bound here.
    for (int j = 1; j <= 8; ++j)
      r->push_back({"obj_int_strategy_guide_toc_chapter_" + std::to_string(j),
                    "spr_int_strategy_guide_toc_chapter_" + std::to_string(j) + "_focus", {}});
    return r;
  }();
  return *rows;
}

// The row must outlive the handlers, so pass only rows from Controls(), never a temporary. A
// control the scene lacks is logged and skipped, and the others are still bound.
void Bind(const Control& row) {
  const std::string& control = row.control;
  // The control as it stands: no handle (and no copy of its name) per binding.
  eng::Object* c = Standing(control);
  if (!c) {
    eng::Log("int_strategy_guide_impl: no control " + control);
    return;
  }
  if (row.click.op) BindOn(*c, eng::Ev::Down, row.click);
  const Control* look = &row;
  BindOn(*c, eng::Ev::Enter, [look] {
    Hover(look->control, look->glow, true);
    if (look->extra) look->extra(true);
  });
  BindOn(*c, eng::Ev::Leave, [look] {
    Hover(look->control, look->glow, false);
    if (look->extra) look->extra(false);
  });
}

// The page layouts as the look's public constant, made once per run.
const eng::Json& PageContentJson() {
  // Keeps the row order of PAGE_CONTENT_DATA, because the index of a row is its picture count.
  static const eng::Json rows = [] {
    eng::Json out = eng::Json::array();
    for (const GuideLayout& r : IntStrategyGuideImpl::PAGE_CONTENT_DATA()) {
      eng::Json slots = eng::Json::array();
      for (const auto& s : r.slots) slots.push_back({s[0], s[1]});
      out.push_back({{"width", r.width}, {"slots", slots}});
    }
    return out;
  }();
  return rows;
}

}  // namespace

const std::vector<GuideLayout>& IntStrategyGuideImpl::PAGE_CONTENT_DATA() {
  // Row 2, for two pictures, has a wrap width of 650 and stacks them at x 50. From row 4 on the
  // text narrows to 520 to make room for columns at -75 and 108. With five pictures the last one
  // stands in the right column, so the fifth slot is not the same place in rows 5 and 6.
  static const std::vector<GuideLayout> rows = {
      {650, {}},
      {650, {{50, -145}}},
      {650, {{50, -145}, {50, 0}}},
      {650, {{50, -145}, {50, 0}, {50, 145}}},
      {520, {{-75, -145}, {108, -145}, {-75, 0}, {108, 0}}},
      {520, {{-75, -145}, {108, -145}, {-75, 0}, {108, 0}, {108, 145}}},
      {520, {{-75, -145}, {108, -145}, {-75, 0}, {108, 0}, {-75, 145}, {108, 145}}},
  };
  return rows;
}

IntStrategyGuideImpl::IntStrategyGuideImpl() : WidgetImpl("int_strategy_guide_impl") {
  Def("ShowAnim", this, &IntStrategyGuideImpl::ShowAnim);
  Def("HideAnim", this, &IntStrategyGuideImpl::HideAnim);
  Def("PageShowAnim", this, &IntStrategyGuideImpl::PageShowAnim);
  Def("PageHideAnim", this, &IntStrategyGuideImpl::PageHideAnim);
  Def("WideScreenUpdate", eng::Fn([](const eng::Args&) { return eng::Value(); }));
  Def("PAGE_CONTENT_DATA", eng::Fn([](const eng::Args&) { return eng::Value(PageContentJson()); }));
}

// Binds the controls, then the enlarged picture's window, whose press hides it, and last gives the
// chapter lines the title's font, size and colour.
void IntStrategyGuideImpl::Init() {
  Anchor(0);
  for (const Control& row : Controls()) Bind(row);
  if (eng::Exists("wnd_int_strategy_guide_image")) {
    eng::Obj w("wnd_int_strategy_guide_image");
    w.on(eng::Ev::Down, Press{"ImageHide"});
    w.on(eng::Ev::Enter, [] { SetCursor(CURSOR_DOWN); });
    w.on(eng::Ev::Leave, [] { SetCursor(CURSOR_DEFAULT); });
  }
  auto outline = CommonImpl::ButtonTextOutlineColor();
  eng::CallIf("common_impl", "SetButtonTextColor",
              {eng::Json::array({kCloseLabel}), eng::Value(), outline[0], outline[1], outline[2], outline[3]});
  // The texts as they stand: no handle, and no copy of a name or a font,
  // per line.
  static const auto* chapters = [] {
    auto* names = new std::array<std::string, 8>;
    for (size_t j = 0; j < names->size(); ++j)
      (*names)[j].append("txt_int_strategy_guide_toc_chapter_").append(std::to_string(j + 1));
    return names;
  }();
  eng::Engine* e = eng::Engine::current();
  const eng::Object* title = e ? e->scene().Find("txt_int_strategy_guide_title") : nullptr;
  for (const std::string& line : *chapters) {
    // Without an engine or a title there is nothing to copy from, so every line is passed over and
    // keeps its own look.
    eng::Object* t = title ? e->scene().Find(line) : nullptr;
    if (!t) continue;
    t->font = title->font;
    t->extra.mut().font_size = title->extra->font_size;
    // Font and size decide how much room the text takes, so it is measured again once both are
    // set.
    e->Remeasure(*t);
    t->r = title->r;
    t->g = title->g;
    t->b = title->b;
    // The lines keep their own outline colour.
    t->outline_on = title->outline_on;
    // A negative outline size on the title becomes 0 here.
    t->extra.mut().outline_size = title->extra->outline_size > 0 ? title->extra->outline_size : 0;
  }
}

// Both directions share the sound and the length. When closing, tmr_common_anm is set active only
// after the fade has ended and the core has been told.
void IntStrategyGuideImpl::Fade(double from, double to, const std::string& id, bool closing) {
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_click_menu"});
  std::string self = name();
  root().animate(eng::ch::kAlpha, {{0, 0, {from}}, {kFadeTime, 0, {to}}}, [self, id, closing] {
    eng::Call(kCore, "EventAnimEnd", {id});
    if (closing && eng::Exists("tmr_common_anm")) eng::O("tmr_common_anm").active(true);
  });
}

void IntStrategyGuideImpl::ShowAnim(const std::string& id) { Fade(0, 1, id, false); }

void IntStrategyGuideImpl::HideAnim(const std::string& id) { Fade(1, 0, id, true); }

// The core does the moving; this wraps the id in a callback so that the end comes back to the core
// as EventAnimEnd. PageHideAnim works the same way.
void IntStrategyGuideImpl::PageShowAnim(const std::string& obj, const std::string& id) {
  eng::Call(kCore, "StdPageShowAnimation", {obj, eng::Value([id] { eng::Call(kCore, "EventAnimEnd", {id}); })});
}

void IntStrategyGuideImpl::PageHideAnim(const std::string& obj, const std::string& id) {
  eng::Call(kCore, "StdPageHideAnimation", {obj, eng::Value([id] { eng::Call(kCore, "EventAnimEnd", {id}); })});
}

}  // namespace game
