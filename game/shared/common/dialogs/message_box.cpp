// The common message box and its actions.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/device.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/save.h"

namespace game {

// Shows one shared box whose text, buttons and actions depend on a type name. Open keeps that name
// in current and sets the text and up to three side buttons from the buttons table. A press comes
// back through ButtonMouseDown, which looks current up again and lets RunAction call the action
// that button names. The actions close or reuse the box and then work on profiles, progress or
// consent. Common and the dialog table may be absent, so pointers to them are tested before use.
MessageBox* MessageBox::Get() {
  DialogTable* t = DialogTable::Get();
  return t ? t->As<MessageBox>("common") : nullptr;
}

void MessageBox::ShowType(const std::string& type) {
  if (Common* c = Common::Get()) c->DialogWindowShow("common", eng::Value(type), true);
}

void MessageBox::CloseShown() {
  if (MessageBox* b = Get()) b->Close({});
}

namespace {
// The built-in types, made once for the run; a level may add its own.
const std::map<std::string, MessageBox::Type>& BuiltInTypes() {
  using Button = MessageBox::Button;
  // Each entry lists the left, centre and right button in that order, with nullopt for a side that
  // stays hidden. "quit" has "yes" on the left running Quit and "no" on the right running Close.
  // The action name must match a key in actions_, or RunAction only logs it. The map is never
  // deleted, so the reference stays valid until the process ends.
  static const auto* types = [] {
    auto* t = new std::map<std::string, MessageBox::Type>;
    auto ok = [](const char* func) { return Button{"ok", func}; };
    (*t)["noaudio"] = {std::nullopt, ok("NoAudio"), std::nullopt};
    (*t)["corrupt"] = {std::nullopt, ok("Corrupt"), std::nullopt};
    (*t)["quit"] = {Button{"yes", "Quit"}, std::nullopt, Button{"no", "Close"}};
    (*t)["emptyfield"] = {std::nullopt, ok("Close"), std::nullopt};
    (*t)["existprofile"] = {std::nullopt, ok("Close"), std::nullopt};
    (*t)["delprofile"] = {Button{"yes", "DelProfile"}, std::nullopt, Button{"no", "Close"}};
    (*t)["reset"] = {Button{"yes", "Reset"}, std::nullopt, Button{"no", "Close"}};
    (*t)["complete_std"] = {std::nullopt, ok("Close"), std::nullopt};
    (*t)["personaldata"] = {Button{"loaddata", "LoadData"}, std::nullopt, Button{"deletedata", "DeleteData"}};
    (*t)["loaddata"] = {std::nullopt, ok("Close"), std::nullopt};
    return t;
  }();
  return *types;
}
}  // namespace

MessageBox::MessageBox() : DialogWindowHandler("common"), buttons(BuiltInTypes()) {
  actions_.emplace("NoAudio", [this] { NoAudio(); });
  actions_.emplace("Corrupt", [this] { Corrupt(); });
  actions_.emplace("DelProfile", [this] { DelProfile(); });
  actions_.emplace("Reset", [this] { Reset(); });
  actions_.emplace("Quit", [this] { Quit(); });
  actions_.emplace("LoadData", [this] { LoadData(); });
  actions_.emplace("DeleteData", [this] { DeleteData(); });
  actions_.emplace("Close", [this] { Close({}); });
}

bool MessageBox::RunAction(const std::string& name) {
  auto it = actions_.find(name);
  if (it == actions_.end()) {
    eng::Log("message box: no action " + name);
    return false;
  }
  // The function is copied out of the map first, so an action that changes actions_ does not
  // destroy the function that is running.
  auto f = it->second;
  f();
  return true;
}

void MessageBox::Open(const eng::Value& param, const eng::Value&) {
  current = param.str();
  eng::Obj text("txt_dialog_common");
  text.visible(true);
  if (current == "loaddata") {
    if (InDevices()) {
      eng::E().platform().Service("consent_report");
      text.text(eng::E().platform().facts.consent);
    } else {
      text.text("Personal Data Info");
    }
  } else {
    text.text("str_dialog_common_" + current);
  }
  auto type = buttons.find(current);
  const char* sides[] = {"left", "center", "right"};
  for (int i = 0; i < 3; ++i) {
    std::string side = sides[i];
    const std::optional<Button>* b = nullptr;
    // A type missing from buttons leaves b null for all three sides, so the box shows its text
    // without buttons and the end iterator is not read.
    if (type != buttons.end()) b = i == 0 ? &type->second.left : i == 1 ? &type->second.center : &type->second.right;
    eng::Obj button("dialog_common_button_" + side);
    if (b && b->has_value()) {
      eng::Obj("txt_dialog_common_button_" + side).text("str_common_" + (*b)->text);
      button.on(eng::Ev::Down, "dialog.ButtonMouseDown('common','" + side + "')");
      button.visible(true).input(true);
    } else {
      button.off(eng::Ev::Down);
      button.visible(false).input(false);
    }
  }
}

void MessageBox::ButtonMouseDown(const std::string& side, const eng::Value&) {
  auto type = buttons.find(current);
  if (type == buttons.end()) return;
  // Any side other than left or center counts as right.
  const std::optional<Button>& b =
      side == "left" ? type->second.left : side == "center" ? type->second.center : type->second.right;
  if (b) RunAction(b->func);
}

void MessageBox::Close(const eng::Value&) { Hide(); }

void MessageBox::NoAudio() {
  Close({});
  Common* c = common();
  if (!c) return;
  c->is_enabled_show_window = true;
  c->ProfileSet(eng::E().profiles().Current().name, false);
  // What the main menu's opening held back while the box waited.
  eng::CallIf("rm_menu", "WonNotice");
}

// Confirming a damaged list rebuilds it: selecting the damaged list again
// would show this box again for ever. The first rebuilt profile is loaded
// and checked before anything is saved to it.
void MessageBox::Corrupt() {
  Close({});
  Common* c = common();
  if (!c) return;
  eng::Profiles& store = eng::E().profiles();
  if (store.damaged()) store.Repair();
  auto list = store.List();
  if (list.empty()) {
    eng::Log("message box: no profile left");
    Show("addprofile", eng::Value("new"), false);
    return;
  }
  // The current profile is taken only if the store answers with a name; otherwise the first of the
  // list, which cannot be empty here.
  std::string name = store.Current().answer == eng::ProfileAnswer::Name ? store.Current().name : list.front();
  c->ProfileSet(name, false);
}

void MessageBox::DelProfile() {
  eng::Profiles& store = eng::E().profiles();
  auto list = store.List();
  std::string cur = store.Current().name;
  auto* table = DialogTable::Get();
  ProfileDialog* plist = table ? table->As<ProfileDialog>("profile") : nullptr;
  // current counts from 1, so entry 2 is list[1]; without a profile dialog the first entry is
  // used. A number outside the list gives an empty name, and then nothing is deleted.
  int sel = plist ? plist->current : 1;
  std::string selected = sel >= 1 && sel <= static_cast<int>(list.size()) ? list[static_cast<size_t>(sel - 1)] : "";
  bool selected_was_current = selected == cur;
  for (const auto& name : list) eng::Log("2 " + name);
  if (!selected.empty()) store.Delete(selected);
  Close({});
  list = store.List();
  if (list.empty()) {
    if (auto* add = table ? table->As<AddProfileDialog>("addprofile") : nullptr) add->is_fromdialogprofile = true;
    Show("addprofile", eng::Value("new"), true);
  } else {
    // Deleting C from A, B, C while B is current starts with A, finds B again and sets
    // plist->current to 2. Deleting B itself leaves A as the next profile.
    std::string next = list.front();
    if (!selected_was_current)
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == cur) next = list[i];
    if (plist)
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == next) plist->current = static_cast<int>(i + 1);
    if (Common* c = common()) c->ProfileSet(next, false);
  }
  if (plist) plist->Open(eng::Value(""), {});
}

void MessageBox::Reset() {
  auto* table = DialogTable::Get();
  auto* play = table ? table->As<PlayChoiceDialog>("playchoice") : nullptr;
  std::string type = play ? play->resetprogress : "";
  if (type.empty()) type = "std";
  Json& rec = Save();
  rec["currentprogress"] = type;
  // A copy, so the old values can still be read through the pointer after ProgressReset has
  // changed the record.
  Json kept = ProgressCommon(type) ? *ProgressCommon(type) : Json::object();
  if (Common* c = common()) c->ProgressReset(type, &kept);
  eng::E().profiles().Save();
  Close({});
  Show("gamemode", eng::Value("newgame"), false);
}

void MessageBox::Quit() {
  // Android ends through its platform service and returns here, so the engine's own Close is not
  // called as well.
  if (eng::E().platform().facts.name == "android") {
    eng::E().platform().Service("exit");
    return;
  }
  eng::E().Close();
}

void MessageBox::LoadData() {
  // Both calls concern the same box, so hiding has to come before showing it with the new text.
  Hide();
  Show("common", eng::Value("loaddata"), false);
}

void MessageBox::DeleteData() {
  Hide();
  if (InDevices()) {
    eng::E().platform().Service("consent_delete");
    // The local answer goes back to "0" before the menu's deletion and the return to the intro;
    // GdprDialog::Accept sets it to "1".
    eng::E().platform().facts.consent = "0";
  }
  eng::CallIf("rm_menu", "GDPRDeleteData");
  if (Common* c = common()) c->GotoRoom("rm_intro");
}

}  // namespace game
