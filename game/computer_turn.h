// The computer's turn, and the thinking display its search draws.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "engine/search.h"
#include "rules/position.h"
#include "game/session.h"

namespace game {

// The move chosen, played on the game position, shown square by square and
// recorded; " VOUS AVEZ GAGNE !" when the computer has no move.
void PlayComputerTurn(Session& session);
// "JE JOUE : " and the squares of the computer's move, as its turn writes
// them in the side panel.
void WriteComputerMoveText(const Match& match, const rules::Move& move);

// The side panel's thinking display, drawn from the root of the search.
class ThinkingDisplay : public engine::SearchObserver {
  public:
    explicit ThinkingDisplay(Session& session) : session_(session) {}
    void IterationBegins() override;
    void RootMoveBegins(int i) override;
    void RootMoveScored(int i, const engine::RootMoveLine& line) override;
    void ClockRead(int i, std::int32_t seconds) override;
    void IterationEnds(const engine::IterationReport& report) override;
    void KeepAlive() override;
    void ModernIterationEnds(const engine::ModernIteration& iteration) override;

  private:
    Session& session_;
    // The iterations of levels 6 to 9 listed so far in this search.
    std::vector<display::IterationLine> lines_;
};

}  // namespace game
