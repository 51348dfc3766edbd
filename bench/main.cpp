// quorvane-bench: the game's speed and memory on this machine, one table.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/bench.h"
#include "bench/game.h"

namespace bench {

double Figure::Median() const {
  if (samples.empty()) return NAN;
  // Sorts a copy, because the samples are also printed in the order they were measured. An even
  // number of them takes the mean of the middle two: 3, 1, 10, 2 gives 2.5.
  std::vector<double> s = samples;
  std::sort(s.begin(), s.end());
  size_t m = s.size() / 2;
  return s.size() % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

double Figure::Min() const { return samples.empty() ? NAN : *std::min_element(samples.begin(), samples.end()); }
double Figure::Max() const { return samples.empty() ? NAN : *std::max_element(samples.begin(), samples.end()); }

bool Figure::Met() const {
  // Without samples the median is not a number and would fail either comparison, so the empty case
  // is settled first.
  if (target == 0 || samples.empty()) return true;
  return at_most ? Median() <= target : Median() >= target;
}

}  // namespace bench

namespace {

const char* kUsage =
    "usage: quorvane-bench [--runs N] [--short] [--json] [--laps N] [--only CASE] [--save-dir DIR] [--play-dir DIR]\n"
    "  --runs N       measured runs per case (default 7)\n"
    "  --short        one run per case and a short walk: a check that every case works\n"
    "  --json         the table as JSON\n"
    "  --laps N       laps of the walk (default 40)\n"
    "  --only CASE    one case: walk, story, level, room, autosave, queue or scale\n"
    "  --save-dir DIR where the autosave case writes (default a new folder in the temp folder)\n"
    "  --play-dir DIR where the played games keep their profiles (default a new folder in /dev/shm,\n"
    "                 else as --save-dir)\n";

// Fewer decimals as the value grows, to keep the columns narrow: 0.5 prints as 0.5000, 12.3 as
// 12.30 and 1234.6 as 1235. The dash stands for a figure without samples.
std::string Num(double v) {
  if (std::isnan(v)) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, v >= 1000 ? "%.0f" : v >= 10 ? "%.2f" : "%.4f", v);
  return buf;
}

std::string Target(const bench::Figure& f) {
  if (f.target == 0) return "";
  return (f.at_most ? "<= " : ">= ") + Num(f.target);
}

void PrintTable(const std::vector<bench::Figure>& figs, const bench::Options& opt) {
  const int runs = opt.runs;
  std::printf("quorvane-bench: median, minimum and maximum of %d run%s per case%s\n\n", runs, runs == 1 ? "" : "s",
              opt.check_only ? " (short: a check that every case works, not a measurement)" : "");
  std::printf("%-44s %10s %10s %10s  %-10s %-10s %-6s %s\n", "case", "median", "min", "max", "unit", "target", "",
              "note");
  for (const auto& f : figs) {
    // No verdict without a target or samples, nor in a short run, whose single sample is no
    // measurement.
    const char* verdict = f.target == 0 || f.samples.empty() || opt.check_only ? "" : f.Met() ? "met" : "missed";
    std::printf("%-44s %10s %10s %10s  %-10s %-10s %-6s %s\n", f.name.c_str(), Num(f.Median()).c_str(),
                Num(f.Min()).c_str(), Num(f.Max()).c_str(), f.unit.c_str(), Target(f).c_str(), verdict,
                f.note.c_str());
  }
}

void PrintJson(const std::vector<bench::Figure>& figs, const bench::Options& opt) {
  using nlohmann::json;
  // A figure without samples has null for its median, minimum and maximum, which a reader can tell
  // from a measured 0.
  auto num = [](double v) { return std::isnan(v) ? json() : json(v); };
  json cases = json::array();
  for (const auto& f : figs) {
    json c = {{"name", f.name},   {"unit", f.unit},   {"median", num(f.Median())}, {"min", num(f.Min())},
              {"max", num(f.Max())}, {"samples", f.samples}, {"note", f.note}};
    // The target's keys are left out altogether when there is none, and met also when there is
    // nothing to judge.
    if (f.target != 0) {
      c["target"] = f.target;
      c["target_is"] = f.at_most ? "at most" : "at least";
      if (!f.samples.empty() && !opt.check_only) c["met"] = f.Met();
    }
    cases.push_back(c);
  }
  std::cout << json{{"runs", opt.runs}, {"short", opt.check_only}, {"cases", cases}}.dump(2) << "\n";
}

// Counts from the start of the process, so the caller subtracts a reading taken before the case.
long MajorFaults() {
  struct rusage use {};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_majflt;
}

bool ParseCount(const char* s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  // Refuses trailing text such as 12x, an empty argument (read as 0) and anything outside 1 to
  // 100000; a number too large for long is clamped by strtol and fails the upper limit. On refusal
  // out keeps its value.
  if (!end || *end || v < 1 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  bench::Options opt;
  bool json = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--json") {
      json = true;
    } else if (a == "--short") {
      // Options apply in the order given: --short --runs 3 makes three runs, --runs 3 --short
      // makes one.
      opt.runs = 1;
      opt.walk_laps = 2;
      opt.check_only = true;
    } else if (a == "--runs" && has_value && ParseCount(argv[i + 1], opt.runs)) {
      ++i;
    } else if (a == "--laps" && has_value && ParseCount(argv[i + 1], opt.walk_laps)) {
      ++i;
    } else if (a == "--only" && has_value) {
      only = argv[++i];
    } else if (a == "--save-dir" && has_value) {
      opt.save_dir = argv[++i];
    } else if (a == "--play-dir" && has_value) {
      opt.play_dir = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      // Also reached by a known option whose value is absent or refused as a count, since its
      // branch then does not match.
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  struct Named {
    const char* name;
    void (*run)(const bench::Options&, std::vector<bench::Figure>&);
  };
  const Named cases[] = {{"walk", bench::Walk},         {"level", bench::LevelStart}, {"room", bench::RoomSwitch},
                         {"autosave", bench::Autosave}, {"queue", bench::Queue},
                         {"scale", bench::Scaling},     {"story", bench::StoryWalk}};
  // An unknown case name is refused here, before any folder is made.
  if (!only.empty() && std::none_of(std::begin(cases), std::end(cases), [&](const Named& c) { return only == c.name; })) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Folders of our own, removed at the end.
  const std::string own_name = "quorvane-bench-" + std::to_string(::getpid());
  // Only folders named here go on this list; those given by option are kept at the end.
  std::vector<fs::path> own;
  std::error_code ec;
  if (opt.save_dir.empty()) {
    own.push_back(fs::temp_directory_path(ec) / own_name);
    opt.save_dir = own.back().string();
  }
  if (opt.play_dir.empty()) {
    fs::path shm = fs::path("/dev/shm") / own_name;
    // create_directories is true only when it made something, so a folder that already exists
    // under this name is not taken over, and the games then play in save_dir. That is why save_dir
    // is settled first.
    if (fs::is_directory("/dev/shm", ec) && fs::create_directories(shm, ec)) {
      own.push_back(shm);
      opt.play_dir = shm.string();
    } else {
      opt.play_dir = opt.save_dir;
    }
  }
  for (const std::string& dir : {opt.save_dir, opt.play_dir}) {
    fs::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "quorvane-bench: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
      return 1;
    }
  }

  // The walks run last, each from a peak memory set back to what the
  // process holds, so that the timed cases meet a heap no walk has spread
  // out; where the peak cannot be set back they run first, so that it is
  // theirs. The table shows the cases in their usual order.
  const bool walks_last = bench::ResetPeakMemory();
  std::vector<bench::Figure> walk, figs;
  std::ostringstream faults;
  long all_faults = 0;
  // Two passes over the same table: when the walks run last, walks is false in the first pass and
  // true in the second; otherwise the other way round.
  for (bool walks : {!walks_last, walks_last})
    for (const Named& c : cases) {
      // Told by the function, not by the name, so renaming a case on the command line does not
      // change its pass.
      const bool is_walk = c.run == bench::Walk || c.run == bench::StoryWalk;
      if (is_walk != walks || (!only.empty() && only != c.name)) continue;
      // Each case starts from a heap with what the last one freed gathered
      // up, so that none measures the free blocks another scattered.
      ::malloc_trim(0);
      // Set back right before each walk, so that neither the timed cases nor the walk before count
      // towards its peak.
      if (is_walk && walks_last) bench::ResetPeakMemory();
      const long before = MajorFaults();
      c.run(opt, walks ? walk : figs);
      const long n = MajorFaults() - before;
      all_faults += n;
      // The comma depends on whether anything has been written yet, because cases can be skipped
      // by pass or by --only.
      faults << (faults.tellp() > 0 ? ", " : "") << c.name << " " << n;
    }
  // The walks' rows come after the others whichever pass ran first.
  figs.insert(figs.end(), walk.begin(), walk.end());
  // Page faults that wait for the disk: a run on a loaded machine shows itself.
  bench::Figure majflt{"process: major page faults", "faults"};
  // A single sample, the sum over the cases that ran; the note splits it up by case.
  majflt.samples.push_back(static_cast<double>(all_faults));
  majflt.note = "by case: " + faults.str();
  figs.push_back(majflt);

  // Errors are dropped here: a folder that cannot be removed does not cost the user the table.
  for (const auto& dir : own) fs::remove_all(dir, ec);
  if (json)
    PrintJson(figs, opt);
  else
    PrintTable(figs, opt);
  // A missed target does not change the exit status; it shows only in the table or the JSON.
  return 0;
}
