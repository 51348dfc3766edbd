// Textual calls of module operations, as scene data and a few callers hand
// them to the engine: `common_impl.Gate_MDown('gzz_cave_treasury')` or
// `*common_impl.StopProvidence();`. Only this one form is accepted; nothing
// else is ever evaluated.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/value.h"

namespace eng {

struct TextCall {
  bool star = false;  // the leading "*" marker; it changes nothing in the call
  std::string module;
  std::string op;
  Args args;  // nil, booleans, numbers, texts and lists of texts only
};

// Parses one call; on failure gives nothing and, when asked, the reason.
std::optional<TextCall> ParseTextCall(std::string_view text, std::string* error = nullptr);

// The canonical text of a call ("module.Op('a',1);").
std::string FormatTextCall(const TextCall& call);

bool IsIdentifier(std::string_view s);

}  // namespace eng
