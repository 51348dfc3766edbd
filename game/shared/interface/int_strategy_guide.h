// The strategy guide: a book over the game with a contents page, the guide's
// pages and an empty page. It reads its document at the first opening of a
// level, keeps the page list and the navigation, and switches the pages; the
// game half lays the pages out and plays the fades.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/shared/interface/widget.h"

namespace game {

struct GuideTocEntry {
  std::string text;
  int page = 0;  // the chapter's first page; 0 when no chapter bears the title
};

struct GuidePage {
  std::string text;
  std::string header;
  std::vector<std::string> images;  // resource paths without extension
};

class IntStrategyGuide : public WidgetCore {
 public:
  IntStrategyGuide();

  static constexpr double PAGE_CHANGE_ANIM_TIME = 0.2;

  void Show(int page);
  void Hide();
  bool isActive() const { return active_; }
  void ButtonCloseMouseDown() { Hide(); }
  void ButtonTOCMouseDown() { SwitchPage(-1); }
  void ButtonNextMouseDown();
  void ButtonPrevMouseDown();
  void ButtonChapterMouseDown(int page) { SwitchPage(page); }
  void ImageShow(int slot);
  void ImageHide();

  std::optional<int> current_page_num() const { return current_; }
  const std::string& last_page_type() const { return last_type_; }
  const std::vector<GuideTocEntry>& toc_data() const { return toc_; }
  const std::vector<GuidePage>& pages_data() const { return pages_; }
  const std::string& toc_header() const { return toc_header_; }
  // The page text as it is shown: one line per item.
  static std::string PageText(const std::string& text);

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  void ReadDocument();
  void SwitchPage(int page);
  void Build(int page);
  void BuildToc();
  void BuildPage(int page);
  void BuildEmpty();
  void TitleAndCounter(int page, const std::string& title);
  static void PageFade(const std::string& root, bool in, const std::string& id);

  bool active_ = false;
  bool read_ = false;
  std::optional<int> current_;
  std::string last_type_;
  std::string toc_header_;
  std::vector<GuideTocEntry> toc_;
  std::vector<GuidePage> pages_;
  std::vector<std::string> page_images_res_ = std::vector<std::string>(6);
};

}  // namespace game
