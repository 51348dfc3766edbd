// Scenery videos: short videos of rooms and zoom-ins that play again and
// again with a random gap, between two points of the story, following the
// lifecycle of the places that own them.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/value.h"

namespace game {

class CommonImpl;

// Whether a call tests the story: a list left out is not tested.
struct VidConditions {
  std::optional<std::vector<std::string>> prg_true, prg_false;
};

class SceneryVideos {
 public:
  explicit SceneryVideos(CommonImpl& impl) : impl_(impl) {}

  struct Entry {
    std::vector<std::string> videos;  // the variants; one for a single name
    bool list = false;
    std::vector<std::string> owners;
    bool owners_list = false;  // given as a list: used as it stands
    std::vector<std::string> sfx;  // by variant, "" for none; one for all of a single name
    double t_min = 0, t_max = 0;
    std::vector<std::string> prg_true;
    std::optional<std::vector<std::string>> prg_false;
    std::vector<std::string> sfx_rnd;
    std::string sfx_rnd_now;
    std::string root;
    int now = 0;  // the current variant from 1; 0 before the first look
    std::string root_last;
    VidConditions Registered() const { return {prg_true, prg_false}; }
  };

  void Reset();
  // The key of a video argument: its name, or its list as text.
  static std::string Key(const eng::Value& video);
  // A caller's run-after and stop-after lists; nil or false leaves one untested.
  static VidConditions Conditions(const eng::Value& prg_true, const eng::Value& prg_false);

  void Init(const eng::Value& video, const eng::Value& owners, const eng::Value& sfx = {},
            const eng::Value& delay = {}, const eng::Value& prg_true = {}, const eng::Value& prg_false = {},
            const eng::Value& sfx_rnd = {}, const std::string& root = "");
  void InitAll();
  void InitNow(const std::string& key);

  void Play(const std::string& key, const VidConditions& c = {}, bool keep = false);
  void Pause(const std::string& key, const VidConditions& c = {});
  void Continue(const std::string& key, const VidConditions& c = {});
  void ResetVideo(const std::string& key, const VidConditions& c = {});
  void Detach(const std::string& key);
  void Attach(const std::string& key);
  void Hide(const std::string& key, double time = 0.5);
  void Show(const std::string& key, double time = 0.5, std::optional<double> alpha = {});
  void DrawCheck(const std::string& key);

  const Entry* Find(const std::string& key) const;
  bool Marked(const std::string& video) const { return paused_.count(video) > 0; }

 private:
  Entry* Get(const std::string& key, const char* op);
  bool MayRun(const VidConditions& c) const;
  std::string Current(Entry& e);
  std::string OwnSound(const Entry& e) const;
  std::string RootOf(const Entry& e) const;

  // What the place hooks of one set run with. Kept as long as the hooks
  // that point to it: a later Init of the same set leaves them as they were.
  struct Hook {
    std::string key;
    VidConditions c;
  };

  CommonImpl& impl_;
  std::deque<Hook> hooks_;  // never cleared: the hooks may outlive a Reset
  std::map<std::string, Entry> list_;  // VidStaticList
  std::vector<std::string> order_;     // keys in declaration order
  std::set<std::string> paused_;       // every video ever paused in the level
  // Sets whose stop-after events were done at the load: out of the story
  // for the level, so a room's live switch neither plays nor detaches them.
  std::set<std::string> retired_;
};

}  // namespace game
