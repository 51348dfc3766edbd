#include "engine/profiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/trace.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
constexpr const char* kIndex = "profiles.json";
constexpr const char* kSettings = "settings.json";

// Ids are ours: "p" and up to nine digits. Anything else comes from a
// damaged or hostile file.
constexpr long kMaxId = 999999999;

bool ParseId(const std::string& id, long& out) {
  if (id.size() < 2 || id.size() > 10 || id[0] != 'p' || id.find_first_not_of("0123456789", 1) != std::string::npos)
    return false;
  out = std::stol(id.substr(1));
  return true;
}

// The id of a record file "p<N>.json" or of one kept aside as
// "p<N>.json.damaged-<M>"; `live` tells the first from the second.
bool RecordFileId(const std::string& file, long& id, bool& live) {
  size_t dot = file.find('.');
  if (dot == std::string::npos || !ParseId(file.substr(0, dot), id)) return false;
  std::string rest = file.substr(dot);
  live = rest == ".json";
  if (live) return true;
  constexpr std::string_view kAside = ".json.damaged-";
  return rest.size() > kAside.size() && rest.starts_with(kAside) &&
         rest.find_first_not_of("0123456789", kAside.size()) == std::string::npos;
}

// Record texts come from the game and names from the player: a byte that is
// not UTF-8 must not stop a save. Nothing deeper than the readers accept is
// written: the file could not be read back. Compact text: every reader of
// these files is a JSON parser, and a record's file is written at each
// autosave. `size` is what the text is expected to take.
std::optional<std::string> Dump(const Json& j, size_t size = 0) {
  std::string text;
  text.reserve(size);
  if (!WriteJson(j, text)) return std::nullopt;
  return text;
}

// A file of ours as JSON; nothing when it is not readable, and `why` then
// names the file and the reason.
std::optional<Json> Parse(const std::string& text, std::string path, std::string& why) {
  auto j = ParseJson(text, &why);
  why = j ? path : path + ": " + why;
  return j;
}

bool IsUtf8(const std::string& s) {
  try {
    (void)Json(s).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}
}  // namespace

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "quorvane").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".local" / "share" / "quorvane").string();
}

std::string Profiles::PathOf(const std::string& file) const { return (fs::path(dir_) / file).string(); }

void Profiles::Open(const std::string& dir) {
  dir_ = dir;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  entries_.clear();
  current_.clear();
  next_id_ = 1;
  index_damaged_ = false;
  settings_damaged_ = false;
  working_ = Json::object();
  carried_ = false;
  working_for_.clear();
  std::string text;
  bool has_index = ReadFile(PathOf(kIndex), text);
  if (has_index) {
    std::string why;
    Json j = Parse(text, PathOf(kIndex), why).value_or(Json());
    bool ok = j.is_object() && j.contains("profiles") && j["profiles"].is_array();
    if (ok) {
      for (const auto& e : j["profiles"]) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("name") ||
            !e["name"].is_string()) {
          ok = false;
          break;
        }
        std::string id = e["id"].get<std::string>();
        long n = 0;
        // Two entries sharing an id would share one record file.
        if (!ParseId(id, n) || std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == id; })) {
          ok = false;
          break;
        }
        entries_.push_back({id, e["name"].get<std::string>()});
        next_id_ = std::max(next_id_, n + 1);
      }
      if (ok && j.contains("current") && j["current"].is_string()) current_ = j["current"].get<std::string>();
      if (ok && j.contains("next") && j["next"].is_number_integer()) {
        long long next = j["next"].get<long long>();
        if (next > 0 && next <= kMaxId) next_id_ = std::max(next_id_, static_cast<long>(next));
      }
    }
    if (!ok) {
      entries_.clear();
      current_.clear();
      index_damaged_ = true;
      trace_.Write("profile list damaged: " + why);
    }
  }
  // Records without a list are the players' data all the same: rebuilt
  // like a damaged list, never handed to a new profile.
  if (ReserveIds() && !has_index) {
    index_damaged_ = true;
    trace_.Write("profile list missing beside its records: " + PathOf(kIndex));
  }
  if (!FindEntryById()) current_.clear();
  ReadStored();
  std::string st;
  if (ReadFile(PathOf(kSettings), st)) {
    std::string why;
    auto s = Parse(st, PathOf(kSettings), why);
    if (s && s->is_object()) {
      settings_ = std::move(*s);
    } else {
      settings_damaged_ = true;
      trace_.Write("settings unreadable: " + why);
    }
  }
}

// No id whose file is still on disk, kept aside or not, is handed out
// again. True when a record file is present.
bool Profiles::ReserveIds() {
  bool records = false;
  std::error_code ec;
  for (const auto& f : fs::directory_iterator(dir_, ec)) {
    long n = 0;
    bool live = false;
    if (!RecordFileId(f.path().filename().string(), n, live)) continue;
    records = records || live;
    next_id_ = std::max(next_id_, n + 1);
  }
  return records;
}

const Profiles::Entry* Profiles::FindEntry(const std::string& name) const {
  for (const auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool Profiles::FindEntryById() const {
  for (const auto& e : entries_)
    if (e.id == current_) return true;
  return false;
}

std::vector<std::string> Profiles::List() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

AddAnswer Profiles::TryAdd(const std::string& name) {
  RepairIndex();
  if (name.empty()) return AddAnswer::NoName;
  if (name.size() > kMaxProfileNameBytes) return AddAnswer::TooLong;
  if (!IsUtf8(name)) return AddAnswer::NotUtf8;
  if (FindEntry(name)) return AddAnswer::Taken;
  if (static_cast<int>(entries_.size()) >= max_) return AddAnswer::Full;
  if (next_id_ > kMaxId) {
    trace_.Write("profile add refused: no free id");
    return AddAnswer::NoFreeId;
  }
  entries_.push_back({"p" + std::to_string(next_id_), name});
  if (!WriteIndex()) {
    entries_.pop_back();  // what is not on disk is not in the list
    return AddAnswer::NotWritten;
  }
  ++next_id_;
  return AddAnswer::Added;
}

bool Profiles::Delete(const std::string& name) {
  RepairIndex();
  const Entry* e = FindEntry(name);
  if (!e) return false;
  std::string id = e->id;
  entries_.erase(entries_.begin() + (e - entries_.data()));
  std::error_code ec;
  fs::remove(PathOf(id + ".json"), ec);
  if (current_ == id) {
    current_.clear();
    stored_state_ = Stored::None;
    SetStored(Json());
    working_for_.clear();
  }
  return WriteIndex();
}

bool Profiles::Select(const std::string& name) {
  // Selecting the marker of a damaged list (no name) changes nothing.
  if (name.empty()) {
    trace_.Write("profile select refused: no name");
    return false;
  }
  RepairIndex();
  const Entry* e = FindEntry(name);
  if (!e) {
    trace_.Write("profile select refused: no profile of that name");
    return false;
  }
  current_ = e->id;
  working_ = Json::object();
  working_for_.clear();
  ReadStored();
  return WriteIndex();
}

CurrentProfile Profiles::Current() const {
  if (index_damaged_) return {ProfileAnswer::Damaged, ""};
  for (const auto& e : entries_)
    if (e.id == current_) return {ProfileAnswer::Name, e.name};
  return {ProfileAnswer::None, ""};
}

void Profiles::ReadStored() {
  stored_state_ = Stored::None;
  SetStored(Json());
  if (current_.empty()) return;
  std::string text;
  if (!ReadFile(PathOf(current_ + ".json"), text)) return;
  std::string why;
  Json j = Parse(text, PathOf(current_ + ".json"), why).value_or(Json());
  if (j.is_object() && j.contains("record") && j["record"].is_object()) {
    SetStored(std::move(j["record"]));
    stored_state_ = Stored::Ok;
  } else {
    stored_state_ = Stored::Unreadable;
    trace_.Write("save record unreadable: " + why);
  }
}

LoadResult Profiles::Load() {
  if (index_damaged_ || current_.empty()) return LoadResult::Failed;
  switch (stored_state_) {
    case Stored::Unreadable: return LoadResult::Failed;
    case Stored::None: return LoadResult::Empty;
    case Stored::Ok: break;
  }
  if (carried_ && working_.is_object()) {
    // What is stored is what is in memory, but for the values set since.
    for (auto& [k, v] : undo_)
      if (v) working_[k] = std::move(*v);
    undo_.clear();
    carried_ = false;
    working_for_ = current_;
    return LoadResult::Ok;
  }
  if (carried_) Uncarry();
  if (!working_.is_object()) working_ = Json::object();
  // After a level switch the record in memory is mostly what was carried
  // over: what is the same already is not copied again.
  const Json& stored = StoredRecord();
  if (!stored.is_object()) {
    working_.update(stored);
  } else {
    for (auto it = stored.begin(); it != stored.end(); ++it) {
      auto w = working_.find(it.key());
      if (w == working_.end() || !SameJson(*w, *it)) working_[it.key()] = *it;
    }
  }
  working_for_ = current_;
  return LoadResult::Ok;
}

Json& Profiles::NewRecord() {
  if (carried_) {
    Undo(working_);
    stored_ = std::move(working_);
    carried_ = false;
  }
  working_ = Json::object();
  working_for_ = current_;
  return working_;
}

void Profiles::SetAsideRecord() {
  if (current_.empty()) return;
  KeepAside(current_ + ".json");
  stored_state_ = Stored::None;
  SetStored(Json());
}

void Profiles::KeepAside(const std::string& file) {
  std::string from = PathOf(file);
  std::error_code ec;
  if (!fs::exists(from, ec)) return;
  for (int n = 1;; ++n) {
    std::string to = from + ".damaged-" + std::to_string(n);
    if (fs::exists(to, ec)) continue;
    fs::rename(from, to, ec);
    if (ec) {
      trace_.Write("could not keep damaged file aside: " + from);
    } else {
      trace_.Write("damaged file kept as " + to);
      kept_.push_back(to);
    }
    return;
  }
}

bool Profiles::Save() {
  // With the list damaged no profile is known to be current: a save now
  // could only overwrite a record the player did not choose.
  if (index_damaged_) {
    trace_.Write("save refused: the profile list is damaged");
    return false;
  }
  if (current_.empty()) {
    trace_.Write("save refused: no current profile");
    return false;
  }
  // A record the load neither read nor made (a level started without one,
  // or another profile's) would overwrite this profile's with a stranger.
  if (working_for_ != current_) {
    trace_.Write("save refused: the record in memory is not " + current_ + "'s");
    return false;
  }
  std::string name;
  for (const auto& e : entries_)
    if (e.id == current_) name = e.name;
  // The record lends itself to the file's envelope and comes back, and the
  // stored record is kept as the text written: a save copies no record.
  Json env = {{"format", 1}, {"name", name}, {"record", nullptr}};
  Json& lent = env["record"];
  lent = std::move(working_);
  std::optional<std::string> text;
  try {
    text = Dump(env, text_size_ + text_size_ / 8);
  } catch (...) {
    working_ = std::move(lent);
    throw;
  }
  working_ = std::move(lent);
  if (!text) {
    trace_.Write("save refused: the record nests too deep to be read back");
    return false;
  }
  if (stored_state_ == Stored::Unreadable) KeepAside(current_ + ".json");
  text_size_ = text->size();
  stored_ = Json();
  carried_ = false;
  undo_.clear();
  stored_text_ = std::move(*text);
  stored_state_ = Stored::Ok;
  bool ok = WriteAtomic(current_ + ".json", stored_text_);
  if (ok) trace_.Write("profile saved: " + current_);
  return ok;
}

void Profiles::CarryOver() {
  if (stored_state_ == Stored::Unreadable || current_.empty() || working_for_ != current_) return;
  if (!DepthWithin(working_, kMaxJsonDepth - 1)) {
    trace_.Write("record not carried over: it nests too deep to be read back");
    return;
  }
  SetStored(Json());
  carried_ = true;
  stored_state_ = Stored::Ok;
}

void Profiles::SetStored(Json record) {
  stored_ = std::move(record);
  stored_text_.clear();
  carried_ = false;
  undo_.clear();
}

void Profiles::Undo(Json& record) {
  for (auto& [k, v] : undo_)
    if (v)
      record[k] = std::move(*v);
    else
      record.erase(k);
  undo_.clear();
}

void Profiles::Uncarry() {
  Json carried = working_;
  if (carried.is_object()) Undo(carried);
  SetStored(std::move(carried));
}

void Profiles::SetUntilLoad(const std::string& key, Json value) {
  if (!carried_ || !working_.is_object()) {
    Json& r = Record();
    if (!r.is_object()) r = Json::object();
    r[key] = std::move(value);
    return;
  }
  auto it = working_.find(key);
  const bool first = std::none_of(undo_.begin(), undo_.end(), [&](const auto& u) { return u.first == key; });
  if (first) undo_.emplace_back(key, it == working_.end() ? std::nullopt : std::optional<Json>(std::move(*it)));
  working_[key] = std::move(value);
}

const Json& Profiles::StoredRecord() {
  if (carried_) return working_;
  if (!stored_text_.empty()) {
    // Our own text: it reads back unless memory is corrupt.
    auto j = ParseJson(stored_text_);
    stored_ = j && j->is_object() && j->contains("record") ? std::move((*j)["record"]) : Json::object();
    stored_text_.clear();
  }
  return stored_;
}

bool Profiles::SaveSettings() {
  auto text = Dump(settings_);
  if (!text) {
    trace_.Write("settings not saved: they nest too deep to be read back");
    return false;
  }
  if (settings_damaged_) KeepAside(kSettings);
  settings_damaged_ = false;
  return WriteAtomic(kSettings, *text);
}

// A damaged list is kept aside and rebuilt from the record files, which
// carry the names they were saved under. Which profile was current is lost
// with it; the game selects one again.
void Profiles::RepairIndex() {
  if (!index_damaged_) return;
  KeepAside(kIndex);
  entries_.clear();
  std::error_code ec;
  std::vector<std::pair<long, std::string>> found;
  for (const auto& f : fs::directory_iterator(dir_, ec)) {
    long n = 0;
    bool live = false;
    if (!RecordFileId(f.path().filename().string(), n, live) || !live) continue;
    std::string text;
    if (!ReadFile(f.path().string(), text)) continue;
    Json j = ParseJson(text).value_or(Json());
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) continue;
    found.emplace_back(n, j["name"].get<std::string>());
  }
  std::sort(found.begin(), found.end());
  for (const auto& [n, name] : found) {
    if (FindEntry(name) || static_cast<int>(entries_.size()) >= max_) continue;
    entries_.push_back({"p" + std::to_string(n), name});
    next_id_ = std::max(next_id_, n + 1);
  }
  index_damaged_ = false;
  // Which profile was current is lost with the list: none is, until one is
  // selected, so that no save can land on a profile the player did not choose.
  current_.clear();
  working_for_.clear();
  ReadStored();
  WriteIndex();
}

bool Profiles::WriteIndex() {
  Json list = Json::array();
  for (const auto& e : entries_) list.push_back({{"id", e.id}, {"name", e.name}});
  Json j = {{"format", 1}, {"profiles", list}, {"current", current_}, {"next", next_id_}};
  return WriteAtomic(kIndex, *Dump(j));
}

// Write a temporary file, flush it to the disk, then rename it over the old
// one: a crash leaves the old file or the new one, never a broken one.
bool Profiles::WriteAtomic(const std::string& file, const std::string& text) {
  Mark(WriteStep::Ready);
  std::string path = PathOf(file);
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    trace_.Write("save failed: cannot write " + tmp);
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      trace_.Write("save failed: write error on " + tmp);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  Mark(WriteStep::Written);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    trace_.Write("save failed: cannot flush " + tmp);
    return false;
  }
  Mark(WriteStep::Synced);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    trace_.Write("save failed: cannot rename " + tmp);
    return false;
  }
  int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  Mark(WriteStep::Renamed);
  return true;
}

void Profiles::Mark(WriteStep step) {
  if (write_observer_) write_observer_(step);
}

}  // namespace eng
