// orvande hub: the engine behind the Hub protocol (version 2), one line in,
// lines out. A session owns its engine; the search runs on a thread of its
// own so that `stop`, `ping` and `ponder-hit` are answered while it runs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/engine.h"
#include "engine/settings.h"
#include "game/hub_protocol.h"
#include "rules/draws.h"
#include "rules/position.h"

namespace game {

// The move number the search is given for a position of the protocol: the
// game's own count when the position is the opening with `halfMoves` played
// from it, else the number `orvande think` takes by default.
int HubMoveNumber(const rules::Position& start, int halfMoves);

class HubSession {
  public:
    // Every line the engine answers goes to `emit`, from whichever thread
    // has it, one call at a time.
    explicit HubSession(std::function<void(const std::string&)> emit);
    ~HubSession();
    HubSession(const HubSession&) = delete;
    HubSession& operator=(const HubSession&) = delete;

    // One line of the front end. False once `quit` has been read.
    bool HandleLine(std::string_view text);
    // The input has ended: a search under way is stopped and answered.
    void Finish();
    // Waits until the search under way, if any, has given its move (one
    // that waits for ponder-hit or stop waits for them).
    void WaitForSearch();
    bool Searching() const { return searching_.load(); }

  private:
    void Emit(const std::string& line);
    void Error(std::string_view message);
    void Hello();
    void SetParam(const HubLine& line);
    void SetPosition(const HubLine& line);
    void Go(const HubLine& line);
    void PonderHit();
    void StopSearch();
    void Search(engine::Limits limits, bool fixedPace);

    std::function<void(const std::string&)> emit_;
    std::mutex emitMutex_;
    std::unique_ptr<engine::Engine> engine_;
    int level_ = DefaultProtocolLevel;
    engine::Pace pace_ = engine::Pace::Period;
    std::optional<rules::Position> position_;
    // The draw counts of the game that led to position_.
    rules::DrawState draws_;
    int moveNumber_ = 10;
    HubLimits limits_;

    std::thread worker_;
    std::atomic<bool> searching_{false};
    std::atomic<bool> stop_{false};
    // Under mutex_: the engine is still thinking; its answer waits for
    // ponder-hit or stop; ponder-hit has come; the budget that then starts,
    // which the timer ends.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool thinking_ = false;
    bool hold_ = false;
    bool ponderHit_ = false;
    std::int64_t ponderBudgetMs_ = 0;
    std::thread timer_;
};

// Reads lines from `in` until `quit` or its end, answering on `out`.
int RunHub(std::istream& in, std::ostream& out);
// orvande hub (no options).
int RunHubCommand(int argc, char** argv);

}  // namespace game
