/*
 * Answers questions about the device and edits UTF-8 text by code points. The platform facts are
 * read at each call, and both the language choice and analytics depend on the phone or tablet
 * test. Upper and FoldCase share one decoding loop, while counting and trimming look only at the
 * top two bits of a byte.
 */
#include "game/shared/common/device.h"

#include <climits>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "engine/engine.h"

namespace game {

bool InDevices() {
  const std::string& p = eng::E().platform().facts.name;
  return p == "ios" || p == "android";
}

std::string IosLang() {
  if (!InDevices()) return "ru";
  const std::string& l = eng::E().platform().facts.language;
  return (l == "en" || l == "ru" || l == "de" || l == "fr") ? l : "en";
}

void Analytics(int code, const std::string& a, const std::string& b) {
  if (!InDevices()) return;
  eng::Json args = {{"code", code}};
  if (!a.empty()) args["text1"] = a;
  if (!b.empty()) args["text2"] = b;
  eng::E().platform().Service("analytics", args);
}

std::optional<int> KeyCodeOf(const eng::Json& payload) {
  auto it = payload.is_object() ? payload.find("key") : payload.end();
  if (it == payload.end() || !it->is_number()) return std::nullopt;
  const double key = it->get<double>();
  const int code = eng::ToInt(key, INT_MIN, INT_MAX, 0);
  // A number given as 65.0 passes as 65, but 65.5 or 3e9 equals no int and gives nothing.
  if (code != key) return std::nullopt;
  return code;
}

std::optional<int> DebugKeyOf(const eng::Json& payload) {
  if (!eng::E().platform().facts.debug) return std::nullopt;
  return KeyCodeOf(payload);
}

namespace {

// Maps every code point of a UTF-8 text; bytes that are not UTF-8 pass
// through as they are.
template <class F>
std::string Map(const std::string& s, F f) {
  std::string out;
  out.reserve(s.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const auto n = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < n) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, n, c);
    // U8_NEXT has already moved `i` past the malformed bytes, so the copy takes exactly those and
    // the loop still advances.
    if (c < 0) {
      out.append(s, static_cast<size_t>(start), static_cast<size_t>(i - start));
      continue;
    }
    uint8_t buf[U8_MAX_LENGTH];
    int32_t len = 0;
    // A mapped character may take a different number of bytes: "ı" (two) becomes "I" (one) in
    // Upper.
    U8_APPEND_UNSAFE(buf, len, f(c));  // a mapped code point is valid and fits
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
  }
  return out;
}

}  // namespace

std::string Upper(const std::string& s) {
  return Map(s, [](UChar32 c) { return u_toupper(c); });
}

std::string FoldCase(const std::string& s) {
  return Map(s, [](UChar32 c) { return u_foldCase(c, U_FOLD_CASE_DEFAULT); });
}

size_t CharCount(const std::string& s) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, and only C3 counts.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string DropLastChar(const std::string& s) {
  if (s.empty()) return s;
  // Steps back from the last byte to the lead byte: for "aé" `i` goes from 2 to 1, leaving "a".
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return s.substr(0, i);
}

std::string DropFirstChar(const std::string& s) {
  // An empty text starts at 0, because substr(1) on it would throw.
  size_t i = s.empty() ? 0 : 1;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return s.substr(i);
}

}  // namespace game
