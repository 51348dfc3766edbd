// Other orders: the bot takes, with a seed, what a player could take now in
// place of the story list's next, so that the events a player may take in
// either order are taken out of the list's order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sweep {

// Events of the running level that a player may take in any order among
// themselves, in the story list's order.
struct Group {
  std::string name;  // the members joined by "/"
  std::vector<std::string> story;
  size_t moment = 0;  // the run's choice it was first seen open at, counted from 1
};

// The pairs the seeded choice has seen so far: every two events a player
// could take at one moment, neither waiting for the other, nor coming with
// the other (see Orderable), nor found at its place only under the object of
// the step that hands it over. Nothing is noted under a lock or the tap
// blocker. These are what the seeds together must take in both orders.
std::vector<Group> Groups();
// Whether two events of the running level, open together, make such a pair
// by the kit's tables: neither waits for the other, nor comes only after it
// (the way into its place, a step that marks, chains or hands it over with
// itself, a game whose win gives it).
bool Orderable(const std::string& a, const std::string& b);
// What it saw open too soon: an event a player could take while one it waits
// for (by the kit's tables: needs, the way into its place, its item's
// pick-up) was not done.
std::vector<std::string> OrderFaults();

// The events of the first `window` of `open` (the undone ones, in story
// order) that a player could take now: their place reachable through open
// gates from where the player stands, their object live, their item and its
// slot in the bar taking a press, the room kit's requirements done, in the
// chapter of the list's first. While a view whose close hands over the
// pick-ups left in it is shown, only its own.
std::vector<std::string> OpenNow(const std::vector<std::string>& open, size_t window);

// Sets the bot's seeded choice among OpenNow's events: for the seed's share
// of the room kit's either-order groups it takes a member whose
// earlier-listed partners are undone, and leaves one whose later-listed
// partners are undone while there is something else to take.
// With the cover files of earlier runs in `after` it takes instead, among
// the open events, the one that comes first in the most pairs (theirs and
// its own) that no earlier run took in that order, and holds back one whose
// partner must still come first. Before that it follows the order of an
// earlier run back to the pairs it saw open that no run took the other way,
// taking the owed one first there (and what it waits for before the run's
// next): the `follow`th of the runs that see those pairs, each picked for the
// most that the ones before it leave.
// With `keep` it follows one of them exactly instead (its chooser built
// again from what its file says it ran with, so that it reaches the same
// states) up to the `follow`th best turn (see ChooseTurn), takes the owed
// ones first there, and then follows that run's order as above back to the
// owed pairs it saw later.
// `follow` 0 with `keep` keeps to the first file's run to the end: a replay.
void ChooseOrder(uint64_t seed, size_t window, const std::vector<std::string>& after = {}, size_t follow = 1,
                 std::function<void(const std::string&)> log = {}, bool keep = false);

// What the bot takes where its chooser leaves the choice to it: nothing of
// the sweep's (the bot's own next, its hint's nearest, stands), but where
// that is a pick-up or use of the zoom-in shown that a player cannot take
// now, under the open mini-zoom of a game of that zoom-in, the game.
std::optional<std::string> LeftToTheBot(const std::vector<std::string>& open, size_t window);

// Where a follower turns from the run it follows: at that run's `moment`th
// choice it first saw open pairs that no run took with their member in
// `first` first; the follower takes those there, in `first`'s order.
struct Turn {
  size_t run = 0;  // of the files
  size_t moment = 0;
  std::vector<std::string> first;
  size_t serves = 0;  // the owed orders it takes
};
// The `follow`th best turn among the runs of cover `files`: each (run,
// choice) ranked by the owed orders of the pairs first seen open there that
// the turns before it leave (among equals the earlier file's, then the
// earlier choice). None when nothing is owed, or fewer turns serve any.
std::optional<Turn> ChooseTurn(const std::vector<std::string>& files, size_t follow);

using Choice = std::function<std::optional<std::string>(const std::vector<std::string>& open)>;
// The follower: `kept`'s choice up to the turn's moment, whatever is open;
// from there each of the turn's `first` while it is undone (`open_now`
// telling what a player could take), then `free`'s.
Choice Follow(Choice kept, Turn turn, std::function<std::vector<std::string>(const std::vector<std::string>&)> open_now,
              Choice free, std::function<void(const std::string&)> log = {});

// The names of the groups that `done` (events as "type/event", in the order
// they were done) took out of the list's order.
std::set<std::string> Turned(const std::vector<Group>& groups, const std::vector<std::string>& done);

// Writes what the cover check reads of a run: the pairs it saw and the order
// it took the events in. False when the file cannot be written.
bool WriteCover(const std::string& file, const std::vector<std::string>& done);

// Checks that the order runs written in `files` together took each of every
// two events seen open together first, in one run or another; 0 when so.
int Cover(const std::vector<std::string>& files);

}  // namespace sweep
