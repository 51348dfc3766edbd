// The panel's progress and room lists: columns of 35 rows, five at a time.
#include <algorithm>
#include <cctype>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/debug/common/cheater_util.h"
#include "game/debug/console/cheater.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"

namespace game {

using namespace cheat;

namespace {
// A page holds 35 * 5 = 175 rows. Scrolling goes by one column, not by a whole page.
constexpr int kLines = 35;    // rows per column
constexpr int kColumns = 5;   // columns on a page
// Serves as column spacing and as the step of the hub in MoveList, so a move by one column lines
// up exactly. A row's back sprite, size 2 scaled by 80, has the same width.
constexpr double kWidth = 160;
constexpr double kPitch = 20;
constexpr const char* kBack = "assets/shared/cheater/editor_back";
constexpr const char* kFont = "assets/shared/cheater/courier_new";

// Background of a progress row, chosen by the first four characters of the event name.
struct Colour {
  const char* prefix;
  double r, g, b;
};
// Prefixes must be four characters long, as ShowProgress compares just that many. Events that
// match none stay white. The black of "opn_" is why those rows get white text.
const Colour kProgressColours[] = {
    {"use_", 1, 0.8, 0.8}, {"get_", 0.8, 1, 0.8}, {"opn_", 0, 0, 0},
    {"win_", 0.9, 0.3, 0.9}, {"mmg_", 1, 0.65, 0.65}, {"dlg_", 0, 0.8, 0.8},
};

// Darkens a channel of a done event without going below zero: 0.8 becomes 0.4, while 0.3 stays.
double DoneShade(double c) { return c > 0.4 ? c - 0.4 : c; }

// The trailing digits (at most ten) and what stands before them.
bool SplitDigits(const std::string& s, std::string& base) {
  // For "get_key12" i stops behind "get_key", which becomes the base. Without trailing digits the
  // result is false and base is left untouched.
  size_t i = s.size();
  while (i > 0 && s.size() - i < 10 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
  if (i == s.size()) return false;
  base = s.substr(0, i);
  return true;
}

// Compares whole field values, not parts of them.
bool HoldsValue(const HintRecord& h, const std::string& v) {
  for (const HintStr* f : {&h.type, &h.get_obj, &h.inv_obj, &h.use_place, &h.room, &h.zz, &h.zz_gate})
    if (*f == v) return true;
  return false;
}

// "*", "D" and "M" as they stand in front of a row's text.
std::string Marks(const std::string& e) {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return "";
  const HintRecord* h = impl->Hint(e);
  std::string out;
  if (h && h->room == "int_diary") out += "*";
  if (h && h->room == "inv_complex_inv") out += "D";
  bool multi = false;
  if (h && !h->inv_obj.empty()) {
    int uses = 0;
    // The count includes the event's own record, so 2 means that another record uses the same
    // item.
    for (const auto& [k, r] : impl->hint) uses += r.inv_obj == h->inv_obj;
    multi = uses >= 2;
  } else if (h && StartsWith(e, "get")) {
    // Several numbered pickups of one item: "get_key1" and "get_key2" share the base "get_key".
    // They get the "M" only if some hint also names "inv_key".
    std::string base;
    if (SplitDigits(e, base)) {
      int parts = 0;
      for (const auto& [k, r] : impl->hint) {
        std::string b;
        parts += SplitDigits(k, b) && b == base;
      }
      // The base still starts with "get", as only trailing digits were cut, so substr(3) stays in
      // range.
      const std::string item = "inv" + base.substr(3);
      bool named = false;
      for (const auto& [k, r] : impl->hint) named = named || HoldsValue(r, item);
      multi = parts >= 2 && named;
    }
  }
  if (multi) out += "M";
  return out;
}

// True for "get_lamp" when the object "inv_complex_lamp" exists. A further underscore, as in
// "get_lamp_oil", rules the event out.
bool CompoundFrame(const std::string& e) {
  if (!StartsWith(e, "get_")) return false;
  const std::string item = e.substr(4);
  return !item.empty() && item.find('_') == std::string::npos && eng::Exists("inv_complex_" + item);
}

std::string Hub(const std::string& type) { return "cheater_" + type + "_names"; }
}  // namespace

// Makes column c, counted from 1, or takes up the existing one. The attach is needed in both
// cases, because DetachColumn takes columns off the hub without deleting them.
void Cheater::CreateColumn(const std::string& type, int c) {
  const std::string name = "cheater_" + type + "_column_" + std::to_string(c);
  eng::Obj col(name);
  if (!col.exists()) col = eng::Create(eng::Kind::Node, name);
  // Active: the engine's inactive subtrees take no clicks.
  col.x(kWidth * (c - 1)).active(true);
  col.attach(eng::O(Hub(type)));
}

// Fills the row numbered obj_num. Its objects are created once and reused by later builds, so
// text, colours, handlers and parent are set again on each call.
void Cheater::CreateRecord(const Row& row) {
  const std::string n = std::to_string(row.obj_num);
  const std::string back_name = "spr_cheater_" + row.type + "_" + n;
  const std::string text_name = "txt_cheater_" + row.type + "_" + n;
  const std::string marks = row.type == "progress" ? Marks(row.text) : "";
  const bool frame = row.type == "progress" && CompoundFrame(row.text);
  // Row numbers run on across columns, and the rows of earlier columns are taken off: row 40 in
  // column 2 gets 20 * (39 - 35) = 80.
  const double y = kPitch * ((row.obj_num - 1) - kLines * (row.column - 1));
  eng::Obj back(back_name), text(text_name);
  if (!back.exists()) {
    text = eng::Create(eng::Kind::Text, text_name);
    text.font(kFont).font_size(12).x(-80).visible(true).input(false);
    back = eng::Create(eng::Kind::Sprite, back_name);
    back.res(kBack).size(2, 2).scale(80, 10).visible(true).alpha(1).input(true);
    // Children of the back sprite are placed in its scaled space, where the row reaches from -1 to
    // 1. That is why the frame bars sit at 0.98 and 0.85.
    eng::Obj bar = eng::Create(eng::Kind::Sprite, back_name + "_dm", back);
    bar.res(kBack).size(2, 2).color(0.65, 0.65, 1).scale(1, 1).input(false);
    eng::Obj fr = eng::Create(eng::Kind::Node, "obj_cheater_" + row.type + "_" + n + "_complex", back);
    fr.input(false);
    const struct {
      const char* side;
      double x, y, sx, sy;
    } bars[] = {{"_complex_d", 0, 0.85, 1, 0.15},
                {"_complex_u", 0, -0.85, 1, 0.15},
                {"_complex_r", 0.98, 0, 0.02, 0.9},
                {"_complex_l", -0.98, 0, 0.02, 0.9}};
    for (const auto& b : bars) {
      eng::Obj s = eng::Create(eng::Kind::Sprite, back_name + b.side, fr);
      s.res(kBack).size(2, 2).color(0.25, 0.25, 0.25).alpha(1).input(false).pos(b.x, b.y).scale(b.sx, b.sy);
    }
  }
  // Set before the position, which depends on the width of the new text.
  text.literal(marks + row.text);
  // Left-aligned from the row's left edge.
  text.pos(-80 + text.w() / 2, y).color(row.text_r, row.text_g, row.text_b);
  back.y(y);
  back.on(eng::Ev::Down, row.click).on(eng::Ev::Enter, row.enter).on(eng::Ev::Leave, row.leave);
  // Channels the row leaves unset keep the sprite's present colour. Room rows rely on this for
  // red.
  auto c = back.color();
  back.color(row.back_r.value_or(c[0]), row.back_g.value_or(c[1]), row.back_b.value_or(c[2]));
  eng::Obj bar(back_name + "_dm");
  const int k = static_cast<int>(marks.size());
  if (k > 0)
    bar.alpha(1).x(-0.98 + 0.05 * k).scale(k / 21.0, 1);
  else
    bar.alpha(0);
  eng::O("obj_cheater_" + row.type + "_" + n + "_complex").alpha(frame ? 1 : 0);
  const eng::Obj col("cheater_" + row.type + "_column_" + std::to_string(row.column));
  back.attach(col);
  text.attach(col);
}

// Takes columns off the hub after a move or before a fresh build. It reads the shift, so MoveList
// must have changed that already.
void Cheater::DetachColumn(const std::string& type, const std::string& side) {
  const int shift = type == "progress" ? column_progress_ : column_room_;
  auto col = [&](int c) { return eng::Obj("cheater_" + type + "_column_" + std::to_string(c)); };
  if (side == "right") {
    // With the new shift s, columns s + 1 to s + 5 are in view, so column s has just left on the
    // left side.
    if (col(shift).exists()) col(shift).detach();
  } else if (side == "left") {
    // After a move to the left, the column behind the fifth visible one is s + 6.
    if (col(shift + 6).exists()) col(shift + 6).detach();
  } else {
    // A fresh build starts at column 5. If that column is needed, CreateColumn attaches it again.
    for (int c = kColumns; col(c).exists(); ++c) col(c).detach();
  }
}

// Input goes with visibility, so a hidden arrow cannot be clicked.
void Cheater::SetArrow(const std::string& side, const std::string& type, bool shown) {
  eng::Obj a("obj_cheater_" + type + "_arrow_" + side);
  if (a.exists()) a.visible(shown).input(shown);
}

// Builds the page that starts after shift columns. Without a shift it returns to the first page
// and resets hub, left arrow and columns.
void Cheater::ShowProgress(std::optional<int> shift) {
  if (!shift) {
    column_progress_ = 0;
    SetArrow("left", "progress", false);
    eng::O(Hub("progress")).x(list_origin_["progress"]);
    DetachColumn("progress");
  }
  const int a = shift.value_or(0);
  const auto& names = ProgressNames();
  const int total = static_cast<int>(names.size());
  int c = a;
  int start = kLines * a + 1;
  // With done events hidden, the page starts after every event the earlier
  // pages listed: the hidden ones before it are counted here, not taken from
  // the last build.
  int D = 0;
  if (!is_show_done_ && a > 0) {
    int listed = 0, i = 1;
    for (; i <= total && listed < kLines * a; ++i)
      if (!IsDone(names[i - 1])) ++listed;
    // D is the number of done events before the page. If 5 of the first 40 are done, the 35th
    // listed one is event 40, so start is 41, D is 5 and the first row is number 41 - 5 = 36.
    D = (i - 1) - listed;
    start = i;
  }
  int m = 0;
  bool more = false;
  for (int i = start; i <= total; ++i) {
    const std::string& e = names[i - 1];
    // m counts the done events skipped on this page. Taking it and D off the event number keeps
    // the row numbers free of gaps.
    const int n = i - m;
    if (n - D > kLines * c) {
      if (c >= kColumns + a) {
        more = true;
        break;
      }
      CreateColumn("progress", ++c);
    }
    const bool done = IsDone(e);
    if (done && !is_show_done_) {
      ++m;
      continue;
    }
    Row row;
    row.obj_num = n - D;
    row.type = "progress";
    row.column = c;
    row.text = e;
    const double t = StartsWith(e, "opn_") ? 1 : 0;
    row.text_r = row.text_g = row.text_b = t;
    double r = 1, g = 1, b = 1;
    for (const Colour& col : kProgressColours)
      if (e.compare(0, 4, col.prefix) == 0) r = col.r, g = col.g, b = col.b;
    if (done) r = DoneShade(r), g = DoneShade(g), b = DoneShade(b);
    row.back_r = r, row.back_g = g, row.back_b = b;
    const int rn = row.obj_num;
    // The click takes the event number i, since ProgressExecute works on the event list. The hover
    // handlers take the row number, as the sprites are named by it. The two differ once done
    // events are hidden.
    row.click = [this, i] { ProgressRowClick(i); };
    row.enter = [this, rn] { ProgressMouseOver(rn, 0); };
    row.leave = [this, rn] { ProgressMouseOver(rn, 1); };
    CreateRecord(row);
  }
  if (m != 0) done_amount_ = m + D;
  // Rows an earlier build made past the end of the shorter list.
  if (!is_show_done_ && !more) {
    // Without a further page the loop has reached the last event, so D + m covers all the hidden
    // ones. With 50 events and 12 hidden, 38 rows are in use and 39 to 50 are detached.
    const int shown_rows = total - (D + m);
    for (int r = shown_rows + 1; r <= total; ++r)
      for (const std::string& obj : {"spr_cheater_progress_" + std::to_string(r), "txt_cheater_progress_" + std::to_string(r)})
        if (eng::Exists(obj)) eng::O(obj).detach();
  }
  SetArrow("right", "progress", more);
}

// Rooms have no hidden entries, so row number and room number are the same and no offset is
// needed.
void Cheater::ShowRooms(std::optional<int> shift) {
  if (!shift) {
    column_room_ = 0;
    SetArrow("left", "room", false);
    eng::O(Hub("room")).x(list_origin_["room"]);
    DetachColumn("room");
  }
  const int a = shift.value_or(0);
  const auto& names = RoomNames();
  const int total = static_cast<int>(names.size());
  int c = a;
  bool more = false;
  for (int i = kLines * a + 1; i <= total; ++i) {
    const std::string& r = names[i - 1];
    if (i > kLines * c) {
      if (c >= kColumns + a && i < total) {
        more = true;
        break;
      }
      CreateColumn("room", ++c);
    }
    Row row;
    row.obj_num = i;
    row.type = "room";
    row.column = c;
    row.text = r;
    if (StartsWith(r, "ho_")) row.back_g = 1.0, row.back_b = 0.6;
    if (StartsWith(r, "mg_")) row.back_g = 0.75, row.back_b = 1.0;
    if (StartsWith(r, "rm_")) row.back_g = 0.5, row.back_b = 0.5;
    const std::string num = std::to_string(i);
    // The name is captured by copy, as the handler runs after this build has ended.
    row.click = [this, r] {
      GotoPlace(r);
      ButtonDown("room");
    };
    row.enter = [this, num] { ButtonMouseEnter("room", num); };
    row.leave = [this, num] { ButtonMouseLeave("room", num); };
    CreateRecord(row);
  }
  SetArrow("right", "room", more);
}

// Moves the list by one column. Shift 2 builds columns 3 to 7 and sets the hub 320 left of its
// origin, which puts column 3 where column 1 stood. The shift does not go below 0.
void Cheater::MoveList(const std::string& side, const std::string& type) {
  int& shift = type == "progress" ? column_progress_ : column_room_;
  shift += side == "right" ? 1 : -1;
  if (shift < 0) shift = 0;
  if (type == "progress")
    ShowProgress(shift);
  else
    ShowRooms(shift);
  eng::O(Hub(type)).x(list_origin_[type] - kWidth * shift);
  DetachColumn(type, side);
  // The builders set the right arrow, but touch the left one only on a reset, so it is set here.
  SetArrow("left", type, shift != 0);
}

void Cheater::ProgressCheckDown() {
  is_show_done_ = !is_show_done_;
  if (eng::Exists("txt_cheater_progress_check"))
    eng::O("txt_cheater_progress_check").literal(is_show_done_ ? "hide done" : "show done");
  // Called without a shift: hiding or showing done events changes which events each page holds, so
  // the list goes back to its first page.
  ShowProgress();
}

void Cheater::ProgressRowClick(int k) {
  // Looked up at click time, so events finished since the list was built are taken into account.
  const int f = ProgressFind();
  ProgressExecute(f, k);
  ButtonDown("progress");
}

void Cheater::ProgressMouseOver(int r, int mode) {
  SetCursorShape(mode == 0 ? CURSOR_HAND : CURSOR_DEFAULT);
  // A channel that the darkening takes to 0.2 would not rise again by the
  // rule: the run gets back the colours it had.
  for (const auto& [i, c] : hover_colours_)
    if (eng::Obj back("spr_cheater_progress_" + std::to_string(i)); back.exists()) back.color(c[0], c[1], c[2]);
  hover_colours_.clear();
  if (mode == 0)
    for (int i = kLines * column_progress_ + 1; i <= r; ++i) {
      eng::Obj back("spr_cheater_progress_" + std::to_string(i));
      if (!back.exists()) continue;
      auto c = back.color();
      // Stored before the darkening, so that the next enter or leave can put the colours back.
      hover_colours_[i] = {c[0], c[1], c[2]};
      for (double& ch : c)
        if (ch > 0.2) ch -= 0.2;
      back.color(c[0], c[1], c[2]);
    }
  eng::Obj arrow("spr_cheater_progress_arrow_left");
  if (arrow.exists()) {
    auto c = arrow.color();
    arrow.color(mode == 0 ? 0 : 1, c[1], c[2]);
  }
}

}  // namespace game
