// A guide document, read by a fresh engine: every value of the tree it hands
// over is of the kind the strategy guide takes it as.
#include "engine/api.h"
#include "engine/guide.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = qvfuzz::Scratch("data");
  const std::string root = qvfuzz::Scratch("assets");
  qvfuzz::WriteFile(root + "/assets/fuzz/guide.xml.json", data, size);
  eng::Engine e(qvfuzz::Options({root}, dir));
  std::optional<eng::Json> tree = eng::ReadGuideDocument(e.assets(), "assets/fuzz/guide.xml", e.trace());
  if (!tree) return 0;
  // What the reader hands over is what the guide relies on.
  for (const eng::Json& c : (*tree)["chapters"])
    for (const eng::Json& p : c["pages"]) {
      (void)p["text"].get<std::string>();
      for (const eng::Json& im : p["images"]) (void)im["src"].get<std::string>();
    }
  for (const eng::Json& t : (*tree)["toc"]["chapters"]) (void)t.get<std::string>();
  (void)(*tree)["toc"]["header"].get<std::string>();
  return 0;
}
