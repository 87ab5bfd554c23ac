// The position editor, and whole runs of the program through its main loop:
// the end of a game, the quit prompt's two ways out.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "game/main_loop.h"
#include "game/panels.h"
#include "game/setup.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "tests/human_support.h"

using namespace game;
using namespace humantest;
using rules::EmptySquare;

namespace {

// Problem mode from the setup screen.
void PushProblemMode() {
    platform::headless::PushKey('P');
    platform::headless::PushKey(keys::Enter);
}

// Where the log first holds `text` from position `from` on; -1 if nowhere.
int FindText(std::string_view text, int from = 0) {
    const auto& log = platform::TextLog();
    for (int i = from; i < static_cast<int>(log.size()); ++i)
        if (log[i].text == text) return i;
    return -1;
}

}  // namespace

class EditorTest : public HumanTest {
  protected:
    // Runs the program until the script ends; false if it ended otherwise.
    bool RunProgramUntilTheScriptEnds() {
        try {
            RunGame(*session);
        } catch (const platform::ScriptEnded&) {
            return true;
        }
        return false;
    }

    // A point inside internal square s on the turned board of the editor.
    std::pair<int, int> TurnedPoint(Square s) const {
        const int row = 9 - rules::RowOfSquare[s], column = 9 - rules::ColumnOfSquare[s];
        return {column * W + W / 2, row * H + H / 2};
    }
};

// Space cycles the piece under the cursor; a man is never put on the row
// where it is crowned, where the cycle gives the king instead. The cursor
// starts on 1, the person's crowning row; Right on the turned board goes
// to 50, the computer's, and a click to 28.
TEST_F(EditorTest, ProblemModeOpensOnAnEmptyTurnedBoardAndSpaceCyclesThePiece) {
    using rules::ComputerKing, rules::ComputerMan, rules::HumanKing, rules::HumanMan;
    const struct Case {
        Square square;
        std::vector<char> cycle;
    } cases[] = {
        {28, {EmptySquare, ComputerMan, ComputerKing, HumanMan, HumanKing, EmptySquare}},
        {1, {EmptySquare, ComputerMan, ComputerKing, HumanKing, EmptySquare}},
        {50, {EmptySquare, ComputerKing, HumanMan, HumanKing, EmptySquare}},
    };
    for (const Case& c : cases) {
        for (std::size_t spaces = 0; spaces < c.cycle.size(); ++spaces) {
            PushProblemMode();
            if (c.square == 50) platform::headless::PushExtendedKey(keys::Right);
            if (c.square == 28) {
                const auto [x, y] = TurnedPoint(28);
                platform::headless::PushClick(x, y);
            }
            for (std::size_t i = 0; i < spaces; ++i) platform::headless::PushKey(' ');
            // No game can begin from a lone piece: the script ends in the editor.
            EXPECT_THROW(StartNewGame(*session), platform::ScriptEnded);
            EXPECT_EQ(match.Settings.ComputerAtBottom, 1);
            EXPECT_EQ(match.Settings.NumbersInverted, 0);
            EXPECT_EQ(match.Settings.PositionPrepared, 1);
            EXPECT_EQ(match.Board[c.square], c.cycle[spaces])
                << spaces << " spaces on " << int{c.square};
            for (Square s = 1; s <= 50; ++s)
                EXPECT_TRUE(s == c.square || match.Board[s] == EmptySquare) << int{s};
            platform::headless::Reset();
        }
    }
    // The top-left number printed is 1.
    bool numberOne = false;
    for (const auto& e : platform::TextLog())
        numberOne |= e.text == "1" && e.x == rules::ColumnOfSquare[1] * W + 6 &&
                     e.y == (rules::RowOfSquare[1] + 1) * H + 2;
    EXPECT_TRUE(numberOne);
}

TEST_F(EditorTest, CursorKeysClicksAndLevelKeys) {
    PushProblemMode();
    // The cursor starts on 1; on the turned board Left goes to 2, then 3.
    platform::headless::PushExtendedKey(keys::Left);
    platform::headless::PushExtendedKey(keys::Left);
    platform::headless::PushKey(' ');
    // A click on the top-left playable cell: square 50.
    const auto [x, y] = TurnedPoint(50);
    EXPECT_EQ(x, W + W / 2);
    platform::headless::PushClick(x, y);
    platform::headless::PushKey(' ');
    platform::headless::PushKey(' ');
    // A click off the board changes nothing.
    platform::headless::PushClick(10 * W + 30, 40);
    platform::headless::PushKey(' ');
    platform::headless::PushKey('4');
    platform::headless::PushKey(keys::Enter);
    StartNewGame(*session);
    const rules::Board& b = match.Board;
    EXPECT_EQ(b[3], rules::ComputerMan);
    // On its crowning row the computer's man is passed over: three spaces.
    EXPECT_EQ(b[50], rules::HumanKing);
    EXPECT_EQ(search.StartDepth, 5);
    EXPECT_EQ(search.LevelTimeBudget, 50);
}

// The editor's level keys 6 to 9 choose those levels, and its panel shows
// them; a key 0 to 5 after them chooses that level again.
TEST_F(EditorTest, LevelKeysSixToNine) {
    // Play begins only from a position where both sides have a piece.
    const auto pushPieces = [this] {
        platform::headless::PushExtendedKey(keys::Left);
        platform::headless::PushExtendedKey(keys::Left);
        platform::headless::PushKey(' ');
        const auto [x, y] = TurnedPoint(50);
        platform::headless::PushClick(x, y);
        for (int i = 0; i < 3; ++i) platform::headless::PushKey(' ');
    };
    PushProblemMode();
    pushPieces();
    platform::headless::PushKey('8');
    platform::headless::PushKey(keys::Enter);
    StartNewGame(*session);
    EXPECT_EQ(search.ModernLevel, 8);
    EXPECT_EQ(engine::LevelOf(search), 8);
    bool shown = false;
    for (const auto& e : platform::TextLog()) shown |= e.text == "8" && e.y == H / 2;
    EXPECT_TRUE(shown);

    PushProblemMode();
    pushPieces();
    platform::headless::PushKey('9');
    platform::headless::PushKey('3');
    platform::headless::PushKey(keys::Enter);
    StartNewGame(*session);
    EXPECT_EQ(search.ModernLevel, 0);
    EXPECT_EQ(search.StartDepth, 4);
}

// Clicks and keys act in the order given, close together or apart: a later
// click never overtakes the spaces before it.
TEST_F(EditorTest, ClicksAndKeysActInTheirOrder) {
    for (const int pause : {0, 120}) {
        SCOPED_TRACE("pause " + std::to_string(pause));
        PushProblemMode();
        auto push = [&](auto item) {
            item();
            if (pause) platform::headless::PushWait(pause);
        };
        const auto at38 = TurnedPoint(38), at32 = TurnedPoint(32);
        push([&] { platform::headless::PushClick(at38.first, at38.second); });
        for (int i = 0; i < 3; ++i) push([] { platform::headless::PushKey(' '); });
        push([&] { platform::headless::PushClick(at32.first, at32.second); });
        push([] { platform::headless::PushKey(' '); });
        platform::headless::PushKey(keys::Enter);
        StartNewGame(*session);
        EXPECT_EQ(match.Board[38], rules::HumanMan);
        EXPECT_EQ(match.Board[32], rules::ComputerMan);
        platform::headless::Reset();
    }
}

TEST_F(EditorTest, FunctionKeysOfTheEditor) {
    PushProblemMode();
    platform::headless::PushKey(' ');  // a computer man on 1
    platform::headless::PushExtendedKey(keys::F2);
    platform::headless::PushExtendedKey(keys::F3);
    platform::headless::PushExtendedKey(keys::F5);
    platform::headless::PushExtendedKey(keys::F9);
    // F10 and a key other than Enter and Esc: the editor goes on.
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey('x');
    platform::headless::PushExtendedKey(keys::F6);  // nothing in the editor
    platform::headless::PushKey(keys::Enter);
    StartNewGame(*session);
    EXPECT_EQ(match.Settings.ComputerStarts, 0);
    EXPECT_EQ(match.Settings.NumbersInverted, 1);
    EXPECT_EQ(match.Settings.ComputerAtBottom, 0);  // turned by problem mode, back by F5
    EXPECT_EQ(match.Settings.ShowThinking, 1);
    EXPECT_EQ(match.GameOver, 0);
    EXPECT_EQ(match.Board[50], rules::HumanMan);
    EXPECT_EQ(match.Board[1], EmptySquare);
}

// F8 in the editor saves the position as a fresh game: none of the game left
// behind (its move number, take-back count and boards) goes into the file.
TEST_F(EditorTest, SaveInTheEditorWritesAFreshGame) {
    char folder[] = "/tmp/orvande-editor-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // The game played before.
    match.MoveNumber = 37;
    match.TakeBackCount = 6;
    for (int i = 0; i <= 6; ++i) rules::SetOpeningPosition(match.TakeBackBoards[i]);

    PushProblemMode();
    platform::headless::PushKey(' ');  // a computer man on 1
    platform::headless::PushExtendedKey(keys::F8);
    platform::headless::PushText("pb");
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushKey(keys::Enter);
    StartNewGame(*session);
    std::ifstream in("pb.orv", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(folder);

    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "2" + std::string(49, '0') + "7\r");
    EXPECT_EQ(lines[6], "0\r");  // the move number of a new game
    EXPECT_EQ(lines[7], "0\r");  // no take-back
    EXPECT_EQ(lines[9], "*\r");
    const auto boards = std::count_if(lines.begin() + 10, lines.end(),
                                      [](const std::string& l) { return l.size() == 52; });
    EXPECT_EQ(boards, 0) << "take-back boards of the game before";
}

// The person's man put on 3, the row where it is crowned, is a king at once:
// the game plays from a position the rules can reach.
TEST_F(EditorTest, APersonsManPutOnItsCrowningRowIsAKing) {
    PushProblemMode();
    platform::headless::PushExtendedKey(keys::Left);
    platform::headless::PushExtendedKey(keys::Left);
    for (int i = 0; i < 3; ++i) platform::headless::PushKey(' ');  // a person's piece on 3
    const auto [x, y] = TurnedPoint(28);
    platform::headless::PushClick(x, y);
    platform::headless::PushKey(' ');               // the computer's man on 28
    platform::headless::PushExtendedKey(keys::F2);  // the person starts
    platform::headless::PushKey(keys::Enter);
    NewGameFromPushedKeys(*session);
    EXPECT_EQ(match.Board[3], rules::HumanKing);
    EXPECT_EQ(match.Board[28], rules::ComputerMan);
}

// Enter does not begin a game whose side to begin has no piece, or no
// move: the editor says so and goes on; a piece that can move begins it.
TEST_F(EditorTest, PlayBeginsOnlyWhenTheSideToBeginCanMove) {
    const int line = MessageLine();
    const auto at28 = TurnedPoint(28), at46 = TurnedPoint(46), at41 = TurnedPoint(41);
    PushProblemMode();
    platform::headless::PushKey(keys::Enter);  // empty: the computer to begin has no piece
    platform::headless::PushClick(at28.first, at28.second);
    for (int i = 0; i < 3; ++i) platform::headless::PushKey(' ');  // the person's man on 28
    platform::headless::PushKey(keys::Enter);                      // the computer has none still
    platform::headless::PushExtendedKey(keys::F2);                 // the person begins
    platform::headless::PushClick(at46.first, at46.second);
    for (int i = 0; i < 3; ++i) platform::headless::PushKey(' ');  // the person's king on 46
    platform::headless::PushClick(at41.first, at41.second);
    platform::headless::PushKey(' ');  // the computer's man on 41
    // 28 has moves: take it away (two spaces more), and the king on 46 is
    // shut in by 41 and 37.
    platform::headless::PushClick(at28.first, at28.second);
    platform::headless::PushKey(' ');
    platform::headless::PushKey(' ');
    const auto at37 = TurnedPoint(37);
    platform::headless::PushClick(at37.first, at37.second);
    platform::headless::PushKey(' ');  // a computer's man on 37 behind 41
    platform::headless::PushKey(keys::Enter);
    // 37 emptied again (four spaces round): the king takes 41, play begins.
    platform::headless::PushClick(at37.first, at37.second);
    for (int i = 0; i < 4; ++i) platform::headless::PushKey(' ');
    platform::headless::PushKey(keys::Enter);
    platform::ClearTextLog();
    StartNewGame(*session);
    EXPECT_EQ(TextsAt(0, line),
              (std::vector<std::string>{"ORVAND N'A AUCUN PION", "ORVAND N'A AUCUN PION",
                                        "VOUS NE POUVEZ PAS JOUER"}));
    EXPECT_EQ(match.Board[46], rules::HumanKing);
    EXPECT_EQ(match.Board[41], rules::ComputerMan);
    EXPECT_EQ(match.Board[28], EmptySquare);
    EXPECT_EQ(match.Board[37], EmptySquare);
}

TEST_F(EditorTest, QuitPromptEscapeInAGameStartsTheNextGame) {
    platform::headless::PushKey(' ');
    platform::headless::PushKey(keys::Enter);  // a default game; the computer opens at random
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey(keys::Escape);
    platform::ClearTextLog();
    ASSERT_TRUE(RunProgramUntilTheScriptEnds());
    const int prompt = FindText("Entrée : quitter, Echap : recommencer, Autre : continuer");
    ASSERT_GE(prompt, 0);
    EXPECT_GT(FindText("ENTREE OU ESPACE", prompt), prompt);
}

// A new game's set-up starts from a new match: the move list the editor
// shows (F9 twice) holds nothing of the game left by the quit prompt.
TEST_F(EditorTest, TheEditorsMoveListHoldsNothingOfTheGameBefore) {
    platform::headless::PushKey(' ');
    platform::headless::PushKey(keys::Enter);  // a default game; the computer opens
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey(keys::Escape);
    PushProblemMode();
    platform::headless::PushExtendedKey(keys::F9);
    platform::headless::PushExtendedKey(keys::F9);
    platform::ClearTextLog();
    ASSERT_TRUE(RunProgramUntilTheScriptEnds());
    // The lines of the list begin with their move number and a colon.
    const auto listLines = [&](const std::vector<platform::TextEvent>& log) {
        return std::count_if(log.begin(), log.end(), [&](const platform::TextEvent& e) {
            return e.x == 10 * W + 5 && !e.text.empty() && e.text.back() == ':';
        });
    };
    EXPECT_EQ(listLines(platform::TextLog()), 1) << "the first game's opening move";
    const std::vector<platform::TextEvent> secondGame = LogFromLast("ENTREE OU ESPACE");
    ASSERT_FALSE(secondGame.empty());
    EXPECT_EQ(listLines(secondGame), 0);
    EXPECT_EQ(match.Settings.ShowThinking, 0) << "F9 twice: the list is shown";
    EXPECT_EQ(match.MoveNumber, 0);
}

// Esc at the editor's quit prompt leads to the next game's setup screen, in
// the problem mode it came from, the same screen, pixel for pixel, as the
// program's first in that mode.
TEST_F(EditorTest, QuitPromptEscapeInTheEditorShowsTheSetupScreenWhole) {
    platform::headless::PushKey(' ');
    platform::headless::PushKey('P');
    ASSERT_TRUE(RunProgramUntilTheScriptEnds());
    const auto first = platform::Screen().pixels;
    session->Choices = {};

    platform::headless::PushKey(' ');
    PushProblemMode();
    platform::headless::PushKey(' ');  // a piece, so that the board is not the first one
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey(keys::Escape);
    platform::ClearTextLog();
    ASSERT_TRUE(RunProgramUntilTheScriptEnds());
    const int prompt = FindText("Entrée : quitter, Echap : recommencer, Autre : continuer");
    ASSERT_GE(prompt, 0);
    EXPECT_GT(FindText("ENTREE OU ESPACE", prompt), prompt);
    EXPECT_EQ(match.Settings.GameMode, 0);
    EXPECT_TRUE(platform::Screen().pixels == first) << "the setup screen is not drawn whole";
}

TEST_F(EditorTest, QuitPromptEnterEndsTheProgramWithCodeZero) {
    platform::headless::PushKey(' ');
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey(keys::Enter);
    int code = -1;
    try {
        RunGame(*session);
    } catch (const platform::ProgramExit& exit) {
        code = exit.code;
    }
    EXPECT_EQ(code, 0);
}

// The quit prompt dismissed in the editor clears its own line only: the
// first help line under it stays whole, the speck of its comma included.
TEST_F(EditorTest, TheQuitPromptDismissedKeepsTheHelpLineUnderIt) {
    platform::headless::PushKey(' ');  // the title
    PushProblemMode();
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey('x');
    ASSERT_TRUE(RunProgramUntilTheScriptEnds());
    const int y = (87 * H) / 8;
    auto line = [&] {
        std::vector<std::uint8_t> pixels;
        for (int yy = y; yy < y + 8; ++yy)
            for (int x = 0; x < 51 * 8; ++x) pixels.push_back(platform::GetPixel(x, yy) != 0);
        return pixels;
    };
    const std::vector<std::uint8_t> shown = line();
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(0, y, 51 * 8, y + 7);
    platform::SetColor(15);
    platform::OutTextXY(0, y, "ESPACE POUR METTRE UN PION, LE CHANGER OU L'ENLEVER");
    EXPECT_EQ(shown, line());
}
