/*
 * Gives each distinct text a single record whose address and id hold for the run. A lookup tries a
 * cache picked by the caller's address first, then a hash table. Both point into the deque that
 * owns the records, and the two free functions share one store.
 */
#include "engine/kept_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

namespace eng {

namespace {

class Store {
 public:
  const KeptText* Find(std::string_view text) {
    Seen& last = seen_[Spot(text.data())];
    // The address alone proves nothing, as its memory may hold another text by now, so size and
    // bytes are compared too.
    if (last.rec && last.at == text.data() && last.rec->text.size() == text.size() &&
        std::memcmp(last.rec->text.data(), text.data(), text.size()) == 0)
      return last.rec;
    const size_t hash = std::hash<std::string_view>{}(text);
    const KeptText* rec = recs_[Slot(text, hash)];
    if (rec) last = {text.data(), rec};
    return rec;
  }

  const KeptText& Keep(std::string_view text) {
    if (const KeptText* rec = Find(text)) return *rec;
    // Grows before the slot is sought, since the mask changes with the size. With 1024 slots the
    // 769th record doubles the table: 769 * 4 = 3076 is over 3072.
    if ((all_.size() + 1) * 4 > recs_.size() * 3) Grow();
    const size_t hash = std::hash<std::string_view>{}(text);
    all_.push_back({std::string(text), hash, static_cast<uint32_t>(all_.size())});
    const KeptText& rec = all_.back();
    recs_[Slot(text, hash)] = &rec;
    seen_[Spot(text.data())] = {text.data(), &rec};
    return rec;
  }

 private:
  struct Seen {
    const char* at = nullptr;
    const KeptText* rec = nullptr;
  };
  static size_t Spot(const char* at) {
    const auto a = reinterpret_cast<uintptr_t>(at);
    return (a ^ (a >> 12)) % kSeen;
  }
  // Ends at the text's own record or at the first empty slot; the quarter left free guarantees
  // one.
  size_t Slot(std::string_view text, size_t hash) const {
    const size_t mask = recs_.size() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
      const KeptText* rec = recs_[s];
      if (!rec || (rec->hash == hash && rec->text == text)) return s;
    }
  }
  // Places the records anew by their stored hashes, so no text is hashed again.
  void Grow() {
    recs_.assign(recs_.size() * 2, nullptr);
    for (const KeptText& rec : all_) recs_[Slot(rec.text, rec.hash)] = &rec;
  }

  static constexpr size_t kSeen = 16384;
  std::deque<KeptText> all_;  // never moves a record
  // Linear probing over a power of two, at most three quarters full.
  std::vector<const KeptText*> recs_ = std::vector<const KeptText*>(1024, nullptr);
  std::array<Seen, kSeen> seen_{};
};

// Never destroyed: a record may be used after the static objects at exit.
Store& TheStore() {
  static auto* store = new Store;
  return *store;
}

}  // namespace

const KeptText& Keep(std::string_view text) { return TheStore().Keep(text); }
const KeptText* FindKept(std::string_view text) { return TheStore().Find(text); }

}  // namespace eng
