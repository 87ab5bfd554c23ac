// orvande eval, think and bench: the evaluation of a position, the move
// choice on a position for either side with every iteration's root scores,
// and the benchmark over the committed suite of positions.
#include "game/commands_engine.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bench_positions.h"
#include "game/command_line.h"
#include "game/computer_turn.h"
#include "game/hub_protocol.h"
#include "game/main_loop.h"
#include "game/session.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/position.h"

namespace game {

namespace {

// The thinking display, and every iteration printed as it ends.
class PrintedIterations : public ThinkingDisplay {
  public:
    using ThinkingDisplay::ThinkingDisplay;
    void IterationEnds(const engine::IterationReport& report) override;
    void ModernIterationEnds(const engine::ModernIteration& iteration) override;
};

void PrintedIterations::ModernIterationEnds(const engine::ModernIteration& iteration) {
    ThinkingDisplay::ModernIterationEnds(iteration);
    std::printf("depth %d score %d positions %lld seconds %.3f pv", iteration.depth,
                iteration.score, static_cast<long long>(iteration.positions), iteration.seconds);
    for (const rules::Move& m : iteration.pv) std::printf(" %s", HubMoveText(m).c_str());
    std::printf("\n");
}

void PrintedIterations::IterationEnds(const engine::IterationReport& report) {
    ThinkingDisplay::IterationEnds(report);
    std::printf("iteration %d %d %d\n", report.depth, report.baseDepth,
                static_cast<int>(report.positionsMade));
    for (const engine::RootMoveLine& line : report.roots)
        std::printf("root %d %d %d %d\n", line.origin, line.final, line.score, line.tieScore);
}

}  // namespace

void PrepareThinkScreen(engine::Engine& engine, engine::Pace pace) {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::SetClock(12, 0, 0);
    platform::headless::FreezeClock(true);
    // The fixed pace reads the frozen clock; the others the time of day.
    engine.SetClockSource(pace == engine::Pace::Fixed ? platform::GetTime : platform::SystemTime);
    engine.SetPace(pace);
    platform::SelectAdapter("vga");
    StartGraphics();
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
    engine::Engine engine;
    PrepareThinkScreen(engine, engine::Pace::Fixed);
    std::printf("%d\n", engine.Evaluate(board));
    return 0;
}

int RunThinkCommand(int argc, char** argv) {
    constexpr const char* usage =
        "usage: orvande think POS --level L [--move-number N] [--loaded] "
        "[--pace period|real|fixed] [--fixed-clock] [--nodes N] [--history MOVES]";
    constexpr KnownOption options[] = {
        {"--level", true},        {"--move-number", true}, {"--loaded", false}, {"--pace", true},
        {"--fixed-clock", false}, {"--nodes", true},       {"--history", true}};
    ScannedArguments scanned;
    const std::string error = ScanArguments(argc, argv, options, scanned);
    if (!error.empty()) return UsageError("think", error);
    if (scanned.words.size() != 1 || !scanned.Has("--level")) return UsageError("think", usage);
    rules::Board board;
    std::optional<std::uint8_t> sideToMove;
    if (const std::string why = ReadPosition(scanned.words[0], board, sideToMove); !why.empty())
        return UsageError("think", why);
    const std::string_view levelText = *scanned.Value("--level");
    const auto level = ParseNumber(levelText, 0, engine::LastModernLevel);
    if (!level)
        return UsageError("think", "level must be 0 to 9, not '" + std::string(levelText) + "'");
    int nodes = 0;
    if (const auto text = scanned.Value("--nodes")) {
        const auto number = ParseNumber(*text, 1, 2000000000);
        if (!number)
            return UsageError("think",
                              "nodes must be 1 to 2000000000, not '" + std::string(*text) + "'");
        if (!engine::IsModernLevel(*level))
            return UsageError("think", "--nodes needs a level of 6 to 9");
        nodes = *number;
    }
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

    // A board without a FEN is the computer's to move: Black's.
    rules::Position position{board, sideToMove && *sideToMove == rules::HumanSide
                                        ? rules::Side::White
                                        : rules::Side::Black};
    // The moves that led from POS to the position searched: the draw rules
    // count them.
    rules::DrawState draws =
        rules::StartingDrawState(position.board, rules::GenerationSide(position.sideToMove));
    if (const auto moves = scanned.Value("--history")) {
        std::string why;
        int played = 0;
        if (!PlayMoveList(*moves, position, draws, played, &why))
            return UsageError("think", "--history: " + why);
    }

    const auto session = std::make_unique<Session>();
    PrepareThinkScreen(session->engine, pace);
    engine::Limits limits;
    limits.level = *level;
    limits.moveNumber = moveNumber;
    limits.gameLoaded = loaded;
    limits.nodes = nodes;
    limits.draws = &draws;
    PrintedIterations printed(*session);
    const engine::Result result = session->engine.Think(position, limits, &printed);

    std::printf("candidates %d\n", static_cast<int>(result.bestMoves.size()));
    for (const rules::Move& m : result.bestMoves) {
        std::printf("move");
        for (int x = 0; x <= m.length + 1; ++x) std::printf(" %d", m.path[x]);
        std::printf("\n");
    }
    return 0;
}

int RunBenchCommand(int argc, char** argv) {
    if (argc != 1) return UsageError("bench", "unexpected '" + std::string(argv[1]) + "'");
    const auto session = std::make_unique<Session>();
    // The fixed clock: no time rule fires, the work is the same everywhere.
    PrepareThinkScreen(session->engine, engine::Pace::Fixed);
    // The search draws its thinking as in the game.
    ThinkingDisplay thinking(*session);
    using Clock = std::chrono::steady_clock;
    long long totalPositions = 0;
    double totalSeconds = 0.0;
    for (const engine::BenchPosition& position : engine::BenchSuite) {
        rules::Board board;
        if (!ParsePosition(position.board, board))
            return UsageError("bench", std::string("bad position in the suite: ") + position.name);
        for (int level = 0; level <= 5; ++level) {
            engine::Limits limits;
            limits.level = level;
            limits.moveNumber = position.moveNumber;
            const auto begin = Clock::now();
            const engine::Result result =
                session->engine.Think({board, rules::Side::Black}, limits, &thinking);
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            const auto positions = static_cast<long long>(result.positions);
            totalPositions += positions;
            totalSeconds += seconds;
            std::printf("%-12s level %d  positions %9lld  time %8.4f s  %8.3f M/s\n", position.name,
                        level, positions, seconds,
                        seconds > 0 ? static_cast<double>(positions) / seconds / 1e6 : 0.0);
        }
    }
    std::printf("total        positions %lld  time %.4f s  %.3f M/s\n", totalPositions,
                totalSeconds,
                totalSeconds > 0 ? static_cast<double>(totalPositions) / totalSeconds / 1e6 : 0.0);
    std::printf("signature %lld\n", totalPositions);
    return 0;
}

}  // namespace game
