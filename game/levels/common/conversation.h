// A character conversation: the state of the one that runs, and the slots
// that the room holding it sets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"

namespace game {

struct Conversation {
  std::string object_current;                     // the dialog object; kept after the end
  std::optional<int> max_number;                  // the number of phrases plus one
  std::optional<int> dialog_count_txt;            // the phrase on show; nothing between conversations
  bool func_after_frase = false;                  // the room's SwitchFrase runs for every phrase
  std::string end_trigger;                        // the room's end operation; "" for none
  std::optional<std::string> answer_text;         // the text id the widget shows
  std::vector<std::string> DialogCharacterVoice;  // the voice of phrase n at n - 1; "" for none

  // Set by the room: its figure of the character, faded out while it talks
  // ("" for none), and whether the widget's line reads Continue.
  std::string dialog_character_loc;
  bool continue_visible = false;

  // From the start of the end until the root has faded away: the end runs once.
  bool ending = false;
  // A start asked for while the previous conversation ends (its end
  // operation starts the next one): run once that end has faded.
  std::optional<std::vector<eng::Value>> start_after_end;

  bool running() const { return dialog_count_txt.has_value() && !ending; }
};

}  // namespace game
