// The real game under a rollback session: saved moments in a ring, frames without drawing,
// silence while frames are played again.
#pragma once

#include "app/snapshot.h"
#include "net/rollback.h"

#include <vector>

class PlayGame : public RollbackGame {
  public:
    explicit PlayGame(const RollbackConfig& config)
        : ring_(static_cast<std::size_t>(config.ring_size())) {}
    void save(int slot) override;
    void restore(int slot) override;
    void advance(const InputWords& words) override;
    std::uint64_t checksum() override;
    void replaying(bool on) override;

  private:
    std::vector<PlaySnapshot> ring_;
};
