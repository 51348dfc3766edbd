// The room kit's forms: a step of the story and its parts (its sound, talk,
// intro and stages), the tables a place describes its steps in, and the
// builders of the usual steps.
#pragma once

#include "game/levels/common/room_kit_helpers.h"

namespace game::kit {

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

// Where a step runs its chained steps: its end, just ahead of `follow`,
// just ahead of `before_unlock`, or once the step's zoom-in has shut (at
// once when it is not shown); or its begin, as its first stage starts (after
// the lock and the prelude), each one not yet done. A talk or an intro,
// which begin outside the kit's stages, runs them with `follow` instead.
enum class ChainAt { Follow, BeforeUnlock, ZoomClosed, Begin };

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

// A room's first-click intro, or its first entry's own where the room has
// no click for it (marked as a click would be, once): its video plays in
// the room behind the video dialog, whose skip shows at once, with the
// step's sound on the video
// channel and `voice`; its end or the skip, once, ends it. By default (the
// main story's rooms) the end locks the input, hides the dialog, brings the
// HUD back and fades the video out over `fade`; then it marks the room's
// first entry (when its table holds one) and the click, runs "_end" and
// the entry's handlers, shows the remark and unlocks. With `marks_first`
// (the bonus chapter's) it hides the dialog, marks the click and then the
// entry and runs their handlers before it locks and fades; once faded, the
// HUD comes back, the input unlocks and the remark shows. The remark is the
// room's arrival remark unless `remark` names another. Either way the video
// goes once faded, and a load's replay of the click takes it away too
// (unless `kept`).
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
  // The fade takes no lock: the HUD comes back as the dialog hides (once
  // faded with `late_hud`), and the input stays free.
  bool free_fade = false;
  bool late_hud = false;
  // The remark and the step's `follow` come as the video ends, not once it
  // has faded.
  bool at_once = false;
  // The dialog opens from the room's PreOpen (IntroReady), so that it is
  // there as the room fades in; its skip shows after `skip_delay`.
  bool early = false;
  double skip_delay = 0;
  // A level start after it leaves the video in the scene, unattached, where
  // its replay would take it away.
  bool kept = false;
  // Where the video hangs, where not in the room itself.
  Name spot{};
  // The talk the video leads into, `into_after` seconds after its end,
  // which marks the click itself: the end marks nothing, runs "_end", keeps
  // the HUD away and holds the input until the talk starts.
  Name into{};
  double into_after = 0;
  // The end stops the video where it stands, with its sound, its subtitles
  // and the music.
  bool hushed = false;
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
  // The steps this one runs by itself, in order, by their actions (a
  // pick-up that comes with a use, a remark after a click), where
  // `chain_at` says: at its end, or as it begins (a pick-up the use takes
  // along); a pick-up runs them with its follow-up. A quit between the two
  // leaves one undone: the place's next entry runs it once this one is done
  // (a room's entry for its zoom-ins' steps too).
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
  // The steps the base's own end runs or hands over by itself (a game's win
  // that gives its follow-ups): the level load's repair tells a damaged one
  // done once the base is.
  std::vector<std::string> given{};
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
// The parts of a step past its head, by name (the Step's fields of the same
// names): a pick-up's, a win's and a talk's, which have no action of their
// own to animate or sound.
struct Parts {
  Requirements needs{};
  Looks begins{};
  Looks looks{};
  Looks opens{};
};
// A use's and a click's.
struct ActionParts {
  Name anim{}, seq{};
  Sound sound{};
  Requirements needs{};
  Looks begins{};
  Looks looks{};
  Looks opens{};
};
// A pick-up by the usual names: "spr_" plus the place's short name, "_" and
// the event's item word flies into the bar, "gfx_" plus the same is its zone;
// `begins` takes the objects that lie on or with it off the scene.
Step PickUp(Name event, Name reward, std::string_view place, Parts parts = {});
// A use by the usual names: the drop zone "gfx_" plus the place's short
// name, "_", the event's word and "_zone".
Step UseOn(Name event, Name item, std::string_view place, ActionParts parts = {});
// A click, a talk or a game's win by the usual names: its zone "gfx_" plus
// the place's short name, "_", the event and "_zone".
Step ClickOn(Name event, std::string_view place, ActionParts parts = {});
Step WinOf(Name event, std::string_view place, Parts parts = {});
// A conversation by the usual names: its zone as a click's; it plays no sound.
Step TalkOn(Name event, std::string_view place, TalkFrame talk, Parts parts = {});

}  // namespace game::kit
