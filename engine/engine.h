// The engine: a search that any position can be given, for either side, with
// limits, a stop, and an observer. Each Engine owns everything its search
// works on; two never share anything.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/search.h"
#include "engine/settings.h"
#include "platform/clock.h"
#include "rules/draws.h"
#include "rules/position.h"

namespace engine {

namespace modern {
class Searcher;
}

struct Limits {
    // 0 to 5: the search settings of that level, as a new game at that level
    // starts them; 6 to 9: the search of those levels, on the wall clock for
    // its time; -1: the engine's settings as they stand (the game's, which
    // the level keys and a saved game set).
    int level = -1;
    // After the first iteration, none deeper than this; 0: the level's own
    // limits alone.
    int depth = 0;
    // A budget on the wall clock for this move, in milliseconds: the search
    // goes on until it is spent or the search ends by itself; 0: the level's
    // time rules on the engine's pace.
    std::int64_t moveTimeMs = 0;
    // The game's move number and whether the game was loaded: the opening
    // rules of the search.
    int moveNumber = 10;
    bool gameLoaded = false;
    // Set from another thread: the search ends within a few milliseconds
    // with the best moves found so far.
    const std::atomic<bool>* stop = nullptr;

    // Levels 6 to 9 only. A budget of positions in place of the clock: the
    // same position and budget give the same move; 0: the clock.
    std::int64_t nodes = 0;
    // The draw counts of the game at the position searched (its last position
    // seen is that one): the repetitions and the draw rules the search then
    // knows reach back into the game; none: the position is taken as new.
    const rules::DrawState* draws = nullptr;
    // Whether the game ends drawn by the draw rules (--no-draw-rules: only a
    // repetition inside the search is scored as a draw).
    bool drawRules = true;
};

struct Result {
    // The equally best moves, in the order the final choice leaves them;
    // empty when the side to move has no move. The caller draws among them.
    std::vector<rules::Move> bestMoves;
    // For the side to move: the material the search expects to be ahead by,
    // in hundredths of a man (a king counts three men).
    int score = 0;
    // The search found a forced win, or expects a forced loss.
    bool won = false, lost = false;
    // The iterations run and the depth of the last one; the positions made.
    int iterations = 0;
    int depth = 0;
    std::int64_t positions = 0;
    // The line the search expects, beginning with the first best move.
    std::vector<rules::Move> pv;
    // Ended by the stop, the wall-clock budget or the node budget.
    bool stopped = false;
};

// The level the engine's settings stand at: 6 to 9 when one of those is
// chosen, else the start depth's, 0 to 5 in a game made here.
int LevelOf(const SearchSettings& settings);
// A level key of the setup screen (0 to 9): levels 0 to 5 set their depth
// and time budget, 6 to 9 leave the seed's settings as they are.
void ChooseLevel(SearchSettings& settings, int level);
// The settings of a new game at a level, 0 to 9: levels 6 to 9 keep those
// of level 5 for the seed's search, which they do not use.
SearchSettings SettingsOfLevel(int level);

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The move of the side to move. Squares in the results and in what the
    // observer is told are the position's own.
    Result Think(const rules::Position& position, const Limits& limits = {},
                 SearchObserver* observer = nullptr);

    // The settings the search of levels 0 to 5 starts from: a new game resets
    // them, the level keys set them, a saved game carries them, and each
    // search leaves its own traces in them, as the game has always kept.
    SearchSettings& Settings();
    const SearchSettings& Settings() const;

    // The pace of the clock the time rules read, and where that clock takes
    // the time of day (the platform's, unless a tool or a test gives its own).
    Pace GetPace() const;
    void SetPace(Pace pace);
    void SetClockSource(platform::ClockTime (*source)());
    platform::ClockTime (*ClockSource() const)();

    // The step the search makes after each of its moves, made after a move of
    // the game's: the position counted, the selectivity settings set for the
    // position it leads to.
    void NoteGameMove(const rules::Board& before, const rules::Move& move);

    // The tie-break evaluation of a board, for the side whose men move toward
    // 46..50 (Black), at move number 0.
    int Evaluate(const rules::Board& board);

    // The search itself, for the tests and tools that read its tables.
    ClassicSearch& Classic() { return *classic_; }

    // The size of the transposition table of levels 6 to 9, in megabytes
    // (64 unless set); the table is made at the first search of those levels.
    void SetTableMegabytes(int megabytes);
    int TableMegabytes() const { return tableMegabytes_; }

  private:
    std::unique_ptr<ClassicSearch> classic_;
    std::unique_ptr<modern::Searcher> modern_;
    int tableMegabytes_;

    Result ThinkModern(const rules::Position& position, int level, const Limits& limits,
                       SearchObserver* observer);
};

}  // namespace engine
