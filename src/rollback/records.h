#pragma once
// Going back to an earlier wait: the snapshots of the waits the player
// ended, kept as a ring as long as the text history.

#include <cstdint>
#include <memory>

namespace quillo {

struct RollbackRing;  // the snapshots themselves (rollback/rollback.cpp)

struct RollbackState {
  std::shared_ptr<RollbackRing> ring;  // made with the first snapshot
  int32_t position = -1;               // the snapshot the game stands at after going back; -1: at the present
  int32_t snapshots = 0;               // snapshots the ring holds
};

}  // namespace quillo
