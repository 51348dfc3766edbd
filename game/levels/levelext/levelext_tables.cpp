// The bonus chapter's progress events in story order and its current
// objectives.
#include "game/levels/levelext/levelext.h"

namespace game {

const std::vector<std::string>& BonusProgressNames() {
  static const std::vector<std::string> names = {
      "opn_entrypointext", "dlg_entrypointext_risalionext1", "get_rubybirdext", "win_bookshoext", "get_booksext",
      "use_booksext", "get_emeraldbirdext", "get_pounderext", "use_rubybirdext", "use_emeraldbirdext",
      "get_crystaldropext", "get_sofalegext", "use_sofalegext", "clk_booksremoveext", "clk_sofamovingext",
      "get_veggieamuletext", "use_veggieamuletext", "win_buffetext", "get_limonext", "use_limonext",
      "clk_windowsilext", "win_stormext", "opn_towngatesext", "get_heartext1", "get_bagext", "get_pawext",
      "get_handleext", "use_handleext", "win_wagonext", "get_pickext", "use_pickext", "opn_squareext",
      "clk_firstentersquareext", "get_foxext", "get_heartext2", "clk_firstentertreeext", "get_dryadext",
      "use_foxext", "use_dryadext", "get_codeext", "get_clayext", "get_gryphonpicext", "use_codeext", "win_bagext",
      "get_forcepsext", "get_scarfext", "get_ringext1",
      "opn_magicskullsext",
      "clk_outroext",
  };
  return names;
}

eng::Json BonusLevelTasks() {
  return eng::Json::array({
      {"win_bookshoext", "get_sofalegext"},
      "opn_towngatesext",
      "opn_squareext",
      "clk_firstentergatewayext",
      "use_fireamuletext_gatewayext",
      "get_deviceext",
      {"get_medalionbaseext", "use_medalionext"},
      "get_potionlistext",
      "clk_firstenterruinesext",
      "dlg_nearfountext_princessext2",
      {"dlg_nearfountext_princessext4", "opn_fountext"},
  });
}

}  // namespace game
