// orvande eval, think and bench: the evaluation of a position, the computer's
// move choice on a position with every iteration's root scores, and the
// benchmark over the committed suite of positions.
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "game/commands.h"
#include "game/commands_engine.h"
#include "game/state.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace game {

namespace {

void PrintIteration() {
    std::printf("iteration %d %d %d\n", engine::IterationDepth, engine::BaseSearchDepth,
                static_cast<int>(engine::PositionsMade));
    const int last = rules::CaptureSlots[0] + 1;
    for (int k = 1; k <= engine::RootMoveCount; ++k) {
        const rules::MoveRecord& m = rules::PlyMoveLists[0][k];
        std::printf("root %d %d %d %d\n", m[0], m[last], engine::RootScore[k],
                    engine::RootTieScore[k]);
    }
}

}  // namespace

void PrepareThinkScreen(bool fixedClock) {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::SetClock(12, 0, 0);
    platform::headless::FreezeClock(true);
    engine::ClockSource = fixedClock ? platform::GetTime : platform::SystemTime;
    platform::SelectAdapter("vga");
    StartGraphics();
}

void PrepareComputerChoice(const rules::Board& position, int level, int moveNumber, bool loaded) {
    for (int k = 0; k <= 20; ++k) rules::ClearBoard(rules::BoardStack[k]);
    ResetGameSettings();
    HumanPasses = 0;
    engine::ResetSearchSettings();
    // The level key, then Enter; each key is followed by SetDepthParameters.
    engine::SearchDepth = static_cast<std::uint8_t>(level + 1);
    engine::LevelTimeBudget = engine::LevelTable[level].timeBudget;
    engine::SetDepthParameters();
    SetupDone = 1;
    engine::SetDepthParameters();
    engine::StartDepth = engine::SearchDepth;
    engine::MaterialMargin = engine::SearchDepth > 5 ? 2 : engine::SearchDepth > 4 ? 1 : 0;
    engine::LevelMaterialMargin = engine::MaterialMargin;
    // The new game's resets.
    GameRecord = GameRecordTable{};
    GameOver = 0;
    MoveNumber = 0;
    CursorSquare = 33;
    engine::MaxQuietLevels = 19;
    engine::WideThresholdSaved = engine::WideThreshold;
    for (auto& b : TakeBackBoards) rules::ClearBoard(b);
    TakeBackCount = 0;
    HumanTimeBefore = ComputerTimeBefore = ComputerClock = HumanClock = 0;

    MoveNumber = static_cast<std::uint8_t>(moveNumber);
    GameLoaded = loaded ? 1 : 0;
    rules::BoardStack[0] = position;
    for (int k = 0; k <= 20; ++k) rules::PlyMoveLists[k] = rules::MoveList{};
    rules::Ply = 0;
    rules::GenerateMoves(rules::ComputerSide);
}


int RunEvalCommand(int argc, char** argv) {
    ScannedArguments scanned;
    const std::string error = ScanArguments(argc, argv, {}, scanned);
    if (!error.empty()) return UsageError("eval", error);
    if (scanned.words.size() != 1) return UsageError("eval", "usage: orvande eval POS");
    rules::Board board;
    if (!ParsePosition(scanned.words[0], board))
        return UsageError("eval", "bad position '" + std::string(scanned.words[0]) + "'");
    PrepareThinkScreen(true);
    rules::BoardStack[0] = board;
    rules::Ply = 0;
    rules::CountPieces();
    rules::CaptureFlag[1] = 0;
    MoveNumber = 0;
    engine::Evaluate();
    std::printf("%d\n", engine::EvalScore);
    return 0;
}

int RunThinkCommand(int argc, char** argv) {
    constexpr const char* usage =
        "usage: orvande think POS --level L [--move-number N] [--loaded] [--fixed-clock]";
    constexpr KnownOption options[] = {
        {"--level", true}, {"--move-number", true}, {"--loaded", false}, {"--fixed-clock", false}};
    ScannedArguments scanned;
    const std::string error = ScanArguments(argc, argv, options, scanned);
    if (!error.empty()) return UsageError("think", error);
    if (scanned.words.size() != 1 || !scanned.Has("--level")) return UsageError("think", usage);
    rules::Board board;
    if (!ParsePosition(scanned.words[0], board))
        return UsageError("think", "bad position '" + std::string(scanned.words[0]) + "'");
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
    const bool loaded = scanned.Has("--loaded"), fixedClock = scanned.Has("--fixed-clock");

    PrepareThinkScreen(fixedClock);
    PrepareComputerChoice(board, *level, moveNumber, loaded);
    engine::IterationReport = PrintIteration;
    engine::ChooseComputerMove();
    engine::IterationReport = nullptr;

    std::printf("candidates %d\n", rules::MoveCount);
    const int last = rules::CaptureSlots[0] + 1;
    for (int k = 1; k <= rules::MoveCount; ++k) {
        std::printf("move");
        for (int x = 0; x <= last; ++x) std::printf(" %d", rules::PlyMoveLists[0][k][x]);
        std::printf("\n");
    }
    return 0;
}

int RunBenchCommand(int argc, char** argv) {
    if (argc != 1) return UsageError("bench", "unexpected '" + std::string(argv[1]) + "'");
    PrepareThinkScreen(true);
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
            engine::ChooseComputerMove();
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            totalPositions += engine::PositionsMade;
            totalSeconds += seconds;
            std::printf("%-12s level %d  positions %9d  time %8.4f s  %8.3f M/s\n", position.name,
                        level, static_cast<int>(engine::PositionsMade), seconds,
                        seconds > 0 ? engine::PositionsMade / seconds / 1e6 : 0.0);
        }
    }
    std::printf("total        positions %lld  time %.4f s  %.3f M/s\n", totalPositions,
                totalSeconds, totalSeconds > 0 ? totalPositions / totalSeconds / 1e6 : 0.0);
    std::printf("signature %lld\n", totalPositions);
    return 0;
}

}  // namespace game
