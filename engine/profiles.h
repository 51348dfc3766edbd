// The profile store: the list of profile names, the current profile and one
// save record per profile, on disk under a data folder.
//
// Profile names are what the player typed. They are display data only and
// never become part of a path: every file is named by an id the store assigns.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"

namespace eng {

class Trace;

enum class ProfileAnswer { Name, Damaged, None };

struct CurrentProfile {
  ProfileAnswer answer = ProfileAnswer::None;
  std::string name;
};

enum class LoadResult { Ok, Empty, Failed };

// What became of a profile add: added, or why it was refused.
enum class AddAnswer { Added, NoName, TooLong, NotUtf8, Taken, Full, NoFreeId, NotWritten };

// The longest profile name the store keeps, in bytes.
inline constexpr size_t kMaxProfileNameBytes = 256;

// The most profiles a configuration may ask the store to keep.
inline constexpr int kMaxProfiles = 1000;

class Profiles {
 public:
  explicit Profiles(Trace& trace) : trace_(trace) {}

  // Opens (and creates) the data folder and reads the profile list.
  void Open(const std::string& dir);
  const std::string& dir() const { return dir_; }
  void SetMax(int n) { max_ = n; }
  int max() const { return max_; }

  std::vector<std::string> List() const;
  // 1 when added (last in the list), 0 when refused: empty, too long, a
  // duplicate or the list is full.
  int Add(const std::string& name) { return TryAdd(name) == AddAnswer::Added ? 1 : 0; }
  // The same add, telling why it was refused.
  AddAnswer TryAdd(const std::string& name);
  bool Delete(const std::string& name);
  // Makes a listed profile current and reads its record from disk. The
  // records in memory belonged to the profile selected before: both go.
  bool Select(const std::string& name);
  // The current profile's name, or the marker for a damaged list or for none.
  CurrentProfile Current() const;
  bool damaged() const { return index_damaged_; }
  // Rebuilds a damaged list from the record files (the damaged file is kept
  // aside); no profile is current afterwards.
  void Repair() { RepairIndex(); }

  // Copies the stored record into the working one (top-level keys of the
  // stored record replace those in memory). Failed: the record on disk could
  // not be read; Empty: there is none yet.
  LoadResult Load();
  // An empty working record that belongs to the current profile: what the
  // game builds into it is that profile's new record.
  Json& NewRecord();
  // Copies the working record to the stored one and writes it to disk,
  // keeping a damaged file beside it first. Refused unless the working
  // record was loaded or made for the current profile.
  bool Save();
  Json& Record() {
    if (carried_) Uncarry();
    return working_;
  }
  // The working record for reading only: a read copies nothing.
  const Json& View() const { return working_; }
  // Sets a top-level value of the working record that holds until the next
  // load, which puts back what the switch carried over (the record as
  // `Record()` would, with no copy of the carried record).
  void SetUntilLoad(const std::string& key, Json value);
  // The game found the current profile's record unusable: its file is kept
  // aside and the profile has no record until the next save.
  void SetAsideRecord();
  // A level switch: what the game wrote without saving reaches the next
  // level's load, for the profile it was loaded for only. A record that
  // could not be read stays unreadable.
  void CarryOver();

  Json& Settings() { return settings_; }
  bool SaveSettings();

  // The steps of every file the store writes, in order, so that a benchmark
  // can time them: the text is ready, written, flushed to the disk, renamed
  // over the old file.
  enum class WriteStep { Ready, Written, Synced, Renamed };
  void SetWriteObserver(std::function<void(WriteStep)> f) { write_observer_ = std::move(f); }

  // Files the store kept aside because they could not be read.
  const std::vector<std::string>& kept_aside() const { return kept_; }

 private:
  struct Entry {
    std::string id;
    std::string name;
  };
  enum class Stored { None, Ok, Unreadable };

  std::string PathOf(const std::string& file) const;
  bool WriteIndex();
  bool WriteAtomic(const std::string& file, const std::string& text);
  void Mark(WriteStep step);
  void SetStored(Json record);
  // The carried record becomes the stored one before the working one can
  // change.
  void Uncarry();
  const Json& StoredRecord();
  void KeepAside(const std::string& file);
  void ReadStored();
  void RepairIndex();
  bool ReserveIds();
  const Entry* FindEntry(const std::string& name) const;
  bool FindEntryById() const;

  Trace& trace_;
  std::string dir_;
  int max_ = 8;
  std::vector<Entry> entries_;
  std::string current_;  // id
  long next_id_ = 1;
  bool index_damaged_ = false;
  bool settings_damaged_ = false;
  Stored stored_state_ = Stored::None;
  // The stored record, or (after a save) the text written, read back into
  // it only when a load needs it; set it through SetStored.
  Json stored_;
  std::string stored_text_;
  size_t text_size_ = 0;  // of the last record file written
  Json working_ = Json::object();
  // After a level switch the stored record is the working one, as it was
  // then: it is copied only if the working one is handed out before the
  // next load, which mostly it is not.
  bool carried_ = false;
  // While carried: the carried values of the keys set until the load, none
  // for a key the carried record lacked.
  std::vector<std::pair<std::string, std::optional<Json>>> undo_;
  void Undo(Json& record);
  std::string working_for_;  // id of the profile the working record belongs to
  Json settings_ = Json::object();
  std::vector<std::string> kept_;
  std::function<void(WriteStep)> write_observer_;
};

// $XDG_DATA_HOME/quorvane, else ~/.local/share/quorvane.
std::string DefaultDataDir();

}  // namespace eng
