// libFuzzer target for the saved-game reader: any bytes, no crash, and a file
// that is refused leaves the game exactly as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/settings.h"
#include "game/match.h"
#include "game/session.h"
#include "platform/clock.h"
#include "tests/savedgames_snapshot.h"

// The settings' clock is not reached from the reader.
platform::ClockTime platform::GetTime() { return {12, 0, 0, 0}; }

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_reader: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace savedgames;
    // One session for every input: each starts from the same game.
    static const auto session = std::make_unique<game::Session>();
    const game::Match& match = session->match;
    SetDistinctiveGame(*session);
    const GameSnapshot before = GameSnapshot::Take(*session);
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    Marker marker = Marker::Other;
    const ReadStatus status = LoadGameText(*session, content, &marker);
    if (status != ReadStatus::Loaded) {
        Check(GameSnapshot::Take(*session) == before, "a refused file changed the game");
        return 0;
    }
    rules::Board board;
    Check(rules::BoardFromText(match.Board.Text(), board), "the game's board is not a board");
    Check(session->engine.Settings().CaptureHorizon <= MaxCaptureHorizon,
          "capture horizon past the tables");
    Check(match.TakeBackCount <= MaxTakeBackCount, "take-back count past the entries");
    Check(match.Settings.GameLoaded == 1, "GameLoaded not set");
    for (const auto& line : match.ExerciseText)
        Check(IsValidUtf8(line) && CutToCharacters(line, ExerciseLineLength) == line,
              "statement line not UTF-8 or too long");
    if (marker == Marker::SavedGame) {
        for (int i = 0; i < match.TakeBackCount; ++i)
            Check(!IsEmptyEntry(match.TakeBackBoards[i]), "take-back count past the boards");
        // The counts end on the position loaded, and each take-back
        // position's on its own, the person to play.
        const std::uint8_t side = match.HumanPasses ? rules::ComputerSide : rules::HumanSide;
        Check(game::DrawsEndOn(match.Draws, match.Board, side),
              "the counts do not end on the position");
        for (int i = 0; i < game::TakeBackEntries; ++i)
            Check(IsEmptyEntry(match.TakeBackBoards[i])
                      ? match.TakeBackDraws[i] == rules::DrawState{}
                      : game::DrawsEndOn(match.TakeBackDraws[i], match.TakeBackBoards[i],
                                         rules::HumanSide),
                  "take-back counts do not end on their position");
        // What was loaded can be saved and loaded again, counts and all.
        const rules::DrawState draws = match.Draws;
        const auto takeBackDraws = match.TakeBackDraws;
        Check(LoadGameText(*session, SavedGameText(*session)) == ReadStatus::Loaded,
              "saved game does not reload");
        Check(match.Draws == draws, "the counts change when saved and loaded again");
        Check(match.TakeBackDraws == takeBackDraws,
              "take-back counts change when saved and loaded again");
    }
    return 0;
}
