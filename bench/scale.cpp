// A level start with a scene grown by thousands of objects: the time per
// object must stay flat as the scene grows.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bench/bench.h"
#include "bench/game.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHall = "levels/level/rm_fxhall/mod_fxhall.scene.json";

// An asset folder whose hall scene is the fixture's with `extra` more
// objects under one node of the hall: a long list of siblings, every tenth
// with a child, as a crowded room has them.
std::string GrownHall(const std::string& folder, int extra) {
  std::ifstream in(fs::path(QV_FIXTURE_ROOT) / "assets" / kHall);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return "";
  nlohmann::json kids = nlohmann::json::array();
  for (int i = 0; i < extra; ++i) {
    const std::string n = std::to_string(i);
    nlohmann::json o = {{"name", "spr_fxhall_extra_" + n}, {"kind", "sprite"}, {"x", i % 900 - 450},
                        {"y", i % 600 - 300}, {"w", 20},  {"h", 20}};
    if (i % 10 == 9) o["children"] = {{{"name", "spr_fxhall_extra_" + n + "_in"}, {"kind", "sprite"}, {"w", 4}, {"h", 4}}};
    kids.push_back(std::move(o));
  }
  for (auto& top : doc["objects"])
    if (top["name"] == "rm_fxhall") top["children"].push_back({{"name", "obj_fxhall_extra"}, {"children", kids}});
  const fs::path root = fs::path(folder) / ("scale" + std::to_string(extra));
  fs::create_directories((root / "assets" / kHall).parent_path());
  std::ofstream(root / "assets" / kHall) << doc.dump();
  return (root).string();
}

// The starts of the fixture level after its first, each leaving the last.
std::vector<double> Starts(const Options& opt, const std::string& over, std::string& note) {
  std::vector<double> ms;
  Game g(opt.play_dir, true, over);
  g.Boot();
  for (int i = 0; i <= opt.runs; ++i) {
    double t = 0;
    if (!EnterLevel(g.e(), "level", t)) {
      note = "the first room never opened";
      break;
    }
    if (i > 0) ms.push_back(t);
  }
  return ms;
}

double MedianOf(std::vector<double> v) {
  Figure f{"", ""};
  f.samples = std::move(v);
  return f.Median();
}

// The host's speed drifts from minute to minute: each grown level's starts
// are taken against the plain level's started just before them, in rounds.
constexpr int kRounds = 5;

}  // namespace

void Scaling(const Options& opt, std::vector<Figure>& out) {
  // Under the sanitizers the short mode's sizes keep CI quick.
  const std::vector<int> sizes = opt.check_only ? std::vector<int>{200, 800, 2000} : std::vector<int>{5000, 20000, 50000};
  Figure base{"scaling: fixture level start and leave", "ms"};
  std::vector<Figure> grown;
  std::vector<std::string> folders;
  auto remove_folders = [&] {
    std::error_code ec;
    for (const std::string& f : folders) fs::remove_all(f, ec);
  };
  for (int n : sizes) {
    std::ostringstream name;
    name << "scaling: " << n << " extra objects";
    grown.emplace_back(name.str(), "us/object");
    folders.push_back(GrownHall(opt.play_dir, n));
    if (folders.back().empty()) {
      grown.back().note = "the fixture's hall scene is missing";
      out.push_back(grown.back());
      remove_folders();
      return;
    }
  }
  const int rounds = opt.check_only ? 1 : kRounds;
  for (int r = 0; r < rounds; ++r)
    for (size_t k = 0; k < sizes.size(); ++k) {
      std::vector<double> plain = Starts(opt, "", base.note);
      base.samples.insert(base.samples.end(), plain.begin(), plain.end());
      const double p = MedianOf(std::move(plain));
      for (double t : Starts(opt, folders[k], grown[k].note)) grown[k].samples.push_back((t - p) * 1000 / sizes[k]);
    }
  remove_folders();
  if (base.note.empty()) base.note = "the plain fixture level, started before each grown one and subtracted from it";
  out.push_back(base);
  std::vector<double> medians;
  for (Figure& f : grown) {
    if (f.note.empty()) f.note = "start and leave, minus the plain level's of the same minute";
    medians.push_back(f.Median());
    out.push_back(f);
  }
  Figure growth{"scaling: growth " + std::to_string(sizes.front()) + " to " + std::to_string(sizes.back()), "x",
                1.5};
  if (medians.size() == sizes.size() && *std::min_element(medians.begin(), medians.end()) > 0)
    growth.samples.push_back(*std::max_element(medians.begin(), medians.end()) /
                             *std::min_element(medians.begin(), medians.end()));
  growth.note = "time per object, largest over smallest";
  out.push_back(growth);
}

}  // namespace bench
