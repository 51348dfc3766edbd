#include "game/shared/common/device.h"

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

namespace {

// Decodes one code point at i (advancing i); invalid bytes pass through.
uint32_t Next(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80 || i + 1 >= s.size()) {
    ++i;
    return c;
  }
  if ((c & 0xE0) == 0xC0) {
    uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    i += 2;
    return cp;
  }
  ++i;
  return 0xFFFFFFFF;  // longer sequences are copied as they are
}

void Put(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

template <class F>
std::string Map(const std::string& s, F f) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    uint32_t cp = Next(s, i);
    if (cp == 0xFFFFFFFF || (cp >= 0x80 && cp > 0x7FF))
      out.append(s, start, i - start);
    else
      Put(out, f(cp));
  }
  return out;
}

}  // namespace

std::string Upper(const std::string& s) {
  return Map(s, [](uint32_t c) -> uint32_t {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а..я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ
    return c;
  });
}

std::string Lower(const std::string& s) {
  return Map(s, [](uint32_t c) -> uint32_t {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
  });
}

size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string DropLastChar(const std::string& s) {
  if (s.empty()) return s;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return s.substr(0, i);
}

}  // namespace game
