/*
 * Shows one caption at a time, with the ends of its show and hide animations arriving in
 * OnAnimEnd. A waiting caption has no member of its own: it travels as the parameters of the
 * "hide" animation, where PendingText reads it and OnAnimEnd picks it up for ShowNow. Input is
 * switched off as each animation starts and comes back only when a show ends.
 */
#include "game/shared/interface/int_blackbartext.h"

#include "engine/engine.h"

namespace game {

namespace {
constexpr const char* kText = "txt_int_blackbartext";
}

IntBlackBarText::IntBlackBarText() : WidgetCore("int_blackbartext") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        eng::Json options = eng::Arg(a, 1).json();
        Show(eng::Arg(a, 0).str(), options.is_null() ? eng::Json::object() : options);
        return {};
      }));
  Def("Hide", this, &IntBlackBarText::Hide);
  Def("MouseDown", this, &IntBlackBarText::Hide);
  Def("PendingText", eng::Fn([this](const eng::Args&) { return eng::Value(PendingText()); }));
}

void IntBlackBarText::Init(const eng::Value& z) {
  LoadImplementation("blackbartext");
  AttachToInterface(z.num(0));
  Record("show");
  Record("hide");
  isalreadyshow_ = false;
  AnchorOnTextureUpdate("blackbartext");
}

std::string IntBlackBarText::PendingText() const {
  auto it = event_anim_end().find("hide");
  if (it == event_anim_end().end() || !it->contains("text") || !(*it)["text"].is_string()) return "";
  return (*it)["text"].get<std::string>();
}

void IntBlackBarText::Show(const std::string& text, const eng::Json& options) {
  if (!isalreadyshow_) {
    ShowNow(text, options);
    return;
  }
  // The shown caption makes way; the hide's end shows the newest text.
  root().input(false);
  // The flag stays true during this fade, so a further Show comes this way again. With A on the
  // bar and B then C asked for, C follows A.
  Animate("HideAnim", "hide", {}, eng::Json{{"text", text}, {"options", options}});
}

void IntBlackBarText::ShowNow(const std::string& text, const eng::Json& options) {
  isalreadyshow_ = true;
  root().input(false);
  eng::Obj t(kText);
  if (t.exists())
    t.text(text);
  else
    eng::Log("int_blackbartext: no text object " + std::string(kText));
  Animate("ShowAnim", "show", {}, eng::Json{{"text", text}, {"options", options}});
}

void IntBlackBarText::Hide() {
  // The flag drops as soon as a hide starts, so a second Hide during the fade does nothing, and a
  // Show then starts at once through ShowNow.
  if (!isalreadyshow_) return;
  isalreadyshow_ = false;
  root().input(false);
  Animate("HideAnim", "hide");
}

void IntBlackBarText::OnAnimEnd(const std::string& id, const eng::Json& params) {
  if (id == "show") {
    root().input(true);
  } else if (id == "hide" && params.contains("text") && params["text"].is_string()) {
    // Renewed without a text before the next show starts, so the caption just taken no longer
    // reads as pending.
    Record("hide");
    ShowNow(params["text"].get<std::string>(), params.value("options", eng::Json::object()));
  }
}

}  // namespace game
