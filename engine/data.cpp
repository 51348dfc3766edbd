#include "engine/data.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/trace.h"

namespace eng {

namespace fs = std::filesystem;

std::optional<std::string> Assets::Resolve(std::string_view path) const {
  fs::path rel(path);
  if (rel.is_absolute()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  for (const auto& root : roots_) {
    fs::path p = fs::path(root) / rel;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

std::optional<Json> Assets::ReadJson(std::string_view path, std::string* error) const {
  auto file = Resolve(path);
  if (!file) {
    if (error) *error = "no file";
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string why;
  auto j = ParseJson(ss.str(), &why);
  if (!j && error) *error = *file + ": " + why;
  return j;
}

bool Strings::Load(const Assets& assets, const std::string& path, Trace& trace) {
  std::string error;
  auto j = assets.ReadJson(path + ".json", &error);
  if (!j || !j->is_object()) {
    trace.Write("string table " + path + " not loaded: " + (j ? "not an object" : error));
    return false;
  }
  for (auto& [k, v] : j->items())
    if (v.is_string()) table_[k] = v.get<std::string>();
  return true;
}

std::string Strings::Get(const std::string& id) const {
  auto it = table_.find(id);
  return it == table_.end() ? id : it->second;
}

std::string Strings::Format(const std::string& id, const std::array<std::string, 5>& params) const {
  // One pass, so that a parameter holding "%2" stays as it is.
  const std::string s = Get(id);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '5') {
      out += params[static_cast<size_t>(s[i + 1] - '1')];
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool Config::Load(const Assets& assets, const std::string& path, Trace& trace) {
  std::string error;
  auto j = assets.ReadJson(path, &error);
  if (!j || !j->is_object()) {
    trace.Write("configuration " + path + " not loaded: " + (j ? "not an object" : error));
    return false;
  }
  values_.update(*j);
  return true;
}

double Config::Num(const std::string& key, double def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (it->is_number()) return it->get<double>();
  return Value(*it).num(def);
}

std::string Config::Str(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->is_null()) return def;
  return Value(*it).str(def);
}

bool Config::Bool(const std::string& key, bool def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return def;
}

Value Config::Get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? Value() : Value(*it);
}

bool SoundManifest::Load(const Assets& assets, const std::string& path, Trace& trace) {
  std::string error;
  auto j = assets.ReadJson(path, &error);
  if (!j || !j->is_object()) {
    trace.Write("sound manifest " + path + " not loaded: " + (j ? "not an object" : error));
    return false;
  }
  if (j->contains("default") && (*j)["default"].is_number()) default_ = (*j)["default"].get<double>();
  if (j->contains("lengths") && (*j)["lengths"].is_object())
    for (auto& [k, v] : (*j)["lengths"].items())
      if (v.is_number()) lengths_[k] = v.get<double>();
  return true;
}

double SoundManifest::Length(const std::string& path) const {
  auto it = lengths_.find(path);
  return it == lengths_.end() ? default_ : it->second;
}

}  // namespace eng
