// Scene files: JSON trees of objects with their kinds, properties, sequences
// and handler bindings. See CONTRACT.md for the format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/value.h"

namespace eng {

class Engine;

// Checks a scene document without touching the scene. Gives false and the
// reason (with the object's name) when something is wrong.
bool ValidateScene(const Json& doc, std::string& error);

// A validated document's objects laid out once: every entry made as an
// object with its properties and bindings, parents before children in file
// order. A level start copies them.
struct SceneTemplate {
  struct Entry {
    Object proto;
    size_t hash = 0;            // of its name, for the scene's look-ups
    uint32_t end = 0;           // one past the last entry of its subtree
    int32_t parent = -1;        // the entry of its parent; -1 at the top
    uint32_t kids = 0;          // its direct children
    bool names_parent = false;  // a top entry's own "parent"
    // What few entries have stands apart: a build reads every entry.
    struct Rare {
      std::string parent_ref;
      std::vector<std::string> refusals;  // why its bad bindings were left out
    };
    Sparse<Rare> rare;
    const std::string& parent_ref() const { return rare.get().parent_ref; }
    const std::vector<std::string>& refusals() const { return rare.get().refusals; }
    // Keeps the reasons for bindings left out, if any.
    void Refused(std::vector<std::string> why);
  };
  std::vector<Entry> entries;
  // For a template kept as long as the engine: the objects built from it
  // share its texts from then on. The entries must not change afterwards.
  void MakeLasting();
};
SceneTemplate LayOutScene(const Json& doc);
// A valid scene file's text read straight into its laid-out objects, with
// no tree of the document. Nothing for a text that is not plainly valid:
// the tree's way (ValidateScene, LayOutScene) then judges it.
std::optional<SceneTemplate> ReadSceneText(std::string_view text);
// A template as JSON (each entry's place and refusals, its object's name,
// kind and properties as a description gives them), to compare two.
Json DescribeTemplate(const SceneTemplate& t);

// Creates the objects of a validated document read from `source` (a scene
// file's path). Objects that this source built before are replaced with
// their subtrees; an object of the same name that another file built, or
// that the game made, stays as it is and the entry is refused with its
// children (a trace line says whose it is).
void BuildScene(Engine& e, const Json& doc, const std::string& source);
void BuildScene(Engine& e, const SceneTemplate& t, std::string_view source);

// Loads a scene file by its asset path; a malformed file is refused whole.
bool LoadSceneFile(Engine& e, std::string_view path, std::string* error = nullptr);

// The scene file that belongs to a module path ("X/mod_y" -> "X/mod_y.scene.json").
std::string ScenePathFor(std::string_view module_path);

// One object's properties as JSON, in the scene-file form (for tests and
// the front end), and applying such properties to an object.
Json DescribeObject(Engine& e, const std::string& name);
bool ApplyProperties(Engine& e, const std::string& name, const Json& props, std::string& error);
// Sets on `to` what ApplyProperties would set from DescribeObject(from) less
// what cannot go to another object (its name, kind, place in the tree,
// state of play and handlers), without making the description.
bool CopyProperties(Engine& e, const std::string& from, const std::string& to, std::string& error);

}  // namespace eng
