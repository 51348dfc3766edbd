#include "engine/op_table.h"

#include <algorithm>
#include <functional>

#include "engine/spare.h"

namespace eng {

OpTable::~OpTable() {
  Spare<Entry>::Give(entries_);
  Spare<uint32_t>::Give(slots_);
}

size_t OpTable::Slot(const KeptText* key) const {
  const size_t mask = slots_.size() - 1;
  for (size_t s = key->hash & mask;; s = (s + 1) & mask) {
    const uint32_t i = slots_[s];
    if (i == 0 || entries_[i - 1].key == key) return s;
  }
}

const Fn* OpTable::Find(std::string_view key) const {
  if (entries_.empty()) return nullptr;
  // A name never kept is no operation of any table.
  const KeptText* kept = FindKept(key);
  if (!kept) return nullptr;
  const uint32_t i = slots_[Slot(kept)];
  return i ? &entries_[i - 1].fn : nullptr;
}

void OpTable::Rebuild(size_t slots) {
  slots_.clear();
  Spare<uint32_t>::Reserve(slots_, slots);
  slots_.assign(slots, 0);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t s = entries_[i].key->hash & mask;
    while (slots_[s]) s = (s + 1) & mask;
    slots_[s] = static_cast<uint32_t>(i + 1);
  }
}

void OpTable::Reserve(size_t n) {
  Spare<Entry>::Reserve(entries_, n);
  size_t slots = 16;
  while (slots * 3 < n * 4) slots *= 2;
  if (slots > slots_.size()) Rebuild(slots);
}

void OpTable::Set(std::string_view name, Fn fn) {
  const KeptText* key = &Keep(name);
  if (!entries_.empty())
    if (const uint32_t i = slots_[Slot(key)]) {
      entries_[i - 1].fn = std::move(fn);
      return;
    }
  // At most three quarters full, so that a probe stays short.
  if ((entries_.size() + 1) * 4 > slots_.size() * 3) Rebuild(std::max<size_t>(16, slots_.size() * 2));
  entries_.push_back({key, std::move(fn)});
  slots_[Slot(key)] = static_cast<uint32_t>(entries_.size());
}

void OpTable::Erase(std::string_view name) {
  if (entries_.empty()) return;
  const KeptText* key = FindKept(name);
  if (!key) return;
  size_t s = Slot(key);
  const uint32_t gone = slots_[s];
  if (!gone) return;
  // Backward shift: the entries probed past the freed slot move up, so that
  // no probe stops short of its key.
  const size_t mask = slots_.size() - 1;
  slots_[s] = 0;
  for (size_t j = (s + 1) & mask; slots_[j]; j = (j + 1) & mask) {
    const size_t home = entries_[slots_[j] - 1].key->hash & mask;
    // The entry may move to s unless its home lies cyclically in (s, j].
    const bool stays = s <= j ? (s < home && home <= j) : (s < home || home <= j);
    if (stays) continue;
    slots_[s] = slots_[j];
    slots_[j] = 0;
    s = j;
  }
  // The last entry fills the hole in the array.
  const size_t hole = gone - 1, last = entries_.size() - 1;
  if (hole != last) {
    size_t ls = Slot(entries_[last].key);
    slots_[ls] = gone;
    entries_[hole] = std::move(entries_[last]);
  }
  entries_.pop_back();
}

std::vector<std::string> OpTable::Keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.key->text);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng
