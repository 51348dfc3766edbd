// What the engine reads from the assets: string tables, configuration and
// the sound manifest. Paths are the system's own ("assets/strings"); the
// files are JSON found under the asset roots.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/value.h"

namespace eng {

class Trace;

// Looks files up under a list of roots, the first first.
class Assets {
 public:
  void SetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
  const std::vector<std::string>& roots() const { return roots_; }
  // The file of a path, or nothing. Refuses absolute paths and "..".
  std::optional<std::string> Resolve(std::string_view path) const;
  // Reads and parses a JSON file; nothing when absent; `error` tells why it failed.
  std::optional<Json> ReadJson(std::string_view path, std::string* error = nullptr) const;

 private:
  std::vector<std::string> roots_;
};

class Strings {
 public:
  // Merges a table ("assets/strings" reads "assets/strings.json").
  bool Load(const Assets& assets, const std::string& path, Trace& trace);
  void Set(const std::string& id, std::string text) { table_[id] = std::move(text); }
  // The text of an id; a missing id gives the id itself.
  std::string Get(const std::string& id) const;
  bool Has(const std::string& id) const { return table_.count(id) > 0; }
  // The text with "%1" to "%5" replaced by the parameters.
  std::string Format(const std::string& id, const std::array<std::string, 5>& params) const;

 private:
  std::unordered_map<std::string, std::string> table_;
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
