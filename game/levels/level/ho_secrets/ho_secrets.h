// The secrets scene: a story on three pages whose keywords are the objects to
// find; each page's last find turns to the next, and after the third page a
// final object rises into the scene.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoSecrets();

namespace secrets {
using Colour = std::array<double, 3>;
// The opening colour tag of a page text; each component written with up to
// 14 significant digits.
std::string ColourTag(const Colour& c);
// A page text with the markers of `keys` replaced by colour tags: `colour`
// gives each key's colour. A key lacking one of its markers shows without
// colour.
std::string PageText(const std::string& text, const std::vector<std::string>& keys,
                     const std::function<Colour(const std::string&)>& colour);
}  // namespace secrets

}  // namespace game
