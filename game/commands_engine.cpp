// orvande eval, think and bench: the evaluation of a position, the computer's
// move choice on a position with every iteration's root scores, and the
// benchmark over the committed suite of positions.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <ctime>
#include <time.h>
#include <string>
#include <string_view>

#include "game/main_loop.h"
#include "engine/bench_positions.h"
#include "engine/engine.h"
#include "engine/search.h"
#include "engine/settings.h"
#include "game/command_line.h"
#include "game/computer_turn.h"
#include "game/commands_engine.h"
#include "game/state.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace game {

namespace {

// The observer of the search for as long as the tool runs.
class Watching {
  public:
    explicit Watching(engine::SearchObserver& observer) { engine::Observer = &observer; }
    ~Watching() { engine::Observer = nullptr; }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;
};

// The thinking display, and every iteration printed as it ends.
class PrintedIterations : public ThinkingDisplay {
  public:
    void IterationEnds() override;
};

void PrintedIterations::IterationEnds() {
    ThinkingDisplay::IterationEnds();
    std::printf("iteration %d %d %d\n", engine::Search.IterationDepth,
                engine::Settings.BaseSearchDepth, static_cast<int>(engine::Settings.PositionsMade));
    const int last = rules::Stack.CaptureSlots[0] + 1;
    for (int k = 1; k <= engine::Search.RootMoveCount; ++k) {
        const rules::MoveRecord& m = rules::Stack.PlyMoveLists[0][k];
        std::printf("root %d %d %d %d\n", m[0], m[last], engine::Search.RootScore[k],
                    engine::Search.RootTieScore[k]);
    }
}

}  // namespace

void PrepareThinkScreen(engine::Pace pace) {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::SetClock(12, 0, 0);
    platform::headless::FreezeClock(true);
    // The fixed pace reads the frozen clock; the others the time of day.
    engine::Clock.Source = pace == engine::Pace::Fixed ? platform::GetTime : platform::SystemTime;
    engine::Clock.SearchPace = pace;
    platform::SelectAdapter("vga");
    StartGraphics();
}

void PrepareComputerChoice(const rules::Board& position, int level, int moveNumber, bool loaded) {
    for (int k = 0; k <= 20; ++k) rules::ClearBoard(rules::Stack.BoardStack[k]);
    Settings = GameSettings{};
    Game.HumanPasses = 0;
    engine::Settings = engine::SearchSettings{};
    // The level key, then Enter; each key is followed by SetDepthParameters.
    engine::Settings.SearchDepth = static_cast<std::uint8_t>(level + 1);
    engine::Settings.LevelTimeBudget = engine::LevelTable[level].timeBudget;
    engine::SetDepthParameters();
    Settings.SetupDone = 1;
    engine::SetDepthParameters();
    engine::Settings.StartDepth = engine::Settings.SearchDepth;
    engine::Settings.MaterialMargin = engine::Settings.SearchDepth > 5   ? 2
                                      : engine::Settings.SearchDepth > 4 ? 1
                                                                         : 0;
    engine::Settings.LevelMaterialMargin = engine::Settings.MaterialMargin;
    // The new game's resets.
    Game.GameRecord = GameRecordTable{};
    Game.GameOver = 0;
    Game.MoveNumber = 0;
    Game.CursorSquare = 33;
    engine::Settings.MaxQuietLevels = 19;
    engine::Settings.WideThresholdSaved = engine::Settings.WideThreshold;
    for (auto& b : Game.TakeBackBoards) rules::ClearBoard(b);
    Game.TakeBackCount = 0;
    Game.HumanTimeBefore = Game.ComputerTimeBefore = Game.ComputerClock = Game.HumanClock = 0;

    Game.MoveNumber = static_cast<std::uint8_t>(moveNumber);
    Settings.GameLoaded = loaded ? 1 : 0;
    rules::Stack.BoardStack[0] = position;
    for (int k = 0; k <= 20; ++k) rules::Stack.PlyMoveLists[k] = rules::MoveList{};
    rules::Stack.Ply = 0;
    rules::GenerateMoves(rules::ComputerSide);
}

int RunEvalCommand(int argc, char** argv) {
    ScannedArguments scanned;
    const std::string error = ScanArguments(argc, argv, {}, scanned);
    if (!error.empty()) return UsageError("eval", error);
    if (scanned.words.size() != 1) return UsageError("eval", "usage: orvande eval POS");
    rules::Board board;
    std::optional<std::uint8_t> sideToMove;
    if (const std::string why = ReadPosition(scanned.words[0], board, sideToMove); !why.empty())
        return UsageError("eval", why);
    PrepareThinkScreen(engine::Pace::Fixed);
    rules::Stack.BoardStack[0] = board;
    rules::Stack.Ply = 0;
    rules::CountPieces();
    rules::Stack.CaptureFlag[1] = 0;
    engine::Search.MoveNumber = 0;
    engine::Evaluate();
    std::printf("%d\n", engine::Search.EvalScore);
    return 0;
}

int RunThinkCommand(int argc, char** argv) {
    constexpr const char* usage =
        "usage: orvande think POS --level L [--move-number N] [--loaded] "
        "[--pace period|real|fixed] [--fixed-clock]";
    constexpr KnownOption options[] = {{"--level", true},
                                       {"--move-number", true},
                                       {"--loaded", false},
                                       {"--pace", true},
                                       {"--fixed-clock", false}};
    ScannedArguments scanned;
    const std::string error = ScanArguments(argc, argv, options, scanned);
    if (!error.empty()) return UsageError("think", error);
    if (scanned.words.size() != 1 || !scanned.Has("--level")) return UsageError("think", usage);
    rules::Board board;
    std::optional<std::uint8_t> sideToMove;
    if (const std::string why = ReadPosition(scanned.words[0], board, sideToMove); !why.empty())
        return UsageError("think", why);
    // The search chooses the computer's move: Black's in a FEN.
    if (sideToMove && *sideToMove != rules::ComputerSide)
        return UsageError("think",
                          "the FEN has White to move; think searches for Black (the computer)");
    const std::string_view levelText = *scanned.Value("--level");
    const auto level = ParseNumber(levelText, 0, 5);
    if (!level)
        return UsageError("think", "level must be 0 to 5, not '" + std::string(levelText) + "'");
    int moveNumber = 10;
    if (const auto text = scanned.Value("--move-number")) {
        const auto number = ParseNumber(*text, 0, 255);
        if (!number)
            return UsageError("think",
                              "move number must be 0 to 255, not '" + std::string(*text) + "'");
        moveNumber = *number;
    }
    const bool loaded = scanned.Has("--loaded");
    // --fixed-clock is the older name of --pace fixed.
    engine::Pace pace = scanned.Has("--fixed-clock") ? engine::Pace::Fixed : engine::Pace::Period;
    if (const auto text = scanned.Value("--pace")) {
        const auto chosen = ParsePace(*text);
        if (!chosen)
            return UsageError(
                "think", "pace must be period, real or fixed, not '" + std::string(*text) + "'");
        if (scanned.Has("--fixed-clock") && *chosen != engine::Pace::Fixed)
            return UsageError("think", "--fixed-clock contradicts --pace " + std::string(*text));
        pace = *chosen;
    }

    PrepareThinkScreen(pace);
    PrepareComputerChoice(board, *level, moveNumber, loaded);
    PrintedIterations printed;
    {
        const Watching watching(printed);
        engine::ChooseComputerMove(Game.MoveNumber, Settings.GameLoaded);
    }

    std::printf("candidates %d\n", rules::Stack.MoveCount);
    const int last = rules::Stack.CaptureSlots[0] + 1;
    for (int k = 1; k <= rules::Stack.MoveCount; ++k) {
        std::printf("move");
        for (int x = 0; x <= last; ++x) std::printf(" %d", rules::Stack.PlyMoveLists[0][k][x]);
        std::printf("\n");
    }
    return 0;
}

int RunBenchCommand(int argc, char** argv) {
    if (argc != 1) return UsageError("bench", "unexpected '" + std::string(argv[1]) + "'");
    // The fixed clock: no time rule fires, the work is the same everywhere.
    PrepareThinkScreen(engine::Pace::Fixed);
    // The search draws its thinking as in the game.
    ThinkingDisplay thinking;
    const Watching watching(thinking);
    using Clock = std::chrono::steady_clock;
    long long totalPositions = 0;
    double totalSeconds = 0.0;
    for (const engine::BenchPosition& position : engine::BenchSuite) {
        rules::Board board;
        if (!ParsePosition(position.board, board))
            return UsageError("bench", std::string("bad position in the suite: ") + position.name);
        for (int level = 0; level <= 5; ++level) {
            PrepareComputerChoice(board, level, position.moveNumber, false);
            const auto begin = Clock::now();
            engine::ChooseComputerMove(Game.MoveNumber, Settings.GameLoaded);
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            totalPositions += engine::Settings.PositionsMade;
            totalSeconds += seconds;
            std::printf("%-12s level %d  positions %9d  time %8.4f s  %8.3f M/s\n", position.name,
                        level, static_cast<int>(engine::Settings.PositionsMade), seconds,
                        seconds > 0 ? engine::Settings.PositionsMade / seconds / 1e6 : 0.0);
        }
    }
    std::printf("total        positions %lld  time %.4f s  %.3f M/s\n", totalPositions,
                totalSeconds, totalSeconds > 0 ? totalPositions / totalSeconds / 1e6 : 0.0);
    std::printf("signature %lld\n", totalPositions);
    return 0;
}

}  // namespace game
