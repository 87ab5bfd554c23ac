// libFuzzer target for the saved-game reader: any bytes, no crash, and a file
// that is refused leaves the game exactly as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/settings.h"
#include "platform/clock.h"
#include "rules/stack.h"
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
    SetDistinctiveGame();
    const GameSnapshot before = GameSnapshot::Take();
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    Marker marker = Marker::Other;
    const ReadStatus status = LoadGameText(content, &marker);
    if (status != ReadStatus::Loaded) {
        Check(GameSnapshot::Take() == before, "a refused file changed the game");
        return 0;
    }
    rules::Board board;
    Check(rules::BoardFromText(rules::Stack.BoardStack[0].Text(), board), "Board 0 is not a board");
    Check(engine::Settings.CaptureHorizon <= MaxCaptureHorizon, "capture horizon past the tables");
    Check(game::Game.TakeBackCount <= MaxTakeBackCount, "take-back count past the entries");
    Check(game::Settings.GameLoaded == 1, "GameLoaded not set");
    for (const auto& line : savedgames::Chooser.ExerciseText)
        Check(IsValidUtf8(line) && CutToCharacters(line, ExerciseLineLength) == line,
              "statement line not UTF-8 or too long");
    if (marker == Marker::SavedGame) {
        for (int i = 0; i < game::Game.TakeBackCount; ++i)
            Check(!IsEmptyEntry(game::Game.TakeBackBoards[i]), "take-back count past the boards");
        // The counts end on the position loaded, and each take-back
        // position's on its own, the person to play.
        const std::uint8_t side = game::Game.HumanPasses ? rules::ComputerSide : rules::HumanSide;
        Check(game::DrawsEndOn(game::Game.Draws, rules::Stack.BoardStack[0], side),
              "the counts do not end on the position");
        for (int i = 0; i < game::TakeBackEntries; ++i)
            Check(IsEmptyEntry(game::Game.TakeBackBoards[i])
                      ? game::Game.TakeBackDraws[i] == rules::DrawState{}
                      : game::DrawsEndOn(game::Game.TakeBackDraws[i], game::Game.TakeBackBoards[i],
                                         rules::HumanSide),
                  "take-back counts do not end on their position");
        // What was loaded can be saved and loaded again, counts and all.
        const rules::DrawState draws = game::Game.Draws;
        const auto takeBackDraws = game::Game.TakeBackDraws;
        Check(LoadGameText(GameFileText()) == ReadStatus::Loaded, "saved game does not reload");
        Check(game::Game.Draws == draws, "the counts change when saved and loaded again");
        Check(game::Game.TakeBackDraws == takeBackDraws,
              "take-back counts change when saved and loaded again");
    }
    return 0;
}
