/*
 * Runs the phrase box of a conversation through chains of animations. `Show` with a new background
 * object opens the box, while the same object only changes the phrase: "change_begin" ends, the
 * text is swapped, and "change_proc" brings it in. `object_` marks the box as open until the
 * "hide" end clears it. The look takes no input from a show or hide call until a "show" or
 * "change_proc" end turns it on again.
 */
#include "game/shared/interface/int_dialog_character.h"

#include "engine/engine.h"
#include "game/shared/interface/dialog_look.h"

namespace game {

namespace {
constexpr const char* kPhrase = "txt_int_dialog_character";
constexpr const char* kSkip = "obj_int_dialog_character_skip";
constexpr const char* kSkipText = "txt_int_dialog_character_skip";
constexpr const char* kPrompt = "obj_int_dialog_character_continue";
constexpr const char* kPromptText = "txt_int_dialog_character_continue";
constexpr double kPhraseFont = 22;
constexpr double kPhraseMaxHeight = 100;
}  // namespace

IntDialogCharacter::IntDialogCharacter() : WidgetCore("int_dialog_character") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Show(eng::Arg(a, 0).str(), eng::Arg(a, 1), eng::Arg(a, 2));
        return {};
      }));
  Def("Hide", this, &IntDialogCharacter::Hide);
  Def("ContinueClick", eng::Fn([this](const eng::Args& a) -> eng::Value {
        ContinueClick(eng::Arg(a, 0));
        return {};
      }));
  Def("SkipClick", this, &IntDialogCharacter::SkipClick);
}

void IntDialogCharacter::Init(const eng::Value& z) {
  LoadImplementation("dialog_character");
  AttachToInterface(z.num(0));
  AnchorOnTextureUpdate("dialog_character");
  object_.reset();
  click_ = skip_ = eng::Value();
  SetSkipClicked(false);
}

void IntDialogCharacter::Show(const std::string& object, const eng::Value& click, const eng::Value& skip) {
  // The phrase is no argument but is fetched here, so `common_impl` must already hold the new one
  // when `Show` is called.
  const std::string text = eng::CallIf("common_impl", "answer_text").str();
  eng::Obj look(impl());
  look.input(false);
  if (object_ && *object_ == object) {
    // The text travels with the animation, so the old phrase stays until its end. The click and
    // skip functions of the first `Show` stay in force.
    Animate("ChangeBeginAnim", "change_begin", {text}, eng::Json{{"text", text}});
    return;
  }
  // Another background takes the place of the one still attached.
  if (object_ && eng::Exists(*object_) && eng::O(*object_).parent().name() == name()) eng::O(*object_).detach();
  ReportDialogOpened(object);
  object_ = object;
  click_ = click;
  skip_ = skip;
  root().active(true).visible(true).input(true);
  FitLabelRect(kSkip, kSkipText);
  FitLabelRect(kPrompt, kPromptText);
  // The first phrase keeps the size the text has; the frame stays as it is.
  eng::Obj(kPhrase).text(text);
  ShrinkToHeight(kPhrase, kPhraseMaxHeight);
  Animate("ShowAnim", "show");
  eng::Obj picture(object);
  if (picture.exists()) {
    picture.z(-1000);
    picture.attach(root());
  }
}

void IntDialogCharacter::Hide() {
  if (!object_) return;
  eng::Obj(impl()).input(false);
  Animate("HideAnim", "hide");
}

void IntDialogCharacter::ContinueClick(const eng::Value& answer) {
  // The caller's function runs before `common_impl` is told, and only the latter gets the answer.
  RunIf(click_);
  eng::CallIf("common_impl", "ContinueClick", {answer});
}

void IntDialogCharacter::SkipClick() {
  // Set first, so that both calls below already find the skip marked as clicked.
  SetSkipClicked(true);
  RunIf(skip_);
  eng::CallIf("common_impl", "SkipClick");
}

void IntDialogCharacter::OnAnimEnd(const std::string& id, const eng::Json& params) {
  if (id == "show" || id == "change_proc") {
    eng::Obj(impl()).input(true);
  } else if (id == "change_begin") {
    eng::Obj phrase(kPhrase);
    // The font goes back to 22 before the shrink, so that a short phrase does not keep the size a
    // long one was given. The frame is laid out last, from the final size.
    phrase.text(params.value("text", "")).font_size(kPhraseFont);
    ShrinkToHeight(kPhrase, kPhraseMaxHeight);
    LayOutGrid(impl(), name(), phrase.w(), phrase.h());
    Animate("ChangeProcAnim", "change_proc");
  } else if (id == "hide") {
    root().active(false).visible(false).input(false);
    const std::string object = object_.value_or("");
    eng::Obj picture(object);
    // A picture that has been attached elsewhere meanwhile is left where it is.
    if (picture.exists() && picture.parent().name() == name()) picture.detach();
    ReportDialogClosed(object);
    object_.reset();
    click_ = skip_ = eng::Value();
  }
}

}  // namespace game
