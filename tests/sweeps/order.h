// Other orders: the bot takes, with a seed, what a player could take now in
// place of the story list's next, so that the events a player may take in
// either order are taken out of the list's order.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sweep {

// Events of the running level that a player may take in any order among
// themselves, in the story list's order.
struct Group {
  std::string name;  // the members joined by "/"
  std::vector<std::string> story;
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
// chapter of the list's first.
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
void ChooseOrder(uint64_t seed, size_t window, const std::vector<std::string>& after = {}, size_t follow = 1,
                 std::function<void(const std::string&)> log = {});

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
