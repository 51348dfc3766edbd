/*
 * Adds the game's own operations to the `interface` module by name: adders that create widgets,
 * and calls that show or hide them. Init puts them in place, and running one later reaches the
 * helpers above the class or is forwarded to the widget's module. Whether the deploy inventory or
 * a diary is open is asked of the widget at the time of the call and not stored here, so these
 * operations act as toggles without state of their own. The totals for the achievements are kept
 * in the class.
 */
#include "game/interface/interface_impl.h"

#include "game/interface/int_panelhopair.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/interface/interface_ops.h"
#include "game/shared/common/save.h"
#include "game/interface/int_helper.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;
using interface_ops::Put;
using interface_ops::PutAdder;

constexpr const char* kLock = "int_lock";
constexpr const char* kDeploy = "int_deploy_inv";
constexpr const char* kDialogHint = "int_dialog_hint";
constexpr const char* kDiary = "int_diary";
constexpr const char* kDiaryDcn = "int_diary_dcn";

// The names are constants of the program: the forward holds them by address.
void PutForward(const char* op, const char* module, const char* target) {
  Put(op, [module, target](const Args& a) -> Value {
    Interface::Forward(module, target, a);
    return {};
  });
}

// A widget's `show` state, 0 when it tells none.
double ShowState(const char* module) { return eng::CallIf(module, "show").num(0); }

void DeployInvHide() {
  // Hides only at state 1. In any other state, or when the widget tells none and reads as 0, no
  // call is made.
  if (Interface::Present(kDeploy) && ShowState(kDeploy) == 1) eng::Call(kDeploy, "Hide");
}

void DeployInvShow(const std::string& item) {
  // These steps come before the check for the widget, so the hint effect goes, the room's handlers
  // run and the objects are moved even when there is no panel to show.
  eng::CallIf("common_impl", "DeleteHintFx");
  eng::CallIf("common", "CallRoomEventHandlers", {item});
  std::string parent;
  // Outside "std" progress the parent stays empty, which also skips the attaching below.
  if (CurrentProgress() == "std") {
    eng::CallIf("subroom", "Close");
    parent = "level1_inv_deploy";
  }
  // The deploy inventory module lists the objects the panel shows.
  eng::Value list = eng::CallIf("level1_inv", "list_obj");
  if (!parent.empty() && eng::Exists(parent) && list.json().is_array())
    for (const eng::Json& o : list.json())
      if (o.is_string() && eng::Exists(o.get<std::string>())) eng::O(o.get<std::string>()).attach(eng::O(parent));
  if (!Interface::Present(kDeploy)) return;
  // A second show closes the panel. Any state but 0 goes to DeployInvHide, which acts only on 1,
  // so a call in between those states does nothing.
  if (ShowState(kDeploy) == 0)
    eng::Call(kDeploy, "Show", {item});
  else
    DeployInvHide();
}

void DiaryHide() {
  if (Interface::Present(kDiary) && ShowState(kDiary) == 1) eng::Call(kDiary, "Hide");
}

void DiaryDcnHide() {
  if (!Interface::Present(kDiaryDcn) || ShowState(kDiaryDcn) != 1) return;
  // Read before Hide, so the name does not depend on what Hide leaves behind.
  std::string shown = eng::CallIf(kDiaryDcn, "show_obj").str();
  std::string doc;
  size_t p = shown.find("_evidence_");
  // Keeps the name from "evidence" on, without the underscore before it: "obj_a_evidence_3" gives
  // "evidence_3". A name without that part leaves `doc` empty, and the call below still runs.
  if (p != std::string::npos) doc = shown.substr(p + 1);
  eng::Call(kDiaryDcn, "Hide");
  eng::CallIf("common_impl", "ShowCurrentInterface", {doc});
}

void DiaryDcnShow(const eng::Value& doc, const eng::Value& fn) {
  if (!Interface::Present(kDiaryDcn)) return;
  // As with the deploy panel, showing what is already shown asks for a hide instead.
  if (ShowState(kDiaryDcn) != 0) {
    DiaryDcnHide();
    return;
  }
  // A name left from an earlier showing is dealt with before the new one: its object goes back
  // under the big evidence object if both exist, and the name is cleared so that Show starts
  // without it.
  std::string shown = eng::CallIf(kDiaryDcn, "show_obj").str();
  if (!shown.empty()) {
    if (eng::Exists(shown) && eng::Exists("obj_diary_evidence_big"))
      eng::O(shown).attach(eng::O("obj_diary_evidence_big"));
    eng::CallIf(kDiaryDcn, "show_obj", {""});
  }
  eng::Call(kDiaryDcn, "Show", {doc, fn});
}

}  // namespace

// Construction registers only Init; no operation reaches `interface` until that runs.
InterfaceImpl::InterfaceImpl() : eng::Module("interface_impl") { Def("Init", this, &InterfaceImpl::Init); }

InterfaceImpl::~InterfaceImpl() = default;

void InterfaceImpl::Init() {
  // The operations are put on `interface`, so it must exist first. Without it nothing is installed
  // and the totals stay 0.
  if (!eng::Mod("interface")) {
    eng::Log("interface_impl: no interface to extend");
    return;
  }
  Init_Deploy();
  Init_DialogHint();
  Init_BtnProvide();
  Init_Lock();
  Init_InvestigationButton();
  Init_Diary();
  Init_Btn_Diary();
  Init_KeyTask();
  Init_Helper();
  PutAdder("PanelhopairAdd", InterfaceWidget_PanelHoPair, "assets/interface/int_panelhopair", "int_panelhopair");
  InstallPanelHoPair();
  PutAdder("PanelsgmAdd", InterfaceWidget_Panelsgm, "assets/interface/int_panelsgm", "int_panelsgm");
  // The achievements install theirs last, after the counts.
  ho_count_ = 13;
  mg_count_ = 13;
  achievements_.Install(*this, ho_count_, mg_count_);
}

void InterfaceImpl::Init_Deploy() {
  PutAdder("DeployInvAdd", InterfaceWidget_Deploy_Inv, "assets/interface/int_deploy_inv", kDeploy);
  // The comma runs the void helper and then yields an empty value, as an operation has to return
  // one.
  Put("DeployInvShow", [](const Args& a) -> Value { return DeployInvShow(Arg(a, 0).str()), Value(); });
  Put("DeployInvHide", [](const Args&) -> Value { return DeployInvHide(), Value(); });
}

void InterfaceImpl::Init_DialogHint() {
  PutAdder("DialogHintAdd", InterfaceWidget_Dialog_Hint, "assets/interface/int_dialog_hint", kDialogHint);
  Put("DialogHintShow", [](const Args& a) -> Value {
    // The click sounds before the check, so it is heard even when there is no dialog to open.
    eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_click_menu"});
    if (Interface::Present(kDialogHint))
      eng::Call(kDialogHint, "Show", {Arg(a, 0)});
    else
      eng::Log("DialogHintShow: no hint-teleport dialog");
    return {};
  });
  Put("DialogHintHide", [](const Args&) -> Value {
    if (Interface::Present(kDialogHint))
      eng::Call(kDialogHint, "Hide");
    else
      eng::Log("DialogHintHide: no hint-teleport dialog");
    return {};
  });
}

void InterfaceImpl::Init_BtnProvide() {
  PutAdder("BtnProvideAdd", InterfaceWidget_Btn_Providence, "assets/interface/int_button_providence",
           "int_button_providence");
  // Forwards pass their arguments on without asking the widget's state, so unlike the diary's show
  // these do not toggle.
  PutForward("BtnProvideShow", "int_button_providence", "Show");
  PutForward("BtnProvideHide", "int_button_providence", "Hide");
}

void InterfaceImpl::Init_Lock() {
  // The lock's forwards are put in place when LockAdd runs, not during Init, so LockAdd has to
  // come before any of them is used.
  Put("LockAdd", [](const Args&) -> Value {
    // Above every widget but the black-bar caption and the pause overlay.
    eng::Call("interface", "CustomWidgetAdd", {InterfaceWidget_Lock, "assets/interface/int_lock", kLock, kIntLockZ});
    PutForward("LockShow", kLock, "Show");
    PutForward("LockHide", kLock, "Hide");
    PutForward("LockShowRm", kLock, "ShowRm");
    PutForward("LockHideRm", kLock, "HideRm");
    PutForward("LockShowTask", kLock, "ShowTask");
    PutForward("LockHideTask", kLock, "HideTask");
    PutForward("LockShowCustom", kLock, "ShowCustom");
    PutForward("LockHideCustom", kLock, "HideCustom");
    return {};
  });
}

void InterfaceImpl::Init_InvestigationButton() {
  PutAdder("InvestigationButtonAdd", InterfaceWidget_InvestigationButton, "assets/interface/int_investigation_button",
           "int_investigation_button");
}

void InterfaceImpl::Init_Diary() {
  PutAdder("DiaryAdd", InterfaceWidget_Diary, "assets/interface/int_diary", kDiary);
  PutAdder("DiaryDcnAdd", InterfaceWidget_Diary_Dcn, "assets/interface/int_diary_dcn", kDiaryDcn);
  Put("DiaryShow", [](const Args&) -> Value {
    if (!Interface::Present(kDiary)) return {};
    // Opens at state 0; otherwise DiaryHide decides, and it closes only at 1.
    if (ShowState(kDiary) == 0)
      eng::Call(kDiary, "Show");
    else
      DiaryHide();
    return {};
  });
  Put("DiaryHide", [](const Args&) -> Value { return DiaryHide(), Value(); });
  // Both arguments go on untouched: the document to open and the second value that the widget's
  // Show takes.
  Put("DiaryDcnShow", [](const Args& a) -> Value { return DiaryDcnShow(Arg(a, 0), Arg(a, 1)), Value(); });
  Put("DiaryDcnHide", [](const Args&) -> Value { return DiaryDcnHide(), Value(); });
}

void InterfaceImpl::Init_Btn_Diary() {
  // Only the adder is installed for this button; the diary's own show and hide are set up in
  // Init_Diary.
  PutAdder("Btn_DiaryAdd", InterfaceWidget_Btn_Diary, "assets/interface/int_button_diary", "int_button_diary");
}

}  // namespace game
