/*
 * Runs a scene of three text pages whose keywords change colour as their items are found, followed
 * by one last item with a line of its own. A click goes from OnFind to EventMdown, which recolours
 * the page, hides the item after a delay, turns the page if its group is complete, and reports the
 * find last. The page isn't saved by this class: RestoreLook replays the recorded finds through
 * PageStatusUpdate to arrive at it. Both that replay and a page turn end in SettleStep, which sets
 * the resting look and the input.
 */
#include "game/levels/level/ho_secrets/ho_secrets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/device.h"
#include "game/shared/common/save.h"

namespace game {

namespace secrets {

namespace {

// Writes up to 14 significant digits without trailing zeros, so 0.5 gives "0.5" and 1.0 gives "1";
// the longest such result fits well within the buffer.
std::string Component(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// can't loop. The searched text must not be empty, since it would match everywhere without end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string ColourTag(const Colour& c) {
  return "<color r='" + Component(c[0]) + "' g='" + Component(c[1]) + "' b='" + Component(c[2]) + "'>";
}

// Swaps each keyword's markers for a colour tag and its end. With white for aaa,
// "{{aaa_start}}key{{aaa_end}}" becomes "<color r='1' g='1' b='1'>key</color>".
std::string PageText(const std::string& text, const std::vector<std::string>& keys,
                     const std::function<Colour(const std::string&)>& colour) {
  // The space in front is cut again at the end, by characters.
  std::string out = " " + text;
  for (const std::string& key : keys) {
    const std::string start = "{{" + key + "_start}}", end = "{{" + key + "_end}}";
    // Half a pair would leave a tag open: the keyword goes without colour.
    const bool both = out.find(start) != std::string::npos && out.find(end) != std::string::npos;
    // The colour is asked for only when both markers are present, and the one answer serves every
    // occurrence of the key.
    ReplaceAll(out, start, both ? ColourTag(colour(key)) : "");
    ReplaceAll(out, end, both ? "</color>" : "");
  }
  return DropFirstChar(out);
}

}  // namespace secrets

namespace {

using eng::Json;
using secrets::Colour;

// Counts the keyword pages only. Page 4, the last line with its item lll, is reached as kPages + 1
// and has no list object or group.
constexpr int kPages = 3;
constexpr const char* kHead = "spr_secrets_taskpanel_head";
constexpr const char* kCrutch = "obj_secrets_crutch";
constexpr const char* kSecond = "spr_secrets_hhh_mull_1";
constexpr const char* kShadow = "spr_secrets_lll_shadow";
constexpr const char* kLastLine = "txt_secrets_page_4";
constexpr double kTurn = 0.6;       // the click to the item hidden (and the page switch)
constexpr double kTextFade = 0.5;
constexpr double kListFade = 0.7;
constexpr double kLastColour = 0.3;

// The keywords of pages 1 to 3, in table order.
const std::array<std::vector<std::string>, kPages> kGroups = {{
    {"aaa", "bbb", "ccc", "ddd"},
    {"eee", "fff", "iii"},
    {"ggg", "hhh", "jjj", "kkk"},
}};

std::string N(int n) { return std::to_string(n); }
std::string PageObj(int p) { return "txt_secrets_page_" + N(p); }
std::string List(int p) { return "obj_secrets_list_" + N(p); }
std::string ListSprite(int p) { return "spr_secrets_list" + N(p); }
std::string Voice(int p) { return "aud_secrets_princess1_" + N(p) + "_voc"; }

// The page whose group holds the key; 0 for none.
int GroupOf(const std::string& key) {
  // Pages count from 1 and the groups from 0, hence the added 1: jjj gives 3, and lll, which is in
  // no group, gives 0.
  for (int g = 0; g < kPages; ++g)
    if (std::find(kGroups[size_t(g)].begin(), kGroups[size_t(g)].end(), key) != kGroups[size_t(g)].end()) return g + 1;
  return 0;
}

class Secrets : public ho::Frame {
 public:
  Secrets() : ho::Frame(*ho::SceneRow("secrets")) {}

 protected:
  // Fetches the two text colours that the later painting reads; until then both are white.
  void SetUp() override {
    normal_ = ho::PanelColour("GetTaskColors");
    done_ = ho::PanelColour("GetTaskCompletedColors");
  }

  ho::Steps Hint(const std::string& key) override {
    // This item is made of two objects, so its hint names both.
    if (key == "hhh") return {{Obj("hhh"), kSecond}};
    return ho::Frame::Hint(key);
  }

  void Before(ho::Stage s) override {
    switch (s) {
      case ho::Stage::Ambience:
        // A new number for each entry makes page-turn callbacks from an earlier visit recognisable
        // as stale.
        ++entry_;
        shown_ = true;
        page_ = 1;
        // Back to 4, 3 and 4 on every entry, because RestoreLook counts the recorded finds down
        // again from the full groups.
        for (int g = 0; g < kPages; ++g) counters_[size_t(g)] = int(kGroups[size_t(g)].size());
        return;
      case ho::Stage::Music:
        // All pages start with every keyword in the normal colour; RestoreLook repaints those
        // already found.
        for (int p = 1; p <= kPages; ++p) SetText(p, secrets::PageText(Source(p), kGroups[size_t(p - 1)], Plain()));
        Paint(kLastLine, normal_);
        return;
      case ho::Stage::Restore:
        if (eng::Exists(kSecond))
          eng::O(kSecond).on(eng::Ev::Down, [this] {
            if (!Found("hhh")) OnFind("hhh");
          });
        return;
      default:
        return;
    }
  }

  // Re-entry: the found objects go and the page follows from the finds.
  void RestoreLook() override {
    page_ = 1;
    std::set<std::string> seen;
    if (Json* rec = Record())
      if (const Json* found = FindList(rec, {"found"}))
        for (const Json& f : *found) {
          const std::string key = f.is_object() ? Text(&f, "task") : "";
          const auto& keys = row().keys;
          // Unknown keys and repeats are skipped; a repeat would count its group down twice and
          // could turn the page too early.
          if (std::find(keys.begin(), keys.end(), key) == keys.end() || !seen.insert(key).second) continue;
          DeleteIf(Obj(key));
          if (key == "hhh") DeleteIf(kSecond);
          // The replay follows the recorded order: once aaa, bbb, ccc and ddd have passed, page_
          // is 2 and the next find paints page 2.
          page_ = PageStatusUpdate(key);
        }
    SettleStep(page_);
  }

  void OnFind(const std::string& key) override {
    if (key == "lll")
      TaskComplete(key, nullptr);
    else
      EventMdown(key);
  }

  void Leaving() override {
    // Keeps a page turn still running from settling, and so from starting a voice, after the scene
    // is left.
    shown_ = false;
    SoundVoice(0);
  }

 private:
  static std::string Source(int p) { return eng::Str("tsk_secrets_frame_" + N(p)); }
  static void SetText(int p, const std::string& text) {
    if (eng::Exists(PageObj(p))) eng::O(PageObj(p)).text(text);
  }
  static void Paint(const std::string& obj, const Colour& c) {
    if (eng::Exists(obj)) eng::O(obj).color(c[0], c[1], c[2]);
  }
  std::function<Colour(const std::string&)> Plain() const {
    return [this](const std::string&) { return normal_; };
  }

  // The keyword step: the page's text with k done and the others as found;
  // the page that is due.
  int PageStatusUpdate(const std::string& k) {
    // On the last page there is no keyword text to paint and no counter to lower.
    if (page_ > kPages) return page_;
    const std::vector<std::string>& keys = kGroups[size_t(page_ - 1)];
    std::vector<std::string> order = {k};
    for (const std::string& key : keys)
      if (key != k) order.push_back(key);
    SetText(page_, secrets::PageText(Source(page_), order, [this, &k](const std::string& key) {
              // The item just clicked isn't reported until later, so Found alone would leave its
              // word in the normal colour.
              return key == k || Found(key) ? done_ : normal_;
            }));
    if (const int g = GroupOf(k); g > 0 && counters_[size_t(g - 1)] > 0) --counters_[size_t(g - 1)];
    // The highest empty group decides: counters of 0, 3, 4 give page 2, and 0, 0, 0 give page 4.
    int due = 1;
    for (int g = 1; g <= kPages; ++g)
      if (counters_[size_t(g - 1)] == 0) due = g + 1;
    return due;
  }

  // The click on a keyword item.
  void EventMdown(const std::string& k) {
    SharedLock lock = TakeShared();
    if (!lock->fresh()) return;
    // The word changes colour and its group counts down at the click itself; hiding and reporting
    // follow on timers.
    const int due = PageStatusUpdate(k);
    ld().FxAnmObj(Obj(k), true);
    if (k == "hhh") ld().FxAnmObj(kSecond, true);
    if (due > page_) {
      // With a page turn the item goes at 0.6 seconds and the find is reported at 1.2; without
      // one, both happen at 0.6.
      ld().StartTimer(kTurn, [this, k, due, lock] {
        HideItem(k);
        page_ = due;
        SetCurrentPage(due);
        ld().StartTimer(kTurn, [this, k, lock] { TaskComplete(k, lock); });
      });
      return;
    }
    ld().StartTimer(kTurn, [this, k, lock] {
      HideItem(k);
      TaskComplete(k, lock);
    });
  }

  void HideItem(const std::string& k) {
    // Items other than hhh put an empty name in second place, which the check below skips.
    for (const std::string& obj : {Obj(k), std::string(k == "hhh" ? kSecond : "")})
      if (!obj.empty() && eng::Exists(obj)) eng::O(obj).visible(false).active(false);
  }

  // The page switch with transition; its end settles the page unless the
  // scene was left meanwhile (the next entry settles it then).
  void SetCurrentPage(int p) {
    const int entry = entry_;
    auto settle = [this, entry, p] {
      if (shown_ && entry == entry_) SettleStep(p);
    };
    kit::Fade(PageObj(p), 0, 1, kTextFade);
    // A turn goes to page 2 at the earliest, so the page before it exists.
    kit::Fade(PageObj(p - 1), 1, 0, kTextFade);
    if (p <= kPages) {
      kit::Fade(List(p), 0, 1, kListFade, settle);
      Sparkle(ListSprite(p), kListFade, true);
      return;
    }
    kit::Fade(kHead, 1, 0, kTextFade);
    const std::string list = ListSprite(kPages);
    if (eng::Exists(list) && eng::Exists(kCrutch)) {
      // The place is measured in the new parent's space before attaching, so the list doesn't jump
      // when its parent changes.
      const eng::Point2 at = eng::O(list).pos_in(eng::O(kCrutch));
      eng::O(list).attach(eng::O(kCrutch));
      eng::O(list).pos(at.x, at.y);
    }
    Sparkle(list, kListFade, false);
    kit::Fade(Obj("lll"), 0, 1, kListFade);
    // The last page has no list to fade in, so the settling hangs on the shadow's fade instead.
    kit::Fade(kShadow, 0, 1, kListFade, settle);
  }

  // Sets the resting look outright, whatever the fades have reached, so it serves both a finished
  // turn and a fresh entry.
  void SettleStep(int p) {
    SoundVoice(0);
    if (p <= kPages) SoundVoice(Voice(p));
    for (int n = 1; n <= kPages + 1; ++n)
      if (eng::Exists(PageObj(n))) eng::O(PageObj(n)).alpha(n == p ? 1 : 0);
    for (int n = 1; n <= kPages; ++n)
      if (eng::Exists(List(n))) eng::O(List(n)).input(n == p).alpha(n <= p && !(p > kPages && n == kPages) ? 1 : 0);
    if (p <= kPages) {
      // Items found earlier may be deleted already; GiveInput passes over missing objects.
      for (const std::string& key : kGroups[size_t(p - 1)]) GiveInput(Obj(key));
      if (p == kPages) GiveInput(kSecond);
      return;
    }
    GiveInput(Obj("lll"));
    if (eng::Exists(Obj("lll"))) eng::O(Obj("lll")).alpha(1);
    if (eng::Exists(kShadow)) eng::O(kShadow).alpha(1);
    DeleteIf(kHead);
  }

  static void GiveInput(const std::string& obj) {
    if (eng::Exists(obj)) eng::O(obj).input(true);
  }

  // The find; the final one fades its line to the completed colour.
  // The find's hold, if it took one, ends with it.
  void TaskComplete(const std::string& k, SharedLock lock) {
    const std::string obj = Obj(k);
    if (eng::Exists(obj)) eng::O(obj).z(1);
    ReportTask(obj, k);
    if (k != "lll") {
      if (lock) lock->Release();
      return;
    }
    DeleteIf(kShadow);
    if (!eng::Exists(kLastLine)) {
      if (lock) lock->Release();
      return;
    }
    // The fade starts from the line's present colour, so there is no jump, and the lock, if there
    // is one, is held until it ends.
    const std::array<double, 3> c = eng::O(kLastLine).color();
    eng::O(kLastLine).animate("color", {{0, 0, {c[0], c[1], c[2]}}, {kLastColour, 0, {done_[0], done_[1], done_[2]}}},
                              [lock] { if (lock) lock->Release(); });
  }

  // The masked sparkle with the object's alpha rising from 0 or dissolving.
  void Sparkle(const std::string& obj, double t, bool rise) {
    if (!eng::Exists(obj)) return;
    eng::Obj o(obj);
    const std::string fx = "fx_item_name_collect_" + obj;
    // The effect's name comes from the object's, so a leftover from an earlier sparkle is removed
    // before the name is used again.
    DeleteIf(fx);
    // Created beside the object under the same parent, so the object's own offsets place it
    // correctly.
    eng::Obj ps = eng::Create(eng::Kind::Particles, fx, o.parent());
    ps.res("assets/interface/resources/effects_ho").pos(o.off_x(), o.off_y()).active(true).visible(true).input(false);
    ps.blend(2).z(50);
    ld().StartTimer(5, [fx] {
      if (eng::Exists(fx)) eng::O(fx).del();
    });
    ps.fx_mask(obj);
    ps.fx_start();
    if (rise) {
      o.animate("alpha", {{0, 0, {0}}, {t / 2, 0, {0.5}}, {t, 0, {1}}});
      return;
    }
    // Stays opaque for the first half, then fades; at the end the object is switched off as well,
    // so that an invisible list can't take clicks.
    o.animate("alpha", {{0, 0, {1}}, {t / 2, 0, {1}}, {t, 0, {0}}}, [obj] {
      if (eng::Exists(obj)) eng::O(obj).input(false).visible(false).active(false);
    });
  }

  // 1 to 3 for the keyword pages, 4 for the last item.
  int page_ = 1;
  // Keywords still to be found in each group; 0 makes the following page due.
  std::array<int, kPages> counters_{};
  int entry_ = 0;
  bool shown_ = false;
  Colour normal_{1, 1, 1}, done_{1, 1, 1};
};

}  // namespace

std::unique_ptr<eng::Module> MakeHoSecrets() { return std::make_unique<Secrets>(); }

}  // namespace game
