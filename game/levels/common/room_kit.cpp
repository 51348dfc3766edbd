// The room kit's step engine: a place's tables installed, their records, handlers and actions, and the steps run.
#include "game/levels/common/room_kit.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/kept_text.h"
#include "engine/kept_value.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/common_impl_hints.h"
#include "game/levels/common/sound.h"
#include "game/levels/common/story_order.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/subroom/subroom.h"

namespace game::kit {

namespace {

using eng::Args;
using eng::Value;

}  // namespace

namespace {

// A video stage: `next` runs once, at the video's end or the dialog's skip,
// whichever comes first; none for a video that only starts with the first.
// A travel hides the dialog itself, once it has passed its exit. In the
// dialog the step's own lock goes as the video starts (`unlock`).
void StartVideo(const Play& p, std::function<void()> next, bool keep_dialog = false,
                std::function<void()> unlock = {}) {
  if (!p.replaces.empty()) {
    p.replaces.Hide();
    p.replaces.Detach();
  }
  struct Once {
    bool over = false;
    std::function<void()> next;
  };
  auto once = std::make_shared<Once>();
  once->next = std::move(next);
  auto end = [once] {
    if (once->over) return;
    once->over = true;
    if (once->next) once->next();
  };
  const bool dialog = p.dialog, hide = p.dialog && !keep_dialog;
  if (!dialog) unlock = {};
  const Name video = p.obj, sound = p.sound;
  if (dialog)
    eng::CallIf("interface", "DialogVideoShow", {video.str(), 1, Value([once, end, hide] {
                                                   if (once->over) return;
                                                   if (hide) eng::CallIf("interface", "DialogVideoHide");
                                                   end();
                                                 }),
                                                 p.skip_delay});
  else if (!p.spot.empty())
    Attach(video, p.spot);
  const Name voice = p.voice;
  After(dialog ? p.start_after : 0, [once, end, dialog, hide, unlock = std::move(unlock), video, sound, voice] {
    if (once->over) return;
    // The dialog blocks the scene itself and its skip button must answer.
    if (unlock) unlock();
    if (!voice.empty()) SoundVoice(voice);
    if (!sound.empty()) {
      if (dialog)
        SoundVid(sound);
      else
        Sfx(sound);
    }
    auto ended = [once, end, hide] {
      if (once->over) return;  // skipped: the dialog is gone already
      if (hide) eng::CallIf("interface", "DialogVideoHide");
      end();
    };
    if (eng::Exists(video))
      eng::O(video).video_play(ended);
    else
      ended();
  });
}

}  // namespace

void PlayVideo(const Play& video, std::function<void()> end) { StartVideo(video, std::move(end)); }

void DialogVideo(const std::string& video, const std::string& shown, std::function<void()> sounds,
                 std::function<void()> end, double skip_delay) {
  auto over = std::make_shared<bool>(false);
  std::function<void()> once = [over, end = std::move(end)] {
    if (*over) return;
    *over = true;
    if (end) end();
  };
  eng::CallIf("interface", "DialogVideoShow", {shown, 1, Value(once), skip_delay});
  Later([video, once, over, sounds = std::move(sounds)] {
    if (*over) return;
    if (eng::Exists(video))
      eng::O(video).video_play(once);
    else
      Later(once);
    if (sounds) sounds();
  });
}

namespace {
std::vector<const RoomKit*>& Kits() {
  static std::vector<const RoomKit*> kits;
  return kits;
}
}  // namespace

// An event's names kept for the run: a handler holds the event by its
// address, so that it fits in its std::function, and subscribes by the
// queue's names, so that a start allocates nothing for either. The story's
// events are a fixed set.
struct RoomKit::Names {
  const std::string* event = nullptr;
  EventQueue::Name name = 0, inv = 0, beg = 0, end = 0, med = 0;
};

const RoomKit::Names& RoomKit::Lasting(const eng::KeptText& kept) {
  // Never freed, as the kept names are not.
  static auto* names = new std::vector<std::unique_ptr<Names>>;
  const std::string& event = kept.text;
  return eng::KeptValue(*names, kept, [&] {
    static std::string named;  // each suffixed name is made in the one buffer
    auto with = [&](const char* suffix) { return EventQueue::Intern(named.assign(event).append(suffix)); };
    return Names{&kept.text, EventQueue::Intern(event), with("_inv"), with("_beg"), with("_end"), with("_med")};
  });
}

RoomKit::RoomKit(eng::Module& owner) : owner_(owner) { Kits().push_back(this); }

RoomKit::~RoomKit() { std::erase(Kits(), this); }

const std::vector<const RoomKit*>& RoomKit::All() { return Kits(); }

RoomKit* RoomKit::Of(std::string_view owner) {
  // The newest first: the start's own, should an older one still wait to go.
  // Every kit listed is a live one that listed itself.
  for (auto it = Kits().rbegin(); it != Kits().rend(); ++it)
    if ((*it)->owner_.name() == owner) return const_cast<RoomKit*>(*it);
  eng::Log("no kit of " + std::string(owner));
  return nullptr;
}

void RoomKit::GetIn(std::string_view owner, const std::string& event) {
  if (RoomKit* kit = Of(owner)) kit->Get(event);
}

eng::Module* LoadedUnit(std::string_view name) {
  eng::Module* m = eng::Engine::current() ? eng::Mod(name) : nullptr;
  if (!m) eng::Log("no unit " + std::string(name) + " is loaded");
  return m;
}

void UnitOfOtherKind(std::string_view name) { eng::Log("unit " + std::string(name) + " is of another kind"); }

void RoomKit::Clear() {
  tables_.clear();
  owned_.clear();
  by_event_.clear();
  running_.clear();
  handed_.clear();
  closing_.clear();
  marked_.clear();
  leading_.clear();
  refusals_.clear();
  traced_.clear();
  deleted_.clear();
  after_close_.clear();
  chain_close_.clear();
  entry_hooks_.clear();
  locks_.clear();
  intros_ended_.clear();
}

std::vector<std::string> RoomKit::Events() const {
  std::vector<std::string> out;
  for (const Table* t : tables_)
    for (const Step& s : t->steps) out.push_back(s.event);
  return out;
}

namespace {
// Where `key` stands, or would, in a list of (name, value) sorted by name.
template <class List>
auto SortedAt(List& list, std::string_view key) {
  return std::lower_bound(list.begin(), list.end(), key, [](const auto& e, std::string_view k) { return e.first < k; });
}
}  // namespace

const RoomKit::Entry* RoomKit::EntryOf(std::string_view event) const {
  auto it = SortedAt(by_event_, event);
  return it == by_event_.end() || it->first != event ? nullptr : &it->second;
}

const Step* RoomKit::Find(const std::string& event) const {
  const Entry* e = EntryOf(event);
  return e ? &tables_[e->table]->steps[e->step] : nullptr;
}

const Table* RoomKit::TableOf(const std::string& event) const {
  const Entry* e = EntryOf(event);
  return e ? tables_[e->table] : nullptr;
}

std::string RoomKit::Who() const { return "room kit of " + owner_.name() + ": "; }

void RoomKit::Prune(Table& table) const {
  for (Step& s : table.steps) {
    // A stage that starts with the first cannot wait for anything.
    std::erase_if(s.with, [&](const Play& p) {
      const bool starts = p.kind == Play::Anim || (p.kind == Play::Video && !p.dialog);
      const bool ignored = !p.when.events.empty() || !p.unless.events.empty() || p.wait > 0 || !starts;
      if (ignored) eng::Log("Error: " + Who() + s.event + ": a stage with the first takes no condition, pause or fade; " + p.obj + " is left out");
      return ignored;
    });
    for (const Play& p : s.then)
      if (p.kind == Play::Anim && p.wait > 0)
        eng::Log("Error: " + Who() + s.event + ": an animation stage takes no pause; " + p.obj + " plays without it");
    if (s.form != Form::Get && (!s.reward.empty() || !s.from.empty() || s.live || !s.poses.empty()))
      eng::Log("Error: " + Who() + s.event + ": a reward, a flight, a pose or a live set is a pick-up's; it is ignored");
    if (s.form != Form::Click && s.form != Form::Open && !s.intro.video.empty())
      eng::Log("Error: " + Who() + s.event + ": an intro is a click's or a first entry's; it is ignored");
    const auto& tm = s.talk.marks;
    const auto& tl = s.talk.marks_last;
    if (!tm.empty() || !tl.empty())
      if (std::find(tm.begin(), tm.end(), s.event) == tm.end() && std::find(tl.begin(), tl.end(), s.event) == tl.end())
        eng::Log("Error: " + Who() + s.event + ": its talk's marks leave the talk itself out; it would never be done");
    if (s.form != Form::Use && (!s.into.empty() || !s.travel.empty() || s.companion))
      eng::Log("Error: " + Who() + s.event + ": a talk led into, a travel or the companion is a use's; it is ignored");
    // A talk and an intro begin outside the stages.
    if (s.chain_at == ChainAt::Begin && (s.form == Form::Talk || !s.intro.video.empty())) {
      eng::Log("Error: " + Who() + s.event + ": only a step with stages runs its chain as it begins; it runs it at its end");
      s.chain_at = ChainAt::Follow;
    }
  }
}

void RoomKit::Install(Table table) {
  Prune(table);
  Add(owned_.emplace_back(std::move(table)));
}

// The kept tables by the function that makes them; never freed, since a
// handler of the last level may still read a step at exit.
template <class T>
const std::vector<Table>& RoomKit::KeptTables(T (*make)()) const {
  static auto* all = new std::unordered_map<T (*)(), std::unique_ptr<const std::vector<Table>>>;
  auto [it, added] = all->try_emplace(make);
  if (added) {
    auto tables = std::make_unique<std::vector<Table>>();
    if constexpr (std::is_same_v<T, Table>)
      tables->push_back(make());
    else
      *tables = make();
    for (Table& t : *tables) Prune(t);
    it->second = std::move(tables);
  }
  return *it->second;
}

void RoomKit::Install(Table (*make)()) { Add(KeptTables(make).front()); }

void RoomKit::Install(std::vector<Table> (*make)()) {
  for (const Table& t : KeptTables(make)) Add(t);
}

void RoomKit::Add(const Table& t) {
  if (t.place == Place::ZoomIn)
    if (CommonImpl* impl = CommonImpl::Get()) {
      // The run's copy of the name: the handler fits in its std::function.
      const std::string* zz = &EventQueue::NameOf(EventQueue::Intern(t.zz));
      impl->ZRMeventAdd("CloseAfter", *zz, [this, zz] {
        if (auto it = after_close_.find(*zz); it != after_close_.end()) {
          std::function<void()> next = std::move(it->second);
          after_close_.erase(it);
          next();
        }
        if (auto it = chain_close_.find(*zz); it != chain_close_.end()) {
          const std::vector<std::string> ended = std::move(it->second);
          chain_close_.erase(it);
          for (const std::string& ev : ended) RunChained(ev);
        }
      });
    }
  // A room's tables catch up as the room opens (its zoom-ins' steps too),
  // a view's as the view opens.
  if (const std::string place = t.place == Place::View ? t.zz.str() : t.room.str();
      !place.empty() && entry_hooks_.insert(place).second)
    if (CommonImpl* impl = CommonImpl::Get())
      impl->ZRMeventAdd("OpenAfter", place, [this, place] {
        // The hook outlives a kit that a test drops.
        if (std::find(Kits().begin(), Kits().end(), this) != Kits().end()) CatchUp(place);
      });
  // A kit is made anew at every level start: room for its usual tables and
  // steps up front, not a block for each growth.
  if (tables_.size() == tables_.capacity()) tables_.reserve(std::max<size_t>(8, 2 * tables_.size()));
  if (by_event_.size() + t.steps.size() > by_event_.capacity())
    by_event_.reserve(std::max<size_t>({32, 2 * by_event_.capacity(), by_event_.size() + t.steps.size()}));
  tables_.push_back(&t);
  const size_t ti = tables_.size() - 1;
  Check(t);
  const EventQueue::Name bound = EventQueue::Intern(t.bound.empty() ? std::string_view(kInstant) : std::string_view(t.bound));
  CommonImpl* impl = CommonImpl::Get();
  CmnHub& hub = cmn();
  for (size_t si = 0; si < t.steps.size(); ++si) {
    const Step& s = t.steps[si];
    const Names& ev = Lasting(s.event.kept());
    auto at = SortedAt(by_event_, *ev.event);
    if (at != by_event_.end() && at->first == *ev.event) {
      eng::Log("Error: " + Who() + "step " + s.event + " twice; the second is left out");
      continue;
    }
    by_event_.insert(at, {*ev.event, Entry{ti, si}});
    WriteRecord(impl, t, s);
    Subscribe(hub, ev, s, bound);
    Define(ev, s);
  }
}

void RoomKit::Check(const Table& t) {
  // The table's key among those checked: built in a buffer kept for the run,
  // and kept only the first time.
  static std::string key;
  key.clear();
  auto number = [](size_t n) {
    char digits[24];
    key.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  };
  key.append(owner_.name()).append(" ");
  number(tables_.size());
  key.append(" ").append(t.room).append(" ").append(t.zz).append(" ");
  if (!t.steps.empty()) key.append(t.steps.front().event);
  key.append(" ");
  number(t.steps.size());
  key.append(" ");
  number(G().progress_names.size());
  std::unordered_set<std::string>& done = Run().checked_tables;
  const bool checked = done.count(key) > 0;
  if (!checked) done.insert(key);
  if (!checked)
    for (const std::string& fault : order::TableFaults(t, order::RunningStory()))
      eng::Log("Error: " + Who() + "story order: " + fault);
  auto named = [&](const std::string& obj, const std::string& event) {
    if (checked || obj.empty() || eng::Exists(obj) || !traced_.insert(obj).second) return;
    eng::Log("Error: " + Who() + event + " names " + obj + ", which no scene of its place holds");
  };
  // The deleted objects are gathered at the next Put.
  deleted_sorted_ = false;
  if (checked) return;
  for (const Step& s : t.steps) {
    for (const Name* o : {&s.zone, &s.from, &s.anim, &s.get_obj, &s.use_place}) named(*o, s.event);
    for (const auto* looks : {&s.begins, &s.looks, &s.opens, &s.joint, &s.middle})
      for (const Look& l : *looks) named(l.obj, s.event);
    for (const auto* plays : {&s.then, &s.with})
      for (const Play& p : *plays) named(p.obj, s.event);
  }
  if (!t.zz_gate.empty() && t.place == Place::ZoomIn) named(t.zz_gate, t.zz);
}

void RoomKit::GatherDeleted() const {
  // Counted first: one block for the kit's list, not one per growth.
  auto each = [this](auto&& f) {
    for (const Table& t : tables())
      for (const Step& s : t.steps) {
        for (const auto* looks : {&s.begins, &s.looks, &s.opens, &s.joint, &s.middle})
          for (const Look& l : *looks)
            if (l.kind == Look::Delete) f(l.obj);
        if (!s.zone.empty() && !s.keeps_zone) f(s.zone);
      }
  };
  size_t n = 0;
  each([&](const Name&) { ++n; });
  deleted_.clear();
  deleted_.reserve(n);
  each([&](const Name& obj) { deleted_.push_back(obj); });
  std::sort(deleted_.begin(), deleted_.end());
  deleted_.erase(std::unique(deleted_.begin(), deleted_.end()), deleted_.end());
  deleted_sorted_ = true;
}

void RoomKit::Put(const std::vector<Look>& looks) const {
  // Gathered once the tables are in, not at every install.
  if (!deleted_sorted_) GatherDeleted();
  for (const Look& l : looks) {
    // Gone by its own table's hand: a lasting look on it has nothing to set.
    if (!eng::Exists(l.obj) && std::binary_search(deleted_.begin(), deleted_.end(), std::string_view(l.obj)))
      continue;
    kit::Apply(l);
  }
}

void RoomKit::Refused() const {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl || !impl->LockStateNow()) return;
  // It goes now, or with the running action that holds the input.
  bool running = false, held = false;
  for (const RoomKit* kit : Kits()) {
    running = running || !kit->running_.empty();
    for (const auto& own : kit->locks_) held = held || own.second.held();
  }
  if (!running || held) impl->DropBareLock();
}

bool RoomKit::Claim(const std::string& event) {
  if (!Find(event) || Done(event) || running_.count(event) || !Ready(event)) return false;
  running_.insert(event);
  return true;
}

void RoomKit::TakeLock(const std::string& event) {
  locks_[event] = HeldLock::Take();
  // A bare lock on was handed to the step by its caller, or by the action
  // it goes on from: it goes with the step's own.
  if (CommonImpl* impl = CommonImpl::Get()) impl->DropBareLock();
}

void RoomKit::Release(const std::string& event) {
  running_.erase(event);
  closing_.erase(event);
  marked_.erase(event);
  locks_.erase(event);
}

bool RoomKit::Ready(const std::string& event) const {
  const Step* s = Find(event);
  if (!s) return false;
  for (const std::string& e : s->needs.events) {
    if (e == event || Done(e)) continue;
    // A partner that waits for this step in turn: done in either order.
    const Step* other = Find(e);
    if (other && std::find(other->needs.events.begin(), other->needs.events.end(), event) != other->needs.events.end())
      continue;
    return false;
  }
  return true;
}

void RoomKit::WriteRecord(CommonImpl* impl, const Table& t, const Step& s) {
  // Nobody is led to a first entry: it writes no record.
  if (!impl || s.no_record || s.form == Form::Open) return;
  // Made in place; a record of the same event from elsewhere is replaced whole.
  HintRecord& rec = FreshHint(impl->hint, s.event);
  // The records are made anew at every start: they share the texts kept for
  // the run instead of copying the table's.
  static const HintStr kNone;
  auto text = [](const Name& v) -> const HintStr& { return v.empty() ? kNone : HintText(v.kept()); };
  rec.room = text(t.room);
  rec.zz = text(t.zz);
  rec.zz_gate = text(t.zz_gate);
  rec.customhint = s.customhint;
  static const HintStr &kGet = HintText("get"), &kUse = HintText("use"), &kClick = HintText("click");
  switch (s.form) {
    case Form::Get:
      rec.type = kGet;
      rec.get_obj = text(s.get_obj.empty() ? s.from : s.get_obj);
      break;
    case Form::Use:
      rec.type = kUse;
      rec.inv_obj = text(s.item);
      rec.use_place = text(s.use_place.empty() ? s.zone : s.use_place);
      break;
    case Form::Click:
    case Form::Win:
    case Form::Talk:
      rec.type = kClick;
      rec.use_place = text(s.use_place.empty() ? s.zone : s.use_place);
      break;
    case Form::Open: break;
  }
}

// The bare set in the order inventory, begin, end, logic, which a level
// load replays; uses, clicks and wins also the live set that their action
// runs. In a room the begin and end handlers and the live inventory handler
// wait for the place; the rest runs at once.
void RoomKit::Subscribe(CmnHub& c, const Names& names, const Step& s, EventQueue::Name bound) {
  const std::string* ev = names.event;
  constexpr EventQueue::Name instant = EventQueue::kInstantName;
  if (s.form == Form::Open) {
    c.AddSubscriber(names.name, [this, ev] { Logic(*ev); }, instant);
    c.AddSubscriber(names.name, [this, ev] { End(*ev); }, bound);
    return;
  }
  const bool has_inv = s.form == Form::Get || s.form == Form::Use;
  if (has_inv) c.AddSubscriber(names.name, [this, ev] { Inv(*ev); }, instant);
  c.AddSubscriber(names.name, [this, ev] { Beg(*ev); }, bound);
  c.AddSubscriber(names.name, [this, ev] { End(*ev); }, bound);
  c.AddSubscriber(names.name, [this, ev] { Logic(*ev); }, instant);
  if (!s.middle.empty()) {
    c.AddSubscriber(names.name, [this, ev] { Med(*ev); }, bound);
    c.AddSubscriber(names.med, [this, ev] { Med(*ev); }, bound);
  }
  if (s.form == Form::Get && !s.live) return;
  if (has_inv) c.AddSubscriber(names.inv, [this, ev] { Inv(*ev); }, bound);
  c.AddSubscriber(names.beg, [this, ev] { Beg(*ev, true); }, bound);
  c.AddSubscriber(names.end, [this, ev] { End(*ev); }, bound);
  c.AddSubscriber(names.end, [this, ev] { Logic(*ev); }, instant);
}

void RoomKit::Define(const Names& names, const Step& s) {
  if (owner_.Has(s.event)) return;
  const std::string* ev = names.event;
  switch (s.form) {
    case Form::Get:
      owner_.Def(*ev, [this, ev](const Args&) -> Value { return Get(*ev), Value(); });
      break;
    case Form::Use:
      owner_.Def(*ev, [this, ev](const Args& a) -> Value { return Use(*ev, eng::Arg(a, 0).str()), Value(); });
      break;
    case Form::Click:
      if (!s.intro.video.empty())
        owner_.Def(*ev, [this, ev](const Args&) -> Value { return Intro(*ev), Value(); });
      else
        owner_.Def(*ev, [this, ev](const Args&) -> Value { return Click(*ev), Value(); });
      break;
    case Form::Win:
      owner_.Def(*ev, [this, ev](const Args&) -> Value { return Win(*ev), Value(); });
      break;
    case Form::Talk:
      owner_.Def(*ev, [this, ev](const Args&) -> Value { return Talk(*ev), Value(); });
      break;
    case Form::Open:
      // The room's Open calls Enter.
      break;
  }
}

void RoomKit::Inv(const std::string& event) {
  const Step* s = Find(event);
  const Table* t = TableOf(event);
  if (!s || !t) return;
  if (s->inv) {
    s->inv();
    return;
  }
  if (s->form == Form::Use) {
    if (CommonImpl* impl = CommonImpl::Get())
      impl->Call("ProcessMultiUseAll", {std::string(WithoutPrefix(s->item, "inv_")), std::string(WithoutPrefix(event, "use_"))});
    return;
  }
  if (s->form != Form::Get) return;
  if (!s->reward.empty()) eng::CallIf("interface", "InventoryItemAdd", {s->reward.str(), s->from.str(), s->flight_end});
  // A finished compound item leaves with its last pick-up.
  CommonImpl* impl = CommonImpl::Get();
  if (t->place == Place::View && impl && impl->ZzCompleteCheck(event))
    eng::CallIf("interface", "InventoryItemRemove", {t->zz_gate.str()});
}

void RoomKit::Beg(const std::string& event, bool force) {
  const Step* s = Find(event);
  if (!s || (s->form == Form::Win && !force && !Done(event))) return;
  if (!s->zone.empty() && !s->keeps_zone) kit::Apply(Delete(s->zone));
  Put(s->begins);
  if (s->after_beg) s->after_beg();
}

void RoomKit::End(const std::string& event) {
  const Step* s = Find(event);
  if (!s || (s->form == Form::Win && !Done(event))) return;
  // A live intro takes its video away once faded; a replay at once.
  if (!s->intro.video.empty() && !s->intro.kept && !Running(event)) Del(s->intro.video);
  Put(s->looks);
  if (!s->joint.empty() && Due(s->needs, {})) Put(s->joint);
  if (s->after_end) s->after_end();
  GateCheck(event);
}

void RoomKit::GateCheck(const std::string& event) {
  const Table* t = TableOf(event);
  const Step* s = Find(event);
  // A step without a record does not count towards its place.
  if (!t || !s || s->no_record || t->place != Place::ZoomIn || t->zz_gate.empty()) return;
  CommonImpl* impl = CommonImpl::Get();
  if (impl && impl->ZzCompleteCheck(event) && eng::Exists(t->zz_gate))
    eng::O(t->zz_gate).visible(false).input(false);
}

void RoomKit::Logic(const std::string& event) {
  const Step* s = Find(event);
  if (!s || (s->form == Form::Win && !Done(event))) return;
  CommonImpl* impl = CommonImpl::Get();
  if (!s->needs.events.empty() && !(impl && impl->CheckRequirements(s->needs))) return;
  Put(s->opens);
  if (s->after_logic) s->after_logic();
}

void RoomKit::Med(const std::string& event) {
  const Step* s = Find(event);
  if (!s || (s->form == Form::Win && !Done(event))) return;
  Put(s->middle);
}

void RoomKit::Sound(const Step& s) const {
  if (!s.sound.silent()) eng::CallIf("common_impl", "SoundSfx", {s.sound.For(s.event)});
}

void RoomKit::PlayAll(const Step& s, size_t i, std::function<void()> end) {
  // The first animation is the step's own; its followers play when due.
  while (i > 0 && i <= s.then.size() && !Due(s.then[i - 1].when, s.then[i - 1].unless)) ++i;
  if (i > s.then.size()) {
    end();
    return;
  }
  const std::string ev = s.event;
  auto next = [this, ev, i, end = std::move(end)]() mutable {
    if (const Step* st = Find(ev)) PlayAll(*st, i + 1, std::move(end));
  };
  if (i == 0) {
    Sound(s);
    for (const Play& p : s.with) {
      if (p.before) p.before();
      if (p.kind == Play::Video) {
        StartVideo(p, {});
        continue;
      }
      if (!p.sound.empty()) eng::CallIf("common_impl", "SoundSfx", {p.sound});
      if (eng::Exists(p.obj)) eng::O(p.obj).play(p.seq);
    }
    ld().AnimPlay(s.anim, s.seq, std::move(next));
    return;
  }
  const Play& p = s.then[i - 1];
  if (p.before) p.before();
  if (!p.sound.empty() && p.kind != Play::Video) eng::CallIf("common_impl", "SoundSfx", {p.sound});
  switch (p.kind) {
    case Play::Pause: ld().StartTimer(p.wait, std::move(next)); break;
    case Play::Fading: Fade(p.obj, p.from, p.to, p.wait, std::move(next)); break;
    case Play::Anim: ld().AnimPlay(p.obj, p.seq, std::move(next)); break;
    case Play::Video: StartVideo(p, std::move(next), !s.travel.empty(), [this, ev] { FreeLock(ev); }); break;
    case Play::Closing: {
      const Table* t = TableOf(ev);
      Common* c = Common::Get();
      const bool open = t && c && c->GetCurrentSubRoom() == t->zz;
      CloseUnchecked(ev);
      if (p.wait < 0 && open) {
        after_close_[t->zz] = std::move(next);
        break;
      }
      if (p.wait > 0)
        ld().StartTimer(p.wait, std::move(next));
      else
        next();
      break;
    }
  }
}

void RoomKit::Start(const Step& s, std::function<void()> end) {
  const std::string ev = s.event;
  auto go = [this, ev, end = std::move(end)]() mutable {
    const Step* st = Find(ev);
    if (!st) return;
    PlayAll(*st, 0, std::move(end));
    // Looked up again: a step without stages may have ended a level start.
    if (const Step* now = Find(ev); now && now->chain_at == ChainAt::Begin) RunChained(ev, true);
  };
  auto begin = [this, ev, go = std::move(go)]() mutable {
    const Step* st = Find(ev);
    if (st && st->prelude)
      st->prelude(std::move(go));
    else
      go();
  };
  if (!s.companion) {
    begin();
    return;
  }
  // The action waits for the companion's jump to end.
  if (eng::Has("interface", "HelperJump"))
    eng::Call("interface", "HelperJump", {Value(std::function<void()>(std::move(begin)))});
  else
    Later(std::move(begin));
}

void RoomKit::CloseUnchecked(const std::string& event) {
  const Table* t = TableOf(event);
  if (!t || t->place != Place::ZoomIn) return;
  if (eng::Exists(t->zz_gate)) eng::O(t->zz_gate).visible(false).input(false);
  Common* c = Common::Get();
  if (c && c->GetCurrentSubRoom() == t->zz)
    if (CommonImpl* impl = CommonImpl::Get()) impl->CloseSubRoom();
}

std::vector<std::string> MarksOf(const Step& s, const std::vector<std::string>& led) {
  const bool talk = s.form == Form::Talk;
  if (talk && (!s.talk.marks.empty() || !s.talk.marks_last.empty())) return s.talk.marks;
  std::vector<std::string> marks;
  if (talk) marks = led;
  marks.insert(marks.end(), s.also_done.begin(), s.also_done.end());
  // A talk whose other marks come first names its pick-up among them.
  if (talk && !s.talk.gives.empty() &&
      std::find(s.also_done.begin(), s.also_done.end(), s.talk.gives) == s.also_done.end())
    marks.push_back(s.talk.gives);
  if (talk)
    for (const TalkFrame::Gift& g : s.talk.gifts) marks.push_back(g.event);
  if (!s.marked_later && s.into.empty()) marks.push_back(s.event);
  return marks;
}

void RoomKit::Mark(const Step* s, const std::string& event) {
  if (!s) {
    cmn().SetEventDone(event);
    return;
  }
  std::vector<std::string> led;
  if (s->form == Form::Talk)
    for (const Table& t : tables())
      for (const Step& use : t.steps)
        if (use.into == event) {
          leading_.erase(use.event);
          led.push_back(use.event);
        }
  for (const std::string& m : MarksOf(*s, led)) cmn().SetEventDone(m);
}

void RoomKit::MarkNow(const std::string& event) {
  if (!Running(event)) {
    eng::Log(Who() + event + " is marked ahead of its end only while it runs");
    return;
  }
  if (marked_.insert(event).second) Mark(Find(event), event);
}

void RoomKit::Finish(const std::string& event) {
  running_.erase(event);
  closing_.erase(event);
  const Step* s = Find(event);
  if (!marked_.erase(event)) Mark(s, event);
  cmn().CallEventHandler(event + "_end");
  if (s && s->chain_at == ChainAt::BeforeUnlock) RunChained(event);
  if (const Step* st = Find(event); st && st->before_unlock) st->before_unlock();
  // A step that took no lock frees none: it could be another action's.
  const bool took_none = s && (!s->travel.empty() || (s->form == Form::Talk && s->talk.leaves_lock));
  auto own = locks_.find(event);
  const bool holds = own != locks_.end();
  if (s && s->unlock) {
    // Handed on: the lock outlives the step, and what it starts frees it.
    if (holds && own->second.held()) Lock(1);
    if (holds) locks_.erase(own);
    s->unlock();
  } else if (holds) {
    locks_.erase(own);
    // A bare lock taken while it ran was handed to it.
    if (CommonImpl* impl = CommonImpl::Get()) impl->DropBareLock();
  } else if (!took_none) {
    // A hand-written action's bare lock, or a talk closing's.
    Lock(0);
  }
  if (s && s->companion) eng::CallIf("interface", "HelperReturn");
  if (const Step* st = Find(event); st && st->form == Form::Talk) {
    if (!st->talk.remark.empty()) ld().ShowBbt(st->talk.remark);
    for (const std::string& m : st->talk.marks_last) cmn().SetEventDone(m);
  }
  CloseIfComplete(event);
  GoOn(event, true);
  const Step* st = Find(event);
  if (st && !st->into.empty()) {
    leading_.insert(event);
    Talk(st->into);
  }
}

void RoomKit::GoOn(const std::string& event, bool finished) {
  const Step* s = Find(event);
  if (!s) return;
  if (s->chain_at == ChainAt::ZoomClosed) {
    const Table* t = TableOf(event);
    Subroom* layer = Subroom::Get();
    // Shown or still shrinking: its Close runs them.
    if (t && t->place == Place::ZoomIn && layer && layer->open_zoom() == t->zz)
      chain_close_[t->zz].push_back(event);
    else
      RunChained(event);
  } else if (s->chain_at == ChainAt::Follow || !finished) {
    RunChained(event);
  }
  if (const Step* st = Find(event); st && st->follow) st->follow();
}

void RoomKit::RunChained(const std::string& event, bool undone_only) {
  const Step* s = Find(event);
  if (!s || s->chained.empty()) return;
  // A copy: a chained step may end a level start that clears the tables.
  const std::vector<std::string> next = s->chained;
  const Table* t = TableOf(event);
  const std::string module = t ? t->module.str() : owner_.name();
  for (const std::string& ev : next)
    if (!undone_only || (!Done(ev) && !running_.count(ev))) eng::CallIf(module, ev);
}

void RoomKit::CatchUp(const std::string& place) {
  std::vector<std::string> ended;
  for (const Table& t : tables())
    if ((t.place == Place::View ? t.zz.str() : t.room.str()) == place)
      for (const Step& s : t.steps)
        if (!s.chained.empty() && Done(s.event) &&
            std::any_of(s.chained.begin(), s.chained.end(),
                        [this](const std::string& next) { return !Done(next) && !running_.count(next); }))
          ended.push_back(s.event);
  for (const std::string& ev : ended) {
    eng::Log("kit: " + ev + " ended without its chained steps; they run at the entry of " + place);
    RunChained(ev, true);
  }
}

void RoomKit::Travel(const std::string& event) {
  const Table* t = TableOf(event);
  const Step* s = Find(event);
  if (!t || !s) return;
  const Name exit = s->travel;
  if (eng::Exists(t->room)) eng::O(t->room).color(0, 0, 0);
  Finish(event);
  if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(exit);
  eng::CallIf("interface", "DialogVideoHide");
}

void RoomKit::Untint(const std::string& room) {
  if (eng::Exists(room)) eng::O(room).color(1, 1, 1);
}

void RoomKit::Use(const std::string& event, const std::string& item) {
  if (!Claim(event)) {
    Refused();
    return;
  }
  const Step* s = Find(event);
  if (!item.empty()) eng::O(item).visible(false);
  cmn().CallEventHandler(event + "_inv");
  cmn().CallEventHandler(event + "_beg");
  const bool travel = !s->travel.empty();
  if (!travel && !s->unlocked) TakeLock(event);
  Start(*s, [this, event, item, travel] {
    if (!item.empty()) eng::O(item).visible(true);
    if (travel)
      Travel(event);
    else
      Finish(event);
  });
}

void RoomKit::Click(const std::string& event) {
  if (!Claim(event)) {
    Refused();
    return;
  }
  const Step* s = Find(event);
  cmn().CallEventHandler(event + "_beg");
  if (!s->unlocked) TakeLock(event);
  Start(*s, [this, event] { Finish(event); });
}

void RoomKit::Win(const std::string& event) {
  if (!Claim(event)) {
    Refused();
    return;
  }
  const Step* s = Find(event);
  cmn().CallEventHandler(event + "_beg");
  TakeLock(event);
  if (!s->game.empty()) WinButtons(s->game, false);
  Start(*s, [this, event] { Finish(event); });
}

void RoomKit::GetTurned(const std::string& event, const std::string& obj, const std::string& place) {
  const bool turn = !Done(event) && !running_.count(event) && eng::Exists(obj) && (place.empty() || eng::Exists(place));
  const double angle = turn ? eng::O(obj).world_angle() - (place.empty() ? 0 : eng::O(place).world_angle()) : 0;
  Get(event);
  if (turn && eng::Exists(obj)) eng::O(obj).angle(angle);
}

void RoomKit::Get(const std::string& event) {
  // Run both by the closing view and by a chain, a pick-up counts once.
  const Step* s = Find(event);
  // Played like a use without an item: its live set, the lock, the stages.
  const bool locks = s && s->live && !s->anim.empty();
  if (!s || Done(event) || running_.count(event) || (locks && !Claim(event))) {
    if (locks) Refused();
    return;
  }
  // A press on a pick-up's place before what it waits for is done gives nothing.
  if (!Ready(event)) {
    eng::Log(Who() + event + " waits for its needs; nothing is given");
    return;
  }
  if (locks) {
    Put(s->poses);
    cmn().CallEventHandler(event + "_inv");
    cmn().CallEventHandler(event + "_beg");
    TakeLock(event);
    Start(*s, [this, event] { Finish(event); });
    return;
  }
  Put(s->poses);
  cmn().SetEventDone(event);
  cmn().CallEventHandler(event);
  CloseIfComplete(event);
  GoOn(event, false);
}

bool RoomKit::GiveNow(const std::string& event) {
  if (!Claim(event)) return false;
  Release(event);
  Mark(Find(event), event);
  cmn().CallEventHandler(event);
  return true;
}

void RoomKit::CloseIfComplete(const std::string& event) {
  const Step* s = Find(event);
  const Table* t = TableOf(event);
  if (!s || !t || s->no_record) return;
  CommonImpl* impl = CommonImpl::Get();
  if (t->place == Place::View) {
    const bool picks = s->form == Form::Get || s->form == Form::Win;
    // Another step finishes a view whose pick-ups were done before it only
    // when it is played again after a damaged save: the base item leaves
    // the bar as with the last pick-up.
    const bool again = !picks && std::any_of(t->steps.begin(), t->steps.end(),
                                             [](const Step& st) { return st.form == Form::Get; });
    if ((!picks && !again) || !impl || !impl->ZzCompleteCheck(event)) return;
    if (again) eng::CallIf("interface", "InventoryItemRemove", {t->zz_gate.str()});
    eng::CallIf("common_impl", "HideComplexItem");
    return;
  }
  // Only the zoom-in the step belongs to, and only while it is open.
  if (t->place != Place::ZoomIn) return;
  Common* c = Common::Get();
  if (!c || c->GetCurrentSubRoom() != t->zz) return;
  if (impl && impl->ZzCompleteCheck(event)) impl->CloseSubRoom();
}

void RoomKit::Talk(const std::string& event) {
  const Step* s = Find(event);
  CommonImpl* impl = CommonImpl::Get();
  if (!s || s->form != Form::Talk || !impl || impl->conversation.running() ||
      (s->talk.may_start && !s->talk.may_start())) {
    Refused();
    return;
  }
  // A talk that a use leads into starts from that use's end; from its own
  // zone too once the use is done and the talk is not (a load's repair left
  // the talk to play again).
  bool led = false, leads = false;
  for (const Table& t : tables())
    for (const Step& use : t.steps)
      if (use.into == event) {
        led = true;
        leads |= leading_.count(use.event) > 0 || Done(use.event);
      }
  if ((led && !leads) || !Claim(event)) {
    Refused();
    return;
  }
  cmn().CallEventHandler(event + "_beg");
  if (!s->talk.leaves_lock) Lock(0);
  const std::string trigger = s->talk.trigger.empty() ? event + "_func_end" : s->talk.trigger.str();
  owner_.Def(trigger, [this, event](const Args&) -> Value { return TalkEnd(event), Value(); });
  impl->conversation.dialog_character_loc = s->talk.character;
  eng::Json voices = eng::Json::array();
  for (const std::string& v : s->talk.voices) voices.push_back(v);
  eng::Call("common_impl", "Start", {s->talk.who.str(), s->talk.phrases, Value(), Value(), true, trigger, voices});
}

void RoomKit::HandOver(const Step& s) {
  if (!s.talk.gives.empty() && handed_.insert(s.event).second) cmn().CallEventHandler(s.talk.gives);
}

void RoomKit::Phrase(const std::string& who, int n) {
  for (const Table& t : tables())
    for (const Step& s : t.steps) {
      if (s.form != Form::Talk || s.talk.who != who) continue;
      if (n >= 1 && n < s.talk.phrases)
        if (CommonImpl* impl = CommonImpl::Get()) impl->conversation.continue_visible = true;
      if (s.talk.phrase) s.talk.phrase(n);
      if (n >= s.talk.phrases) HandOver(s);
      for (const TalkFrame::Gift& g : s.talk.gifts)
        if (g.phrase == n || (g.phrase <= 0 && n >= s.talk.phrases)) cmn().CallEventHandler(g.event);
      return;
    }
}

void RoomKit::TalkEnd(const std::string& event) {
  const Step* s = Find(event);
  if (!s || !Ending(event)) return;
  // Skipped before its last phrase, the talk still hands its item over.
  HandOver(*s);
  for (const TalkFrame::Gift& g : s->talk.gifts) {
    // An item the bar took has left its hub: it came at its phrase.
    const std::string hub = eng::Exists(g.item) ? eng::O(g.item).parent().name() : "";
    if (hub.size() >= 8 && hub.compare(hub.size() - 8, 8, "_inv_hub") == 0) cmn().CallEventHandler(g.event);
  }
  auto end = [this, event] {
    if (Running(event)) Finish(event);
  };
  if (s->talk.closing_locks) TakeLock(event);
  if (s->talk.closing)
    s->talk.closing(end);
  else
    end();
}

void CutSceneWidgets(bool shown) {
  if (CommonImpl* impl = CommonImpl::Get())
    impl->SetWidgetsVisible(Value(shown ? "DialogVideoHide" : "DialogVideoShow"), Value(shown ? 1 : 0), false);
}

void RoomKit::IntroReady(const std::string& event) {
  const Step* s = Find(event);
  const Table* t = TableOf(event);
  if (!s || !t || s->intro.video.empty() || Done(event)) return;
  if (s->intro.early)
    eng::CallIf("interface", "DialogVideoShow",
                {"", 1, Value(std::function<void()>([this, event] { IntroEnd(event); })), s->intro.skip_delay});
  if (!eng::Exists(s->intro.video)) return;
  Attach(s->intro.video, s->intro.spot.empty() ? t->room : s->intro.spot);
  eng::O(s->intro.video).alpha(1);
}

void RoomKit::Intro(const std::string& event) {
  const Step* s = Find(event);
  if (!s || (s->form != Form::Click && s->form != Form::Open) || s->intro.video.empty() || !Claim(event)) {
    Refused();
    return;
  }
  intros_ended_.erase(event);
  cmn().CallEventHandler(event + "_beg");
  CutSceneWidgets(false);
  const Name voice = s->intro.voice;
  const std::string sound = s->sound.For(event);
  std::function<void()> sounds = [sound, voice] {
    if (!sound.empty()) SoundVid(sound);
    if (!voice.empty()) SoundVoice(voice);
  };
  std::function<void()> end = [this, event] { IntroEnd(event); };
  const std::string video = s->intro.video.str();
  if (!s->intro.early) {
    DialogVideo(video, "", sounds, end, s->intro.skip_delay);
    return;
  }
  // The dialog opened with the room: only the video is left to start.
  Later([this, event, video, sounds, end] {
    if (intros_ended_.count(event) || !Running(event)) return;
    if (eng::Exists(video))
      eng::O(video).video_play(end);
    else
      Later(end);
    sounds();
  });
}

// The video's end or the dialog's skip, once.
void RoomKit::IntroEnd(const std::string& event) {
  const Step* s = Find(event);
  if (!s || !Running(event) || !intros_ended_.insert(event).second) return;
  const bool first = s->intro.marks_first, free = s->intro.free_fade, at_once = s->intro.at_once;
  const bool late_hud = first && (!free || s->intro.late_hud);
  auto remark = [this, event] {
    const Step* st = Find(event);
    if (!st) return;
    if (!st->intro.remark.empty())
      ld().ShowBbt(st->intro.remark);
    else if (CommonImpl* impl = CommonImpl::Get(); impl && TableOf(event))
      impl->ShowBbtOpn(TableOf(event)->room);
  };
  auto follow = [this, event] {
    GoOn(event, false);
  };
  if (s->intro.hushed) {
    eng::CallIf("interface", "DialogVideoSubtitleHide");
    SoundVid(0);
    SoundTheme(0);
    if (eng::Exists(s->intro.video)) eng::O(s->intro.video).video_pause();
  }
  eng::CallIf("interface", "DialogVideoHide");
  if (!s->intro.into.empty()) {
    IntroInto(event);
    return;
  }
  if (first) IntroMarks(event);
  if (!late_hud) CutSceneWidgets(true);
  if (!free) TakeLock(event);
  if (at_once) {
    remark();
    follow();
  }
  Fade(s->intro.video.str(), 1, 0, s->intro.fade, [this, event, first, free, late_hud, at_once, remark, follow] {
    running_.erase(event);
    intros_ended_.erase(event);
    if (!first) IntroMarks(event);
    const Step* after = Find(event);
    if (!after) return;
    if (late_hud) CutSceneWidgets(true);
    if (first && !free) locks_.erase(event);
    Del(after->intro.video);
    if (!at_once) remark();
    if (!first) locks_.erase(event);
    if (!at_once) follow();
  });
}

// An intro that leads into a talk: the talk marks it, and the input stays
// held from the video's end to the talk's start.
void RoomKit::IntroInto(const std::string& event) {
  const Step* s = Find(event);
  if (!s) return;
  cmn().CallEventHandler(event + "_end");
  TakeLock(event);
  const std::string video = s->intro.video.str();
  Fade(video, 1, 0, s->intro.fade, [video] { Del(video); });
  After(s->intro.into_after, [this, event] {
    const Step* st = Find(event);
    Release(event);
    intros_ended_.erase(event);
    if (st) Talk(st->intro.into);
  });
}

// The intro's marks and handlers: the main story's rooms mark the first
// entry and then the click, the bonus chapter's the click first; a room
// that lists them marks those alone.
void RoomKit::IntroMarks(const std::string& event) {
  const Step* s = Find(event);
  const Table* t = TableOf(event);
  if (!s || !t) return;
  std::string entry;
  for (const Step& e : t->steps)
    if (e.form == Form::Open) entry = e.event;
  const std::vector<std::string>& listed = s->intro.marks;
  if (!listed.empty()) {
    for (const std::string& m : listed) cmn().SetEventDone(m);
    if (std::find(listed.begin(), listed.end(), entry) == listed.end()) entry.clear();
  } else {
    const bool first = s->intro.marks_first, apart = !entry.empty() && entry != event;
    if (!first && apart) cmn().SetEventDone(entry);
    cmn().SetEventDone(event);
    if (first && apart) cmn().SetEventDone(entry);
  }
  cmn().CallEventHandler(event + "_end");
  if (!entry.empty()) cmn().CallEventHandler(entry);
}

void RoomKit::Enter(const std::string& event, const std::string& room, bool remark) {
  if (!Find(event)) {
    eng::Log("Error: room kit of " + owner_.name() + ": no first entry " + event);
    return;
  }
  if (Done(event)) return;
  cmn().SetEventDone(event);
  cmn().CallEventHandler(event);
  if (CommonImpl* impl = CommonImpl::Get(); impl && remark) impl->ShowBbtOpn(room);
}

}  // namespace game::kit

namespace game::kit {

std::string RefusalRemark(const Refusal& r) { return std::string(kNeedPrefix) + r.need; }

void RoomKit::DefRefusal(Refusal r) {
  const Name name = r.name;
  refusals_[name] = std::move(r);
  owner_.Def(name, [this, name](const Args&) -> Value { return Refuse(name), Value(); });
}

void RoomKit::Refuse(const std::string& name) {
  auto it = refusals_.find(name);
  if (it == refusals_.end() || running_.count(name)) return;
  running_.insert(name);
  const Refusal& r = it->second;
  TakeLock(name);
  auto end = [this, name] {
    running_.erase(name);
    auto at = refusals_.find(name);
    if (at == refusals_.end()) return;
    const Refusal& rr = at->second;
    // The refusal's video gives the spot back to the set it stood in for.
    if (!rr.set.empty() && !rr.video.empty() && eng::Exists(rr.video)) {
      eng::O(rr.video).video_stop();
      eng::O(rr.video).detach();
    }
    ld().ShowBbt(RefusalRemark(rr));
    if (!rr.set.empty()) rr.set.Play();
    locks_.erase(name);
  };
  if (!r.set.empty()) r.set.Detach();
  const std::string sound = r.sound.For(name);
  if (r.video.empty()) {
    if (!sound.empty()) Sfx(sound);
    ld().AnimPlay(r.anim, r.seq, end);
    return;
  }
  if (!r.spot.empty()) Attach(r.video, r.spot);
  const Name video = r.video;
  Later([video, sound, end] {
    if (!sound.empty()) Sfx(sound);
    if (eng::Exists(video))
      eng::O(video).video_play(end);
    else
      end();
  });
}

void RoomKit::DefButtons(std::vector<PlaceButtons> places) {
  auto all = std::make_shared<std::vector<PlaceButtons>>(std::move(places));
  for (bool reset : {true, false})
    owner_.Def(reset ? "Reset" : "Skip", [all, reset](const Args&) -> Value {
      const std::string at = ShownPlace();
      for (const PlaceButtons& p : *all)
        if (p.place == at) {
          const std::function<void()>& f = reset ? p.reset : p.skip;
          if (f) f();
        }
      return {};
    });
}

void FreeLockIn(std::string_view owner, const std::string& event) {
  if (RoomKit* kit = RoomKit::Of(owner)) kit->FreeLock(event);
}

void MarkNowIn(std::string_view owner, const std::string& event) {
  if (RoomKit* kit = RoomKit::Of(owner)) kit->MarkNow(event);
}

}  // namespace game::kit
