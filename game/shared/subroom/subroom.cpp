/*
 * Opens one zoom-in at a time over the current room and closes it again. zz_ names the open one
 * and acts as the gate: while it is set Open refuses, and while it is empty Close and EventAnimEnd
 * do nothing. Open stops the room, puts the object and the black screen under `subroom` and starts
 * the growth, whose end returns as the event `show`. Close starts the shrink, whose end returns as
 * `hide`; that step detaches the object, empties zz_ and restarts the room.
 */
#include "game/shared/subroom/subroom.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"

namespace game {

namespace {
// Flattens each key into one array of time, interpolation and values: a position key {0.5, 2,
// {512, 350}} becomes [0.5, 2, 512, 350].
eng::Json Keys(const eng::KeyList& keys) {
  eng::Json out = eng::Json::array();
  for (const auto& k : keys) {
    eng::Json key = eng::Json::array({k.t, k.interp});
    for (double v : k.v) key.push_back(v);
    out.push_back(key);
  }
  return out;
}

std::string Overlay(const std::string& zz) { return "obj_" + ShortName(zz) + "_overlay"; }
}  // namespace

Subroom::Subroom() : eng::Module("subroom") {
  Def("Init", this, &Subroom::Init);
  Def("Destroy", [](const eng::Args&) -> eng::Value { return {}; });
  Def("Define", [this](const eng::Args& a) -> eng::Value {
    Define(eng::Arg(a, 0).str());
    return {};
  });
  Def("Open", [this](const eng::Args& a) -> eng::Value {
    return Open(eng::Arg(a, 0).str(), eng::PointOr(eng::Arg(a, 1), eng::Cursor()),
                eng::PointOr(eng::Arg(a, 2), {512, 350}));
  });
  Def("Close", this, &Subroom::Close);
  Def("EventAnimEnd", this, &Subroom::EventAnimEnd);
  Def("IsOpenAnim", [this](const eng::Args&) -> eng::Value { return open_anim; });
  Def("IsCloseAnim", [this](const eng::Args&) -> eng::Value { return close_anim; });
}

Subroom* Subroom::Get() { return eng::Engine::current() ? eng::E().modules().Find<Subroom>("subroom") : nullptr; }

void Subroom::Init() {
  zz_.clear();
  defined_.clear();
  start_ = end_ = {};
  open_anim = close_anim = false;
  if (eng::Exists("subroom")) eng::O("subroom").attach(eng::LevelRoot());
  if (eng::Load(kSubroomImplPath)) eng::Call("subroom_impl", "Init");
}

// A name already defined since Init gives back its table, so callers add to the same one. Init
// empties defined_, so the first Define after it puts a new table even if an older one is still
// registered.
SubroomTable* Subroom::Define(const std::string& name) {
  if (defined_.count(name))
    if (auto* t = eng::E().modules().Find<SubroomTable>(name)) return t;
  defined_.insert(name);
  return static_cast<SubroomTable*>(eng::E().modules().Put(std::make_unique<SubroomTable>(name)));
}

void Subroom::Lifecycle(const std::string& op, const std::string& zz) { Room::Execute(op, zz); }

bool Subroom::CanOpen(const std::string& name) const { return zz_.empty() && eng::Exists(name); }

// Returns false and changes nothing when a zoom-in is open or the object is missing; both checks
// come before the room is stopped.
bool Subroom::Open(const std::string& name, eng::Point2 start, eng::Point2 end) {
  if (!zz_.empty()) return false;
  eng::Obj z(name);
  if (!z.exists()) {
    eng::Log("subroom: no zoom-in object " + name);
    return false;
  }
  open_anim = true;
  close_anim = false;
  if (Room* r = Room::Get()) {
    r->SetCurrentRoomActive(false);
    r->SetCurrentRoomInput(false);
  }
  eng::O("subroom").input(true).visible(true).active(true);
  // Set before Show and PreOpen, because EventAnimEnd ignores events while zz_ is empty. The two
  // points are kept for Close, which shrinks the object back to start_.
  zz_ = name;
  start_ = start;
  end_ = end;
  SubroomImpl* impl = SubroomImpl::Get();
  eng::Obj black(impl ? impl->BLACK : std::string("spr_subroom_black_screen"));
  if (black.exists()) black.attach(eng::O("subroom"));
  z.z(1).input(false);
  z.attach(eng::O("subroom"));
  double w = z.w(), h = z.h();
  // The crop is centred on the object's origin: a size of 800 by 600 gives -400, -300, 800, 600.
  z.crop(-w / 2, -h / 2, w, h);
  if (impl) impl->Show("show", name, start, end);
  eng::CallIf("interface", "ConstructFrameSubroom", {w, h});
  eng::CallIf("common_impl", "DeleteZzHintFx", {name});
  Lifecycle("PreOpen", name);
  return true;
}

// A close during the opening is accepted; Hide then starts from the size and place reached so far.
void Subroom::Close() {
  // A close asked again while the shrink runs would rerun PreClose and the shrink.
  if (zz_.empty() || close_anim) return;
  close_anim = true;
  open_anim = false;
  eng::Obj(zz_).input(false);
  Lifecycle("PreClose", zz_);
  if (SubroomImpl* impl = SubroomImpl::Get())
    impl->Hide("hide", zz_, start_, end_);
  else
    EventAnimEnd("hide");
}

void Subroom::EventAnimEnd(const std::string& event_id) {
  if (zz_.empty()) return;
  if (event_id == "show") {
    eng::Obj(zz_).input(true);
    Lifecycle("Open", zz_);
    open_anim = false;
    return;
  }
  if (event_id != "hide") return;
  // A copy, since zz_ is emptied below while the name is still in use. zz_ itself stays set
  // through the Close call, so an Open made from there is refused.
  std::string zz = zz_;
  close_anim = false;
  Lifecycle("Close", zz);
  eng::Obj(zz).detach();
  SubroomImpl* impl = SubroomImpl::Get();
  eng::Obj black(impl ? impl->BLACK : std::string("spr_subroom_black_screen"));
  if (black.exists()) black.detach();
  const std::string& platform = eng::E().platform().facts.name;
  if (platform == "ios" || platform == "android") eng::E().platform().Service("release_graphics", {{"object", zz}});
  eng::O("subroom").input(false).visible(false).active(false);
  // Emptied before the room restarts: SetCurrentRoomActive sends kZoomRestore, and whoever answers
  // it finds no zoom-in open.
  zz_.clear();
  start_ = end_ = {};
  if (Room* r = Room::Get()) {
    r->SetCurrentRoomActive(true);
    r->SetCurrentRoomInput(true);
  }
}

// --- subroom_impl -----------------------------------------------------------

SubroomImpl::SubroomImpl() : eng::Module("subroom_impl") {
  Def("Init", this, &SubroomImpl::Init);
  Def("GetIsAnim", [this](const eng::Args&) -> eng::Value { return IsAnim; });
}

SubroomImpl* SubroomImpl::Get() {
  return eng::Engine::current() ? eng::E().modules().Find<SubroomImpl>("subroom_impl") : nullptr;
}

void SubroomImpl::Init() {
  BLACK = "spr_subroom_black_screen";
  BLACK_ALP = 0.8;
  SHOW_TIME = 0.5;
  HIDE_TIME = 0.5;
  IsAnim = false;
}

void SubroomImpl::Show(const std::string& event_id, const std::string& zz, eng::Point2 start, eng::Point2 end) {
  const double T = SHOW_TIME;
  eng::Obj overlay(Overlay(zz));
  if (overlay.exists()) {
    overlay.z(10);
    if (eng::Exists("int_frame_subroom_impl")) overlay.attach(eng::O("int_frame_subroom_impl"));
  }
  IsAnim = true;
  // The object is opaque at T / 2, yet the list runs on to T because the end handler hangs on this
  // channel. Without the last key, `show` would come at 0.25 instead of 0.5, with the object still
  // moving and growing.
  eng::KeyList alpha = {{0, 0, {0}}, {T / 2, 2, {1}}, {T, 0, {1}}};
  eng::KeyList pos = {{0, 0, {start.x, start.y}}, {T, 2, {end.x, end.y}}};
  eng::KeyList scale = {{0, 1, {0, 0}}, {T, 2, {1, 1}}};
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_open_zz"});
  eng::Obj z(zz);
  z.animate(eng::ch::kAlpha, alpha, [event_id] {
    // IsAnim is cleared after the event, so it still reads true while the place's Open runs.
    if (Subroom* s = Subroom::Get()) s->EventAnimEnd(event_id);
    if (SubroomImpl* i = SubroomImpl::Get()) i->IsAnim = false;
  });
  z.animate(eng::ch::kPos, pos);
  z.animate(eng::ch::kScale, scale);
  eng::Obj(BLACK).animate(eng::ch::kAlpha, {{0, 0, {0}}, {T, 0, {BLACK_ALP}}});
  // The frame gets the same keys as the object, so both move, grow and fade together.
  eng::CallIf("interface", "ShowFrameSubroom", {Keys(alpha), Keys(pos), Keys(scale)});
}

void SubroomImpl::Hide(const std::string& event_id, const std::string& zz, eng::Point2 start, eng::Point2) {
  IsAnim = true;
  eng::Obj z(zz);
  double a = z.alpha(), px = z.x(), py = z.y(), sx = z.scale_x(), sy = z.scale_y();
  // The time shrinks with the scale reached: an object closed at half size takes 0.5 * 0.5 = 0.25,
  // a full-size one 0.5.
  const double T = HIDE_TIME * sx;
  eng::KeyList alpha = {{0, 0, {a}}, {T / 2, 0, {a}}, {T, 2, {0}}};
  eng::KeyList pos = {{0, 0, {px, py}}, {T, 2, {start.x, start.y}}};
  eng::KeyList scale = {{0, 0, {sx, sy}}, {T, 2, {0, 0}}};
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_close_zz"});
  // The name is captured by copy: Close passes zz_ itself by reference, and the `hide` event
  // empties it before the overlay is looked up.
  z.animate(eng::ch::kAlpha, alpha, [event_id, zz] {
    if (Subroom* s = Subroom::Get()) s->EventAnimEnd(event_id);
    if (SubroomImpl* i = SubroomImpl::Get()) i->IsAnim = false;
    eng::Obj overlay(Overlay(zz));
    if (overlay.exists()) overlay.detach();
  });
  z.animate(eng::ch::kPos, pos);
  z.animate(eng::ch::kScale, scale);
  eng::Obj(BLACK).animate(eng::ch::kAlpha, {{0, 0, {BLACK_ALP}}, {T, 0, {0}}});
  eng::CallIf("interface", "HideFrameSubroom", {Keys(alpha), Keys(pos), Keys(scale)});

  // A started, unwon small game of this zoom-in goes with it; a game played
  // elsewhere (its room behind, the mini-game place around it) stays.
  CmnHub& hub = cmn();
  // The hub's current game takes precedence; otherwise the zoom-in's short name serves as the
  // game's name.
  std::string n = hub.current_mg.empty() ? ShortName(zz) : hub.current_mg;
  std::string ev = "win_" + n;
  // The hint lookup is made only for an event that has a progress record. It must name this
  // zoom-in, which keeps a game belonging to another place from being hidden.
  if (ProgressRecord(prg().current, ev)) {
    std::string hint_zz = eng::CallIf("common_impl", "GetHintZz", {ev}).str();
    if (hint_zz == zz && hub.IsEventStart(ev) && !hub.IsEventDone(ev)) hub.MiniGameHide({n});
  }
  eng::CallIf("int_blackbartext_impl", "HideLipSink", {zz});
}

}  // namespace game
