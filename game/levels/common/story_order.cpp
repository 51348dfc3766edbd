#include "game/levels/common/story_order.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>

#include "engine/engine.h"
#include "game/levels/common/ho_frame.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "game/shared/common/names.h"

namespace game::order {

namespace {

// Where each listed event first stands, and how many times it is listed.
struct Where {
  size_t first = 0;
  size_t count = 0;
};
// Keyed by views of the kept list's names.
using PositionMap = std::unordered_map<std::string_view, Where>;

// Where each listed event stands. Each place's tables are checked
// against the same list at every level start: the positions of the last
// list are kept while the list stays the same.
struct Kept {
  std::vector<std::string> names;
  PositionMap at;
  uint64_t version = 0;  // one more at each new list
};

Kept& Last() {
  static Kept k;
  return k;
}

// The running story, and the version of the list it was copied from.
Story& Running() {
  static Story story;
  return story;
}
uint64_t& RunningVersion() {
  static uint64_t v = 0;
  return v;
}

const PositionMap& Positions(const std::vector<std::string>& names) {
  Kept& k = Last();
  // The running story's list was compared with the kept one when it was
  // taken: no second comparison for each table.
  if (k.version && &names == &Running().names && RunningVersion() == k.version) return k.at;
  if (k.version && k.names == names) return k.at;
  k.names = names;
  k.at.clear();
  k.at.reserve(k.names.size());
  for (size_t i = 0; i < k.names.size(); ++i) ++k.at.try_emplace(k.names[i], Where{i, 0}).first->second.count;
  ++k.version;
  return k.at;
}

std::string Place(const kit::Table& t) {
  const std::string& where = t.zz.empty() ? t.room : t.zz;
  return t.module + (where.empty() || where == t.module ? "" : " " + where);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

int ChapterOf(const Story& story, const std::string& event) {
  const auto it = std::find(story.names.begin(), story.names.end(), event);
  if (it == story.names.end()) return -1;
  const size_t at = static_cast<size_t>(it - story.names.begin());
  int chapter = 0;
  for (const std::string& opening : story.chapters) {
    const auto o = std::find(story.names.begin(), story.names.end(), opening);
    if (o != story.names.end() && static_cast<size_t>(o - story.names.begin()) <= at) ++chapter;
  }
  return chapter;
}

std::vector<std::string> TableFaults(const kit::Table& table, const Story& story, const std::string& base,
                                     bool same_chapter) {
  std::vector<std::string> faults;
  const std::string place = Place(table);
  const auto& at = Positions(story.names);
  auto where = [&](const std::string& event) -> long {
    auto it = at.find(event);
    return it == at.end() || it->second.count != 1 ? -1 : static_cast<long>(it->second.first);
  };
  long base_at = -1;
  if (!base.empty()) {
    base_at = where(base);
    if (base_at < 0) faults.push_back(place + ": " + base + ", which its steps wait for, is not listed once");
  }
  const int base_chapter = base_at < 0 ? -1 : ChapterOf(story, base);
  // The steps in groups: a plain step alone, adjacent steps of one either
  // group together. Each group stands after every step of the groups above.
  long last_group_end = -1;   // the latest position of the groups above
  std::string last_event;     // the step standing there
  long group_end = -1;
  std::string group_last;
  int group = 0;
  for (const kit::Step& s : table.steps) {
    const auto it = at.find(s.event);
    const size_t count = it == at.end() ? 0 : it->second.count;
    if (count != 1) {
      faults.push_back(place + ": " + s.event + (count ? " is listed " + std::to_string(count) + " times" : " is not listed"));
      continue;
    }
    const long pos = static_cast<long>(it->second.first);
    if (s.either == 0 || s.either != group) {
      // A new group: the one before is closed.
      if (group_end > last_group_end) {
        last_group_end = group_end;
        last_event = group_last;
      }
      group_end = -1;
      group = s.either;
    }
    if (pos < last_group_end)
      faults.push_back(place + ": " + s.event + " stands before " + last_event + ", which comes before it in the table");
    if (pos > group_end) {
      group_end = pos;
      group_last = s.event;
    }
    if (base_at >= 0 && pos < base_at) faults.push_back(place + ": " + s.event + " stands before " + base);
    if (same_chapter && base_chapter >= 0 && ChapterOf(story, s.event) != base_chapter)
      faults.push_back(place + ": " + s.event + " stands in chapter " + std::to_string(ChapterOf(story, s.event) + 1) +
                       ", " + base + " in chapter " + std::to_string(base_chapter + 1));
  }
  return faults;
}

std::string ItemOf(const kit::Step& s) {
  return s.form == kit::Form::Get && !s.reward.empty() ? s.reward.str() : s.hands.str();
}

std::string BaseOf(const kit::Table& table, const std::vector<const kit::Table*>& tables) {
  if (!table.after.empty()) return table.after;
  if (table.place == kit::Place::View) {
    for (const kit::Table* t : tables)
      for (const kit::Step& s : t->steps)
        if (s.form == kit::Form::Get && s.reward == table.zz_gate) return s.event;
    for (const ho::Row& r : ho::Scenes())
      if (r.reward == table.zz_gate) return r.win();
    return StartsWith(table.zz_gate, "inv_") ? "get_" + table.zz_gate.substr(4) : "";
  }
  if (StartsWith(table.zz, "mg_")) return "win_" + ShortName(table.zz);
  const std::string opening = "opn_" + ShortName(table.room);
  for (const kit::Step& s : table.steps)
    if (s.event == opening) return "";
  return table.room.empty() ? "" : opening;
}

const Story& RunningStory() {
  // Kept, so that checking a level's tables does not copy its list for each.
  Story& story = Running();
  // The level's list is compared with the kept one only when it changed
  // since, or another list took the kept one's place.
  static uint64_t compared = 0, kept = 0;
  const EventList& list = G().progress_names;
  if (list.version() != compared || Last().version != kept) {
    Positions(list);
    compared = list.version();
    kept = Last().version;
  }
  const PositionMap& at = Last().at;
  if (RunningVersion() != Last().version) {
    story.names = Last().names;
    RunningVersion() = Last().version;
  }
  story.chapters.clear();
  Common* c = Common::Get();
  if (!c) return story;
  // The debug keys whose events the list holds open the level's chapters.
  for (int key = 0; key <= 9; ++key)
    if (const CheaterKey* k = c->CheaterKeyF(key); k && at.count(k->prg_elem)) story.chapters.push_back(k->prg_elem);
  return story;
}

std::vector<const kit::Table*> RunningTables() {
  std::vector<std::string> owners = G().room_names;
  if (const eng::Module* inv = eng::E().modules().Get("level_inv")) owners.push_back(inv->name());
  std::vector<const kit::Table*> out;
  for (const kit::RoomKit* kit : kit::RoomKit::All()) {
    const std::string& name = kit->owner().name();
    // Only the kits of the modules the running engine holds under their names.
    if (std::find(owners.begin(), owners.end(), name) == owners.end() ||
        eng::E().modules().Get(name) != &kit->owner())
      continue;
    for (const kit::Table& t : kit->tables()) out.push_back(&t);
  }
  return out;
}

bool EveryFindSaved(const std::string& event, const eng::Json* record) {
  const eng::Json* found = record && record->is_object() && record->contains("found") ? &record->at("found") : nullptr;
  if (!found || !found->is_array()) return false;
  for (const ho::Row& r : ho::Scenes())
    if (r.win() == event)
      return !r.keys.empty() && std::all_of(r.keys.begin(), r.keys.end(), [&](const std::string& k) {
        return std::any_of(found->begin(), found->end(), [&](const eng::Json& f) { return FindIsOf(f, k); });
      });
  return false;
}

std::string ShownDoneBy(const std::string& event, const std::function<bool(const std::string&)>& done,
                        const std::string& standing_in) {
  const std::vector<const kit::Table*> tables = RunningTables();
  const kit::Step* own = nullptr;
  std::vector<std::string> gives;  // what `event` gives
  for (const kit::Table* t : tables)
    for (const kit::Step& s : t->steps) {
      if (s.event != event) continue;
      own = &s;
      if (const std::string item = ItemOf(s); !item.empty()) gives.push_back(item);
    }
  for (const ho::Row& r : ho::Scenes())
    if (!r.reward.empty() && r.win() == event) gives.push_back(r.reward);
  // How many give each of those: only they are asked about, and a load's
  // repair asks for each damaged record.
  std::map<std::string, int> givers;
  if (!gives.empty()) {
    for (const kit::Table* t : tables)
      for (const kit::Step& s : t->steps)
        if (const std::string item = ItemOf(s); !item.empty() && std::find(gives.begin(), gives.end(), item) != gives.end())
          ++givers[item];
    for (const ho::Row& r : ho::Scenes())
      if (std::find(gives.begin(), gives.end(), r.reward) != gives.end()) ++givers[r.reward];
  }
  auto only_from_event = [&](const std::string& item) {
    return std::find(gives.begin(), gives.end(), item) != gives.end() && givers[item] == 1;
  };
  auto waits_for = [](const kit::Step& s, const std::string& e) {
    return std::find(s.needs.events.begin(), s.needs.events.end(), e) != s.needs.events.end();
  };
  auto in = [](const std::vector<std::string>& list, const std::string& e) {
    return std::find(list.begin(), list.end(), e) != list.end();
  };
  // The events a step's end marks with its own; a talk's, the use that led
  // into it.
  auto marks = [&](const kit::Step& s) {
    const bool led = own && s.form == kit::Form::Talk && own->into == s.event;
    return in(kit::MarksOf(s, led ? std::vector<std::string>{event} : std::vector<std::string>{}), event) ||
           (s.form == kit::Form::Talk && in(s.talk.marks_last, event));
  };
  // What a talk hands over is given in the talk alone.
  auto handed_over = [&](const kit::Step& s) {
    if (!own || own->form != kit::Form::Talk) return false;
    return own->talk.gives == s.event || std::any_of(own->talk.gifts.begin(), own->talk.gifts.end(),
                                                     [&](const kit::TalkFrame::Gift& g) { return g.event == s.event; });
  };
  for (const kit::Table* t : tables) {
    const std::string table_base = BaseOf(*t, tables);
    if (in(t->given, event) && !table_base.empty() && done(table_base)) return table_base;
    const bool base = table_base == event;
    // An intro's click is marked with its room's first entry, unless the
    // intro lists its marks without the entry (marked apart, at the Open)
    // or leads into a talk that marks it.
    const bool here = own && std::any_of(t->steps.begin(), t->steps.end(), [&](const kit::Step& s) { return &s == own; });
    const bool intro = here && !own->intro.video.empty() && own->intro.into.empty();
    auto marked_with = [&](const kit::Step& entry) { return own->intro.marks.empty() || in(own->intro.marks, entry.event); };
    // A room's first entry comes before every step its table lists after it.
    bool entered = false;
    for (const kit::Step& s : t->steps) {
      if (&s == own) entered = own->form == kit::Form::Open;
      if (s.event == event) continue;
      // The room stood in is entered at the start, if it was not yet.
      if (s.form == kit::Form::Open && !standing_in.empty() && t->room.str() == standing_in && waits_for(s, event))
        return s.event;
      const bool chains = std::find(s.chained.begin(), s.chained.end(), event) != s.chained.end();
      // A step that leaves its mark to this one is marked by nothing else.
      const bool left_its_mark = own && s.marked_later && in(own->also_done, s.event);
      // Whether a step is done is asked last: a load's repair asks of every
      // step for each damaged record, and few steps could show the event.
      if ((base || chains || entered || (intro && s.form == kit::Form::Open && marked_with(s)) ||
           (waits_for(s, event) && !(own && waits_for(*own, s.event))) ||
           (s.form == kit::Form::Use && only_from_event(s.item)) || marks(s) || handed_over(s) || left_its_mark) &&
          done(s.event))
        return s.event;
    }
  }
  return "";
}

BarWait BarUntilDone(const std::string& event) {
  BarWait out;
  auto add = [](std::vector<std::string>& to, const std::string& item) {
    if (!item.empty() && std::find(to.begin(), to.end(), item) == to.end()) to.push_back(item);
  };
  const std::vector<const kit::Table*> tables = RunningTables();
  for (const kit::Table* t : tables) {
    const bool view = t->place == kit::Place::View;
    if (BaseOf(*t, tables) == event) {
      if (view) add(out.given, t->zz_gate);
      add(out.given, t->prize);
    }
    for (const kit::Step& s : t->steps) {
      if (s.event != event) continue;
      add(out.given, ItemOf(s));
      if (s.form == kit::Form::Use) add(out.kept, s.item);
      if (view) add(out.kept, t->zz_gate);
    }
  }
  for (const ho::Row& r : ho::Scenes())
    if (r.win() == event) add(out.given, r.reward);
  return out;
}

std::vector<std::string> LevelFaults() {
  const Story story = RunningStory();
  const std::vector<const kit::Table*> tables = RunningTables();
  std::vector<std::string> faults;
  std::map<std::string, std::vector<std::string>> gives;  // item -> its pick-ups
  for (const kit::Table* t : tables)
    for (const kit::Step& s : t->steps)
      if (s.form == kit::Form::Get && !s.reward.empty()) gives[s.reward].push_back(s.event);
  const auto& at = Positions(story.names);
  auto first = [&](const std::string& e) -> long {
    auto it = at.find(e);
    return it == at.end() ? -1 : static_cast<long>(it->second.first);
  };
  for (const kit::Table* t : tables) {
    const bool chapter = t->place == kit::Place::View || StartsWith(t->zz, "mg_");
    for (std::string& f : TableFaults(*t, story, BaseOf(*t, tables), chapter)) faults.push_back(std::move(f));
    for (const kit::Step& s : t->steps) {
      auto it = gives.find(s.item);
      if (s.form != kit::Form::Use || it == gives.end() || first(s.event) < 0) continue;
      long earliest = -1;
      for (const std::string& g : it->second)
        if (long p = first(g); p >= 0 && (earliest < 0 || p < earliest)) earliest = p;
      if (earliest < 0 || earliest > first(s.event))
        faults.push_back(Place(*t) + ": " + s.event + " stands before every pick-up of " + s.item);
    }
  }
  return faults;
}

}  // namespace game::order
