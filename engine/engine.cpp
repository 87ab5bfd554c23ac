/*
 * Answers a request for a move with one of two searches, picked by level, and turns what either
 * finds into the same Result. The classic search exists from construction and owns the settings,
 * the clock and the search stack; the modern one is made at its first real search and kept. Think
 * sets up the stack for the classic search, or hands over to ThinkModern, which works from the
 * position and the rules' legal moves. NoteGameMove and Evaluate write to the same stack as the
 * classic search, so none of these calls may overlap.
 */
#include "engine/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/modern_search.h"
#include "rules/stack.h"

namespace engine {

Engine::Engine()
    : classic_(std::make_unique<ClassicSearch>()),
      tableMegabytes_(modern::TranspositionTable::DefaultMegabytes) {}
Engine::~Engine() = default;

// A modern level hides the classic one. Otherwise the level is read back from the start depth:
// StartDepth 3 is level 2.
int LevelOf(const SearchSettings& settings) {
    if (IsModernLevel(settings.ModernLevel)) return settings.ModernLevel;
    return settings.StartDepth - 1;
}

// A modern level leaves the classic depth and time budget as they were. Any other level must be an
// index of LevelTable.
void ChooseLevel(SearchSettings& settings, int level) {
    if (IsModernLevel(level)) {
        settings.ModernLevel = static_cast<std::uint8_t>(level);
        return;
    }
    settings.ModernLevel = 0;
    settings.SearchDepth = LevelTable[static_cast<std::size_t>(level)].startDepth;
    settings.LevelTimeBudget = LevelTable[static_cast<std::size_t>(level)].timeBudget;
}

SearchSettings SettingsOfLevel(int level) {
    // A level above 5 gets the settings of level 5 as its classic part.
    SearchSettings s = LevelSettings(std::clamp(level, 0, 5));
    if (IsModernLevel(level)) s.ModernLevel = static_cast<std::uint8_t>(level);
    return s;
}

void Engine::SetTableMegabytes(int megabytes) {
    tableMegabytes_ = std::max(megabytes, 1);
    // Before the first modern search there is no table to resize; the size is kept and used when
    // the searcher is made.
    if (modern_ && modern_->Table().Megabytes() != tableMegabytes_)
        modern_->Table().Resize(tableMegabytes_);
}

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
    // A record holds length + 2 squares, from the start at 0 to the destination at length + 1, so
    // a length of 2 copies four.
    std::copy_n(stack.PlyMoveLists[0][k].begin(), m.length + 2, m.path.begin());
    return mirrored ? rules::MirroredMove(m) : m;
}

}  // namespace

Result Engine::Think(const rules::Position& position, const Limits& limits,
                     SearchObserver* observer) {
    ClassicSearch& c = *classic_;
    // A negative level in the limits means the one in the settings.
    const int modernLevel = limits.level >= 0 ? limits.level : c.Settings.ModernLevel;
    if (IsModernLevel(modernLevel)) return ThinkModern(position, modernLevel, limits, observer);
    // Replaces the settings as a whole, and they stay in force after the call.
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
    // With a time for the move, the deadline replaces the level's time rule. The pace and the
    // budget are saved above and put back after the search, so the next move has the level's own
    // again.
    if (c.HasDeadline) {
        c.Deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.moveTimeMs);
        c.Clock.SearchPace = Pace::Real;
        // The deepening loop stops at a fifth of the budget, 86400 seconds here, or 43200 where it
        // halves the budget early in a game.
        c.Settings.LevelTimeBudget = UnboundedBudget;
    }
    c.ChooseComputerMove(static_cast<std::uint8_t>(std::clamp(limits.moveNumber, 0, 255)),
                         limits.gameLoaded);
    if (c.HasDeadline) {
        c.Clock.SearchPace = pace;
        c.Settings.LevelTimeBudget = levelBudget;
    }
    // The observer and the stop request belong to the caller and may be gone after this call, so
    // no pointer to them is kept.
    c.Observer = nullptr;
    c.StopRequest = nullptr;
    c.HasDeadline = false;
    c.IterationCap = 0;

    Result r;
    // MoveCount is now the number of candidates left by the final choice, no longer that of the
    // legal moves. White's moves are turned back to the real board.
    for (int k = 1; k <= stack.MoveCount; ++k) r.bestMoves.push_back(MoveOf(stack, k, c.Mirrored));
    r.iterations = c.IterationsDone;
    r.depth = c.IterationsDone > 0 ? c.Search.IterationDepth : 0;
    r.positions = c.Settings.PositionsMade;
    r.stopped = c.Stopped;
    // Without an iteration (one move, or none) the material as it stands.
    const int best = c.IterationsDone > 0 ? c.Search.RootScore[1] : stack.MaterialBalance[0];
    r.won = best == WonScore;
    // A side without a legal move has lost, whatever the material says.
    r.lost = best == LostScore || r.bestMoves.empty();
    // From the scale where 100 is even to hundredths of a man: 102 becomes 200 and 99 becomes
    // -100.
    r.score = 100 * (best - 100);
    if (!r.bestMoves.empty()) r.pv.push_back(r.bestMoves.front());
    return r;
}

namespace {

// The search's iterations and ticks, told to the observer in the terms of
// the position searched.
class ModernListener : public modern::SearchListener {
  public:
    ModernListener(const rules::Position& position, const std::vector<rules::Move>& legal,
                   SearchObserver* observer)
        : position_(position), legal_(legal), observer_(observer) {}

    void IterationDone(const modern::IterationInfo& info) override {
        ModernIteration i;
        i.depth = info.depth;
        i.score = info.score;
        i.won = info.score > modern::DecidedScore;
        i.lost = info.score < -modern::DecidedScore;
        i.positions = info.nodes;
        i.seconds = info.seconds;
        i.pv = Line(info.pv);
        observer_->ModernIterationEnds(i);
    }
    void Tick(double seconds) override {
        observer_->KeepAlive();
        // The first tick passes 1 and the later ones 0; the clock drawing takes 1 as the order to
        // draw even if the seconds have not changed.
        observer_->ClockRead(ticks_++ == 0 ? 1 : 0, static_cast<std::int32_t>(seconds));
    }

    // The moves of a line as the rules name them, up to the first that is
    // not legal where it stands (a line the table gave from another position).
    std::vector<rules::Move> Line(const std::vector<modern::Move>& line) const {
        std::vector<rules::Move> out;
        rules::Position p = position_;
        // A copy, because the list is replaced after each move of the line while legal_ must stay
        // that of the root.
        std::vector<rules::Move> legal = legal_;
        for (const modern::Move& m : line) {
            const auto found = std::find_if(legal.begin(), legal.end(), [&m](const rules::Move& r) {
                return modern::Names(m, r);
            });
            if (found == legal.end()) break;
            out.push_back(*found);
            p = rules::Play(p, *found);
            legal = rules::LegalMoves(p);
        }
        return out;
    }

  private:
    rules::Position position_;
    // A reference, so the list given to the constructor must outlive the listener.
    const std::vector<rules::Move>& legal_;
    SearchObserver* observer_;
    int ticks_ = 0;
};

bool DrawsEndOnPosition(const rules::DrawState& draws, const rules::Position& position) {
    // The count is tested first, as an empty record has no last entry to compare.
    return draws.seenCount > 0 &&
           draws.seen[draws.seenCount - 1] ==
               rules::SeenPosition{position.board, rules::GenerationSide(position.sideToMove)};
}

}  // namespace

Result Engine::ThinkModern(const rules::Position& position, int level, const Limits& limits,
                           SearchObserver* observer) {
    Result r;
    const std::vector<rules::Move> legal = rules::LegalMoves(position);
    if (legal.empty()) {
        r.lost = true;
        return r;
    }
    // Two routes round the same pieces are one move.
    std::vector<rules::Move> distinct;
    std::vector<modern::Move> roots;
    for (const rules::Move& m : legal) {
        const modern::Move bits = modern::MoveOf(m);
        // roots and distinct grow together, so the same index names the same move in both; the
        // first route found is the one kept.
        if (std::find(roots.begin(), roots.end(), bits) != roots.end()) continue;
        roots.push_back(bits);
        distinct.push_back(m);
    }
    // A single move is played at once.
    if (roots.size() == 1) {
        r.bestMoves = distinct;
        r.pv = distinct;
        return r;
    }
    // Made once and kept, so its table is still there for the next move.
    if (!modern_) modern_ = std::make_unique<modern::Searcher>(tableMegabytes_);

    modern::SearchLimits l;
    l.stop = limits.stop;
    l.depth = limits.depth;
    l.nodes = limits.nodes;
    // A limit in nodes sets no time limit at all.
    if (limits.nodes <= 0) {
        // No new iteration past half the time of the move, none deeper than
        // the budget allows: a move takes about the level's time.
        const std::int64_t ms = limits.moveTimeMs > 0
                                    ? limits.moveTimeMs
                                    : 1000LL * ModernLevelSeconds[level - FirstModernLevel];
        // A level of 5 seconds gives 2500 ms for starting iterations and 7500 ms at most; a move
        // time of 1000 ms gives 500 and 1000. A move time of 1 ms would halve to 0, hence the
        // floor of 1.
        l.softMs = std::max<std::int64_t>(1, ms / 2);
        l.hardMs = limits.moveTimeMs > 0 ? ms : ms * 3 / 2;
    }
    modern::GameHistory history;
    history.drawRules = limits.drawRules;
    // The record of earlier positions is used only if it ends on the position to search; otherwise
    // the history holds just the draw rules.
    if (limits.draws && DrawsEndOnPosition(*limits.draws, position))
        history = modern::HistoryOf(*limits.draws, limits.drawRules);

    SearchObserver none;
    ModernListener listener(position, distinct, observer ? observer : &none);
    const modern::SearchOutcome o =
        modern_->Search(modern::NodeOf(position), roots, l, history, &listener);
    r.pv = listener.Line(o.pv);
    // The line can be empty if its first move does not match a root move. The best move alone then
    // stands in, and it must be one of the roots, as front() below needs an entry.
    if (r.pv.empty()) r.pv = listener.Line({o.best});
    r.bestMoves = {r.pv.front()};
    r.score = o.score;
    r.won = o.score > modern::DecidedScore;
    r.lost = o.score < -modern::DecidedScore;
    r.iterations = o.iterations;
    r.depth = o.depth;
    r.positions = o.nodes;
    r.stopped = o.stopped;
    return r;
}

// Sets the move up as the single record of ply 0, as if the search had generated and picked it,
// then lets the search's own routine make it. What the stack held at ply 0 is lost; Think fills it
// anew.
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
    // This and the move number are set to zero so that values left by an earlier search do not
    // affect the score.
    c.Stack.CaptureFlag[1] = 0;
    c.Search.MoveNumber = 0;
    c.Evaluate();
    return c.Search.EvalScore;
}

}  // namespace engine
