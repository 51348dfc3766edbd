#include "game/shared/interface/int_strategy_guide.h"

#include "engine/engine.h"
#include "engine/guide.h"
#include "game/shared/common/device.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

constexpr const char* kTitle = "txt_int_strategy_guide_title";
constexpr const char* kCounter = "txt_int_strategy_guide_count";
constexpr const char* kPageText = "txt_int_strategy_guide_page";
constexpr const char* kImageWindow = "wnd_int_strategy_guide_image";
constexpr const char* kImagePicture = "spr_int_strategy_guide_image";
constexpr int kTocLines = 8;
constexpr int kSlots = 6;

std::string PageRoot(const std::string& type) { return "obj_int_strategy_guide_" + type; }

std::string TypeOf(int page) { return page == -1 ? "toc" : page == 0 ? "empty" : "page"; }

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

IntStrategyGuide* Self() { return eng::E().modules().Find<IntStrategyGuide>("int_strategy_guide"); }

}  // namespace

IntStrategyGuide::IntStrategyGuide() : WidgetCore("int_strategy_guide") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Show(eng::Arg(a, 0).integer(-1));
        return {};
      }));
  Def("Hide", this, &IntStrategyGuide::Hide);
  Def("isActive", this, &IntStrategyGuide::isActive);
  Def("ButtonCloseMouseDown", this, &IntStrategyGuide::ButtonCloseMouseDown);
  Def("ButtonTOCMouseDown", this, &IntStrategyGuide::ButtonTOCMouseDown);
  Def("ButtonNextMouseDown", this, &IntStrategyGuide::ButtonNextMouseDown);
  Def("ButtonPrevMouseDown", this, &IntStrategyGuide::ButtonPrevMouseDown);
  Def("ButtonChapterMouseDown", this, &IntStrategyGuide::ButtonChapterMouseDown);
  Def("ImageShow", this, &IntStrategyGuide::ImageShow);
  Def("ImageHide", this, &IntStrategyGuide::ImageHide);
  for (bool in : {true, false})
    Def(in ? "StdPageShowAnimation" : "StdPageHideAnimation", eng::Fn([in](const eng::Args& a) -> eng::Value {
          const std::string obj = eng::Arg(a, 0).str();
          eng::Value end = eng::Arg(a, 1);
          if (!eng::Exists(obj)) {
            eng::Log("int_strategy_guide: no page root " + obj);
            return {};
          }
          eng::Obj o(obj);
          o.animate(eng::ch::kAlpha, {{0, 0, {o.alpha()}}, {PAGE_CHANGE_ANIM_TIME, in ? 2 : 1, {in ? 1.0 : 0.0}}}, [end] {
            if (end.is_fn()) end();
          });
          return {};
        }));
}

void IntStrategyGuide::Init(const eng::Value& z) {
  LoadImplementation("strategy_guide");
  root().z(z.num(0));
  read_ = false;
  current_.reset();
  last_type_.clear();
  toc_header_.clear();
  toc_.clear();
  pages_.clear();
  AnchorOnTextureUpdate("strategy_guide");
}

// --- the document --------------------------------------------------------------

void IntStrategyGuide::ReadDocument() {
  read_ = true;
  const std::string base = root().res();
  std::optional<eng::Json> doc;
  if (!base.empty()) {
    doc = eng::ReadGuideDocument(eng::E().assets(), base + "_" + IosLang() + ".xml", eng::E().trace());
    if (!doc) doc = eng::ReadGuideDocument(eng::E().assets(), base + ".xml", eng::E().trace());
  }
  if (!doc) {
    eng::Log("int_strategy_guide: no guide document at " + base);
    return;
  }
  const size_t slash = base.rfind('/');
  const std::string folder = (slash == std::string::npos ? std::string() : base.substr(0, slash)) + "/screens/";
  toc_header_ = (*doc)["toc"]["header"].get<std::string>();
  for (const eng::Json& t : (*doc)["toc"]["chapters"]) toc_.push_back({t.get<std::string>(), 0});
  for (const eng::Json& chapter : (*doc)["chapters"]) {
    const std::string title = chapter["header"].get<std::string>();
    const int first = static_cast<int>(pages_.size()) + 1;
    for (GuideTocEntry& e : toc_)
      if (e.text == title) {
        e.page = first;
        break;
      }
    for (const eng::Json& p : chapter["pages"]) {
      GuidePage page{p["text"].get<std::string>(), title, {}};
      for (const eng::Json& im : p["images"]) {
        std::string src = im["src"].get<std::string>();
        const size_t dot = src.rfind('.');
        page.images.push_back(folder + (dot == std::string::npos ? src : src.substr(0, dot)));
      }
      pages_.push_back(std::move(page));
    }
  }
}

// --- opening and closing ---------------------------------------------------------

void IntStrategyGuide::Show(int page) {
  active_ = true;
  for (const char* t : {"toc", "page", "empty"})
    if (eng::Exists(PageRoot(t))) eng::O(PageRoot(t)).alpha(0);
  root().attach(eng::InterfaceRoot());
  last_type_.clear();
  if (!read_) ReadDocument();
  SwitchPage(page);
  root().active(true).visible(true).input(true);
  Animate("ShowAnim", "show");
}

void IntStrategyGuide::Hide() {
  active_ = false;
  eng::O(impl()).input(false);
  Animate("HideAnim", "hide");
}

void IntStrategyGuide::OnAnimEnd(const std::string& id, const eng::Json& params) {
  if (id == "show") {
    eng::O(impl()).input(true);
  } else if (id == "hide") {
    root().active(false).visible(false).input(false);
    root().detach();
    if (InDevices()) eng::E().platform().Service("release_graphics", {{"object", name()}});
  } else if (id.size() > 6 && id.compare(id.size() - 6, 6, "_first") == 0) {
    if (!last_type_.empty() && eng::Exists(PageRoot(last_type_))) eng::O(PageRoot(last_type_)).active(false).visible(false);
    Build(params.value("page", -1));
  } else if (id.size() > 5 && id.compare(id.size() - 5, 5, "_last") == 0) {
    const std::string type = id.substr(0, id.find('_'));
    if (eng::Exists(PageRoot(type))) eng::O(PageRoot(type)).input(true);
  }
}

// --- navigation ------------------------------------------------------------------

void IntStrategyGuide::ButtonNextMouseDown() {
  const int n = static_cast<int>(pages_.size());
  const int p = current_.value_or(-1);
  SwitchPage(p == 0 ? -1 : p == -1 ? 1 : p >= n ? -1 : p + 1);
}

void IntStrategyGuide::ButtonPrevMouseDown() {
  const int n = static_cast<int>(pages_.size());
  const int p = current_.value_or(-1);
  SwitchPage(p == 0 ? -1 : p == -1 ? n : p <= 1 ? -1 : p - 1);
}

void IntStrategyGuide::SwitchPage(int page) {
  // A page this document does not have (a saved page of a longer one) shows
  // the contents rather than an empty window.
  if (page < -1 || page > static_cast<int>(pages_.size())) {
    eng::Log("int_strategy_guide: no page " + std::to_string(page) + "; the contents instead");
    page = -1;
  }
  current_ = page;
  if (last_type_.empty()) {
    Build(page);
    return;
  }
  eng::O(PageRoot(last_type_)).input(false);
  const std::string id = TypeOf(page) + "_show_first";
  Record(id, {{"page", page}});
  eng::Call(impl(), "PageHideAnim", {PageRoot(last_type_), id});
}

void IntStrategyGuide::Build(int page) {
  if (page == -1)
    BuildToc();
  else if (page == 0)
    BuildEmpty();
  else
    BuildPage(page);
}

void IntStrategyGuide::PageFade(const std::string& root, bool in, const std::string& id) {
  if (IntStrategyGuide* g = Self()) g->Record(id);
  eng::CallIf("int_strategy_guide_impl", in ? "PageShowAnim" : "PageHideAnim", {root, id});
}

void IntStrategyGuide::TitleAndCounter(int page, const std::string& title) {
  Save()["strategy_guide_page"] = page;
  eng::O(kTitle).text(title);
  eng::O(kCounter).text(page + 1 > 0 ? std::to_string(page + 1) : "");
}

void IntStrategyGuide::BuildToc() {
  eng::O(PageRoot("toc")).active(true).visible(true);
  last_type_ = "toc";
  TitleAndCounter(-1, toc_header_);
  for (size_t i = 0; i < toc_.size(); ++i) {
    const std::string line = "obj_int_strategy_guide_toc_chapter_" + std::to_string(i + 1);
    if (!eng::Exists(line) || !eng::O(line).visible()) {
      eng::Log("[ interface.ERROR ][ int_strategy_guide ] Object < " + line + " > missing!");
      continue;
    }
    eng::Obj text("txt_int_strategy_guide_toc_chapter_" + std::to_string(i + 1));
    text.text(toc_[i].text);
    const int target = toc_[i].page;
    eng::Obj l(line);
    l.on(eng::Ev::Down, [target] {
      if (IntStrategyGuide* g = Self()) g->ButtonChapterMouseDown(target);
    });
    l.rect(-text.w() / 2, -text.h() / 2, text.w(), text.h());
  }
  PageFade(PageRoot("toc"), true, "toc_show_last");
}

std::string IntStrategyGuide::PageText(const std::string& text) {
  std::string s = "- " + ReplaceAll(text, "&nl&", "\n- ");
  // A continuing item is indented, without its dash; only after a line break.
  return ReplaceAll(s, "\n- {{-}}", "\n   ");
}

void IntStrategyGuide::BuildPage(int page) {
  const GuidePage& p = pages_[static_cast<size_t>(page - 1)];
  eng::O(PageRoot("page")).active(true).visible(true);
  last_type_ = "page";
  TitleAndCounter(page, p.header);
  const eng::Json layout = eng::CallIf(impl(), "PAGE_CONTENT_DATA").json();
  // The table stops at six pictures; a longer page shows its first six.
  const size_t count = std::min<size_t>(p.images.size(), kSlots);
  if (p.images.size() > kSlots) eng::Log("int_strategy_guide: page " + std::to_string(page) + " has more than six pictures");
  const eng::Json* row = layout.is_array() && count < layout.size() ? &layout[count] : nullptr;
  eng::Obj text(kPageText);
  if (row) text.max_w((*row)["width"].get<double>());
  text.text(PageText(p.text));
  text.offset(text.off_x(), text.h() / 2);
  for (size_t i = 0; i < kSlots; ++i) {
    const std::string n = std::to_string(i + 1);
    eng::Obj slot("obj_int_strategy_guide_page_image_" + n);
    if (i < count) {
      page_images_res_[i] = p.images[i];
      if (row && i < (*row)["slots"].size()) slot.pos((*row)["slots"][i][0].get<double>(), (*row)["slots"][i][1].get<double>());
      slot.active(true).visible(true).input(true);
      eng::O("spr_int_strategy_guide_page_image_" + n).res(p.images[i]);
    } else {
      slot.active(false).visible(false).input(false);
    }
  }
  PageFade(PageRoot("page"), true, "page_show_last");
}

void IntStrategyGuide::BuildEmpty() {
  eng::O(PageRoot("empty")).active(true).visible(true);
  last_type_ = "empty";
  TitleAndCounter(0, "");
  PageFade(PageRoot("empty"), true, "empty_show_last");
}

// --- the picture window ------------------------------------------------------------

void IntStrategyGuide::ImageShow(int slot) {
  if (slot < 1 || slot > kSlots) return;
  const eng::Point2 from = eng::O("obj_int_strategy_guide_page_image_" + std::to_string(slot)).world();
  const std::string res = page_images_res_[static_cast<size_t>(slot - 1)];
  eng::Value open([res] { eng::O(kImagePicture).res(res); });
  eng::Call("interface", "WindowShow",
            {"assets/interface/impl/int_strategy_guide_impl", "int_strategy_guide_impl", kImageWindow, open,
             eng::Json{{"x", from.x}, {"y", from.y}}, eng::Json{{"x", 512}, {"y", 384}}});
}

void IntStrategyGuide::ImageHide() { eng::Call("interface", "WindowHide", {kImageWindow}); }

}  // namespace game
