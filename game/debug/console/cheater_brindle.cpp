// The test-function list under the main button and the action overlay.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/debug/common/cheater_util.h"
#include "game/debug/console/cheater.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

using namespace cheat;

namespace {
constexpr const char* kBut = "spr_cheater_but";
constexpr const char* kFont = "assets/shared/cheater/arial";
constexpr const char* kBack = "assets/shared/cheater/editor_back";
constexpr const char* kOverlay = "obj_cheater_soundhelper";

// Handlers that outlive the call that made them look the module up here when they fire instead of
// keeping a pointer, because the module is rebuilt at every level start. The result is null when
// there is no such module or it has another type, so callers test it.
Cheater* Self() { return dynamic_cast<Cheater*>(eng::Mod("cheater")); }

struct Fn {
  const char* name;
  const char* desc;
};
// The name is also the lookup key in RunTestFunction, so an entry added or renamed here needs the
// same key there. The order sets each entry's number and its place in the list.
const Fn kFunctions[] = {
    {"FPS_lower", "вкл/выкл жесточайшие тормоза)"},
    {"TimeWarp", "ускоритель времени"},
    {"ChangeFontForScreenObjs", "Меняет все тексты на экране на имя шрифта"},
    {"DisableFX_ALL", "выключает visible всех fx,pfx,gfx.grm.gho,gmg,gzz"},
    {"DisableFX_GFX_ONLY", "выключает visible gfx,grm,gho,gmg,gzz"},
    {"Show_count_ho_without_hint", "показать счетчик"},
    {"Show_count_mg_without_skip", "показать счетчик"},
    {"Show_Global_Vars", "выводит в лог имена всех глобальных переменных"},
    {"Show_SmartHint", "вывод переменных связанных с смартхинт"},
    {"Get_all_puzzles", "взять все пазлы"},
    {"Get_all_collectibles", "взять все коллектиблсы"},
    {"GoToPuzzleRoom", "перейти в комнату с пазлами"},
    {"GoToCollectiblesRoom", "перейти в комнату с коллектиблсами"},
    {"GoToAchivementRoom", "перейти в комнату с ачивками"},
    {"ShowCollecttiblesListInRoom", "показывает список колектаблзов для локации и зз в ней"},
    {"ShowMgsListInLevel", "показывает список мг/ммг с указанием комнаты"},
};

std::string Upper(std::string s) {
  // The cast matters: toupper on a negative char is undefined behaviour. The work goes byte by
  // byte, not by whole UTF-8 letters.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// Clearing brindle_funcs_ before the loop restarts the numbering, since BrindleListAdd takes an
// entry's number from the list's size. Dropping changed_fonts_ forgets the saved texts without
// writing them back.
void Cheater::BrindleInit() {
  // A time scale left on must end here, because time_warp_on_ is reset below and the two would
  // otherwise disagree.
  if (TimeScaleOn()) TimeScale(false);
  in_game_done_order_.clear();
  brindle_funcs_.clear();
  fps_lower_on_ = time_warp_on_ = false;
  changed_fonts_.reset();
  eng::Obj but(kBut);
  but.input(true).z(999);
  but.on(eng::Ev::Down, [this] { BrindleListShow(); })
      .on(eng::Ev::Enter, [] { SetCursorShape(CURSOR_HAND); })
      .on(eng::Ev::Leave, [] { SetCursorShape(CURSOR_DEFAULT); });
  SoundhelperInit();
  for (const Fn& f : kFunctions) BrindleListAdd(f.name, f.desc);
}

void Cheater::BrindleListAdd(const std::string& name, const std::string& desc) {
  brindle_funcs_.push_back({name, desc});
  const int k = static_cast<int>(brindle_funcs_.size());
  eng::Obj but(kBut);
  // A zero scale is read as 1, so the divisions below stay finite.
  const double sx = but.scale_x() != 0 ? but.scale_x() : 1, sy = but.scale_y() != 0 ? but.scale_y() : 1;
  const double h = but.h() * sy, w0 = but.w() * sx;
  const std::string node_name = "spr_cheater_but_brindle_" + name;
  if (eng::Exists(node_name)) eng::O(node_name).del();
  // The node undoes the button's scale, so that the entries stand one button
  // height apart on screen and their labels keep their size.
  eng::Obj node = eng::Create(eng::Kind::Node, node_name, but);
  // Positions are in the button's own units, hence the division by its scale. With sy 0.5 and h()
  // 80, h is 40; entry 3 gets y = 40 * 3 / 0.5 = 240, which shows as 120, three button heights
  // down. Entries start hidden and deaf until BrindleListShow.
  node.visible(false).input(false).scale(1 / sx, 1 / sy).pos(-w0 / 2 / sx, h * k / sy);
  const std::string label_name = "txt_" + node_name;
  node.on(eng::Ev::Down, [name] {
        if (Cheater* c = Self()) c->RunTestFunction(name);
      })
      .on(eng::Ev::Enter,
          [label_name] {
            SetCursorShape(CURSOR_HAND);
            eng::O(label_name).color(1, 0, 1);
          })
      .on(eng::Ev::Leave, [label_name] {
        SetCursorShape(CURSOR_DEFAULT);
        eng::O(label_name).color(1, 1, 1);
      });
  eng::Obj label = eng::Create(eng::Kind::Text, label_name, node);
  label.font(kFont).input(false);
  label.offset(0, 0);
  label.literal(std::to_string(k) + ") " + name + (desc.empty() ? "" : " >> " + desc));
  // Left-aligned: the text starts at the node.
  label.x(label.w() / 2);
  const double w = label.w();
  eng::Obj back = eng::Create(eng::Kind::Sprite, "spr_back_" + node_name, node);
  // The sprite is 2 by 2, so its scale is half of the size wanted. A label 300 wide and 20 high
  // gives scales 150 and 6.4, a strip of 300 by 12.8.
  back.res(kBack).input(false).z(-1).color(0, 0, 0).size(2, 2);
  back.x(w / 2).scale(w / 2, 0.32 * label.h());
  // The hit area is as wide as the strip but a full button high, so neighbouring entries meet
  // without a gap or overlap.
  node.rect(0, -h / 2, 2 * back.scale_x(), h);
}

void Cheater::BrindleListShow() {
  for (const Entry& e : brindle_funcs_) {
    eng::Obj node("spr_cheater_but_brindle_" + e.name);
    if (!node.exists()) continue;
    // Each entry flips its own state, and input follows visibility so that a hidden entry takes no
    // clicks.
    const bool show = !node.visible();
    node.visible(show).input(show);
  }
}

void Cheater::SoundhelperInit() {
  // Whoever passes `end` waits for it, so each branch must run it or hand it to a timer, even when
  // nothing can be played.
  ld().anim_play_replacement = [](const std::string& obj, const std::string& seq, std::function<void()> end) {
    if (obj.empty() && seq.empty()) {
      if (end) ld().StartTimer(0, std::move(end));
      return;
    }
    if (!eng::Exists(obj)) {
      eng::Log("AnimPlay: no object " + obj + " for " + seq);
      if (end) ld().StartTimer(0, std::move(end));
      return;
    }
    eng::O(obj).play(seq, [obj, seq, end] {
      // The object may be gone when its sequence ends; then only the readout is skipped and `end`
      // still runs.
      if (eng::Exists(obj))
        if (Cheater* c = Self()) {
          // Frames at 60 a second become seconds, rounded up to hundredths: frame 100 gives 1.67.
          // The small subtraction absorbs floating-point error: frame 33 works out a hair above 55
          // hundredths and would otherwise show 0.56 instead of 0.55.
          const double secs = std::ceil(eng::O(obj).frame() / 60.0 * 100 - 1e-9) / 100;
          c->SoundHelperShow("AnimPlay", seq + " > " + Num(secs));
        }
      if (end) end();
    });
  };
  // The lists are emptied before the groups are added, because SoundHelperAdd derives a group's
  // number and height from those already listed.
  sound_helper_list_.clear();
  sound_helper_len_.clear();
  sound_helper_num_.clear();
  SoundHelperAdd("AnimPlay", 5);
  SoundHelperAdd("ActionsDone", 5);
  SoundHelperAdd("UsePlace", 1);
  if (CommonImpl* impl = CommonImpl::Get())
    for (const auto& [key, rec] : impl->hint) {
      // The handler needs its own copy of the key, as `key` only refers into the hint map.
      const std::string k = key;
      cmn().AddSubscriber(k + "_end", [k] {
        if (Cheater* c = Self()) c->SoundHelperShow("ActionsDone", k);
      });
    }
  Def("BbtPrg", [this](const eng::Args& a) -> eng::Value {
    SoundHelperShow("UsePlace", eng::Arg(a, 0).str());
    return {};
  });
}

void Cheater::SoundHelperAdd(const std::string& group, int lines) {
  double top = 20;
  // Each earlier group takes 20 per line plus 30 for its heading and the gap. With the groups of
  // SoundhelperInit the headings stand at 20, then 20 + 100 + 30 = 150, then 150 + 130 = 280.
  for (const std::string& g : sound_helper_list_) top += 20 * sound_helper_len_[g] + 30;
  sound_helper_list_.push_back(group);
  const int g = static_cast<int>(sound_helper_list_.size());
  sound_helper_len_[group] = lines;
  sound_helper_num_[group] = g;
  // Index 0 is the heading, so a group of 5 lines makes 6 texts. SoundHelperShow rebuilds these
  // same names, so both must change together.
  for (int i = 0; i <= lines; ++i) {
    const std::string name = "txt_cheater_soundhelper_" + group + "_" + std::to_string(g) + "_" + std::to_string(i);
    if (eng::Exists(name)) eng::O(name).del();
    eng::Obj t = eng::Create(eng::Kind::Text, name, eng::O(kOverlay));
    t.font(kFont).font_size(15).input(false);
    t.literal(i == 0 ? group : std::to_string(g) + "_" + std::to_string(i));
    t.pos(0, top + 20 * i);
  }
}

void Cheater::SoundHelperShow(const std::string& group, const std::string& text) {
  auto it = sound_helper_num_.find(group);
  if (it == sound_helper_num_.end()) return;
  const std::string base = "txt_cheater_soundhelper_" + group + "_" + std::to_string(it->second) + "_";
  // Lines move down from the bottom up; the other direction would copy the newest line over all
  // the rest. Lines a, b, c, d, e plus x become x, a, b, c, d. A group of one line skips the loop
  // and is just overwritten.
  for (int i = sound_helper_len_[group]; i >= 2; --i)
    eng::O(base + std::to_string(i)).literal(eng::O(base + std::to_string(i - 1)).text());
  eng::O(base + "1").literal(text);
}

// --- the test functions -------------------------------------------------------------

void Cheater::FpsLowerStep() {
  // Switching off and on again while a timer is pending must not start a second chain, so an
  // existing timer ends the call. With the flag off, the pending step stops here too.
  if (!fps_lower_on_ || eng::Exists("tmr_FPS_lower")) return;
  // volatile keeps the compiler from dropping a loop whose result nobody uses.
  volatile double sink = 0;
  for (int i = 0; i < 4999999; ++i) sink = sink + i * 0.5 + 1;
  ld().StartTimer("tmr_FPS_lower", 0, [] {
    if (Cheater* c = Self()) c->FpsLowerStep();
  });
}

// Walks the level depth first, parents before children, with its own stack instead of recursion.
// It holds names, not handles, and looks each one up when its turn comes, so an object that `f`
// has removed meanwhile is logged and passed over.
void Cheater::VisitLevel(const std::function<void(const std::string&)>& f) {
  std::vector<std::string> stack = {eng::LevelRoot().name()};
  while (!stack.empty()) {
    const std::string name = stack.back();
    stack.pop_back();
    eng::Obj o(name);
    if (!o.exists()) {
      eng::Log("ERROR: obj not finded >> " + name);
      continue;
    }
    f(name);
    auto kids = o.children();
    // Pushing in reverse makes the first child come off the stack first, which keeps the scene's
    // order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      // Objects are found by name, so a child named like its parent could lead back to the parent
      // and keep the walk from ending.
      if (it->name() == name) {
        eng::Log("ERROR: PARRENT IN CHILD!!!");
        continue;
      }
      stack.push_back(it->name());
    }
  }
}

// This works one way: earlier visibility is not stored, so a second run does not bring the objects
// back. Children of a hidden object are still visited.
void Cheater::HideByPrefix(const std::string& title, const std::vector<std::string>& prefixes) {
  eng::Log(">>>> " + title);
  VisitLevel([&](const std::string& name) {
    for (const std::string& p : prefixes)
      if (StartsWith(name, p)) eng::O(name).visible(false);
  });
  eng::Log("<<<< " + title);
}

void Cheater::ChangeFonts() {
  // Whether the optional holds a map is the on/off state, even if that map is empty. The second
  // call therefore restores the texts and resets it.
  if (changed_fonts_) {
    for (const auto& [name, saved] : *changed_fonts_) {
      eng::Obj o(name);
      if (!o.exists()) continue;
      // The text goes back through the same setter kind it had, so a text that was not literal
      // does not become one.
      if (saved.literal)
        o.literal(saved.text);
      else
        o.text(saved.text);
    }
    changed_fonts_.reset();
    eng::Log(">>>> ChangeFontForScreenObjs >>>> RETURN FONTS AND VALUES");
    return;
  }
  eng::Log(">>>> ChangeFontForScreenObjs");
  changed_fonts_.emplace();
  VisitLevel([this](const std::string& name) {
    eng::Obj o(name);
    std::string res = o.font().empty() ? o.res() : o.font();
    // The forms with a trailing slash come first so that the slash is cut off too:
    // "assets/fonts/arial" becomes "[ARIAL]", not "[/ARIAL]". The break is needed as well, since a
    // second match would save the replaced text over the original.
    for (const char* prefix : {"assets/fonts/", "assets\\fonts\\", "assets/fonts", "assets\\fonts"}) {
      if (!StartsWith(res, prefix)) continue;
      (*changed_fonts_)[name] = {o.text(), o.literal()};
      o.literal("[" + Upper(res.substr(std::string(prefix).size())) + "]");
      break;
    }
  });
  eng::Log("<<<< ChangeFontForScreenObjs");
}

void Cheater::ShowAchievementCounter(const std::string& achievement, const std::string& head) {
  const Json& rec = Save();
  auto counter = [&](const char* table) {
    const Json* t = Find(rec, {"achievements", table});
    // The inner game::Num reads the number from the record, the outer Num turns it into text.
    return Num(game::Num(t, achievement));
  };
  const Json* running = Find(rec, {"achievements", "data", achievement});
  // "nil" marks an achievement without a running record. Counts of 12, 3, 7 and 5 read "12.3,std
  // 7,ext 5" after the head, so the dot is a separator and not a decimal point.
  const std::string d = running ? Num(game::Num(running, "counter")) : "nil";
  const std::string text = head + counter("counter") + "." + d + ",std " + counter("counter_std") + ",ext " +
                           counter("counter_ext");
  eng::Obj t("txt_cheater_text_for_copy");
  if (!t.exists()) return;
  t.visible(true).literal(text);
  t.animate("alpha", {{0, 0, {0}}, {0.2, 1, {1}}, {3, 0, {1}}, {4, 0, {0}}});
}

void Cheater::ShowCollectiblesInRoom() {
  const std::string room = ShownRoom();
  std::string out = "\nShowCollecttiblesListInRoom >>\n";
  int i = 0;
  // Only direct children of the room's object are looked at. The heading is logged even when none
  // matches.
  for (const eng::Obj& o : eng::O(room).children())
    if (StartsWith(o.name(), "anm_simplemorphcollect_")) out += "\n" + std::to_string(++i) + " >> " + room + " >> " + o.name() + " ";
  eng::Log(out);
}

void Cheater::ShowMgsInLevel() {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return;
  // The list follows progress order. An event without a hint record is left out, and so is one
  // whose zz starts with "ho_".
  for (const std::string& e : ProgressNames()) {
    if (!StartsWith(e, "win_")) continue;
    const HintRecord* h = impl->Hint(e);
    if (!h || StartsWith(h->zz, "ho_")) continue;
    if (Common* c = Common::Get()) c->LogTrace({e, h->room, h->zz});
  }
}

void Cheater::RunTestFunction(const std::string& name) {
  Common* c = Common::Get();
  // The table is built anew for each call and dies with it, so capturing `this` and `c` is enough
  // here. A name without an entry does nothing.
  const std::map<std::string, std::function<void()>> table = {
      {"FPS_lower",
       [this] {
         // The flag flips before the step because FpsLowerStep reads it: on the way off, the call
         // returns at once.
         fps_lower_on_ = !fps_lower_on_;
         FpsLowerStep();
       }},
      {"TimeWarp",
       [this] {
         time_warp_on_ = !time_warp_on_;
         TimeScale(time_warp_on_, 2.5);
       }},
      {"ChangeFontForScreenObjs", [this] { ChangeFonts(); }},
      {"DisableFX_ALL", [this] { HideByPrefix("DisableFX_ALL", {"fx_", "pfx_", "gfx_", "grm_", "gmg_", "gho_", "gzz_"}); }},
      {"DisableFX_GFX_ONLY", [this] { HideByPrefix("DisableFX_GFX_ONLY", {"gfx_", "grm_", "gmg_", "gho_", "gzz_"}); }},
      {"Show_count_ho_without_hint", [this] { ShowAchievementCounter("ho_without_hint", "ho wh:all "); }},
      {"Show_count_mg_without_skip", [this] { ShowAchievementCounter("mg_without_skip", "mg ws:all "); }},
      {"Show_Global_Vars",
       [] {
         // The names logged are those of the engine's modules, sorted and one to a line.
         std::vector<std::string> names = eng::E().modules().Names();
         std::sort(names.begin(), names.end());
         std::string out;
         for (const std::string& n : names) out += n + "\n";
         eng::Log(out);
       }},
      {"Show_SmartHint",
       [c] {
         if (!c) return;
         c->LogTrace({"smart_hint"});
         c->LogTrace({eng::CallIf("common_impl", "smart_hint")});
         c->LogTrace({"smart_hint_connections"});
         c->LogTrace({eng::CallIf("common_impl", "smart_hint_connections")});
       }},
      {"Get_all_puzzles",
       [] {
         // Only entries already in the array are set, so its length stays the same; a missing or
         // differently typed record is left alone.
         if (Json* p = Find(Save(), {"achievements", "puzzle"}); p && p->is_array())
           for (Json& v : *p) v = true;
       }},
      {"Get_all_collectibles",
       [] {
         if (Json* p = Find(Save(), {"achievements", "miniature"}); p && p->is_array())
           for (Json& v : *p) v = true;
       }},
      {"GoToPuzzleRoom", [] { eng::CallIf("common_impl", "PanelNotification_Click", {"puzzle"}); }},
      {"GoToCollectiblesRoom", [] { eng::CallIf("common_impl", "PanelNotification_Click", {"morphing"}); }},
      {"GoToAchivementRoom", [] { eng::CallIf("common_impl", "PanelNotification_Click", {"achievement"}); }},
      {"ShowCollecttiblesListInRoom", [this] { ShowCollectiblesInRoom(); }},
      {"ShowMgsListInLevel", [this] { ShowMgsInLevel(); }},
  };
  auto it = table.find(name);
  if (it != table.end()) it->second();
}

}  // namespace game
