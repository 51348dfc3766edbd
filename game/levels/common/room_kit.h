// The story-action forms shared by rooms, zoom-ins and compound-item views.
// A place describes its steps as a table; the kit writes their hint records,
// subscribes their handlers and defines their actions, and the place writes
// by hand only what departs from the forms.
//
// Which form serves which need:
//   a step of the story     Step in a Table: PickUp, PickUpWith, UseOn,
//                           ClickOn, WinOf, TalkOn, FirstEntry; its hooks (prelude,
//                           before_unlock, follow, unlock), each said where
//                           it runs
//   a step that runs more   Step::chained (where: ChainAt); the next entry
//                           runs one a quit left undone
//   tables                  RoomTable, ZoomInTable, ViewTable; MoveTables,
//                           Moved for braced lists
//   lasting looks           Look (On, Off, Show, ..., Angle) in Looks; Apply
//   looks held for a while  When (once done), Unless (until done)
//   is an event done        Done; a list of events: CheckRequirements
//   runs once               RoomKit::Claim / Release, the one re-entry guard;
//                           an action with two ends: RoomKit::Ending
//   either order            Either, Step::either
//   stages of a step        Play: Pause, FadeTo, VideoAt, InDialog,
//                           CloseZoomIn, CloseZoomInThen; PlayVideo by hand
//   scenery videos          VideoSet, declared with Scenery
//   intros, first entries   IntroFrame (Step::intro: the marks' order, a
//                           fade that leaves the input free, the dialog
//                           ready from the PreOpen), RoomKit::IntroReady
//                           and Intro, FirstEntry, RoomKit::Enter; a story
//                           video in the video dialog that ends once:
//                           DialogVideo; the HUD around a cut-scene:
//                           CutSceneWidgets
//   conversations           TalkFrame (Step::talk)
//   what is not usable yet  Refusal, RoomKit::DefRefusal
//   zoom-ins                ZoomInTable, CloseZoomIn, CloseIfComplete,
//                           GateCheck; a game's small zoom: CloseGameZoom;
//                           hooks: ZoomIn, BareZoomIns; a close asked late
//                           that shuts only the one named: CloseZoom
//   mini-games              WinOf, Step::game; HUD reset and skip:
//                           PlaceButtons, RoomKit::DefButtons; the win's
//                           buttons away: WinButtons; small hidden-object
//                           games: MiniHo rows (mini_ho.h)
//   multi-part items        Collected (a piece's flight to its collector)
//   input lock              a step's own hold (HeldLock, held_lock.h): the
//                           kit takes one for each step that locks,
//                           RoomKit::Hold for a claimed hand-written action
//                           (RoomKit::FreeLock where a frame takes over),
//                           MmgCore::LockInput for a game, TakeShared for
//                           callbacks; freed once by whatever ends it, never
//                           another's. A bare Lock only for a lock that
//                           outlives its step; Step::unlock hands it on
//   the view leans in       LeanIn
//   posed and turned items  Step::poses, Angle; a flight's kept tilt:
//                           TurnAsIn before it, RoomKit::GetTurned around a
//                           pick-up by hand
#pragma once

#include <concepts>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/module.h"
#include "game/levels/common/held_lock.h"
#include "game/levels/common/kit_name.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/event_queue.h"

namespace game {
class CmnHub;
class CommonImpl;
class SubroomTable;
}  // namespace game

namespace game::kit {

// A list made from a braced list by moving its elements in (a vector's own
// braced form copies each one out of its initializer_list). Small lists
// take their elements by value, so that an element may be braced itself.
template <class T>
class List : public std::vector<T> {
 public:
  List() = default;
  // A vector only by its own type: a braced element must never pick it.
  template <class V>
    requires std::same_as<std::remove_cvref_t<V>, std::vector<T>>
  List(V&& items) : std::vector<T>(std::forward<V>(items)) {}
  List(T a) { Fill(std::move(a)); }
  List(T a, T b) { Fill(std::move(a), std::move(b)); }
  List(T a, T b, T c) { Fill(std::move(a), std::move(b), std::move(c)); }
  List(T a, T b, T c, T d) { Fill(std::move(a), std::move(b), std::move(c), std::move(d)); }
  template <class... A>
    requires(sizeof...(A) > 4 && (std::same_as<std::remove_cvref_t<A>, T> && ...))
  List(A&&... items) {
    Fill(std::forward<A>(items)...);
  }

 private:
  template <class... A>
  void Fill(A&&... items) {
    this->reserve(sizeof...(A));
    (this->push_back(std::forward<A>(items)), ...);
  }
};

// A lasting look that a handler puts, set absolutely so that the live action
// and a level load's replay agree.
struct Look {
  enum Kind { On, Off, Show, Hide, Appear, Delete, Frame, Tag, Alpha, Z, Input, Exit, Angle };
  Kind kind = On;
  Name obj{};
  Name text{};     // Frame: the sequence; Tag: the tag
  double value = 0;     // Frame: the frame; Alpha, Z, Input, Angle: the value
  Requirements when{};    // set only once these are all done (none: always)
  Requirements unless{};  // and not once these are all done (none: never)
};
using Looks = List<Look>;

// Visible, active and taking input / none of them.
inline Look On(Name obj) { return {Look::On, obj, {}, 0, {}, {}}; }
inline Look Off(Name obj) { return {Look::Off, obj, {}, 0, {}, {}}; }
// An exit opened: on, and its "_focus" glow starts its pulse.
inline Look Exit(Name gate) { return {Look::Exit, gate, {}, 0, {}, {}}; }
inline Look Show(Name obj) { return {Look::Show, obj, {}, 0, {}, {}}; }
inline Look Hide(Name obj) { return {Look::Hide, obj, {}, 0, {}, {}}; }
// Visible and active, its input left as it is.
inline Look Appear(Name obj) { return {Look::Appear, obj, {}, 0, {}, {}}; }
inline Look Delete(Name obj) { return {Look::Delete, obj, {}, 0, {}, {}}; }
inline Look Frame(Name obj, Name seq, int frame) { return {Look::Frame, obj, seq, double(frame), {}, {}}; }
// The sequence's last frame: the engine shows it for any frame past the end.
inline Look Held(Name obj, Name seq) { return Frame(obj, seq, 999); }
inline Look Tag(Name obj, Name tag) { return {Look::Tag, obj, tag, 0, {}, {}}; }
inline Look Alpha(Name obj, double a) { return {Look::Alpha, obj, {}, a, {}, {}}; }
inline Look Z(Name obj, double z) { return {Look::Z, obj, {}, z, {}, {}}; }
inline Look Input(Name obj, bool on) { return {Look::Input, obj, {}, on ? 1.0 : 0.0, {}, {}}; }
// Turned to `a` radians (a posed pick-up's pose).
inline Look Angle(Name obj, double a) { return {Look::Angle, obj, {}, a, {}, {}}; }
// Looks that wait for other steps, or hold only until they are done.
inline Look When(Requirements when, Look look) {
  look.when = std::move(when);
  return look;
}
inline Look Unless(Requirements unless, Look look) {
  look.unless = std::move(unless);
  return look;
}
Looks When(const Requirements& when, Looks looks);
Looks Unless(const Requirements& unless, Looks looks);
// Appends the second list to the first (a list made for it is moved in).
Looks operator+(Looks a, const std::vector<Look>& b);
Looks operator+(Looks a, Looks&& b);

// Small steps the forms and hand-written actions share: the full-screen
// input lock, an action sound through the sound module, and a callback after
// `time` seconds (0: at the next update).
void Lock(int on);
void Sfx(const std::string& name);
// Whether the event is done in the current progress, by its record's flag:
// the one question every place asks of a single event. A missing record
// reads as not done, with a trace line (a list of events: CheckRequirements).
bool Done(const std::string& event);
void After(double time, std::function<void()> f);
// A callback at the next update, as the sequences wait for one.
void Later(std::function<void()> f);
// The HUD widgets that make way for a cut-scene, or come back after it.
void CutSceneWidgets(bool shown);
// Small object steps every place repeats; each does nothing on a missing
// object.
void Tip(const std::string& tutorial);  // offers the tutorial's first tip
void Attach(const std::string& obj, const std::string& parent);
void LightOn(const std::string& glow);  // an opened exit's glow pulses
void Loop(const std::string& obj, const std::string& seq);
void Mirror(const std::string& obj);  // the picked sprite flies mirrored
void Del(const std::string& obj);
// A press on the object as its own handler takes it (a click passed on).
void Press(const std::string& obj);
// Closes a game's small zoom-in by its overlay, only while it is open: the
// overlay's press toggles, and a win reached with the zoom already shut (a
// direct call, a click that closed it) must not open it over the place.
void CloseGameZoom(const std::string& overlay);
// A game's win takes its HUD buttons away, with the win sound or muted where
// the win plays its own; its small zoom-in, when named, shuts by its overlay.
void WinButtons(const std::string& game, bool muted, const std::string& overlay = {});
// A zoom-in's table for this level load, each hook (PreOpen, Open,
// PreClose, Close) empty but those the place sets on it, before or after;
// null, with a trace line, without the zoom-in layer.
SubroomTable* ZoomIn(const std::string& zz);
void BareZoomIns(std::initializer_list<const char*> zzs);
// Closes the zoom-in shown, while it is `zz` when one is named; nothing when
// none is shown. The gate named is hidden first, shown or not.
void CloseZoom(const std::string& zz = {}, const std::string& gate = {});
// Turns the object to its angle as seen from `place` (an ancestor), so that
// it keeps its look once a flight takes it out of its turned parents.
void TurnAsIn(const std::string& obj, const std::string& place);
void SetAlpha(const std::string& obj, double a);
// A compound item: added to the bar, opened by a click there, never dragged.
void NotDraggable(const std::string& item, const std::string& from);
// Shows a flashback's steps 1 to `count` in turn, each continue the next and
// the last one `end`; `before` runs ahead of each step. The steps hold each
// other weakly: the caller keeps the answer until the flashback ends.
std::shared_ptr<void> FlashbackSteps(int count, std::function<void()> end, std::function<void(int)> before = {});
// Fades the object's alpha over `time`, then runs `end`; a missing object
// only ends, at the next update.
void Fade(const std::string& obj, double from, double to, double time, std::function<void()> end = {});
// The view leaning in on a spot of a room and back: the room moves by
// (dx, dy) and grows to `scale` in 0.4 s, holds `hold` s, comes back in
// 0.4 s, then `end` runs; a missing room only ends, at the next update.
struct Lean {
  double dx = 0, dy = 0;
  double scale = 1.1;
  double hold = 1.0;
};
void LeanIn(const std::string& room, Lean lean, std::function<void()> end = {});

// A scenery set: the videos (one or several) that take turns on one spot,
// looping between two points of the story. Every place names its sets by
// this form alone, for its declaration, for the stages and refusals that
// stand in for a set, and for its own calls: the service always gets the
// set as a list, so that the playing video hangs under the set's root (a
// bare name would stay wherever the scene left it, often under nothing).
// The operations are the service's, without the story's conditions.
class VideoSet {
 public:
  VideoSet() = default;
  VideoSet(std::initializer_list<std::string> videos) : videos_(videos) {}
  explicit VideoSet(std::vector<std::string> videos) : videos_(std::move(videos)) {}
  bool empty() const { return videos_.empty(); }
  const std::vector<std::string>& videos() const { return videos_; }
  // The list the service keys the set by.
  eng::Value Key() const;
  void Play(bool keep_current = false) const;
  void Pause() const;
  void Continue() const;
  void Detach() const;
  void Hide(double time = 0.5) const;
  void Show(double time = 0.5, std::optional<double> alpha = {}) const;

 private:
  std::vector<std::string> videos_;
};

// A place's declaration of a scenery set, in its Init: the place that owns
// it (its zoom-ins pause it), where its videos hang ("": the owner), its
// sound by video ("" for none; one sound serves them all), the random gap
// after each play, the events after which it runs and those after which it
// stops for good (none: never), and random extra sounds, one with each play.
struct Scenery {
  VideoSet set{};
  Name owner{};
  Name root{};
  std::vector<std::string> sounds{};
  double gap_min = 0, gap_max = 0;
  std::vector<std::string> after{};
  std::vector<std::string> until{};
  std::vector<std::string> random_sounds{};
};
void Declare(const Scenery& scenery);

// A story room's lifecycle operations: those given run, the others and
// Load answer nothing.
struct Lifecycle {
  std::function<void()> init{}, pre_open{}, open{}, pre_close{}, close{};
};
void DefLifecycle(eng::Module& room, Lifecycle ops);
// The zoom-in shown, else the room: where the HUD's reset and skip land.
std::string ShownPlace();

void Apply(const Look& look);
void Apply(const std::vector<Look>& looks);
bool Due(const Requirements& when, const Requirements& unless);

// The sound of an action: the usual one ("aud_" plus the event) unless
// named, or none.
class Sound {
 public:
  Sound() = default;
  Sound(Name name) : name_(name), kind_(name_.empty() ? Usual : Named) {}
  Sound(const char* name) : Sound(Name(name)) {}
  Sound(const std::string& name) : Sound(Name(name)) {}
  static Sound None() {
    Sound s;
    s.kind_ = Silent;
    return s;
  }
  // The name to play, "" for none.
  std::string For(const std::string& event) const;
  bool silent() const { return kind_ == Silent; }

 private:
  enum Kind { Usual, Named, Silent };
  Name name_{};
  Kind kind_ = Usual;
};
inline const Sound kSilent = Sound::None();

// Where a step's end runs its chained steps: just ahead of `follow`, just
// ahead of `before_unlock`, or once the step's zoom-in has shut (at once
// when it is not shown).
enum class ChainAt { Follow, BeforeUnlock, ZoomClosed };

// Open is a room's first entry ("opn_" plus its short name); Talk a
// conversation, recorded as a click.
enum class Form { Get, Use, Click, Win, Open, Talk };

// A conversation's frame: the dialog's short name and step count (steps 1
// to n-1 show a text with its voice, step n closes it), the scene object
// faded while it shows, and the pick-up handed over at step n or, when the
// talk is skipped, by its end trigger.
struct TalkFrame {
  Name who{};
  int phrases = 0;
  Name character{};
  std::vector<std::string> voices{};
  Name gives{};
  Name remark{};   // shown once the end step has unlocked ("" for none)
  Name trigger{};  // the end trigger's name, where not the event's plus "_func_end"
  // The end step's marks where a place orders them otherwise than the
  // usual (the use led into the talk, the step's `also_done`, the pick-up
  // handed over, the gifts, then the talk itself): `marks` in their order
  // before the end handlers, the talk's own event among them, and
  // `marks_last` once the input is free and the remark shows. Given, they
  // are the whole list: nothing else is marked.
  std::vector<std::string> marks{};
  std::vector<std::string> marks_last{};
  // The talk neither frees the lock as it starts nor at its end: a place
  // whose videos around the talk hold the input in the video dialog.
  bool leaves_lock = false;
  // Each phrase's effects of the room's own, before the hand-over.
  std::function<void(int)> phrase{};
  // Played after the talk, before the end step; calls `end` once it is over.
  std::function<void(std::function<void()> end)> closing{};
  // The closing holds the input (a video in the room): by the talk's own
  // hold, freed by its end step or by whatever cuts the closing short.
  bool closing_locks = false;
  // Whether the talk may start now; refused otherwise.
  std::function<bool()> may_start{};
  // Further hand-overs, each a pick-up's bare handlers run at its phrase (0:
  // at the close) and marked with the talk; the end trigger hands over each
  // whose item still waits under its inventory hub (a talk skipped early).
  struct Gift {
    Name event{};
    int phrase = 0;
    Name item{};
  };
  std::vector<Gift> gifts{};
};

// A room's first-click intro: its video plays in the room behind the video
// dialog, whose skip shows at once, with the step's sound on the video
// channel and `voice`; its end or the skip, once, ends it. By default (the
// main story's rooms) the end locks the input, hides the dialog, brings the
// HUD back and fades the video out over `fade`; then it marks the room's
// first entry (when its table holds one) and the click, runs "_end" and
// the entry's handlers, shows the remark and unlocks. With `marks_first`
// (the bonus chapter's) it hides the dialog, marks the click and then the
// entry and runs their handlers before it locks and fades; once faded, the
// HUD comes back, the input unlocks and the remark shows. The remark is the
// room's arrival remark unless `remark` names another. Either way the video
// goes once faded, and a load's replay of the click takes it away too.
struct IntroFrame {
  Name video{};
  Name voice{};
  double fade = 0.3;
  bool marks_first = false;
  Name remark{};
  // The marks in their order where a room orders them otherwise (its first
  // entry marked apart, at its Open): given, they are the whole list, and
  // the entry's handlers run only when it is among them.
  std::vector<std::string> marks{};
  // The fade takes no lock: the HUD comes back as the dialog hides, and the
  // input stays free.
  bool free_fade = false;
  // The remark and the step's `follow` come as the video ends, not once it
  // has faded.
  bool at_once = false;
  // The dialog opens from the room's PreOpen (IntroReady), so that it is
  // there as the room fades in; its skip shows after `skip_delay`.
  bool early = false;
  double skip_delay = 0;
};

// One stage of an action; it plays only when `when` is done and `unless`
// is not (both counted before the action marks its own event). `before`
// runs as it starts. An animation plays `seq` of `obj`; a pause waits
// `wait` seconds; a fade takes `obj` from alpha `from` to `to` over `wait`
// seconds, and the action goes on once it has ended. A video is attached
// under `spot` (when given) in place of the static set `replaces` (faded and
// detached) and started one frame later with its `sound`; in the video
// dialog (`dialog`) the dialog takes the input over and its skip ends the
// stage too, once. A close shuts the step's zoom-in without the completion
// test, its gate hidden, and goes on after `wait` seconds.
struct Play {
  enum Kind { Anim, Pause, Fading, Video, Closing };
  Name obj{};
  Name seq{};
  Name sound{};  // "" for none
  Requirements when{};
  Requirements unless{};
  std::function<void()> before{};
  double wait = 0;
  Kind kind = Anim;
  double from = 0, to = 1;
  Name spot{};
  VideoSet replaces{};
  bool dialog = false;
  // In the video dialog: the delay before its skip shows (0: as the dialog
  // opens), and the wait before the video starts (0: the next update).
  double skip_delay = 0;
  double start_after = 0;
  Name voice{};  // a voice that starts with the video
};
Play Pause(double time, std::function<void()> before = {});
Play FadeTo(Name obj, double from, double to, double time);
Play VideoAt(Name video, Name sound, Name spot = {}, VideoSet replaces = {});
// A cut-scene in the video dialog; its sound on the video channel.
Play InDialog(Name video, Name sound, VideoSet replaces = {});
Play CloseZoomIn(double wait = 0);
// A video stage played by a hand-written action: `end` runs once, at the
// video's end or the dialog's skip, whichever comes first.
void PlayVideo(const Play& video, std::function<void()> end);
// A story video in the video dialog (`shown` the video), or in the room
// behind it (`shown` ""), the dialog's skip after `skip_delay`: it starts at
// the next update with `sounds`, and its end or the skip runs `end` once.
void DialogVideo(const std::string& video, const std::string& shown, std::function<void()> sounds,
                 std::function<void()> end, double skip_delay = 0);
// A close whose step goes on once the zoom-in's Close has run (at once when
// the zoom-in was not open).
Play CloseZoomInThen();

// One step of a place's story.
struct Step {
  Name event{};
  Form form = Form::Get;
  Name item{};    // use: the item dropped ("inv_crown")
  Name zone{};    // the zone the action starts from, which the begin handler deletes
  Name anim{};    // the action's animation object and sequence; both "" for none
  Name seq{};
  Sound sound{};
  // What the step waits for. The action refuses while one is undone, except
  // the steps that wait for this one in turn (a pair or a set, done in any
  // order); the logic handler and `joint` wait for them all.
  Requirements needs{};
  Looks begins{};  // the begin handler's, besides the zone
  Looks looks{};   // the end handler's lasting look
  Looks opens{};   // the logic handler's, once `needs` are done
  // A middle handler's, bound to the place: a load replays it last, and a
  // stage of the live action runs it by the event plus "_med".
  Looks middle{};
  Name reward{};        // get: the item given
  Name from{};          // get: the object it flies from
  // The record's object where it is not the step's own: a pick-up's, where
  // not `from`; the place a use or a click is led to, where not `zone`.
  Name get_obj{};
  Name use_place{};
  Name game{};          // win: the small game hidden with the win sound
  // Further stages after the first, in order, and animations that start
  // with the first (the step waits only for the first; no condition, pause
  // or fade there).
  List<Play> then{};
  List<Play> with{};
  // Adjacent steps of one nonzero group may be done in either order: the
  // story list may hold them in any order among themselves.
  int either = 0;
  // get: also the live set ("_inv", "_beg", "_end"); with an animation the
  // pick-up plays like a use without an item (lock, stages, mark at the end).
  bool live = false;
  // Marked done with the event, before its end handlers run.
  std::vector<std::string> also_done{};
  // Departures: replace the inventory handler, or add to the others.
  std::function<void()> inv{};
  std::function<void()> after_beg{};
  std::function<void()> after_end{};
  std::function<void()> after_logic{};
  // A step other than a pick-up with a reward: the item its own handlers put
  // in the bar. A use of it shows the step done, and a damaged record of it
  // played again tells the bar is without it until then.
  Name hands{};
  // Run at the end of the flight of a get step's reward.
  eng::Value flight_end{};
  // Runs after the lock, before the animations; they start when it calls `go`.
  std::function<void(std::function<void()> go)> prelude{};
  // The live end step's own steps beside the handlers, in its order: the
  // marks, "_end", `before_unlock` (an item the step frees at once, the
  // companion sent back), the unlock, the close test, then `follow` (what
  // goes on from the ended action: a remark, the next action, a game).
  std::function<void()> before_unlock{};
  std::function<void()> follow{};
  // The steps this one's end runs by itself, in order, by their actions (a
  // pick-up that comes with a use, a remark after a click), where
  // `chain_at` says; a pick-up runs them with its follow-up. A quit between
  // the two leaves one undone: the place's next entry runs it (a room's
  // entry for its zoom-ins' steps too).
  std::vector<std::string> chained{};
  ChainAt chain_at = ChainAt::Follow;
  // In place of the live end step's unlock: the step hands the lock on, and
  // whatever it starts unlocks, at once or later.
  std::function<void()> unlock{};
  std::function<void()> customhint{};
  // The begin handler leaves the zone (it switches it off in `begins`, or a
  // later step deletes it).
  bool keeps_zone = false;
  // Nothing leads the player to the step: it writes no record, and its
  // place's completion does not count it.
  bool no_record = false;
  // The live action runs its end handlers but leaves the mark to a later
  // step, which sets it with its own (`also_done`).
  bool marked_later = false;
  // The end handler's look once `needs` are all done (the combined look of
  // a pair, whichever comes last).
  Looks joint{};
  // get: the pick-up object's pose before the live pick-up (not replayed).
  Looks poses{};
  // use: leads into this conversation: its end runs the end handlers and
  // opens the talk, which marks the use with its own; the talk starts from
  // the use, or from its zone once the use is done without it (a repaired
  // record).
  Name into{};
  // use: a travel through this exit: no lock, and none freed at its end; the
  // stages (a cut-scene) play, then the room goes black, the use is marked,
  // "_end" opens the exit, the player passes it and the video dialog hides.
  Name travel{};
  // use: the companion jumps before the action and comes back after it.
  bool companion = false;
  // use, click: no full-screen lock; a cut-scene's dialog holds the input.
  bool unlocked = false;
  IntroFrame intro{};  // click: a room's first-click intro
  TalkFrame talk{};    // Talk: its frame
};

enum class Place { Room, ZoomIn, View };

// The steps of one place, and where their handlers run.
struct Table {
  Place place = Place::View;
  Name module{};  // the module that holds the actions
  Name room{};    // the records' room ("inv_complex_inv" in a view)
  Name zz{};      // the zoom-in or view; "" in a room
  Name zz_gate{}; // its gate, or the compound item in the bar
  // Where the room-bound handlers run: "instant" in a view, the room's own
  // name in a room, the parent room's in a zoom-in.
  Name bound = "instant";
  std::vector<Step> steps{};
  // The event the steps wait for where no table gives the place's way in
  // (a view's base item won in a game outside the kit); the order check
  // reads it.
  Name after{};
  // A game's: the item its win, the event the steps wait for, hands over in
  // the game's own code.
  Name prize{};
};

// A refusal: no event, no record. The spot's static set (if any) makes way
// for the refusal's video, or its animation plays; then the remark "need_"
// plus the item shows, that set alone plays again and the input unlocks.
struct Refusal {
  Name name{};  // the public operation
  Name need{};  // the item missing
  Name anim{}, seq{};
  Name video{}, spot{};
  VideoSet set{};
  Sound sound{};
};

// The remark a refusal shows: "need_" plus the missing item; the names
// check reads the refusals of the running kits through this.
inline constexpr const char* kNeedPrefix = "need_";
std::string RefusalRemark(const Refusal& r);

// What the HUD's reset and skip do on one place that holds a game.
struct PlaceButtons {
  std::string place{};
  std::function<void()> reset{}, skip{};
};

// The events a step's live end marks before its end handlers, in their
// order, its own among them unless a later step marks it; `led` are the
// uses that lead into a talk, which the talk marks. A talk's `marks_last`
// come after these.
std::vector<std::string> MarksOf(const Step& s, const std::vector<std::string>& led = {});

// Marks the steps named, adjacent in the table, as one group done in either
// order.
void Either(std::vector<Step>& steps, const std::vector<std::string>& events);

// Steps written as one braced list, moved out of it: a vector made from the
// list would copy every step.
template <size_t N>
std::vector<Step> Moved(Step (&&steps)[N]) {
  std::vector<Step> list;
  list.reserve(N);
  for (Step& s : steps) list.push_back(std::move(s));
  return list;
}

// A place's tables as one list, in install order, moved out of the names
// given: a braced list would copy every step.
template <class... T>
  requires(std::same_as<T, Table> && ...)
std::vector<Table> MoveTables(T&... tables) {
  std::vector<Table> list;
  list.reserve(sizeof...(tables));
  (list.push_back(std::move(tables)), ...);
  return list;
}

// A room's own table and a zoom-in's, their handlers bound to the room.
Table RoomTable(Name room);
Table ZoomInTable(Name room, Name zz, Name gate);
// The view of the compound item `item` (its short name): every handler
// instant, the records in the view, its base item the gate.
Table ViewTable(Name module, std::string_view item, std::vector<Step> steps = {});
// A room's first entry: "opn_" plus the room's short name.
Step FirstEntry(std::string_view room);
// A piece of a set: its flight's end hands the step's event to `collector`
// of the level's inventory, which joins the pieces once all are in.
void Collected(Step& s, const std::string& collector);
// A pick-up by the usual names: "spr_" plus the place's short name, "_" and
// the event's item word flies into the bar, "gfx_" plus the same is its zone.
Step PickUp(Name event, Name reward, std::string_view place, Looks looks = {},
            Looks opens = {}, Requirements needs = {});
// A pick-up whose begin handler also takes `begins` off the scene (the
// objects that lie on or with it).
Step PickUpWith(Name event, Name reward, std::string_view place, Looks begins, Looks looks = {},
                Looks opens = {});
// A use by the usual names: the drop zone "gfx_" plus the place's short
// name, "_", the event's word and "_zone".
Step UseOn(Name event, Name item, std::string_view place, Name anim, Name seq,
           Sound sound, Looks looks = {}, Looks opens = {});
// A click, a talk or a game's win by the usual names: its zone "gfx_" plus
// the place's short name, "_", the event and "_zone".
Step ClickOn(Name event, std::string_view place, Name anim = {}, Name seq = {},
             Sound sound = {}, Looks looks = {}, Looks opens = {});
Step WinOf(Name event, std::string_view place, Looks looks = {}, Looks opens = {});
// A conversation by the usual names: its zone as a click's.
Step TalkOn(Name event, std::string_view place, TalkFrame talk, Looks looks = {},
            Looks opens = {});

// Runs the forms of the tables a module installed. Its records,
// subscriptions and actions are made anew at every level start, and so are
// its tables, but those made by a function of nothing, which are kept.
class RoomKit {
 public:
  explicit RoomKit(eng::Module& owner);
  ~RoomKit();
  RoomKit(const RoomKit&) = delete;
  RoomKit& operator=(const RoomKit&) = delete;

  // Every kit that exists, oldest first: the story checks read the running
  // level's tables through it.
  static const std::vector<const RoomKit*>& All();
  // The live kit of that unit (null, with a trace line, when there is none):
  // how a kept table's handler reaches the kit it belongs to.
  static RoomKit* Of(std::string_view owner);
  // The kept table's form of `Get`: the event got in the live kit of that
  // unit, or nothing but the trace line when there is none.
  static void GetIn(std::string_view owner, const std::string& event);
  const eng::Module& owner() const { return owner_; }

  // Forgets the tables (a level start).
  void Clear();
  // Writes each step's record, subscribes its handlers and defines its
  // action; an action the module already has is kept (a hand-written one).
  // Traced, once each: a step twice (left out), an option its position
  // ignores (refused), an object no scene holds, a table out of the story's
  // order.
  void Install(Table table);
  // A table, or tables, made by a function of nothing: no unit, no record,
  // nothing of the start is read to make them, and their handlers look up
  // what they act on when they run. Made at the first install and kept for
  // the run, so that a level start neither builds nor frees their steps.
  void Install(Table (*make)());
  void Install(std::vector<Table> (*make)());

  const Step* Find(const std::string& event) const;
  // The tables in install order, each read as a table (the kit holds them
  // by address); the debug tools and scene checks read them.
  class Tables {
   public:
    class Iter {
     public:
      explicit Iter(std::vector<const Table*>::const_iterator at) : at_(at) {}
      const Table& operator*() const { return **at_; }
      Iter& operator++() {
        ++at_;
        return *this;
      }
      bool operator==(const Iter& o) const { return at_ == o.at_; }

     private:
      std::vector<const Table*>::const_iterator at_;
    };
    explicit Tables(const std::vector<const Table*>& list) : list_(list) {}
    Iter begin() const { return Iter(list_.begin()); }
    Iter end() const { return Iter(list_.end()); }

   private:
    const std::vector<const Table*>& list_;
  };
  Tables tables() const { return Tables(tables_); }
  // Every step's event, in install order.
  std::vector<std::string> Events() const;
  const Table* TableOf(const std::string& event) const;

  // The one re-entry guard: an action runs once at a time, and not once
  // done. A hand-written action claims its event and the kit's Finish (or
  // Release) frees it; false when it is done, running or waits for a step.
  // A form the kit refuses leaves no lock on: one held while no action of
  // any kit runs was its caller's, handed to the step, and goes with it.
  bool Claim(const std::string& event);
  void Release(const std::string& event);
  // The input lock of a claimed action, held for its event: freed once, by
  // its Finish or Release or by the level's end, and never another
  // action's. Answers whether the lock was free.
  bool Hold(const std::string& event) {
    TakeLock(event);
    return locks_[event].fresh();
  }
  // Freed early (a dialog or a frame takes the input over); the step keeps
  // its claim and its place, so that its end frees nothing else.
  void FreeLock(const std::string& event) {
    if (auto it = locks_.find(event); it != locks_.end()) it->second.Release();
  }
  bool Running(const std::string& event) const { return running_.count(event) > 0; }
  // A claimed action with more than one way to its end (a frame's last page
  // and its skip, a video's end and its dialog's skip): true for the first
  // only, until the action's Finish or Release.
  bool Ending(const std::string& event) { return Running(event) && closing_.insert(event).second; }
  // Whether the step's own prerequisites are done (see Step::needs).
  bool Ready(const std::string& event) const;

  // The forms, for the actions and for hand-written ones that reuse them.
  void Use(const std::string& event, const std::string& item);
  void Click(const std::string& event);
  // Marks the event done and runs its bare handlers; one done does nothing.
  void Get(const std::string& event);
  // A pick-up whose object flies with the turn it had as seen from `place`
  // (an ancestor; "": the screen): measured before the Get and put back
  // once the flight has taken it out of its turned parents.
  void GetTurned(const std::string& event, const std::string& obj, const std::string& place = "");
  void Win(const std::string& event);
  // A conversation: its begin handlers, the unlock (unless it leaves the
  // lock), its end trigger defined anew and the dialog started; refused
  // while another talk runs. Phrase answers the room's SwitchFrase; TalkEnd
  // is the end trigger: the item handed over if the talk was skipped, the
  // closing, then the end step (its marks, "_end", the unlock, the remark,
  // the last marks).
  void Talk(const std::string& event);
  void Phrase(const std::string& who, int n);
  void TalkEnd(const std::string& event);

  // Defines the refusal's operation on the module.
  void DefRefusal(Refusal r);
  const std::map<std::string, Refusal>& refusals() const { return refusals_; }
  // Defines Reset and Skip: each acts on the game of the place shown (the
  // zoom-in open, else the room), and nowhere else.
  void DefButtons(std::vector<PlaceButtons> places);
  // A travel use leaves its room black: the room's PreOpen calls this.
  static void Untint(const std::string& room);

  // A room's first entry, from its Open: marks the event once, runs its
  // handlers and shows the room's arrival remark (unless a sequence of the
  // room shows it later).
  void Enter(const std::string& event, const std::string& room, bool remark = true);
  // A first-click intro (see Step::intro): its video shown from the room's
  // PreOpen, played from its Open; both do nothing once the click is done.
  void IntroReady(const std::string& event);
  void Intro(const std::string& event);

  // The handlers. The begin, end and logic handlers of a win act only when
  // it is done, unless forced (the live win, before it is marked).
  void Inv(const std::string& event);
  void Beg(const std::string& event, bool force = false);
  void End(const std::string& event);
  void Logic(const std::string& event);
  void Med(const std::string& event);

  // The end of every action that may finish its place: a view closes after
  // a pick-up or a win that completes it (after another step that completes
  // one with pick-ups, its base item leaving the bar), a zoom-in after any
  // action.
  void CloseIfComplete(const std::string& event);
  // The end of a live action: the event (and its `also_done`) marked, its
  // end handlers, `before_unlock`, the unlock (none for a step that took no
  // lock), the close test, the follow-up.
  void Finish(const std::string& event);
  // The end handler's last step in a zoom-in: its gate goes once every step
  // of it is done.
  void GateCheck(const std::string& event);

 private:
  struct Entry {
    size_t table;
    size_t step;
  };
  struct Names;
  static const Names& Lasting(const eng::KeptText& event);
  const Entry* EntryOf(std::string_view event) const;
  std::string Who() const;
  void Subscribe(CmnHub& hub, const Names& ev, const Step& s, EventQueue::Name bound);
  void Define(const Names& ev, const Step& s);
  template <class T>
  const std::vector<Table>& KeptTables(T (*make)()) const;
  void WriteRecord(CommonImpl* impl, const Table& t, const Step& s);
  // The prelude, then the animations one after the other, then `end`.
  void Start(const Step& s, std::function<void()> end);
  void PlayAll(const Step& s, size_t i, std::function<void()> end);
  void Sound(const Step& s) const;

  void Check(const Table& t);
  void GatherDeleted() const;
  void Put(const std::vector<Look>& looks) const;

  eng::Module& owner_;
  // In install order; those the kit owns, made for this start, in `owned_`.
  std::vector<const Table*> tables_;
  std::deque<Table> owned_;
  void Add(const Table& t);
  void Prune(Table& table) const;
  // By event, sorted; the names are the run's (see Names).
  std::vector<std::pair<std::string_view, Entry>> by_event_;
  void HandOver(const Step& s);

  void Travel(const std::string& event);
  // The chained steps, then `follow`: what goes on from an ended step.
  void GoOn(const std::string& event, bool finished);
  void RunChained(const std::string& event, bool undone_only = false);
  // The place's entry: each done step's chained steps still undone run.
  void CatchUp(const std::string& place);
  std::map<std::string, std::vector<std::string>> chain_close_;  // by zoom-in
  std::set<std::string> entry_hooks_;  // places whose entry runs CatchUp
  void Mark(const Step* s, const std::string& event);
  void IntroEnd(const std::string& event);
  void IntroMarks(const std::string& event);
  std::set<std::string> intros_ended_;  // intros past their video's end
  void Refused() const;
  void CloseUnchecked(const std::string& event);
  void Refuse(const std::string& name);
  std::map<std::string, Refusal> refusals_;

  std::map<std::string, std::function<void()>> after_close_;  // by zoom-in
  // The input lock of each running step (and refusal), by its event: freed
  // by its end or by the level's end.
  std::map<std::string, HeldLock> locks_;
  void TakeLock(const std::string& event);
  std::set<std::string> running_;
  std::set<std::string> leading_;  // uses whose talk may start now
  std::set<std::string> handed_;   // talks whose item was handed over
  std::set<std::string> closing_;  // actions past their end (a talk's end trigger)
  std::set<std::string> traced_;  // objects already traced as missing
  // Objects a table deletes, gathered and sorted before their first use: a
  // later look on them is quiet. Views of the run's names.
  mutable std::vector<std::string_view> deleted_;
  mutable bool deleted_sorted_ = true;
};

// The loaded unit of that name, as a T: how a kept table's handler reaches
// its unit when it runs, since the table lasts the run and the unit one
// level start. Null, with a trace line, when no such unit is loaded.
eng::Module* LoadedUnit(std::string_view name);
void UnitOfOtherKind(std::string_view name);
template <class T>
T* Unit(std::string_view name) {
  eng::Module* m = LoadedUnit(name);
  T* u = dynamic_cast<T*>(m);
  if (m && !u) UnitOfOtherKind(name);
  return u;
}

}  // namespace game::kit
