/*
 * Drives the extras screen from named engine objects: section names from one table are pasted into
 * object, sound and text names, so table and scene must agree. The constructor publishes the
 * operations by name and adds the message boxes; Init then lays out the sections, PreOpen builds
 * the button labels and Open starts the soundtrack. Opening, closing and paging a section switch
 * input off and hand it back when the fade ends. current_ holds the shown position of each
 * section, and paging, exports and replays read it. The save record holds the two replay positions
 * and decides which chapters may be entered.
 */
#include "game/levels/menu/rm_extra.h"

#include <regex>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/interface/int_popup_impl.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/replay.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_popup.h"
#include "game/shared/interface/interface.h"
#include "game/shared/interface/widget.h"

namespace game {

namespace {
constexpr const char* kRoot = "rm_extra";
// CloseExtraScr parks a closed section under this hub, if it exists, and UpdateExtraScr attaches
// the section to the screen root again.
constexpr const char* kClosedHub = "hub_extra";
constexpr const char* kButtons = "obj_extra_buttons";
constexpr const char* kLabels = "obj_extra_popup";
constexpr const char* kPopup = "int_popup";
constexpr const char* kPageSound = "aud_mmg_clk8";
constexpr const char* kClick = "reserved/aud_click_menu";
constexpr const char* kTitleFont = "assets/fonts/georgia";

// Where Init puts a section's parts, in the section root's frame.
constexpr double kRowX = 512, kRowY = 690;
constexpr double kBlackX = 512, kBlackY = 384;

std::string Num(int n) { return std::to_string(n); }
// Track 2 with "play" gives "spr_extra_button_music_track2_play"; the scene's objects must follow
// this pattern.
std::string TrackPart(int n, const std::string& what) { return "spr_extra_button_music_track" + Num(n) + "_" + what; }
std::string TrackLight(int n) { return "spr_extra_music_track" + Num(n) + "_back_light"; }
std::string TrackTitle(int n) { return "txt_extra_music_track" + Num(n); }
std::string Picture(const std::string& s, int n) { return "spr_extra_" + s + "_" + Num(n); }

void Fade(eng::Obj o, double from, double to, eng::Handler end = {}) {
  o.animate("alpha", {{0, 0, {from}}, {RmExtra::kFade, 0, {to}}}, std::move(end));
}

// Held off while a section or a gallery picture fades, so each path that switches it off has to
// switch it on again.
void RootInput(bool on) { eng::O(kRoot).input(on); }

// A number below zero pages back and everything else, zero included, pages forward, so Page moves
// by exactly one whatever size the script passes.
int StepOf(const eng::Value& step) { return step.num(0) < 0 ? -1 : 1; }

// Gallery and list positions from the record: 1 to the count, else 1.
int SavedPosition(const char* key) { return Int(&Save(), key, 1, kReplayCount, 1); }

// Null means that the section has no replay list; ListScene and PreparePictures both branch on
// that.
const std::array<ReplayScene, kReplayCount>* ListOf(const std::string& section) {
  if (section == "mg") return &ReplayMiniGames();
  if (section == "ho") return &ReplayHoScenes();
  return nullptr;
}

const char* ListFolder(const std::string& section) {
  return section == "mg" ? "assets/levels/menu/rm_extra/mini_games/" : "assets/levels/menu/rm_extra/hidden_object/";
}

// Reads the save record at each call, so a chapter won during this session counts without
// reopening the screen.
bool Won(const char* type) { return Flag(FindObject(&Save(), {"progress", type, "common"}), "gamewin"); }
}  // namespace

// Section n sits at index n - 1. The numbers are fixed by use elsewhere: 5 and 6 are the replay
// lists in the constructor, MgHoUpdate and PlayList, and RunExport reads current_ at 1, 3 and 7.
// Reordering the rows means changing all of those.
const std::array<RmExtra::Section, RmExtra::kSections>& RmExtra::Sections() {
  static const std::array<Section, kSections> kTable = {{
      {"art", 14, true, "saveart", "save_conceptart"},
      {"music", kTracks, false, "savemusic", "save_music"},
      {"wallpaper", 14, true, "setwallpaper", "set_wallpaper"},
      {"playextra", 0, false, "playplayextra", ""},
      {"mg", kReplayCount, true, "playmg", ""},
      {"ho", kReplayCount, true, "playho", ""},
      {"screensaver", 3, true, "setscreensaver", "setscreensaver"},
  }};
  return kTable;
}

bool RmExtra::Labelled(const std::string& b) {
  static const char* const kTen[] = {"art",         "music",        "wallpaper",  "playextra", "screensaver",
                                     "achievments", "collectibles", "secretroom", "ho",        "mg"};
  for (const char* n : kTen)
    if (b == n) return true;
  return false;
}

// A number outside 1 to 7 gives "", which ListScene relies on to find no list instead of reading
// past the table.
std::string RmExtra::SectionName(int n) { return n >= 1 && n <= kSections ? Sections()[n - 1].name : ""; }

// Script values pass through here before they are used as a section. Only a whole number from 1 to
// 7 gets through: 2.5 equals no integer and is refused with a log line, as is 8.
std::optional<int> RmExtra::SectionNumber(const eng::Value& v) {
  int n = v.integer(0);
  if (n >= 1 && n <= kSections && v.num(0) == n) return n;
  eng::Log("rm_extra: no section " + v.debug());
  return std::nullopt;
}

// Positions count from 1 and the array from 0, so position 1 reads entry 0. A section without a
// list or a position out of range gives "".
std::string RmExtra::ListScene(int n, int position) {
  const auto* list = ListOf(SectionName(n));
  if (!list || position < 1 || position > kReplayCount) return "";
  return (*list)[position - 1].name;
}

// Looked up by module name and null when the screen is not there, so the message-box actions test
// the result before they use it.
RmExtra* RmExtra::Get() { return eng::E().modules().Find<RmExtra>(kRoot); }

RmExtra::RmExtra() : eng::Module(kRoot) {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // Positions start at 1, and slot 0 stays unused because sections count from 1. Only the two
  // replay lists then take a saved position; the galleries begin again at their first picture with
  // each new module.
  current_.fill(1);
  current_[5] = SavedPosition("extra_mg_current");
  current_[6] = SavedPosition("extra_ho_current");

  Def("Init", this, &RmExtra::Init);
  Def("PreOpen", this, &RmExtra::PreOpen);
  Def("Open", this, &RmExtra::Open);
  Def("PreClose", this, &RmExtra::PreClose);
  // The screen leaves nothing behind it to undo.
  Def("Close", [](const Args&) -> Value { return {}; });
  Def("UpdateExtraScr", [this](const Args& a) -> Value { return UpdateExtraScr(Arg(a, 0)), Value(); });
  Def("CloseExtraScr", [this](const Args& a) -> Value { return CloseExtraScr(Arg(a, 0)), Value(); });
  Def("ActivateExtraScr", [this](const Args& a) -> Value { return ActivateExtraScr(Arg(a, 0), Arg(a, 1)), Value(); });
  // Page does not check its section number, so this table must name only sections with a picture
  // count and a counter.
  const struct {
    const char* op;
    int section;
  } pagers[] = {{"ArtNext", 1}, {"WallpaperNext", 3}, {"MgNext", 5}, {"HoNext", 6}, {"ScreensaverNext", 7}};
  for (const auto& p : pagers) {
    // The number is copied into the handler, which outlives both the loop and the local table.
    int n = p.section;
    Def(p.op, [this, n](const Args& a) -> Value { return Page(n, Arg(a, 0)), Value(); });
  }
  Def("PlayExtraTrack",
      [this](const Args& a) -> Value { return PlayExtraTrack(Arg(a, 0), Arg(a, 1).truthy()), Value(); });
  Def("PauseExtraTrack", [this](const Args& a) -> Value { return PauseExtraTrack(Arg(a, 0)), Value(); });
  // These operations only open the message box; the copying waits for its "yes" button and happens
  // in RunExport.
  Def("Saveart", [this](const Args&) -> Value { return Export("save_conceptart"), Value(); });
  Def("Setwallpaper", [this](const Args&) -> Value { return Export("set_wallpaper"), Value(); });
  Def("Savemusic", [this](const Args&) -> Value { return Export("save_music"), Value(); });
  Def("SetScreensaver", this, &RmExtra::SetScreensaver);
  Def("ButtonMouseEnter", this, &RmExtra::ButtonMouseEnter);
  Def("ButtonMouseLeave", this, &RmExtra::ButtonMouseLeave);
  Def("Exit", this, &RmExtra::Exit);
  Def("ButtonDownExit", this, &RmExtra::Exit);
  Def("AchDown", this, &RmExtra::AchDown);
  Def("ButtonAchievments", this, &RmExtra::ButtonAchievments);
  Def("Collectibles", this, &RmExtra::Collectibles);
  Def("ButtonCollectibles", this, &RmExtra::Collectibles);
  // The secret room has no entry here.
  Def("ButtonSecretroom", [](const Args&) -> Value { return {}; });
  Def("ShowWithoutAnim", [this](const Args& a) -> Value {
    eng::Point2 p = eng::PointOr(Arg(a, 1), {0, 0});
    ShowWithoutAnim(Arg(a, 0).str(), p.x, p.y, Arg(a, 2).str());
    return {};
  });
  Def("GetObjectLastName", [](const Args& a) -> Value { return GetObjectLastName(Arg(a, 0).str()); });
  // Reading gives nil while no section is open. Writing nil or a false value clears the field, and
  // any other value that names no section is logged and leaves the old one in place.
  DefField("active_screen", [this] { return active_screen ? Value(*active_screen) : Value(); },
           [this](const Value& v) {
             if (v.is_nil() || !v.truthy())
               active_screen.reset();
             else if (auto n = SectionNumber(v))
               active_screen = *n;
           });
  Def("MgHoUpdate", this, &RmExtra::MgHoUpdate);
  Def("rm2prg", [](const Args& a) -> Value { return rm2prg(Arg(a, 0).str()); });
  Def("PlayMg", [this](const Args&) -> Value { return PlayList(5), Value(); });
  Def("PlayHo", [this](const Args&) -> Value { return PlayList(6), Value(); });
  Def("PlayExtra", [this](const Args& a) -> Value { return PlayExtra(Arg(a, 0).str()), Value(); });
  Def("go_back", [this](const Args& a) -> Value { return go_back(Arg(a, 0)), Value(); });
  AddMessageBoxTypes();
}

int RmExtra::Current(int n) const { return n >= 1 && n <= kSections ? current_[n] : 1; }

// --- message boxes ---------------------------------------------------------------

void RmExtra::AddMessageBoxTypes() {
  MessageBox* box = MessageBox::Get();
  if (!box) {
    eng::Log("rm_extra: no common message box for the extras' types");
    return;
  }
  using Button = MessageBox::Button;
  const Button no{"no", "Close"};
  // The actions reach the screen by name: the box may outlive this unit.
  for (const char* type : {"save_conceptart", "set_wallpaper", "save_music", "setscreensaver", "setscreensaver_walp"}) {
    std::string t = type;
    box->AddType(t, {Button{"yes", t}, std::nullopt, no});
    // The box name serves as the button's action and as RunExport's key, so one string ties the
    // three together. RunExport reads the position at the click, not when the box was opened.
    box->AddAction(t, [t] {
      MessageBox::CloseShown();
      if (RmExtra* x = Get()) x->RunExport(t);
    });
  }
  for (const char* type : {"unlockextra", "unlockscr"}) {
    box->AddType(type, {std::nullopt, Button{"ok", type}, std::nullopt});
    box->AddAction(type, [] { MessageBox::CloseShown(); });
  }
  box->AddType("finishext", {Button{"yes", "finishext"}, std::nullopt, no});
  box->AddAction("finishext", [] {
    DialogTable* t = DialogTable::Get();
    // The chapter mark is set before "Reset" runs, so the action can find it there.
    if (auto* play = t ? t->As<PlayChoiceDialog>("playchoice") : nullptr) play->resetprogress = "ext";
    if (MessageBox* b = MessageBox::Get()) b->RunAction("Reset");
  });
}

// Builds the content path from the position on show: with art picture 3 up, the path ends in
// "art_3". A box name that matches no branch does nothing.
void RmExtra::RunExport(const std::string& box) {
  eng::Platform& p = eng::E().platform();
  if (box == "save_conceptart") {
    p.Service("copy_to_documents", {{"path", std::string(kExtraContent) + "art_" + Num(current_[1])}});
  } else if (box == "set_wallpaper") {
    p.Service("copy_to_documents", {{"path", std::string(kExtraContent) + "wallpaper_" + Num(current_[3])}});
  } else if (box == "save_music") {
    p.Service("copy_sound_to_documents", {{"path", std::string(kExtraContent) + "soundtrack_" + Num(track_)}});
  } else if (box == "setscreensaver") {
    const std::string n = Num(current_[7]);
    p.Service("install_screensaver",
              {{"path", std::string(kExtraContent) + "screensaver_" + n + "/Quorvane_scr" + n + ".scr"}});
  } else if (box == "setscreensaver_walp") {
    p.Service("copy_to_documents", {{"path", std::string(kExtraContent) + "wallpaperscreensaver_" + Num(current_[7])}});
  }
}

void RmExtra::Export(const std::string& box) {
  SetCursor(CURSOR_DEFAULT);
  MessageBox::ShowType(box);
}

// On mac, ios and android the box offers a copy of the wallpaper picture that belongs to the
// screensaver; on other platforms it leads to installing the .scr file.
void RmExtra::SetScreensaver() {
  const std::string& platform = eng::E().platform().facts.name;
  bool copy = platform == "mac" || platform == "ios" || platform == "android";
  Export(copy ? "setscreensaver_walp" : "setscreensaver");
}

// --- lifecycle -------------------------------------------------------------------

void RmExtra::Init() {
  if (eng::Exists(kRoot) && eng::Exists("room_hub")) eng::O(kRoot).attach(eng::O("room_hub"));
  // Makes the next PreOpen build the labels again for the objects of this Init.
  labels_made_ = false;
  if (CommonImpl* impl = CommonImpl::Get()) {
    Json texts = Json::array();
    for (const Section& s : Sections()) {
      texts.push_back(std::string("txt_extra_button_") + s.action);
      texts.push_back(std::string("txt_extra_button_close") + s.name);
    }
    // Element 0 goes in as a separate argument and elements 1 to 3 as the colour, so the order
    // inside this array matters.
    auto outline = CommonImpl::ButtonTextOutlineColor();
    impl->SetButtonTextColor(texts, std::nullopt, outline[0], CommonImpl::Rgb{outline[1], outline[2], outline[3]});
  } else {
    eng::Log("rm_extra: no common_impl for the button texts");
  }
  for (int n = 1; n <= kSections; ++n) PrepareSection(n);
}

// Places the parts common to the sections, then stops early for a section without a counter. Past
// that point the section must be indexed and have a count above zero, otherwise it is logged and
// its pictures are not prepared.
void RmExtra::PrepareSection(int n) {
  const std::string s = SectionName(n);
  eng::O("obj_extra_" + s).pos(0, 0);
  eng::O("obj_extra_" + s + "_buttons").pos(kRowX, kRowY);
  eng::O("obj_extra_button_play" + s + "_back").pos(kRowX, kRowY);
  eng::O("spr_extra_" + s + "_black").pos(kBlackX, kBlackY);
  const std::string close_button = "spr_extra_button_close" + s;
  // The close area forwards a press to the close button's own handler. That handler is looked up
  // at the press, so one set after Init is used too.
  eng::O("obj_extra_" + s + "_close")
      .input(true)
      .on(eng::Ev::Down,
          [close_button] { eng::E().Run(eng::O(close_button).handler(eng::Ev::Down), close_button); })
      .on(eng::Ev::Enter, [] { SetCursor(CURSOR_DOWN); })
      .on(eng::Ev::Leave, [] { SetCursor(CURSOR_DEFAULT); });
  if (eng::Exists("txt_extra_" + s)) eng::O("txt_extra_" + s).font(kTitleFont).font_size(18).color(0, 0, 0);

  eng::Obj counter("txt_extra_" + s + "_counter");
  if (!counter.exists()) {
    eng::O("spr_extra_" + s + "_back").pos(kBlackX, kBlackY);
    return;
  }
  eng::Obj left("spr_extra_button_" + s + "_arrow_left"), right("spr_extra_button_" + s + "_arrow_right");
  if (left.exists() && right.exists()) {
    // The right arrow is the left one mirrored: a left arrow at x -400 with scale 1 puts the right
    // one at x 400 with scale -1. Only the left arrow needs placing in the scene.
    right.pos(-left.x(), left.y()).scale(-left.scale_x(), left.scale_y());
    eng::Obj lf(left.name() + "_focus"), rf(right.name() + "_focus");
    if (lf.exists() && rf.exists()) rf.pos(lf.x(), lf.y()).scale(lf.scale_x(), lf.scale_y());
  }
  counter.font(kTitleFont).font_size(38).color(1, 1, 1);
  const Section& sec = Sections()[n - 1];
  if (!sec.indexed || sec.count <= 0) {
    eng::Log("ERROR no such parameter(rm_extra.Init())");
    return;
  }
  // Shows position and count, such as "1/14" for concept art on first entry.
  counter.text(Num(current_[n]) + "/" + Num(sec.count));
  PreparePictures(n);
}

// Only picture 1 has to exist in the scene. The rest are copied from it, start at alpha 0 and get
// a resource path derived from the first one's.
void RmExtra::PreparePictures(int n) {
  const std::string s = SectionName(n);
  const int count = Sections()[n - 1].count;
  eng::Obj first(Picture(s, 1));
  if (!first.exists() || count <= 1) return;
  const auto* list = ListOf(s);
  // For a replay list, picture 1 takes the first scene's image. This has to come before its path
  // is read below, as that path is the pattern for the copies.
  if (list) first.res(ListFolder(s) + std::string((*list)[0].name));
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) {
    eng::Log("rm_extra: no common_impl to copy the pictures");
    return;
  }
  static const std::regex kNumber("[0-9]+$");
  static const std::regex kScene("[A-Za-z]+_[A-Za-z]+$");
  const std::string res = first.res();
  for (int i = 2; i <= count; ++i) {
    const std::string name = Picture(s, i);
    // Keeps pictures that already exist, so a repeated Init does not copy them twice.
    if (eng::Exists(name)) continue;
    impl->CopyObj(first.name(), name, "spr", "obj_extra_" + s);
    // A path ending in digits has them replaced, so a final 1 becomes 7 for picture 7. Otherwise a
    // replay list swaps the last two words joined by an underscore for the scene's name, and other
    // sections reuse the path unchanged.
    std::string r = std::regex_search(res, kNumber) ? std::regex_replace(res, kNumber, Num(i))
                    : list                          ? std::regex_replace(res, kScene, std::string((*list)[i - 1].name))
                                                    : res;
    eng::O(name).alpha(0).res(r);
  }
}

void RmExtra::PreOpen() {
  SoundTheme(eng::Value("aud_bonus_env"));
  if (!labels_made_) {
    MakeLabels();
    labels_made_ = true;
  }
}

// Gives each main button that takes input its own copy of the popup, shown permanently for the
// labelled ones. The copy's names end in the button's full object name, which keeps them distinct.
void RmExtra::MakeLabels() {
  eng::Obj popup(kPopup), parent(kLabels);
  if (!popup.exists() || !parent.exists()) {
    eng::Log("rm_extra: no " + std::string(popup.exists() ? kLabels : kPopup) + " for the button labels");
    return;
  }
  for (eng::Obj child : eng::O(kButtons).children()) {
    if (!child.input()) continue;
    // The button's own hover handlers are removed here, as its label stays up and needs no hover
    // to appear.
    child.off(eng::Ev::Enter).off(eng::Ev::Leave);
    const std::string button = GetObjectLastName(child.name());
    double x = child.x(), y = child.y();
    const std::string suffix = "_" + child.name();
    eng::Clone(popup, kPopup + suffix, parent, suffix);
    if (!Labelled(button)) continue;
    // These three labels are anchored 50 units further along y than the button itself.
    if (button == "secretroom" || button == "art" || button == "collectibles") y += 50;
    ShowWithoutAnim("str_extra_button_" + button, x, y, suffix);
    eng::O(kPopup + suffix).visible(true).active(true);
  }
}

void RmExtra::ShowWithoutAnim(const std::string& text_id, double x, double y, const std::string& suffix) {
  eng::Obj text(std::string("txt_int_popup") + suffix), label(kPopup + suffix);
  if (!text.exists() || !label.exists()) {
    eng::Log("rm_extra: no label " + label.name());
    return;
  }
  // The text goes in first because the frame below is measured from its width and height.
  text.text(text_id);
  label.active(true).visible(true).pos(x, y);
  const double w = text.w() + IntPopupImpl::GRID_BORDER_W, h = text.h() + IntPopupImpl::GRID_BORDER_H;
  // The end point is worked out from the full framed size, borders included, and not from the bare
  // text.
  eng::Point2 end = PopupEndPoint({x, y}, w, h, WideScreenOffset());
  if (Interface* itf = Interface::Get()) {
    FrameGridParams grid;
    grid.grid_w = w;
    grid.grid_h = h;
    grid.corner_w = IntPopupImpl::GRID_CORNER_W;
    grid.corner_h = IntPopupImpl::GRID_CORNER_H;
    grid.mid_w = IntPopupImpl::GRID_MID_W;
    grid.mid_h = IntPopupImpl::GRID_MID_H;
    itf->FrameGridSet(label.name(), grid);
  }
  // Sets alpha, place and scale outright, so the label stands in its final state without any
  // animation.
  label.alpha(1).pos(end.x, end.y).scale(1);
}

// "spr_extra_button_art" gives "art". A name without an underscore comes back whole, and one
// ending in an underscore gives "".
std::string RmExtra::GetObjectLastName(const std::string& name) {
  size_t p = name.rfind('_');
  return p == std::string::npos ? name : name.substr(p + 1);
}

void RmExtra::Open() {
  SoundTheme(eng::Value(0));
  MgHoUpdate();
  // Starts the track chosen last, track 1 at first. Passing false keeps the missing-sound dialog
  // away, as the player pressed nothing.
  PlayExtraTrack(eng::Value(track_), false);
}

void RmExtra::PreClose() {
  if (!playing_) return;
  ld().StopAllMus();
  eng::O(TrackPart(track_, "play")).alpha(1).input(true);
  eng::O(TrackPart(track_, "pause")).input(false).alpha(0);
  eng::O(TrackLight(track_)).active(false).alpha(0);
  // track_ keeps its number, so the next Open plays the same track, and the cleared flag tells
  // PlayExtraTrack that there is no earlier one to stop.
  playing_ = false;
}

// --- sections --------------------------------------------------------------------

void RmExtra::ActivateExtraScr(const eng::Value& on, const eng::Value& obj) {
  // Zero counts as off whatever truthy() makes of it: the fades in this screen pass 0 to lock the
  // buttons and 1 to release them.
  bool flag = on.truthy() && on.num(1) != 0;
  eng::O(kButtons).input(flag);
  if (!obj.is_nil() && !obj.str().empty()) eng::O(obj.str()).input(flag);
}

// Marks the section active and locks input before the fade starts. The fade's end releases the
// main buttons, the section root and the screen root together.
void RmExtra::UpdateExtraScr(const eng::Value& v) {
  auto n = SectionNumber(v);
  if (!n) return;
  const std::string root = "obj_extra_" + SectionName(*n);
  if (!eng::Exists(root)) {
    eng::Log("rm_extra: no section root " + root);
    return;
  }
  active_screen = *n;
  ActivateExtraScr(eng::Value(0), {});
  RootInput(false);
  eng::Obj r(root);
  r.visible(true);
  r.attach(eng::O(kRoot));
  Fade(r, 0, 1, [this, root] {
    ActivateExtraScr(eng::Value(1), eng::Value(root));
    RootInput(true);
  });
}

// Clears active_screen before the fade, since the fade's end reads it to learn whether a section
// was opened meanwhile.
void RmExtra::CloseExtraScr(const eng::Value& v) {
  auto n = SectionNumber(v);
  if (!n) return;
  const std::string root = "obj_extra_" + SectionName(*n);
  if (!eng::Exists(root)) {
    eng::Log("rm_extra: no section root " + root);
    return;
  }
  active_screen.reset();
  SoundSfx(eng::Value(kClick));
  RootInput(false);
  eng::Obj r(root);
  // Fades from the present alpha, so a close at 0.4 during the opening fade goes on from 0.4
  // without a jump to full.
  Fade(r, r.alpha(), 0, [this, root] {
    eng::Obj o(root);
    o.visible(false).input(false);
    if (eng::Exists(kClosedHub)) o.attach(eng::O(kClosedHub));
    // A close during the opening fade took the end that gives the main
    // buttons their input back.
    if (!active_screen) ActivateExtraScr(eng::Value(1), {});
    RootInput(true);
  });
}

void RmExtra::Page(int n, const eng::Value& step) {
  const Section& sec = Sections()[n - 1];
  const std::string s = sec.name;
  const int m = sec.count, c = current_[n], st = StepOf(step);
  // Wraps at both ends: with 14 pictures, a step of 1 from 14 leads to 1 and a step of -1 from 1
  // leads to 14. The result therefore stays within 1 to the count.
  const int next = (c == m && st == 1) ? 1 : (c == 1 && st == -1) ? m : c + st;
  const std::string arrows = "obj_extra_" + s + "_arrows";
  RootInput(false);
  ActivateExtraScr(eng::Value(0), eng::Value(arrows));
  Fade(eng::O(Picture(s, next)), 0, 1);
  // Both pictures fade at the same time, and only the outgoing one carries the handler that gives
  // input back.
  Fade(eng::O(Picture(s, c)), 1, 0, [this, arrows] {
    ActivateExtraScr(eng::Value(1), eng::Value(arrows));
    RootInput(true);
  });
  if (!eng::Exists(Picture(s, c))) {
    // Nothing to wait for: the screen takes its input back at once.
    ActivateExtraScr(eng::Value(1), eng::Value(arrows));
    RootInput(true);
  }
  eng::O("txt_extra_" + s + "_counter").text(Num(next) + "/" + Num(m));
  current_[n] = next;
  // Only the replay lists are written to the save record, under the keys the constructor reads.
  if (s == "mg") Save()["extra_mg_current"] = next;
  if (s == "ho") Save()["extra_ho_current"] = next;
  SoundSfx(eng::Value(kPageSound));
}

// --- soundtrack ------------------------------------------------------------------

void RmExtra::TrackLook(int n, bool on) {
  eng::Obj play(TrackPart(n, "play")), pause(TrackPart(n, "pause"));
  if (on) {
    play.input(false).visible(false);
    pause.visible(true).input(true);
  } else {
    play.visible(true).input(true);
    pause.input(false).visible(false);
  }
  eng::O(TrackLight(n)).active(on).alpha(on ? 1 : 0);
}

void RmExtra::PlayExtraTrack(const eng::Value& v, bool from_button) {
  int n = v.integer(0);
  if (n < 1 || n > kTracks || v.num(0) != n) {
    eng::Log("rm_extra: no track " + v.debug());
    return;
  }
  // Without a sound device nothing changes, neither the buttons nor track_; only a press on the
  // button brings up the dialog.
  if (!eng::E().platform().facts.sound_device) {
    if (from_button)
      if (Common* c = Common::Get()) c->DialogWindowShow("common", eng::Value("noaudio"), false);
    return;
  }
  if (playing_) {
    ld().StopAllMus();
    // The old track's buttons, light and title are reset while track_ still holds its number.
    // Restarting the same track also works, because its new look is set last.
    TrackLook(track_, false);
  }
  eng::O(TrackTitle(track_)).color(kTitleColor[0], kTitleColor[1], kTitleColor[2]);
  track_ = n;
  ld().PlayAudio({"mus", "menu/rm_extra/aud_soundtrack_" + Num(n) + "_mus", 1});
  playing_ = true;
  TrackLook(n, true);
  eng::O(TrackTitle(n)).color(1, 1, 1);
}

void RmExtra::PauseExtraTrack(const eng::Value& v) {
  int n = v.integer(0);
  if (n < 1 || n > kTracks || v.num(0) != n) {
    eng::Log("rm_extra: no track " + v.debug());
    return;
  }
  ld().StopAllMus();
  playing_ = false;
  TrackLook(n, false);
  // The buttons follow n, while light and title follow track_, the track started last.
  eng::O(TrackLight(track_)).active(false).alpha(0);
  eng::O(TrackTitle(track_)).color(kTitleColor[0], kTitleColor[1], kTitleColor[2]);
}

// --- hover and navigation --------------------------------------------------------

void RmExtra::ButtonMouseEnter(const std::string& b) {
  if (b == "menu") {
    SetCursor(CURSOR_DOWN);
  } else if (Labelled(b)) {
    SetCursor(CURSOR_LOUPE);
    intf().PopupShow({"str_extra_button_" + b});
  } else {
    SetCursor(CURSOR_HAND);
  }
  FocusGlow("spr_extra_button_" + b + "_focus", true);
  eng::Obj text("txt_extra_button_" + b);
  if (text.exists()) {
    // Starts from the colour the text has now, so entering halfway through a leave animation
    // causes no jump.
    auto c = text.color();
    text.animate("color", {{0, 0, {c[0], c[1], c[2]}}, {0.2, 0, {1, 1, 1}}});
  }
  // The wish is stored before the request: if the door is moving the request is dropped, and the
  // stored wish is what remains.
  if (b == "ho") door_ho_.hover = true, DoorRequest(door_ho_, true);
  if (b == "collectibles") door_col_.hover = true, DoorRequest(door_col_, true);
}

void RmExtra::ButtonMouseLeave(const std::string& b) {
  SetCursor(CURSOR_DEFAULT);
  intf().PopupHide();
  FocusGlow("spr_extra_button_" + b + "_focus", false);
  eng::Obj text("txt_extra_button_" + b);
  if (text.exists()) {
    auto c = text.color();
    auto to = b == "bigplayplayextra" ? kTitleColor : CommonImpl::ButtonTextColorLeave();
    text.animate("color", {{0, 0, {c[0], c[1], c[2]}}, {0.2, 0, {to[0], to[1], to[2]}}});
  }
  if (b == "ho") door_ho_.hover = false, DoorRequest(door_ho_, false);
  if (b == "collectibles") door_col_.hover = false, DoorRequest(door_col_, false);
}

// A request while the door moves is dropped; the end of each move brings the
// door to what the hover asks for then.
void RmExtra::DoorRequest(Door& d, bool open) {
  eng::Obj anim(d.anim);
  if (!anim.exists()) {
    eng::Log(std::string("rm_extra: no door ") + d.anim);
    return;
  }
  if (anim.playing()) return;
  SoundSfx(eng::Value(open ? "aud_extra_open_door" : "aud_extra_close_door"));
  Door* door = &d;
  anim.play(open ? d.open : d.close, [this, door, open] {
    if (door->hover != open) DoorRequest(*door, door->hover);
  });
}

void RmExtra::Exit() {
  if (Common* c = Common::Get()) c->GotoRoom("rm_menu");
}

void RmExtra::AchDown() {
  if (Common* c = Common::Get()) c->MenuAchievements();
}

void RmExtra::ButtonAchievments() {
  if (Common* c = Common::Get()) c->GotoRoom("rm_achievements");
}

void RmExtra::Collectibles() {
  if (Common* c = Common::Get()) c->GotoRoom("rm_collectibles");
}

// --- replay lists and chapter entries --------------------------------------------

void RmExtra::MgHoUpdate() {
  for (int n : {5, 6}) {
    const std::string s = SectionName(n);
    // Picture 1 is hidden first and the current one shown second; the other order would blank the
    // list at position 1.
    eng::O(Picture(s, 1)).alpha(0);
    eng::O(Picture(s, current_[n])).alpha(1);
  }
}

std::string RmExtra::rm2prg(const std::string& scene) { return ReplayFolderSuffix(scene); }

// Replays need both the std and the ext chapter won. The scene is put in the save record before
// the switch to levelscr, so it is already there when the level starts.
void RmExtra::PlayList(int n) {
  SetCursor(CURSOR_DEFAULT);
  if (!Won("std") || !Won("ext")) {
    MessageBox::ShowType("unlockextra");
    return;
  }
  const std::string scene = ListScene(n, current_[n]);
  Save()["MOD_MASTERSCR_GOTO_ROOM"] = scene;
  if (Common* c = Common::Get()) c->LevelSwitch("levelscr", eng::Value(scene));
}

void RmExtra::PlayExtra(const std::string& t) {
  SetCursor(CURSOR_DEFAULT);
  if (t != "ext" && t != "scr") {
    eng::Log("rm_extra: no chapter entry " + t);
    return;
  }
  // The chapters open in a chain: ext needs std won, and scr needs ext won.
  const bool open = t == "ext" ? Won("std") : Won("ext");
  if (!open) {
    MessageBox::ShowType(t == "ext" ? "unlockextra" : "unlockscr");
    return;
  }
  Json& common = CommonRecord(t);
  // A chapter that is won and not started again asks first. One that was restarted after a win has
  // gamestart set and goes straight on.
  if (Won(t.c_str()) && !Flag(&common, "gamestart")) {
    MessageBox::ShowType("finish" + t);
    return;
  }
  Save()["currentprogress"] = t;
  // common refers into the save record, so this write marks the chapter as started there.
  common["gamestart"] = true;
  cmn().is_inmenunow = false;
  const std::string chapter = SavedChapter(Text(&common, "chapter"), t == "ext" ? "levelext" : "levelscr");
  if (Common* c = Common::Get()) c->LevelSwitch(chapter, {});
}

void RmExtra::go_back(const eng::Value& keep) { EndReplay(keep.truthy()); }

}  // namespace game
