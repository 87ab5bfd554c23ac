#include "engine/engine.h"

#include <algorithm>
#include <chrono>

#include "rules/stack.h"

namespace engine {

Engine::Engine() : classic_(std::make_unique<ClassicSearch>()) {}
Engine::~Engine() = default;

SearchSettings& Engine::Settings() { return classic_->Settings; }
const SearchSettings& Engine::Settings() const { return classic_->Settings; }
Pace Engine::GetPace() const { return classic_->Clock.SearchPace; }
void Engine::SetPace(Pace pace) { classic_->Clock.SearchPace = pace; }
void Engine::SetClockSource(platform::ClockTime (*source)()) { classic_->Clock.Source = source; }
platform::ClockTime (*Engine::ClockSource() const)() { return classic_->Clock.Source; }

namespace {

// A whole day: no time rule of a level reaches it.
constexpr std::int32_t UnboundedBudget = 5 * 86400;

rules::Move MoveOf(const rules::SearchStack& stack, int k, bool mirrored) {
    rules::Move m;
    m.length = stack.CaptureSlots[0];
    std::copy_n(stack.PlyMoveLists[0][k].begin(), m.length + 2, m.path.begin());
    return mirrored ? rules::MirroredMove(m) : m;
}

}  // namespace

Result Engine::Think(const rules::Position& position, const Limits& limits,
                     SearchObserver* observer) {
    ClassicSearch& c = *classic_;
    if (limits.level >= 0) c.Settings = LevelSettings(std::min(limits.level, 5));
    // The search chooses for the pieces that move toward 46..50: White's
    // moves are searched on the board turned half round.
    c.Mirrored = position.sideToMove == rules::Side::White;
    rules::SearchStack& stack = c.Stack;
    rules::ClearMoveLists(stack, 0, rules::PlyCount - 2);
    stack.Ply = 0;
    stack.BoardStack[0] = c.Mirrored ? rules::MirroredBoard(position.board) : position.board;
    rules::GenerateMoves(stack, rules::ComputerSide);

    c.Observer = observer;
    c.StopRequest = limits.stop;
    c.IterationCap = limits.depth;
    c.HasDeadline = limits.moveTimeMs > 0;
    const Pace pace = c.Clock.SearchPace;
    const std::int32_t levelBudget = c.Settings.LevelTimeBudget;
    if (c.HasDeadline) {
        c.Deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.moveTimeMs);
        c.Clock.SearchPace = Pace::Real;
        c.Settings.LevelTimeBudget = UnboundedBudget;
    }
    c.ChooseComputerMove(static_cast<std::uint8_t>(std::clamp(limits.moveNumber, 0, 255)),
                         limits.gameLoaded);
    if (c.HasDeadline) {
        c.Clock.SearchPace = pace;
        c.Settings.LevelTimeBudget = levelBudget;
    }
    c.Observer = nullptr;
    c.StopRequest = nullptr;
    c.HasDeadline = false;
    c.IterationCap = 0;

    Result r;
    for (int k = 1; k <= stack.MoveCount; ++k) r.bestMoves.push_back(MoveOf(stack, k, c.Mirrored));
    r.iterations = c.IterationsDone;
    r.depth = c.IterationsDone > 0 ? c.Search.IterationDepth : 0;
    r.positions = c.Settings.PositionsMade;
    r.stopped = c.Stopped;
    // Without an iteration (one move, or none) the material as it stands.
    const int best = c.IterationsDone > 0 ? c.Search.RootScore[1] : stack.MaterialBalance[0];
    r.won = best == WonScore;
    r.lost = best == LostScore || r.bestMoves.empty();
    r.score = 100 * (best - 100);
    if (!r.bestMoves.empty()) r.pv.push_back(r.bestMoves.front());
    return r;
}

void Engine::NoteGameMove(const rules::Board& before, const rules::Move& move) {
    rules::SearchStack& stack = classic_->Stack;
    stack.Ply = 0;
    stack.BoardStack[0] = before;
    rules::CountPieces(stack);
    stack.PlyMoveLists[0][1] = move.path;
    stack.CaptureSlots[0] = move.length;
    stack.CaptureFlag[0] = move.IsCapture() ? move.length : 0;
    stack.MoveIndex[0] = 1;
    stack.ParentPly = 0;
    classic_->MakeSearchMove();
}

int Engine::Evaluate(const rules::Board& board) {
    ClassicSearch& c = *classic_;
    c.Stack.BoardStack[0] = board;
    c.Stack.Ply = 0;
    rules::CountPieces(c.Stack);
    c.Stack.CaptureFlag[1] = 0;
    c.Search.MoveNumber = 0;
    c.Evaluate();
    return c.Search.EvalScore;
}

}  // namespace engine
