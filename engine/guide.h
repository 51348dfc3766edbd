// The guide-document reader: the strategy guide's text, one document per
// language, handed to the game as the tree it reads (see CONTRACT.md).
#pragma once

#include <optional>
#include <string_view>

#include "engine/value.h"

namespace eng {

class Assets;
class Trace;

// The tree of the document at `path` (the game's name, ending in ".xml"),
// or nothing, with a trace line, when the file is missing or malformed:
//   {"toc": {"header": text, "chapters": [text...]},
//    "chapters": [{"header": text, "pages": [{"text": text, "images": [{"src": text}...]}...]}...]}
std::optional<Json> ReadGuideDocument(const Assets& assets, std::string_view path, Trace& trace);

// The tree from the file's own form (the checks of the reader, without the file).
std::optional<Json> GuideTree(const Json& doc, std::string* why = nullptr);

}  // namespace eng
