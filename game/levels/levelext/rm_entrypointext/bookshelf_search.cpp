/*
 * Runs a small search inside a room: Empty starts it afresh, Show and Hide swap the task panel
 * with the inventory bar, Hint points at a find still left, and OnWin hands over the reward. The
 * win reaches the room as one event, sent either when the reward dialog closes or directly if
 * there is no dialog.
 */
#include "game/levels/levelext/rm_entrypointext/bookshelf_search.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace {

constexpr const char* kRoom = "rm_entrypointext";
constexpr const char* kPanel = "spr_entrypointext_win_bookshoext_taskpanel";
constexpr const char* kBar = "InterfaceWidget_Inventory";

void Bar(bool on) {
  intf().WidgetSetInput({kBar, on});
  intf().WidgetSetVisible({kBar, on, true});
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. The order of
// the keys gives the finds their numbers in Hint.
const MiniHoRow& BookshelfRow() {
  static const MiniHoRow row = [] {
    MiniHoRow r;
    r.name = "bookshoext";
    r.event = "win_bookshoext";
    r.place = "entrypointext";
    r.owner = kRoom;
    r.keys = {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh", "iii", "jjj", "kkk", "lll"};
    r.panel = kPanel;
    r.reward = "spr_entrypointext_booksext";
    r.reward_zone = "gfx_entrypointext_booksext";
    r.counter = "txt_entrypointext_task_main";
    r.idle = true;
    return r;
  }();
  return row;
}

BookshelfSearch::BookshelfSearch() : MiniHo(BookshelfRow()) {}

void BookshelfSearch::Empty() {
  if (!playable()) return;
  state = Start();
  Save();
  for (const std::string& k : row().keys) {
    const std::string spr = "spr_" + row().place + "_" + k;
    // Switched on before Restore, so that every find is active again when it runs.
    if (eng::Exists(spr)) eng::O(spr).active(true);
  }
  Restore();
}

void BookshelfSearch::Show(std::function<void()> end, double time) {
  if (eng::Exists(kPanel)) {
    eng::Obj panel(kPanel);
    if (eng::Exists(kRoom)) panel.attach(eng::O(kRoom));
    panel.visible(true).active(true);
  }
  kit::Fade(kPanel, 0, 1, time, std::move(end));
  Bar(false);
}

void BookshelfSearch::Hide(std::function<void()> end, double time) {
  // The panel is detached only after the fade, so it stays on the room while still visible. An
  // empty `end` is allowed and has to be tested, as calling it would throw.
  kit::Fade(kPanel, 1, 0, time, [end = std::move(end)] {
    if (eng::Exists(kPanel)) eng::O(kPanel).detach();
    if (end) end();
  });
  Bar(true);
}

void BookshelfSearch::Hint() const {
  eng::Json left = eng::Json::array();
  // Numbers count from 1: with the first two found the list is 3 to 12, and a drawn 5 points at
  // keys[4], "eee".
  for (size_t i = 0; i < row().keys.size(); ++i)
    if (!found(row().keys[i])) left.push_back(int(i) + 1);
  if (left.empty()) return;
  const eng::Json order = ld().TableShuffle(left);
  const eng::Json& first = order.is_array() && !order.empty() ? order[0] : left[0];
  const int n = first.is_number_integer() ? first.get<int>() : left[0].get<int>();
  if (n < 1 || n > int(row().keys.size())) return;
  ld().HintShowAnm({"spr_" + row().place + "_" + row().keys[size_t(n - 1)]});
}

void BookshelfSearch::OnWin() {
  // The last find is saved too, before the pause.
  Save();
  kit::RoomKit* kit = kit::RoomKit::Of(kRoom);
  // Without the room or the claim the win stops here, with only the save done.
  if (!kit || !kit->Claim(event())) return;
  kit->Hold(event());
  kit::After(0.3, [this] {
    if (eng::Exists(row().reward_zone)) eng::O(row().reward_zone).del();
    CommonImpl* impl = CommonImpl::Get();
    const bool dialog = intf().dialog_ho.Show.Has();
    // Set before the dialog is shown, so its close already finds the handler.
    if (impl && dialog) impl->DialogHo_Hide_Custom = [] { eng::CallIf(kRoom, "win_bookshoext"); };
    if (dialog) intf().dialog_ho.Show.Traced({row().reward});
    if (kit::RoomKit* k = kit::RoomKit::Of(kRoom)) {
      k->MarkNow(event());
      // The dialog takes the input over; its close ends the win.
      k->FreeLock(event());
    }
    Hide();
    if (!dialog) {
      // Without the dialog nothing would close it: the reward comes at once.
      eng::Log(std::string(kRoom) + ": no scene-won dialog; the books come at once");
      eng::CallIf(kRoom, "win_bookshoext");
    }
  });
}

}  // namespace game
