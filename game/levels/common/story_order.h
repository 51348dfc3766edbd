// Whether a level's story list keeps the room kit's tables in order. A level
// load replays the handlers of done events in list order, and the hint, the
// map and the companion take the earliest open event: a step listed before
// what it builds on brings back a finished item or the wrong look.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/levels/common/room_kit.h"

namespace game::order {

struct Story {
  std::vector<std::string> names;     // the level's events in story order
  std::vector<std::string> chapters;  // the events that open a chapter
};

// The chapter of an event: the number of chapter openings at or before it.
// -1 when the event is not listed.
int ChapterOf(const Story& story, const std::string& event);

// One table's faults against the story, one line each, none when it holds:
// every step is listed once and in table order (steps that may come in
// either order are written as such in the table: an `either` step may stand
// anywhere after the last plain step above it and before the next one),
// after `base` when it is given, and in base's chapter when `same_chapter`.
std::vector<std::string> TableFaults(const kit::Table& table, const Story& story, const std::string& base = "",
                                     bool same_chapter = false);

// The event a table's steps wait for, "" for none: the table's own `after`,
// else a view's base item pick-up (a step of `tables` or a hidden-object
// scene's win that gives it, else "get_" plus the item's short name), a
// mini-game's win, a room's or zoom-in's first entry (unless the table
// holds it).
std::string BaseOf(const kit::Table& table, const std::vector<const kit::Table*>& tables);

// The item a step puts in the bar: a pick-up's reward, else what its own
// handlers hand over ("" for none).
std::string ItemOf(const kit::Step& s);

// The running level's story (valid until the next call) and the tables of
// the kits its places and its inventory module own, in the order the kits
// were made.
const Story& RunningStory();
std::vector<const kit::Table*> RunningTables();

// Whether `event` is a hidden-object scene's win whose record holds a find of
// every key of the scene.
bool EveryFindSaved(const std::string& event, const eng::Json* record);

// A done step of the running level's tables that shows `event` was done
// ("" for none): one that waits for it (its needs, unless it is a partner
// that waits for this one in turn, or the base of its table), one that
// drops the item only `event` gives, one that chains it, one whose end
// marks it with its own (a talk the use led into it), one that `event`'s
// talk hands over, one whose mark `event` sets for it (`marked_later`), the
// first entry an intro marks with it, any step its
// room's table lists after `event` when that is the room's first entry, or
// the base of a table that gives `event` by itself; or the first entry,
// done or not, of `standing_in`, the room the player stands in, when it
// waits for `event`. `done` says whether an event is done.
std::string ShownDoneBy(const std::string& event, const std::function<bool(const std::string&)>& done,
                        const std::string& standing_in = "");

// The bar while `event` is played again, a damaged record of it left undone
// by the level load: `given`, the items it gives (a pick-up's, a hidden-object
// scene's, a game's prize, a view's base item whose table waits for it), come
// only with it; `kept`, the item its use takes and the base item of the view
// it belongs to (which leaves the bar once the view is complete), leave only
// after it.
struct BarWait {
  std::vector<std::string> given, kept;
};
BarWait BarUntilDone(const std::string& event);

// Every fault of the running level: each table against the story (a view
// and a mini-game's pick-ups in their base's chapter), and each use after a
// pick-up of its item where a table gives it.
std::vector<std::string> LevelFaults();

}  // namespace game::order
