// Progress-event subscribers and their queue, reached through the `cmn` hub.
#include "engine/api.h"
#include "game/shared/common/common.h"

namespace game {

// Assigning a fresh EventQueue discards the subscribers registered so far, so anything that must
// still react has to be added again afterwards.
void Common::InitSubscribers() {
  cmn_->queue = EventQueue();
}

void Common::AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room) {
  cmn_->queue.AddSubscriber(event, std::move(func), room);
}

void Common::AddSubscribersToQueue(const std::string& event) { cmn_->queue.AddSubscribersToQueue(event); }

void Common::CallRoomEventHandlers(const std::string& place) { cmn_->queue.CallRoomEventHandlers(place); }

void Common::CallEventHandler(const std::string& event, const std::string& place) {
  cmn_->queue.AddSubscribersToQueue(event);
  // An empty place stands for the room that the `room` unit reports as current; a given place is
  // used unchanged.
  std::string where = place.empty() ? eng::CallIf("room", "GetCurrent").str() : place;
  cmn_->queue.CallRoomEventHandlers(where);
}

}  // namespace game
