// The computer's turn, and the thinking display its search draws.
#pragma once

#include <cstdint>

#include "engine/search.h"

namespace game {

// The move chosen, played on Board 0, shown square by square and recorded;
// " VOUS AVEZ GAGNE !" when the computer has no move.
void PlayComputerTurn();

// The side panel's thinking display, drawn from the root of the search.
class ThinkingDisplay : public engine::SearchObserver {
  public:
    void IterationBegins() override;
    void RootMoveBegins(int i) override;
    void RootMoveScored(int i) override;
    void ClockRead(int i, std::int32_t seconds) override;
    void IterationEnds() override;
};

}  // namespace game
