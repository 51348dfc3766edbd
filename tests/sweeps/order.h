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

// The room kit's either-order groups, and the orders the rooms allow beyond
// them, of the level that runs now: what the seeds together must turn.
std::vector<Group> KitGroups();
// The pairs the seeded choice has seen so far: every two events a player
// could take at one moment, neither waiting for the other.
std::vector<Group> Groups();
// What it saw open too soon: an event a player could take while one it waits
// for (by the kit's tables: needs, the way into its place, its item's
// pick-up) was not done.
std::vector<std::string> OrderFaults();

// The events of the first `window` of `open` (the undone ones, in story
// order) that a player could take now: their place reachable through open
// gates from where the player stands, their object live, their item in the
// bar, the room kit's requirements done, in the chapter of the list's first.
std::vector<std::string> OpenNow(const std::vector<std::string>& open, size_t window);

// Sets the bot's seeded choice among OpenNow's events: for the seed's share
// of the groups it takes a member whose earlier-listed partners are undone,
// and leaves one whose later-listed partners are undone while there is
// something else to take.
void ChooseOrder(uint64_t seed, size_t window, std::function<void(const std::string&)> log = {});

// The names of the groups that `done` (events as "type/event", in the order
// they were done) took out of the list's order.
std::set<std::string> Turned(const std::vector<Group>& groups, const std::vector<std::string>& done);

// Checks that the order runs written in `files` together took every kit
// group out of the list's order, but for those no order can reach, and
// tells how many of the pairs they saw they turned; 0 when so.
int Cover(const std::vector<std::string>& files);

}  // namespace sweep
