// The story-action forms shared by rooms, zoom-ins and compound-item views.
// A place describes its steps as a table; the kit writes their hint records,
// subscribes their handlers and defines their actions, and the place writes
// by hand only what departs from the forms.
//
// Which form serves which need:
//   a step of the story     Step in a Table: PickUp, UseOn, ClickOn, WinOf,
//                           TalkOn (the event, item and place, then the
//                           parts by name: Parts, ActionParts), FirstEntry;
//                           its hooks (prelude, before_unlock, follow,
//                           unlock), each said where it runs
//   a step that runs more   Step::chained (where: ChainAt; as it begins:
//                           ChainAt::Begin); the next entry runs one a
//                           quit left undone
//   tables                  RoomTable, ZoomInTable, ViewTable; MoveTables,
//                           Moved for braced lists
//   lasting looks           Look (On, Off, Show, ..., Angle) in Looks; Apply
//   looks held for a while  When (once done), Unless (until done)
//   is an event done        Done; a list of events: CheckRequirements
//   runs once               RoomKit::Claim / Release, the one re-entry guard;
//                           an action with two ends: RoomKit::Ending
//   marks before the end    RoomKit::MarkNow (a won scene's dialog between);
//                           inside a kept table's stage: MarkNowIn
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

#include "game/levels/common/room_kit_forms.h"

namespace game::kit {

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
  // A claimed action's marks given ahead of its end (a dialog between that
  // a quit may close, a stage the next step waits for): its Finish marks
  // none of them again. Refused, with a trace line, while it does not run.
  void MarkNow(const std::string& event);
  // Whether the step's own prerequisites are done (see Step::needs).
  bool Ready(const std::string& event) const;

  // The forms, for the actions and for hand-written ones that reuse them.
  void Use(const std::string& event, const std::string& item);
  void Click(const std::string& event);
  // Marks the event done and runs its bare handlers; one done does nothing.
  void Get(const std::string& event);
  // A step its own handler gives at once, whatever its form (a pick-up whose
  // close comes later, a look round a remark follows): its marks and bare
  // handlers, once. False, giving nothing, when Claim refuses it; what
  // follows is the caller's.
  bool GiveNow(const std::string& event);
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
  void IntroInto(const std::string& event);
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
  std::set<std::string> marked_;   // running actions already marked (MarkNow)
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

// A kept table's form of RoomKit::FreeLock: the step's own hold, in the
// live kit of that unit, goes early (a stage that hands the input back).
void FreeLockIn(std::string_view owner, const std::string& event);
// A kept table's form of RoomKit::MarkNow: the running step, in the live
// kit of that unit, marked inside a stage (before a close the next step
// waits for).
void MarkNowIn(std::string_view owner, const std::string& event);

}  // namespace game::kit
