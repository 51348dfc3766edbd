// The personal-data consent, the profile list and the add-profile keyboard.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/device.h"
#include "game/shared/common/dialogs/handlers.h"

namespace game {

namespace {
// Handles the consent question and the player profiles. ProfileDialog keeps the chosen row,
// counted from 1, in current; OkDown switches to that profile, and MessageBox::DelProfile reads
// the row to delete it. AddProfileDialog builds a name key by key in its text field and creates
// the profile in Down, where is_fromdialogprofile tells whether the list has to be refreshed
// afterwards. The table's newprofileclick is 1 while the field still shows the suggested name.
DialogTable* Table() { return DialogTable::Get(); }
}  // namespace

// --- consent ---------------------------------------------------------------

void GdprDialog::Open(const eng::Value&, const eng::Value&) {
  double w = 850 + 40;
  // The frame follows the text's height with 150 to spare, held between 540 and 768: a text of 300
  // gives 540, one of 500 gives 650 and puts the bottom point at 345.
  double h = eng::O("txt_dialog_gdpr").h() + 150;
  if (h < 540) h = 540;
  if (h > 768) h = 768;
  eng::CallIf("interface", "FrameGridSet",
              {"dialog_gdpr", eng::Json{{"grid_w", w}, {"grid_h", h}, {"corner_w", 85}, {"corner_h", 85},
                                        {"mid_w", 85}, {"mid_h", 85}}});
  eng::O("pnt_dialog_gdpr_bot").y(h / 2 + 20);
}

void GdprDialog::ButtonMouseDown(const std::string& button, const eng::Value&) {
  ButtonClickSound();
  if (button == "privacypolicy") OptionsDialog::PolicyDown();
  if (button == "termsofuse") OptionsDialog::TermsDown();
  if (button == "accept") Accept();
}

void GdprDialog::Accept() {
  // The answer is stored before the intro's next step is called, so that step can already read it.
  if (InDevices()) eng::E().platform().facts.consent = "1";
  eng::CallIf("rm_intro", "gdprAcceptNextStep");
  eng::O("spr_dialog_gdpr_back").alpha(0);
  Hide();
}

// The back key: only an answer lets the intro go on, so the question stays.
void GdprDialog::Close(const eng::Value&) { eng::Log("gdpr: the consent waits for an answer"); }

// --- add profile --------------------------------------------------------------

void AddProfileDialog::Open(const eng::Value& param, const eng::Value&) {
  std::string variant = param.str();
  eng::Log("addprofile command = " + variant);
  eng::O("wnd_dialog_addprofile_keyboard").input(true).visible(true).active(true).alpha(1);
  std::string lang = IosLang();
  std::string name = lang == "fr" ? "JOUEUR" : lang == "de" ? "SPIELER" : "PLAYER";
  if (DialogTable* t = Table()) t->newprofileclick = 1;
  eng::O("ted_dialog_addprofile").text(name).visible(true);
  Analytics(4);
  // The "new" variant gets just the centre button, so there is no cancel button; "add" gets the
  // left one to create and the right one to close.
  if (DialogTable* t = Table()) t->ButtonsSet("addprofile", {{"new", {false, true, false}}, {"add", {true, false, true}}}, variant);
}

void AddProfileDialog::ButtonFadeOn(const std::string& object) {
  eng::O(object).animate(eng::ch::kColor, {{0, 0, {1, 1, 1}}, {0.15, 0, {0.6, 0.6, 0.6}}, {0.3, 0, {1, 1, 1}}});
}

// The first key press after opening starts a new name.
eng::Obj AddProfileDialog::KeyPressed(const std::string& key) {
  ButtonClickSound();
  ButtonFadeOn("wnd_dialog_addprofile_" + key);
  eng::Obj field("ted_dialog_addprofile");
  DialogTable* t = Table();
  // With PLAYER suggested, a first key "a" clears the field and gives "A", since ButtonTap makes
  // the first letter a capital; "b" then makes "Ab".
  if (t && t->newprofileclick == 1) {
    field.text("");
    t->newprofileclick = 0;
  }
  return field;
}

void AddProfileDialog::ButtonTap(const std::string& letter) {
  eng::Obj field = KeyPressed(letter);
  std::string text = field.text();
  if (CharCount(text) < kMaxName) field.text(text + (text.empty() ? Upper(letter) : letter));
}

void AddProfileDialog::BackspaceTap() {
  eng::Obj field = KeyPressed("backspace");
  std::string text = field.text();
  if (!text.empty()) field.text(DropLastChar(text));
}

// The name is what the player typed: it goes to the profile list and to
// texts only; the profile store never lets it near a path.
void AddProfileDialog::Down() {
  eng::Log("addprofile: create");
  std::string name = Common::ProfileNameTrim(eng::O("ted_dialog_addprofile").text());
  if (name.empty()) {
    Show("common", eng::Value("emptyfield"), true);
    return;
  }
  eng::Profiles& store = eng::E().profiles();
  bool exists = false;
  for (const auto& p : store.List())
    if (FoldCase(p) == FoldCase(name)) exists = true;
  // Add runs only when no equal name was found, ignoring case; a 0 from it leads to the same box.
  if (exists || store.Add(name) == 0) {
    Show("common", eng::Value("existprofile"), true);
    return;
  }
  DialogTable* t = Table();
  ProfileDialog* plist = t ? t->As<ProfileDialog>("profile") : nullptr;
  if (plist) plist->current = static_cast<int>(store.List().size());
  if (Common* c = common()) c->ProfileSet(name, true);
  if (is_fromdialogprofile) {
    // The flag serves one creation; NewDown and MessageBox::DelProfile set it. The list is opened
    // again after ProfileSet, so it reads the store with the new profile in it.
    is_fromdialogprofile = false;
    if (plist) plist->Open(eng::Value(""), {});
  }
  Analytics(5, name);
  Close({});
}

void AddProfileDialog::ButtonMouseDown(const std::string& button, const eng::Value&) {
  if (button == "left" || button == "center") Down();
  if (button == "right") Close({});
}

void AddProfileDialog::Close(const eng::Value&) { Hide(); }

// --- profile list ------------------------------------------------------------

void ProfileDialog::PlaceFocus() {
  eng::Obj entry("txt_dialog_profile_names_" + std::to_string(current));
  if (entry.exists()) eng::O("spr_dialog_profile_names_focus").pos(entry.x(), entry.y());
}

void ProfileDialog::Open(const eng::Value&, const eng::Value&) {
  eng::Log("profile: open");
  eng::Profiles& store = eng::E().profiles();
  auto list = store.List();
  std::string cur = store.Current().name;
  for (int i = 1; i <= profiles_count; ++i) {
    std::string name = i <= static_cast<int>(list.size()) ? list[static_cast<size_t>(i - 1)] : "";
    eng::Obj entry("txt_dialog_profile_names_" + std::to_string(i));
    entry.text(name).input(!name.empty());
    // Only a matching name moves current; without a match the earlier row stays chosen. Rows past
    // the end of the list are emptied and take no input.
    if (!name.empty() && name == cur) current = i;
  }
  PlaceFocus();
  eng::Obj centre("dialog_profile_button_center");
  // From the eighth profile on, the centre button, which adds one, goes dark and takes no input.
  bool full = list.size() > 7;
  centre.input(!full);
  double tint = full ? 0.5 : 1;
  centre.color(tint, tint, tint);
}

void ProfileDialog::NameDown(int n) {
  current = n;
  PlaceFocus();
}

void ProfileDialog::OkDown() {
  Hide();
  auto list = eng::E().profiles().List();
  // current may lie outside a list that is empty or has grown shorter, and then no profile is set.
  if (current >= 1 && current <= static_cast<int>(list.size()))
    if (Common* c = common()) c->ProfileSet(list[static_cast<size_t>(current - 1)], false);
}

void ProfileDialog::NewDown() {
  eng::Log("profile: new");
  if (DialogTable* t = Table())
    if (auto* add = t->As<AddProfileDialog>("addprofile")) add->is_fromdialogprofile = true;
  Show("addprofile", eng::Value("add"), true);
}

// Nothing is deleted yet: a "yes" in the box runs MessageBox::DelProfile, which finds the name
// through current, so the row must stay chosen until then.
void ProfileDialog::DeleteDown() { Show("common", eng::Value("delprofile"), true); }

void ProfileDialog::ButtonMouseDown(const std::string& button, const eng::Value& param) {
  if (button == "name") NameDown(param.integer(1));
  if (button == "left") OkDown();
  if (button == "center") NewDown();
  if (button == "right") DeleteDown();
}

}  // namespace game
