// Readable notes. The big picture's input flag tells an open note from a
// closed one; the note's hold keeps its zoom-in from counting as complete.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/held_lock.h"
#include "game/levels/common/services_common.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/names.h"
#include "game/shared/interface/kept.h"

namespace game {

namespace {

// Opens and closes notes that exist as a pair of objects, a small picture in the scene and a big
// one. Init wraps the Down handlers of both, so that a press on either ends in MDown, which opens
// or closes by the big picture's input flag. Open and Close start the animations and a named
// timer; the timer's end changes the flag, runs the reaction and drops the lock that MDown took.
// The closing of the note's place also goes through MDown, with reset set, and ResetNote then puts
// things back without animation. Scale is a separate path with its own lock and its own naming of
// the big picture.
constexpr const char* kLock = "noteanim";
constexpr const char* kOpenSound = "reserved/aud_paper_open";
constexpr const char* kCloseSound = "reserved/aud_paper_close";

// One timer name per closed note: Open, Close and ResetNote meet on it, so a note has one pending
// end at a time.
std::string TimerOf(const std::string& closed) { return "tmr_note_" + closed; }

// A new animation of the note replaces the end of the one before.
bool DropTimer(const std::string& closed) {
  if (!eng::Exists(TimerOf(closed))) return false;
  eng::O(TimerOf(closed)).del();
  return true;
}

// Starts from the present alpha, not from a fixed one, so a fade that replaces another carries on
// without a jump. With the object absent nothing runs, the end handler included.
void Fade(const std::string& obj, double to, double t, eng::Handler end = {}) {
  eng::Obj o(obj);
  if (o.exists()) o.animate(eng::ch::kAlpha, {{0, 0, {o.alpha()}}, {t, 0, {to}}}, std::move(end));
}

void Move(const std::string& obj, eng::Point2 from, eng::Point2 to, double t) {
  eng::O(obj).animate(eng::ch::kPos, {{0, 0, {from.x, from.y}}, {t, 0, {to.x, to.y}}});
}

void Grow(const std::string& obj, double from, double to, double t, int interp = 0) {
  eng::O(obj).animate(eng::ch::kScale, {{0, 0, {from, from}}, {t, interp, {to, to}}});
}

// An unset sound plays the default, while a set but empty one keeps the note silent.
void PlayNoteSound(const NoteSound& s, const char* def) {
  if (!s) svc::Sfx(def);
  else if (!s->empty()) svc::Sfx(*s);
}

// The small picture's position where the big one lives.
eng::Point2 SmallInBig(const std::string& closed, const std::string& opened) {
  // Without a parent for the big picture there is no frame to convert into, so its own position is
  // used and it grows in place.
  eng::Obj big(opened), parent = eng::O(opened).parent();
  if (!parent.exists()) return {big.x(), big.y()};
  return eng::O(closed).pos_in(parent);
}

}  // namespace

// The search starts at the parent, so an object that itself carries one of the prefixes is not its
// own owner. The nearest matching ancestor wins; with none the answer is "", and Init then counts
// the note's hold under that empty name.
std::string ObjGetOwnerZzRmMgHo(const std::string& obj) {
  for (eng::Obj o = eng::O(obj).exists() ? eng::O(obj).parent() : eng::Obj(); o.exists(); o = o.parent()) {
    const std::string& n = o.name();
    for (const char* p : {"zz_", "rm_", "mg_", "ho_", "inv_complex_"})
      if (StartsWith(n, p)) return n;
  }
  return "";
}

// Forgets the scene's own handlers as well, so the next Init of a pair reads them from the objects
// anew and counts its hold again.
void Notes::Reset() {
  notes_.clear();
  scene_down_.clear();
  letters_.clear();
  removable_.clear();
  active_in_scr_.clear();
  opened_.clear();
  letters_made_ = false;
}

std::vector<std::pair<std::string, std::string>> Notes::Registered() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [closed, n] : notes_) out.emplace_back(closed, n.opened);
  return out;
}

// The timer ends look their note up here by name instead of keeping a pointer, since Reset may
// have emptied the table in the meantime.
Notes::Note* Notes::Find(const std::string& closed) {
  auto it = notes_.find(closed);
  if (it == notes_.end()) {
    eng::Log("Note " + closed + " is not registered");
    return nullptr;
  }
  return &it->second;
}

bool Notes::Replay() const { return CurrentProgress() == "scr"; }

void Notes::MakeBackdrop() {
  letters_.clear();
  letters_made_ = true;
  if (eng::Exists(kBackdrop)) eng::O(kBackdrop).del();
  eng::Obj back = eng::Create(eng::Kind::Sprite, kBackdrop);
  // A 1 by 1.5 picture: scaled, it covers the 1024 by 768 field.
  back.res("assets/interface/resources/editor_back").size(1, 1.5).color(0, 0, 0).scale(1024, 512).alpha(0).input(true);
  back.on(eng::Ev::Enter, [this] { impl_.ShCur(CURSOR_HAND); });
  back.on(eng::Ev::Leave, [this] { impl_.ShCur(CURSOR_DEFAULT); });
  back.on(eng::Ev::Down, [this] { Hide(); });
  // Left without a parent until Open attaches it to the place of the note being opened.
  back.detach();
}

void Notes::Init(const std::string& closed, const std::string& opened, NoteReaction reaction, NoteSound sfx_open,
                 NoteSound sfx_close) {
  if (!eng::Exists(closed) || !eng::Exists(opened)) {
    eng::Log("NoteInit: no object " + (eng::Exists(closed) ? opened : closed));
    return;
  }
  const std::string key = closed + opened;
  // Runs once per pair. On a second Init the objects already carry the wrappers set below; taking
  // those for the scene's handlers would run MDown twice per press, and the owner's hold would be
  // counted twice.
  if (!scene_down_.count(key)) {
    const std::string owner = ObjGetOwnerZzRmMgHo(closed);
    // While this count is above zero ZzCompleteCheck answers false for the place. RelaseLock takes
    // it down again.
    impl_.notes_initialized_loc[owner] += 1;
    eng::Handler small_down = eng::O(closed).handler(eng::Ev::Down);
    eng::Handler big_down = eng::O(opened).handler(eng::Ev::Down);
    auto run = [](eng::Handler h, const std::string* ctx) { return [h, ctx] { eng::E().Run(h, *ctx); }; };
    scene_down_[key] = {run(small_down, &KeptName(closed)), run(big_down, &KeptName(opened))};
  }
  if (!letters_made_) MakeBackdrop();
  notes_[closed] = {closed, opened, std::move(reaction), std::move(sfx_open), std::move(sfx_close)};
  const SceneDown& scene = scene_down_[key];

  // The names kept for the run: the handlers hold them by address, most
  // of them with no heap block of their own.
  const std::string* c = &KeptName(closed);
  const std::string* o = &KeptName(opened);
  eng::Obj small(closed), big(opened);
  // The scene's own handler runs first, then the note reacts.
  small.on(eng::Ev::Down, [this, c, o, f = scene.closed] {
    f();
    MDown(*c, *o, false);
  });
  small.on(eng::Ev::Enter, [this, c] { MEnter("closed", *c); });
  small.on(eng::Ev::Leave, [this, c] { MLeave(*c); });
  // Unseen through alpha, not through visibility. The input flag is left as the scene set it, and
  // it has to be off for the first press to open the note.
  big.visible(true).alpha(0);
  big.on(eng::Ev::Down, [this, c, o, f = scene.opened] {
    f();
    MDown(*c, *o, false);
  });
  big.on(eng::Ev::Enter, [this, c] { MEnter("opened", *c); });
  big.on(eng::Ev::Leave, [this, c] { MLeave(*c); });
}

// Gives back one hold of the owner and stops at zero, so a call too many cannot drive the count
// negative.
void Notes::RelaseLock(const std::string& closed) {
  auto it = impl_.notes_initialized_loc.find(ObjGetOwnerZzRmMgHo(closed));
  if (it == impl_.notes_initialized_loc.end() || it->second <= 0) return;
  --it->second;
}

// Each call gives back one hold, so a second call for the same note would take the hold of another
// note with the same owner. The entry also keeps the small picture from fading back in Close, and
// func_end runs at the end of the closing.
void Notes::Removable(const std::string& closed, std::function<void()> func_end) {
  RelaseLock(closed);
  removable_[closed] = func_end ? std::move(func_end) : [] {};
}

void Notes::RecordPlace(const Note& n) {
  const std::string key = n.closed + "___" + n.opened;
  // The key is stored once per pair, which also keeps the CloseAfter handler below from being
  // added again at each opening.
  if (letters_.count(key)) return;
  std::string place = svc::ComplexView();
  // The innermost place wins: the complex view, then the sub-room, then the shown place.
  if (place.empty()) place = Common::Get() ? Common::Get()->GetCurrentSubRoom() : "";
  if (place.empty()) place = svc::Shown();
  letters_[key] = place;
  impl_.ZRMeventAdd("CloseAfter", place, [this, closed = n.closed, opened = n.opened] {
    MDown(closed, opened, true);
  });
}

// Gives the length of the animation when one was started, and nothing for an unknown pair, a
// missing object, a refused press or a reset.
std::optional<double> Notes::MDown(const std::string& closed, const std::string& opened, bool reset) {
  Note* n = Find(closed);
  if (!n || n->opened != opened || !eng::Exists(closed) || !eng::Exists(opened)) return {};
  // In the "scr" progress a note answers only after SetActiveInScr; otherwise its small picture
  // stops taking input at the first press.
  if (Replay() && !active_in_scr_[closed]) {
    eng::O(closed).input(false);
    return {};
  }
  // Stands before the lock, because a reset starts no timer that would release it.
  if (reset) {
    ResetNote(*n);
    return {};
  }
  impl_.LockCustom(kLock, 1);
  if (eng::O(opened).input())
    Close(*n);
  else
    Open(*n);
  return kTime;
}

// Needs the lock taken by MDown. The big picture must be at rest here, as its present position is
// taken for the end of the flight.
void Notes::Open(Note& n) {
  RecordPlace(n);
  if (n.reaction.func_preopen) n.reaction.func_preopen();
  opened_ = n.opened;
  const double t = kTime;
  const std::string complex = svc::ComplexView();
  const bool centred = !complex.empty() || (Common::Get() && Common::Get()->IsInSubRoom());
  eng::Obj back(kBackdrop), big(n.opened);
  if (back.exists()) {
    auto place = letters_.find(n.closed + "___" + n.opened);
    if (place != letters_.end() && eng::Exists(place->second)) back.attach(eng::O(place->second));
    // Just under the big picture, so that a press beside the note falls on the backdrop and closes
    // it through Hide.
    back.z(big.z() - 0.01);
    if (centred) {
      back.pos(0, 0);
    } else {
      // The field's middle in the frame of the place: a room may hold its
      // origin at its own middle.
      const eng::Obj parent = back.parent();
      const eng::Point2 mid = parent.exists() ? eng::E().scene().WorldToLocal(*parent.get(), {512, 384})
                                              : eng::Point2{512, 384};
      back.pos(mid.x, mid.y);
    }
    // With a complex view up the target is 0, so the backdrop does not darken it.
    Fade(kBackdrop, complex.empty() ? 0.5 : 0, t);
  }
  PlayNoteSound(n.sfx_open, kOpenSound);
  // Stays set for as long as the note is open; Close or ResetNote clears it.
  impl_.UseItemLock = true;
  Fade(n.closed, 0, t);
  Fade(n.opened, 1, t);
  eng::Point2 home{big.x(), big.y()};
  Move(n.opened, SmallInBig(n.closed, n.opened), home, t);
  Grow(n.opened, 0.5, 1, t);
  DropTimer(n.closed);
  impl_.StartTimer(TimerOf(n.closed), t, [this, closed = n.closed] {
    // Released before the lookup, so that the lock goes even when the note is no longer
    // registered.
    impl_.LockCustom(kLock, 0);
    Note* note = Find(closed);
    if (!note) return;
    // From here on MDown takes the note for open. The flag is set before the reactions, so they
    // already find it so.
    eng::O(note->opened).input(true);
    const NoteReaction& r = note->reaction;
    if (r.func) r.func();
    if (r.func_open) r.func_open();
    if (!r.text.empty()) impl_.ShowBbt(r.text);
  }, false);
}

void Notes::Close(Note& n) {
  if (n.reaction.func_preclose) n.reaction.func_preclose();
  PlayNoteSound(n.sfx_close, kCloseSound);
  impl_.UseItemLock = false;
  opened_.clear();
  const double t = kTime;
  if (eng::Exists(kBackdrop)) Fade(kBackdrop, 0, t, [] {
    if (eng::Exists(kBackdrop)) eng::O(kBackdrop).detach();
  });
  const bool removable = removable_.count(n.closed) > 0;
  if (!removable) Fade(n.closed, 1, t);
  eng::Obj big(n.opened);
  const eng::Point2 at{big.x(), big.y()};
  // Taken before the animations start, because the end must restore the scale the scene gave, not
  // the 0.5 that Grow finishes on.
  const double scale = big.scale_x();
  Fade(n.opened, 0, t);
  Move(n.opened, at, SmallInBig(n.closed, n.opened), t);
  Grow(n.opened, 1, 0.5, t);
  DropTimer(n.closed);
  impl_.StartTimer(TimerOf(n.closed), t, [this, closed = n.closed, at, scale] {
    impl_.LockCustom(kLock, 0);
    Note* note = Find(closed);
    if (!note) return;
    eng::Obj big(note->opened);
    // Stopped before the values are set, so that a late animation step cannot write over them.
    for (int ch : {3, 6, 8}) big.stop_animation(ch);
    // Back at its resting position, though unseen: the next Open reads its flight's end from here.
    big.input(false).alpha(0).pos(at.x, at.y).scale(scale);
    if (auto it = removable_.find(closed); it != removable_.end() && it->second) it->second();
    if (note->reaction.func_close) note->reaction.func_close();
  }, false);
}

// The place closed: everything goes back at once. A running animation is cut
// short, so that its end cannot open the note again behind the player.
void Notes::ResetNote(const Note& n) {
  // A dropped timer means an animation was under way with the lock held. That timer would have
  // released it, so the release has to happen here.
  if (DropTimer(n.closed)) impl_.LockCustom(kLock, 0);
  eng::Obj small(n.closed), big(n.opened);
  small.stop_animation(eng::ch::kAlpha);
  small.alpha(1);
  for (int ch : {3, 6, 8}) big.stop_animation(ch);
  big.input(false).alpha(0);
  if (eng::Obj back(kBackdrop); back.exists()) {
    back.stop_animation(eng::ch::kAlpha);
    back.detach();
    back.alpha(0);
  }
  impl_.UseItemLock = false;
  opened_.clear();
}

// Silent under the same "scr" condition as MDown, so the cursor does not promise a press that
// would be refused.
void Notes::MEnter(const std::string& kind, const std::string& closed) {
  if (Replay() && !active_in_scr_[closed]) return;
  impl_.ShCur(kind == "closed" ? CURSOR_LOUPE : CURSOR_HAND);
}

void Notes::MLeave(const std::string& closed) {
  if (Replay() && !active_in_scr_[closed]) return;
  impl_.ShCur(CURSOR_DEFAULT);
}

// Runs the open note's own Down handler, so the backdrop closes it by the same way as a press on
// the big picture, scene handler included.
void Notes::Hide() {
  if (opened_.empty() || !eng::Exists(opened_)) return;
  eng::E().Run(eng::O(opened_).handler(eng::Ev::Down), opened_);
}

void Notes::SetActiveInScr(const std::string& closed, bool on) {
  if (on)
    active_in_scr_[closed] = true;
  else
    active_in_scr_.erase(closed);
}

// Works only while the shown place has its input off. Any event other than "open" counts as
// closing.
void Notes::Scale(const std::string& event, const std::string& source_name) {
  const std::string big = "spr_" + NameAfterPrefix(source_name).value_or(source_name) + "_big";
  const std::string shown = svc::Shown();
  if (shown.empty() || !eng::Exists(shown) || eng::O(shown).input()) return;
  if (!eng::Exists(source_name) || !eng::Exists(big)) {
    eng::Log("NoteScale: no object " + (eng::Exists(source_name) ? big : source_name));
    return;
  }
  const double t = 0.3;
  // The timer's handler holds a copy and releases it at the end, so the lock spans the whole
  // animation.
  SharedLock lock = TakeShared();
  eng::Obj small(source_name), b(big);
  const std::string shadow = source_name + "_shadow";
  auto fade_small = [&](double from, double to) {
    for (const std::string& o : {source_name, shadow})
      if (eng::Exists(o)) eng::O(o).animate(eng::ch::kAlpha, {{0, 0, {from}}, {t, 0, {to}}});
  };
  if (event == "open") {
    // One slot for all sources: closing flies back to the position stored by the last opening.
    impl_.note_scale = {small.x(), small.y()};
    fade_small(1, 0);
    b.alpha(1).input(true).rect(-1000, -1000, 2000, 2000);
    b.animate(eng::ch::kPos, {{0, 0, {small.x(), small.y()}}, {t, 3, {0, 0}}});
    Grow(big, 0, 1, t, 3);
    impl_.StartTimer("", t, [big, lock] {
      lock->Release();
      if (eng::Exists(big)) eng::O(big).input(true);
    }, false);
  } else {
    fade_small(0, 1);
    b.animate(eng::ch::kPos, {{0, 0, {0, 0}}, {t, 3, {impl_.note_scale.pos_x, impl_.note_scale.pos_y}}});
    Grow(big, 1, 0, t, 3);
    impl_.StartTimer("", t, [big, lock] {
      lock->Release();
      if (eng::Exists(big)) eng::O(big).input(false).alpha(0);
    }, false);
  }
}

void CommonImpl::DefineNoteOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // Gives the big picture's name while a note is open and false otherwise. Open sets it at its
  // start and Close clears it at its start, so it does not wait for the animations.
  DefField("NoteOpened", [this] { return notes.opened().empty() ? Value(false) : Value(notes.opened()); });
  DefField("notes_initialized_loc", [this] {
    eng::Json j = eng::Json::object();
    // A count of 0 is shown as false, so a caller can test the entry as a flag.
    for (const auto& [place, n] : notes_initialized_loc) j[place] = n > 0 ? eng::Json(n) : eng::Json(false);
    return Value(j);
  });
  Def("NoteMDown", [this](const Args& a) -> Value {
    auto t = notes.MDown(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).truthy());
    return t ? Value(*t) : Value();
  });
  Def("NoteMEnter", [this](const Args& a) -> Value { return notes.MEnter(Arg(a, 0).str(), Arg(a, 1).str()), Value(); });
  Def("NoteMLeave", [this](const Args& a) -> Value { return notes.MLeave(Arg(a, 0).str()), Value(); });
  Def("NoteHide", [this](const Args&) -> Value { return notes.Hide(), Value(); });
  Def("NoteSetActiveInScr", [this](const Args& a) -> Value { return notes.SetActiveInScr(Arg(a, 0).str(), true), Value(); });
  Def("NoteUnSetActiveInScr",
      [this](const Args& a) -> Value { return notes.SetActiveInScr(Arg(a, 0).str(), false), Value(); });
  Def("NoteScale", [this](const Args& a) -> Value { return notes.Scale(Arg(a, 0).str(), Arg(a, 1).str()), Value(); });
}

}  // namespace game
