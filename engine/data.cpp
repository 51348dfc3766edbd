/*
 * Turns asset paths into files, parsed documents and the lookup tables built from them. A path is
 * resolved against the roots in order, read whole and parsed, and both good and failed answers are
 * kept, so later requests for it do not go back to disk. The string, configuration and sound
 * tables load through one shared helper that insists on a JSON object and traces what it refuses.
 * Their lookups then answer from their own copies and fall back to a default for an unknown key.
 */
#include "engine/data.h"

#include <filesystem>
#include <fstream>

#include "engine/trace.h"

namespace eng {

namespace fs = std::filesystem;

// Every cache holds answers found under the old roots, so all go together. Document and scene path
// pointers handed out earlier end with this call.
void Assets::SetRoots(std::vector<std::string> roots) {
  roots_ = std::move(roots);
  resolved_.clear();
  parsed_.clear();
  scene_paths_.clear();
}

// The first root that has the file wins: with roots "a" and "b" both holding "x.json", the answer
// is the one in "a". A miss is kept as well, so a file added later stays unseen until the roots
// are set again.
std::optional<std::string> Assets::Resolve(std::string_view path) const {
  if (auto it = resolved_.find(path); it != resolved_.end()) return it->second;
  std::optional<std::string> found;
  fs::path rel(path);
  // Joining an absolute path would replace the root, and a ".." part could climb out of it. Either
  // one leaves the path unresolved, even "a/../b", which would stay inside.
  bool safe = !rel.is_absolute();
  for (const auto& part : rel)
    if (part == "..") safe = false;
  for (size_t i = 0; safe && !found && i < roots_.size(); ++i) {
    fs::path p = fs::path(roots_[i]) / rel;
    // With an error code the check does not throw; a root that cannot be examined counts as not
    // having the file.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) found = p.string();
  }
  resolved_.emplace(std::string(path), found);
  return found;
}

const std::string* Assets::ScenePath(std::string_view module_path) const {
  auto it = scene_paths_.find(module_path);
  if (it == scene_paths_.end()) {
    std::string path(module_path);
    path += kSceneSuffix;
    std::optional<std::string> kept;
    if (Resolve(path)) kept = std::move(path);
    it = scene_paths_.emplace(std::string(module_path), std::move(kept)).first;
  }
  return it->second ? &*it->second : nullptr;
}

const AssetDoc* Assets::Document(std::string_view path, std::string* error) const {
  return Document(path, error, nullptr);
}

// With a reader given, the result may be in either form, since a tree parsed earlier is returned
// as it is; `straight` tells which. Without one the caller gets the tree.
const AssetDoc* Assets::Document(std::string_view path, std::string* error, StraightReader straight) const {
  auto it = parsed_.find(path);
  if (it == parsed_.end()) {
    Parsed p;
    std::string why;
    if (auto text = Read(path, why)) {
      // The reader fills a fresh document, so whatever a refusing reader left half done is dropped
      // before the general parse.
      if (AssetDoc doc; straight && straight(*text, doc)) {
        doc.straight = true;
        p.doc = std::move(doc);
      } else if (std::vector<RepeatedKey> repeats; auto j = Parse(*text, why, repeats)) {
        p.doc.emplace();
        p.doc->json = std::move(*j);
        p.doc->repeats = std::move(repeats);
      }
    }
    // After a successful read `why` holds the file's path rather than a reason, so it counts as an
    // error only when there is no document.
    if (!p.doc) p.error = std::move(why);
    it = parsed_.emplace(std::string(path), std::move(p)).first;
  } else if (AssetDoc* doc = it->second.doc ? &*it->second.doc : nullptr; doc && doc->straight && !straight) {
    // The tree is made in place: the document handed out stays the same one.
    std::string why;
    auto text = Read(path, why);
    std::vector<RepeatedKey> repeats;
    auto j = text ? Parse(*text, why, repeats) : std::nullopt;
    // Nothing has been changed yet at this point: the straight document stays usable, and the next
    // request for the tree tries again.
    if (!j) {
      if (error) *error = why;
      return nullptr;
    }
    doc->json = std::move(*j);
    doc->repeats = std::move(repeats);
    doc->straight = false;
  }
  if (!it->second.doc) {
    if (error) *error = it->second.error;
    return nullptr;
  }
  return &*it->second.doc;
}

// `where` carries the reason on failure and the resolved path on success; Parse appends its own
// reason to that path.
std::optional<std::string> Assets::Read(std::string_view path, std::string& where) const {
  auto file = Resolve(path);
  if (!file) {
    where = "no file";
    return std::nullopt;
  }
  // Read whole at the size it has, not byte by byte.
  std::string text;
  std::ifstream in(*file, std::ios::binary | std::ios::ate);
  if (const std::streamoff size = in.tellg(); size > 0) {
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    // Keeps only the bytes that really arrived, in case the file gave fewer than its size
    // promised.
    text.resize(static_cast<size_t>(in.gcount()));
  }
  ++reads_;
  where = std::move(*file);
  return text;
}

std::optional<Json> Assets::Parse(std::string_view text, std::string& where, std::vector<RepeatedKey>& repeats) {
  std::string why;
  auto j = ParseJson(text, &why, &repeats);
  if (!j) where += ": " + why;
  return j;
}

std::optional<Json> Assets::ReadJson(std::string_view path, std::string* error) const {
  const AssetDoc* d = Document(path, error);
  if (!d) return std::nullopt;
  return d->json;
}

namespace {
// The object of a table file, or nullptr with a trace line. A key that the
// file gives twice is told once for the engine's life; the last one's value
// is the one read, so the game runs on as it would without the line.
const AssetDoc* TableDocument(const Assets& assets, const std::string& file, const std::string& what, Trace& trace) {
  std::string error;
  const AssetDoc* d = assets.Document(file, &error);
  if (!d || !d->json.is_object()) {
    trace.Write(what + " not loaded: " + (d ? "not an object" : error));
    return nullptr;
  }
  if (!d->repeats_told)
    for (const RepeatedKey& r : d->repeats)
      trace.Write(what + ": key \"" + r.key + "\" given again at line " + std::to_string(r.line) + " (first at line " +
                  std::to_string(r.first_line) + "); the last is kept");
  d->repeats_told = true;
  return d;
}
}  // namespace

// Later paths override earlier ones key by key, and keys from former merges stay. One failed table
// makes the result false, but the others are still merged. The same documents in the same order as
// the last full merge are recognised by pointer and skipped.
bool Strings::Load(const Assets& assets, std::initializer_list<std::string_view> paths, Trace& trace) {
  std::vector<const AssetDoc*> docs;
  bool ok = true;
  for (std::string_view path : paths) {
    const AssetDoc* d = TableDocument(assets, std::string(path) + ".json", "string table " + std::string(path), trace);
    if (!d) {
      ok = false;
      continue;
    }
    docs.push_back(d);
  }
  // A missing table is traced at every merge, so a failed one is never
  // taken for the same merge again.
  if (ok && docs == merged_) return true;
  for (const AssetDoc* d : docs)
    for (auto& [k, v] : d->json.items())
      if (v.is_string()) {
        std::string& slot = table_[k];
        if (const auto& text = v.get_ref<const std::string&>(); slot != text) slot = text;
      }
  if (ok)
    merged_ = std::move(docs);
  else
    merged_.clear();
  return ok;
}

// An unknown id comes back as itself, which lets plain text pass through.
std::string Strings::Get(const std::string& id) const {
  auto it = table_.find(id);
  return it == table_.end() ? id : it->second;
}

std::string Strings::Format(const std::string& id, const std::array<std::string, 5>& params) const {
  // One pass, so that a parameter holding "%2" stays as it is.
  const std::string s = Get(id);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only one digit is read: with "3" and "7" as the first two parameters, "%2 of %10" becomes "7
    // of 30". Any other "%" is copied as it stands.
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
  const AssetDoc* d = TableDocument(assets, path, "configuration " + path, trace);
  if (!d) return false;
  // Merges at the top level only: a nested object given again replaces the earlier one whole.
  values_.update(d->json);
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

// Numbers count as true unless zero; text such as "true" is not converted and gives the default.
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

// Both parts are optional, and entries of the wrong type are passed over without failing the load.
// Lengths add to those already loaded.
bool SoundManifest::Load(const Assets& assets, const std::string& path, Trace& trace) {
  const AssetDoc* d = TableDocument(assets, path, "sound manifest " + path, trace);
  if (!d) return false;
  const Json* j = &d->json;
  if (j->contains("default") && j->at("default").is_number()) default_ = j->at("default").get<double>();
  if (j->contains("lengths") && j->at("lengths").is_object())
    for (auto& [k, v] : j->at("lengths").items())
      if (v.is_number()) lengths_[k] = v.get<double>();
  return true;
}

double SoundManifest::Length(const std::string& path) const {
  auto it = lengths_.find(path);
  return it == lengths_.end() ? default_ : it->second;
}

}  // namespace eng
