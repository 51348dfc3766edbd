// What the game asks of the device: the real phone or tablet test, the
// language it plays in, and analytics (sent on phones and tablets only).
#pragma once

#include <optional>
#include <string>

#include "engine/value.h"

namespace game {

// True on "ios" and "android".
bool InDevices();
// On phones and tablets the platform's language when it is one of "en",
// "ru", "de", "fr", else "en"; on desktops always "ru".
std::string IosLang();
void Analytics(int code, const std::string& a = "", const std::string& b = "");

// The key code of a debug-key message's payload: a whole number in the int
// range, else nothing. `DebugKeyOf` gives it only with the debug switch on,
// since anyone may send the message.
std::optional<int> KeyCodeOf(const eng::Json& payload);
std::optional<int> DebugKeyOf(const eng::Json& payload);

// Every letter in upper case.
std::string Upper(const std::string& s);
// Unicode simple case folding (one code point for one, so "ß" stays):
// texts that differ only in letter case fold to the same text.
std::string FoldCase(const std::string& s);
// Number of characters (code points) of a UTF-8 text, and the text without
// its last or its first character.
size_t CharCount(const std::string& s);
std::string DropLastChar(const std::string& s);
std::string DropFirstChar(const std::string& s);

}  // namespace game
