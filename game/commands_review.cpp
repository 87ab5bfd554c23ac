// orvande review: the engine's verdict on every half-move of a PDN game, the
// game written back as PDN with the verdicts as move strengths and comments.
#include "game/commands_review.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "game/command_line.h"
#include "game/commands_engine.h"
#include "savedgames/pdn_files.h"
#include "savedgames/savedgames.h"

namespace game {

namespace {

constexpr const char* Command = "review";

// The score of the side to move, a position without a move lost.
int ScoreOf(const engine::Result& result) {
    return result.bestMoves.empty() ? -WinHundredths : result.score;
}

bool AmongBest(const engine::Result& result, const rules::Move& move) {
    for (const rules::Move& m : result.bestMoves)
        if (m.length == move.length && m.SameMove(move)) return true;
    return false;
}

std::string ScoreText(int hundredths) {
    if (hundredths >= WinHundredths) return "win";
    if (hundredths <= -WinHundredths) return "loss";
    return MenText(hundredths, false);
}

}  // namespace

std::vector<MoveVerdict> JudgeMoves(engine::Engine& engine, const GameReview& review, int level,
                                    const std::function<void(int, int)>& progress) {
    const int n = review.HalfMoves();
    const PositionSearch think = [&](const rules::Position& position, int ply) {
        engine::Limits limits;
        limits.level = level;
        limits.moveNumber = review.MoveNumberAt(ply);
        return engine.Think(position, limits);
    };
    auto search = [&](int k) { return SearchPastForcedMoves(think, review.PositionAt(k), k); };
    std::vector<MoveVerdict> verdicts;
    engine::Result before = search(0);
    for (int i = 0; i < n; ++i) {
        if (progress) progress(i + 1, n);
        engine::Result after = search(i + 1);
        MoveVerdict v;
        v.best = ScoreOf(before);
        v.bestMove = before.bestMoves.empty() ? rules::Move{} : before.bestMoves.front();
        v.played = AmongBest(before, review.MoveOf(i)) ? v.best : -ScoreOf(after);
        const int loss = v.best - v.played;
        v.strength = loss >= BlunderLoss ? "??" : loss >= MistakeLoss ? "?" : "";
        verdicts.push_back(v);
        before = std::move(after);
    }
    return verdicts;
}

savedgames::PdnNotes VerdictNotes(const GameReview& review,
                                  const std::vector<MoveVerdict>& verdicts) {
    savedgames::PdnNotes notes;
    int marks[2][2] = {};  // [White, Black][?, ??]
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const MoveVerdict& v = verdicts[i];
        const int k = static_cast<int>(i);
        notes.moves.push_back({v.strength, ScoreText(v.played) + "; best " +
                                               review.TextAt(k, v.bestMove) + " " +
                                               ScoreText(v.best)});
        if (!v.strength.empty()) ++marks[review.WhiteToMoveAt(k) ? 0 : 1][v.strength.size() - 1];
    }
    auto count = [&](const char* side, const int* m) {
        return std::string(side) + " " + std::to_string(m[0]) + " ?, " + std::to_string(m[1]) +
               " ??";
    };
    notes.closing = count("White", marks[0]) + "; " + count("Black", marks[1]);
    return notes;
}

int RunReviewCommand(int argc, char** argv) {
    constexpr const char* usage =
        "usage: orvande review FILE.pdn [--game N] [--level L] [--pace period|real|fixed] "
        "[--out FILE]";
    constexpr KnownOption options[] = {
        {"--game", true}, {"--level", true}, {"--pace", true}, {"--out", true}};
    ScannedArguments scanned;
    if (const std::string error = ScanArguments(argc, argv, options, scanned); !error.empty())
        return UsageError(Command, error);
    if (scanned.words.size() != 1) return UsageError(Command, usage);
    const std::string path(scanned.words[0]);

    int level = 2;
    if (const auto text = scanned.Value("--level")) {
        const auto value = ParseNumber(*text, 0, 5);
        if (!value)
            return UsageError(Command, "level must be 0 to 5, not '" + std::string(*text) + "'");
        level = *value;
    }
    engine::Pace pace = engine::Pace::Period;
    if (const auto text = scanned.Value("--pace")) {
        const auto chosen = ParsePace(*text);
        if (!chosen)
            return UsageError(
                Command, "pace must be period, real or fixed, not '" + std::string(*text) + "'");
        pace = *chosen;
    }
    const std::string out(scanned.Value("--out").value_or(""));
    if (scanned.Has("--out") && out.empty()) return UsageError(Command, "--out needs a file name");

    std::string content;
    if (!savedgames::ReadFileUpTo(path, savedgames::MaxPdnSize, content))
        return UsageError(Command, "cannot read '" + path + "'");
    if (content.size() > savedgames::MaxPdnSize)
        return UsageError(Command, path + ": longer than 1 MiB");
    std::vector<savedgames::PdnGame> games;
    std::string why;
    if (!savedgames::ReadPdn(content, games, &why)) return UsageError(Command, path + ": " + why);
    int number = 1;
    if (const auto text = scanned.Value("--game")) {
        const auto value = ParseNumber(*text, 1, static_cast<int>(games.size()));
        if (!value)
            return UsageError(Command, "--game must be 1 to " + std::to_string(games.size()) +
                                           ", not '" + std::string(*text) + "'");
        number = *value;
    }
    const savedgames::PdnGame& game = games[static_cast<std::size_t>(number - 1)];
    savedgames::CheckedGame checked;
    if (!savedgames::CheckPdnGame(game, checked, &why))
        return UsageError(Command, path + ": game " + std::to_string(number) + ": " + why);

    engine::Engine engine;
    PrepareThinkScreen(engine, pace);
    const GameReview review(checked.history);
    // Where a person watches, the line of the half-move under way.
    const bool watched = ::isatty(STDERR_FILENO) != 0;
    const auto progress = [watched](int k, int n) {
        if (watched) std::fprintf(stderr, "\rmove %d of %d", k, n);
    };
    const std::vector<MoveVerdict> verdicts = JudgeMoves(engine, review, level, progress);
    if (watched && !verdicts.empty()) std::fputs("\r\033[K", stderr);

    const std::string text = savedgames::WritePdnGame(game, VerdictNotes(review, verdicts));
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (!savedgames::WriteFileAtomically(out, text, &why)) {
        std::fprintf(stderr, "orvande: %s: cannot write '%s': %s\n", Command, out.c_str(),
                     why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace game
