/*
 * Checks a parsed guide document and rebuilds it as the tree the game reads. ReadGuideDocument
 * gets the file from the assets and traces a refusal, while GuideTree does the checking with the
 * helpers above it. The first malformed part refuses the whole document, and its reason travels up
 * through `why`. The result is built afresh, so fields that are not read here do not reach the
 * game.
 */
#include "engine/guide.h"

#include "engine/data.h"
#include "engine/trace.h"

namespace eng {

namespace {

// Gives false every time, so that a check can record its reason and fail in one statement; `why`
// may be null.
bool Fail(std::string* why, const std::string& what) {
  if (why) *why = what;
  return false;
}

// On failure `out` may hold the texts before the bad one, so it must not be used.
bool Texts(const Json& list, Json& out) {
  if (!list.is_array()) return false;
  out = Json::array();
  for (const Json& t : list) {
    if (!t.is_string()) return false;
    out.push_back(t);
  }
  return true;
}

// A page's text: one text, or a list of items joined with the item marker.
bool PageText(const Json& t, std::string& out) {
  if (t.is_string()) {
    out = t.get<std::string>();
    return true;
  }
  if (!t.is_array()) return false;
  out.clear();
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].is_string()) return false;
    // The marker goes between items only: ["a", "b"] becomes "a&nl&b", and an empty list gives an
    // empty text.
    if (i) out += "&nl&";
    out += t[i].get<std::string>();
  }
  return true;
}

bool Page(const Json& p, Json& out, std::string* why) {
  if (!p.is_object()) return Fail(why, "a page is not a record");
  std::string text;
  // A page without a text is accepted and gets an empty one.
  if (!PageText(p.value("text", Json("")), text)) return Fail(why, "a page's text is not a text or a list of texts");
  Json images = Json::array();
  if (p.contains("images")) {
    if (!p["images"].is_array()) return Fail(why, "a page's images are not a list");
    for (const Json& im : p["images"]) {
      // Takes both forms of a picture: "a.png" and {"src": "a.png"} each end up as {"src":
      // "a.png"}.
      const Json* src = im.is_string() ? &im : (im.is_object() && im.contains("src") ? &im["src"] : nullptr);
      if (!src || !src->is_string() || src->get<std::string>().empty())
        return Fail(why, "a picture without a file name");
      images.push_back({{"src", *src}});
    }
  }
  out = {{"text", text}, {"images", images}};
  return true;
}

}  // namespace

std::optional<Json> GuideTree(const Json& doc, std::string* why) {
  if (!doc.is_object() || !doc.contains("toc") || !doc["toc"].is_object()) {
    Fail(why, "no contents");
    return std::nullopt;
  }
  const Json& toc = doc["toc"];
  // Both lists start as arrays, so a document without chapters gives empty lists rather than
  // nulls.
  Json out = {{"toc", {{"header", ""}, {"chapters", Json::array()}}}, {"chapters", Json::array()}};
  if (toc.contains("header")) {
    // The comma drops Fail's false once the reason is stored, and nothing is returned as the tree.
    if (!toc["header"].is_string()) return Fail(why, "the contents title is not a text"), std::nullopt;
    out["toc"]["header"] = toc["header"];
  }
  if (toc.contains("chapters") && !Texts(toc["chapters"], out["toc"]["chapters"]))
    return Fail(why, "the contents lines are not texts"), std::nullopt;
  if (doc.contains("chapters")) {
    if (!doc["chapters"].is_array()) return Fail(why, "the chapters are not a list"), std::nullopt;
    for (const Json& c : doc["chapters"]) {
      // An absent title passes as an empty one; a title that is not a text is refused.
      if (!c.is_object() || !c.value("header", Json("")).is_string())
        return Fail(why, "a chapter without a title"), std::nullopt;
      Json chapter = {{"header", c.value("header", Json(""))}, {"pages", Json::array()}};
      if (c.contains("pages")) {
        if (!c["pages"].is_array()) return Fail(why, "a chapter's pages are not a list"), std::nullopt;
        for (const Json& p : c["pages"]) {
          Json page;
          if (!Page(p, page, why)) return std::nullopt;
          chapter["pages"].push_back(std::move(page));
        }
      }
      out["chapters"].push_back(std::move(chapter));
    }
  }
  return out;
}

std::optional<Json> ReadGuideDocument(const Assets& assets, std::string_view path, Trace& trace) {
  // The suffix is added to the whole name, so "guide.xml" is read from "guide.xml.json".
  const std::string file = std::string(path) + ".json";
  std::string error;
  const AssetDoc* doc = assets.Document(file, &error);
  if (!doc) {
    // An absent file gives nothing without a trace line. The test relies on the exact wording of
    // the error.
    if (error != "no file") trace.Write("guide document " + file + ": " + error);
    return std::nullopt;
  }
  std::string why;
  std::optional<Json> tree = GuideTree(doc->json, &why);
  if (!tree) trace.Write("guide document " + file + " refused: " + why);
  return tree;
}

}  // namespace eng
