// A module's operations by name: one array of entries and one of slots, so
// that defining an operation allocates nothing of its own and a level's
// modules go without freeing a node per operation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kept_text.h"
#include "engine/value.h"

namespace eng {

class OpTable {
 public:
  OpTable() = default;
  OpTable(OpTable&&) = default;
  OpTable& operator=(OpTable&&) = default;
  ~OpTable();

  const Fn* Find(std::string_view key) const;
  // Room for `n` operations without growing.
  void Reserve(size_t n);
  // Replaces the operation of that name, or adds it. Its name is kept for
  // the run: units define the same names at every level start.
  void Set(std::string_view key, Fn fn);
  void Erase(std::string_view key);
  // The names, sorted.
  std::vector<std::string> Keys() const;
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    const KeptText* key;
    Fn fn;
  };
  // The slot that holds the key, or the empty one where it would go: a kept
  // name is one record, so keys compare by address.
  size_t Slot(const KeptText* key) const;
  void Rebuild(size_t slots);

  std::vector<Entry> entries_;
  // Linear probing over a power of two; 0 is empty, else an entry's index + 1.
  std::vector<uint32_t> slots_;
};

}  // namespace eng
