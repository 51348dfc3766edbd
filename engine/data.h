// What the engine reads from the assets: string tables, configuration and
// the sound manifest. Paths are the system's own ("assets/strings"); the
// files are JSON found under the asset roots.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text_hash.h"
#include "engine/value.h"

namespace eng {

class Trace;
struct SceneTemplate;

// What a module's path is followed by to name its scene file.
inline constexpr std::string_view kSceneSuffix = ".scene.json";

// A parsed data file, kept for the engine's life. The one reader of its kind
// may keep its check's verdict beside it, so that the file is checked once,
// and a scene file its laid-out objects, so that it is laid out once.
struct AssetDoc {
  Json json;
  mutable std::optional<bool> passed;
  mutable std::string why;
  mutable std::shared_ptr<const SceneTemplate> scene;
  // Its reader took what it needs from the text and no tree was made.
  bool straight = false;
  // The keys that its text gives twice in one object (not looked for in a
  // text read straight); the tree holds the last value of each.
  std::vector<RepeatedKey> repeats;
  mutable bool repeats_told = false;
};

// Takes what its reader needs from a file's text into the document, giving
// false to have the text parsed as every other file is.
using StraightReader = bool (*)(std::string_view text, AssetDoc& doc);

// Looks files up under a list of roots, the first first. What it finds and
// what it parses is kept for the engine's life: every data file is read and
// parsed once, and a file changed on disk meanwhile is not seen.
class Assets {
 public:
  void SetRoots(std::vector<std::string> roots);
  const std::vector<std::string>& roots() const { return roots_; }
  // The file of a path, or nothing. Refuses absolute paths and "..".
  std::optional<std::string> Resolve(std::string_view path) const;
  // The scene file of a module's path when there is one (the path with
  // `kSceneSuffix`), kept per module path: modules load again at every level
  // start.
  const std::string* ScenePath(std::string_view module_path) const;
  // The parsed file, the same one on every call; nullptr when absent or not
  // JSON, with `error` telling why.
  const AssetDoc* Document(std::string_view path, std::string* error = nullptr) const;
  // The same for the one reader of a kind of file that may read it
  // straight; a later call without it reads the file again for the tree.
  const AssetDoc* Document(std::string_view path, std::string* error, StraightReader straight) const;
  // A copy of its tree, for a caller that changes it.
  std::optional<Json> ReadJson(std::string_view path, std::string* error = nullptr) const;
  // How many files were read from the disk so far.
  size_t reads() const { return reads_; }

 private:
  struct Parsed {
    std::optional<AssetDoc> doc;
    std::string error;
  };
  // A file's whole text, counted as a read, with `where` its file; or
  // nothing, with `where` the reason. Parse appends a parse error's reason.
  std::optional<std::string> Read(std::string_view path, std::string& where) const;
  static std::optional<Json> Parse(std::string_view text, std::string& where, std::vector<RepeatedKey>& repeats);

  std::vector<std::string> roots_;
  // Nodes stay put when the maps grow, so the documents handed out stay valid.
  mutable TextMap<std::optional<std::string>> resolved_;
  mutable TextMap<Parsed> parsed_;
  mutable TextMap<std::optional<std::string>> scene_paths_;
  mutable size_t reads_ = 0;
};

class Strings {
 public:
  // Merges the tables in order, each over those before ("assets/strings"
  // reads "assets/strings.json"). The same tables merged again, with nothing
  // set in between, would change nothing: they are not walked again.
  bool Load(const Assets& assets, std::initializer_list<std::string_view> paths, Trace& trace);
  bool Load(const Assets& assets, const std::string& path, Trace& trace) {
    return Load(assets, std::initializer_list<std::string_view>{path}, trace);
  }
  void Set(const std::string& id, std::string text) {
    merged_.clear();
    table_[id] = std::move(text);
  }
  // The text of an id; a missing id gives the id itself.
  std::string Get(const std::string& id) const;
  bool Has(const std::string& id) const { return table_.count(id) > 0; }
  // The text with "%1" to "%5" replaced by the parameters.
  std::string Format(const std::string& id, const std::array<std::string, 5>& params) const;

 private:
  std::unordered_map<std::string, std::string> table_;
  std::vector<const AssetDoc*> merged_;  // the last merge's tables, all found
};

// Named configuration keys (see CONTRACT.md for the keys in use).
class Config {
 public:
  bool Load(const Assets& assets, const std::string& path, Trace& trace);
  bool Has(const std::string& key) const { return values_.contains(key); }
  double Num(const std::string& key, double def) const;
  std::string Str(const std::string& key, const std::string& def) const;
  bool Bool(const std::string& key, bool def) const;
  // A value as it stands, nil when absent.
  Value Get(const std::string& key) const;
  void Set(const std::string& key, Json v) { values_[key] = std::move(v); }

 private:
  Json values_ = Json::object();
};

// Sound lengths by path; every other sound lasts the default.
class SoundManifest {
 public:
  bool Load(const Assets& assets, const std::string& path, Trace& trace);
  double Length(const std::string& path) const;
  void Set(const std::string& path, double seconds) { lengths_[path] = seconds; }
  void SetDefault(double s) { default_ = s; }

 private:
  std::unordered_map<std::string, double> lengths_;
  double default_ = 1.0;
};

}  // namespace eng
