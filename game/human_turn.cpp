// The person's turn: the take-back save, the entry of a path until it fits a
// legal move, playing and recording it; the function keys F2 to F10 with
// the take-back, the exchange of the players and the quit prompt.
#include <algorithm>
#include <string>
#include <string_view>

#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/draws.h"
#include "game/hint.h"
#include "game/history.h"
#include "game/human_turn.h"
#include "game/move_entry.h"
#include "game/state.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/stack.h"
#include "savedgames/savedgames.h"

namespace game {

using namespace rules;
namespace keys = platform::keys;

namespace {

// An entry holds no position: never filled (all zero, as the saved games
// read it), or emptied to a board without pieces at a new game.
bool IsEmptyBoard(const Board& board) {
    if (board == Board{}) return true;
    for (int s = 1; s <= 50; ++s)
        if (board[s] != EmptySquare) return false;
    return true;
}

void WriteIllegal() { platform::OutTextXY(0, MessageLine(), "COUP INTERDIT"); }

// The quit prompt's answer: a key, with the second code of an extended one,
// or a tap. On the prompt's line or a line next to it, a tap on "Entrée :
// quitter" is Enter and one on "Echap : recommencer" Esc; any other goes on
// as F10's own code, which the square prompt passes over like the other
// commands' codes.
std::uint8_t PromptAnswer(std::string_view prompt, int line) {
    const platform::KeyOrClick input = platform::ReadKeyOrClick();
    if (!input.clicked) return input.code;
    if (input.y < line - 8 || input.y >= line + 16) return keys::F10;
    const std::size_t quit = prompt.find(','), restart = prompt.find(',', quit + 1);
    if (input.x < platform::TextWidth(prompt.substr(0, quit))) return keys::Enter;
    if (input.x < platform::TextWidth(prompt.substr(0, restart))) return keys::Escape;
    return keys::F10;
}

void SavePositionForTakeBack() {
    for (int i = TakeBackEntries - 1; i >= 1; --i) {
        Game.TakeBackBoards[i] = Game.TakeBackBoards[i - 1];
        Game.TakeBackRecordMarks[i] = Game.TakeBackRecordMarks[i - 1];
        Game.TakeBackDraws[i] = Game.TakeBackDraws[i - 1];
    }
    Game.TakeBackBoards[0] = rules::Stack.BoardStack[0];
    Game.TakeBackDraws[0] = Game.Draws;
    Game.TakeBackRecordMarks[0] = RecordEnd();
    if (Game.TakeBackCount < TakeBackEntries - 1) ++Game.TakeBackCount;
}

// The person's quiet moves as the records of ply 0, when there is no capture.
void ListQuietMoves() {
    rules::Stack.MoveCount = 0;
    GenerateQuietMovesHuman();
    rules::Stack.MoveCount = std::min(rules::Stack.MoveCount, MaxMoves);
    for (int i = 1; i <= rules::Stack.MoveCount; ++i) {
        MoveRecord& record = rules::Stack.PlyMoveLists[0][i];
        record.fill(0);
        record[0] = rules::Stack.QuietOrigins[i];
        record[2] = rules::Stack.QuietTargets[i];
    }
    rules::Stack.CaptureSlots[0] = 1;
}

void WriteHelpLines() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight, x = 10 * W + 7;
    // Each on a cleared line: after F5 or F6 the editor panel's lines stand
    // on the same ones.
    for (int y : {7 * H, (15 * H) / 2, 8 * H, (17 * H) / 2, 9 * H, (19 * H) / 2})
        display::BlankArea(x - 2, y, display::Layout.ScreenMaxX - 2, y + 7);
    using display::InPanel;
    platform::OutTextXY(x, 7 * H, InPanel("F6 : reprendre coups", "F6 : reprendre", x));
    platform::OutTextXY(x, (15 * H) / 2, InPanel("F7 : charger partie", "F7 : charger", x));
    platform::OutTextXY(x, 8 * H, InPanel("F8 : sauver partie", "F8 : sauver", x));
    platform::OutTextXY(x, 9 * H, "F10 : quitter");
    platform::OutTextXY(x, (17 * H) / 2,
                        Settings.ShowThinking
                            ? InPanel("F9 : afficher coups", "F9 : coups", x)
                            : InPanel("F9 : afficher reflexion", "F9 : reflexion", x));
    platform::OutTextXY(x, (19 * H) / 2, "F1 : conseil");
}

// The last record that fits the path entered (records with the same path
// differ only in the pieces they take); 0 when none fits.
int MatchEnteredPath(int landings) {
    int chosen = 0;
    for (int r = 1; r <= rules::Stack.MoveCount; ++r) {
        const MoveRecord& record = rules::Stack.PlyMoveLists[0][r];
        bool fits = true;
        for (int p = 0; p <= 2 * landings && fits; p += 2)
            fits = Turn.EnteredPath[p] != 0 && Turn.EnteredPath[p] == record[p];
        if (fits) chosen = r;
    }
    return chosen;
}

void Record(Square origin, Square final) {
    // Past the last numbered move the game goes on unrecorded.
    if (Game.MoveNumber < 1 || Game.MoveNumber > RecordedMoves) return;
    auto& entry = Game.GameRecord[Game.MoveNumber];
    Turn.RecordHalf = entry[1][1] == 0 ? 1 : 2;
    entry[Turn.RecordHalf][1] = ShownNumber(origin);
    entry[Turn.RecordHalf][2] = ShownNumber(final);
}

void PlayRecord(const MoveRecord& move, int slots) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const Square origin = move[0];
    const Square final = move[slots + 1];
    Board& board = rules::Stack.BoardStack[0];
    const Board before = board;

    for (int p = 0; p <= slots + 1; ++p)
        if (move[p] != 0) display::MarkBoardSquare(move[p], View());
    display::ShowBoardSquare(final, View());

    const char piece = board[origin];
    board[origin] = EmptySquare;
    for (int p = 1; p <= slots; ++p) {
        if (move[p] == 0) continue;
        board[move[p]] = EmptySquare;
        display::ShowBoardSquare(move[p], View());
    }
    board[final] = piece;
    for (Square s = 1; s <= 5; ++s)
        if (board[s] == HumanMan) board[s] = HumanKing;
    display::ShowBoardSquare(final, View());
    if (origin != final) display::ShowBoardSquare(origin, View());

    platform::SetFillPattern(display::HalftonePattern, 0);
    platform::Bar(10 * W + 5, 6 * H, display::Layout.ScreenMaxX, 10 * H + 1);

    Record(origin, final);
    AddToHistory(before, HumanSide, move, slots);
    if (!Settings.ShowThinking) ShowMoveList();
    Game.HumanTimeBefore = Game.HumanClock;
}

// The line of the clock at the top of the panel, cleared over the panel's
// whole width with the editor panel's level line (at H/2) that it meets: in
// a game the clocks write there, and the move list is cleared only under it.
// Where the clock meets the level's help under it too (the 200-line screen),
// the help's three lines go whole.
void ClearPanelTopLine() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const int bottom = H < 20 + 8 ? 2 * H + 7 : 27;
    display::BlankArea(10 * W + 1, std::min(20, H / 2), display::Layout.ScreenMaxX - 2, bottom);
}

// The person's clock's line, cleared over the panel's whole width.
void ClearHumanClockLine() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    if (Settings.ComputerAtBottom) ClearPanelTopLine();
    else display::BlankArea(10 * W + 1, 10 * H + 20, display::Layout.ScreenMaxX - 2, 10 * H + 27);
}

}  // namespace

// F7: a saved game chosen in the list replaces the game. Returns whether one
// was loaded.
bool LoadChosenGame() {
    const int W = display::Layout.CellWidth;
    Settings.ExerciseChosen = 0;
    // The texts after it (the help lines) keep the pen they were written in.
    const int pen = platform::GetColor();
    savedgames::ChooseAndLoadFile();
    display::SelectPen(display::FramePen, 0, display::Layout.GraphMode);
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(12 * W - 7, 1, std::max(14 * W, savedgames::ChooserRight()),
                  savedgames::ChooserBottom());
    display::RedrawBoard(View());
    platform::SetColor(pen);
    return savedgames::Chooser.FileLoaded;
}

void ClearSidePanel() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    display::BlankArea(10 * W + 3, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
    display::DrawFrame(10 * W + 3, 0, display::Layout.ScreenMaxX - 1, 10 * H + 1);
    display::DrawSideLabels(Settings.ComputerAtBottom != 0);
}

void InvertNumbers() {
    Settings.NumbersInverted = !Settings.NumbersInverted;
    display::RedrawBoard(View());
}

void TurnBoard() {
    Settings.ComputerAtBottom = !Settings.ComputerAtBottom;
    display::BlankArea(10 * display::Layout.CellWidth + 2, 3, display::Layout.ScreenMaxX - 3,
                       10 * display::Layout.CellHeight);
    ShowEditorPanel();
    display::RedrawBoard(View());
}

int RecordEnd() {
    for (int n = RecordedMoves; n >= 1; --n)
        for (int h = 2; h >= 1; --h)
            if (Game.GameRecord[n][h][1] != 0) return RecordSlot(n, h) + 1;
    return 0;
}

void KeepRecordSlotsFree() {
    // The person's half-move goes into the current line; when the person
    // starts, the computer's reply goes into the same line after it.
    auto full = [](int n) {
        const auto& entry = Game.GameRecord[n];
        return Settings.ComputerStarts ? entry[2][1] != 0 : (entry[1][1] != 0 || entry[2][1] != 0);
    };
    while (Game.MoveNumber >= 1 && Game.MoveNumber <= RecordedMoves && full(Game.MoveNumber))
        ++Game.MoveNumber;
}

void SwapPlayers() {
    Board& board = rules::Stack.BoardStack[0];
    for (int s = 1; s <= 50; ++s) {
        switch (board[s]) {
            case HumanMan: board[s] = ComputerMan; break;
            case ComputerMan: board[s] = HumanMan; break;
            case HumanKing: board[s] = ComputerKing; break;
            case ComputerKing: board[s] = HumanKing; break;
            default: break;
        }
    }
    for (int s = 1; s <= 50; ++s) Turn.MirrorBuffer[s] = board[51 - s];
    for (int s = 1; s <= 50; ++s) board[s] = Turn.MirrorBuffer[s];
    Settings.ComputerAtBottom = !Settings.ComputerAtBottom;
    ShowEditorPanel();
    display::RedrawBoard(View());
}

void TakeBack() {
    if (Game.MoveNumber <= 1 || Game.TakeBackCount == 0 || IsEmptyBoard(Game.TakeBackBoards[1]))
        return;
    rules::Stack.BoardStack[0] = Game.TakeBackBoards[1];
    Game.TakeBackBoards[0] = Game.TakeBackBoards[1];
    Game.Draws = Game.TakeBackDraws[1];
    for (int i = 0; i + 1 < TakeBackEntries; ++i) Game.TakeBackDraws[i] = Game.TakeBackDraws[i + 1];
    Game.TakeBackDraws[TakeBackEntries - 1] = DrawState{};
    // The half-moves played since that position leave the record.
    const int mark = Game.TakeBackRecordMarks[1];
    for (int n = 1; n <= RecordedMoves; ++n)
        for (int h = 1; h <= 2; ++h)
            if (RecordSlot(n, h) >= mark) Game.GameRecord[n][h] = {0, 0, 0};
    Game.TakeBackRecordMarks[0] = Game.TakeBackRecordMarks[1];
    for (int i = 1; i <= Game.TakeBackCount; ++i) {
        if (i + 1 < TakeBackEntries) {
            Game.TakeBackBoards[i] = Game.TakeBackBoards[i + 1];
            Game.TakeBackRecordMarks[i] = Game.TakeBackRecordMarks[i + 1];
        } else {
            Game.TakeBackBoards[i] = Board{};
        }
    }
    for (int i = Game.TakeBackCount + 1; i < TakeBackEntries; ++i) Game.TakeBackBoards[i] = Board{};
    display::RedrawBoard(View());
    --Game.MoveNumber;
    --Game.TakeBackCount;
    KeepRecordSlotsFree();
}

void QuitPrompt() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const int line = MessageLine();
    const auto meets = [line](int y) { return y < line + 8 && y + 8 > line; };
    // The short form leaves out the keys that go on playing.
    const std::string_view prompt =
        display::OnLine("Entrée : quitter, Echap : recommencer, Autre : continuer",
                        "Entrée : quitter, Echap : recommencer", 0);
    // What the prompt would run into on its line right of the board gives
    // way: the person's clock until its next second, the positions count
    // until the computer's next move, the bottom label until the prompt goes.
    if (meets(HumanClockLine())) ClearHumanClockLine();
    const bool pastBoard = platform::TextWidth(prompt) > 10 * W + 4;
    const int countY = display::PositionsLine();
    if (pastBoard && meets(countY))
        display::BlankArea(10 * W + 4, countY, display::Layout.ScreenMaxX - 2, countY + 7);
    const bool overLabel = pastBoard && line < 10 * H + 7;
    if (overLabel) display::ClearBottomLabel();
    platform::OutTextXY(0, line, prompt);
    Game.KeyCode = PromptAnswer(prompt, line);
    if (Game.KeyCode == keys::Escape) {
        FinishGame(Outcome::Unfinished);
        platform::ClrScr();
        Game.GameOver = 1;
    } else if (Game.KeyCode == keys::Enter) {
        FinishGame(Outcome::Unfinished);
        platform::ClrScr();
        platform::CloseGraph();
        throw platform::ProgramExit{0};
    } else {
        // The prompt's line only: the line under it stays.
        ClearMessageLine(display::Layout.ScreenMaxX);
        if (overLabel) display::DrawSideLabels(Settings.ComputerAtBottom);
    }
}

void RunTurnCommand(std::uint8_t code) {
    switch (code) {
        case keys::F2:
            Settings.ComputerStarts = !Settings.ComputerStarts;
            if (Settings.ComputerStarts == Turn.StartsAtTurn)
                Game.MoveNumber = Turn.MoveNumberAtTurn;
            else KeepRecordSlotsFree();
            ShowEditorPanel();
            ClearPanelTopLine();
            display::RedrawBoard(View());
            // The redrawn board has lost the cursor's mark; the turn goes on.
            display::MarkBoardSquare(Game.CursorSquare, View());
            break;
        case keys::F3:
            InvertNumbers();
            display::MarkBoardSquare(Game.CursorSquare, View());
            break;
        case keys::F4:
            TurnBoard();
            ClearPanelTopLine();
            display::MarkBoardSquare(Game.CursorSquare, View());
            break;
        case keys::F5:
            SwapPlayers();
            BeginHistory(HumanSide);
            // Another position: nothing before it can repeat.
            StartDrawCounts(HumanSide);
            ClearPanelTopLine();
            Turn.TakeBackDone = 1;
            break;
        case keys::F6:
            TakeBack();
            FollowTakeBack();
            // The moves taken back leave the list at once.
            if (!Settings.ShowThinking) ShowMoveList();
            Turn.TakeBackDone = 1;
            break;
        case keys::F7:
            if (LoadChosenGame()) {
                // The record of the game played so far is not the loaded
                // game's; its take-back positions come with the file.
                for (auto& move : Game.GameRecord)
                    for (auto& half : move) half.fill(0);
                Game.TakeBackRecordMarks.fill(0);
                KeepOrBeginHistory(Game.HumanPasses ? ComputerSide : HumanSide);
                Settings.GameReloaded = 1;
            }
            // The chooser's box was over the list.
            if (!Settings.ShowThinking) ShowMoveList();
            Turn.EntryIndex = RestartEntry;
            break;
        case keys::F8:
            savedgames::SaveGame();
            Turn.EntryIndex = RestartEntry;
            break;
        case keys::F9:
            Settings.ShowThinking = !Settings.ShowThinking;
            Turn.EntryIndex = RestartEntry;
            if (Settings.ShowThinking) ClearSidePanel();
            else ShowMoveList();
            break;
        case keys::F10: QuitPrompt(); break;
        default: break;
    }
}

namespace {

// Steps of the turn before its entry: the clock, the flush, the take-back
// save, the quiet moves when there is no capture, the help lines, the
// cursor. False when the turn ends there: no legal move (lost), or a pass.
bool PrepareTurn() {
    const int H = display::Layout.CellHeight;
    platform::TextColor(3);
    engine::ReadClock();
    Game.HumanTurnStart = engine::Clock.TimeOfDay;
    platform::FlushKeys();
    Turn.StartsAtTurn = Settings.ComputerStarts;
    Turn.MoveNumberAtTurn = Game.MoveNumber;

    if (!Turn.TakeBackDone) SavePositionForTakeBack();
    // Spent: a turn that ends before its entry (no move, a pass) must not
    // keep the next turn from saving its position.
    Turn.TakeBackDone = 0;

    if (rules::Stack.CaptureSlots[0] == 0) {
        ListQuietMoves();
        if (rules::Stack.MoveCount == 0) {
            platform::OutTextXY(10 * display::Layout.CellWidth,
                                (display::Layout.ScreenMaxY - H) / 2,
                                display::OnLine(" VOUS AVEZ PERDU ! ", "VOUS AVEZ PERDU !",
                                                10 * display::Layout.CellWidth));
            // A key or a tap goes on to the next game.
            Game.KeyCode = platform::ReadKeyOrClick().code;
            Game.GameOver = 1;
            FinishGame(Outcome::ComputerWon);
            return false;
        }
    }
    WriteHelpLines();
    Settings.SetupDone = 0;  // the move is not accepted yet
    if (Game.HumanPasses) {
        Game.HumanPasses = 0;
        return false;
    }
    display::MarkBoardSquare(Game.CursorSquare, View());
    return true;
}

enum class EntryStep {
    NextSquare,  // the entry goes on
    Restart,     // the turn starts again (F5, F6, a load)
    Played,      // the move was played
    Over,        // the game ended (the quit prompt)
};

// One square of the path entered, and what follows from it.
EntryStep EnterPathSquare(int slots, int landings) {
    Turn.TakeBackDone = 0;
    EnterSquare();
    if (Game.GameOver) return EntryStep::Over;
    if (Turn.TakeBackDone) {
        rules::Stack.Ply = 0;
        GenerateHumanCaptures();
        return EntryStep::Restart;
    }
    if (Game.KeyCode == keys::Escape || Game.KeyCode == keys::Backspace) {
        Turn.EntryIndex = 0;
        return EntryStep::NextSquare;
    }
    if (Settings.GameReloaded) {
        Settings.GameReloaded = 0;
        rules::Stack.Ply = 0;
        GenerateHumanCaptures();
        // The loaded take-back stack already starts on this position.
        if (Game.TakeBackBoards[0] == rules::Stack.BoardStack[0]) Turn.TakeBackDone = 1;
        return EntryStep::Restart;
    }
    if (Turn.EntryIndex == RestartEntry) {
        Turn.EntryIndex = 0;
        return EntryStep::NextSquare;
    }
    if (!Turn.SquareEntered) return EntryStep::NextSquare;
    if (Turn.EntryIndex == 0) RemoveComputerMoveFrame();
    if (Turn.EntryIndex < landings && CompletePath() == 0) {
        WriteIllegal();
        Turn.EntryIndex = 0;
        return EntryStep::NextSquare;
    }
    if (Turn.EntryIndex < landings) {
        ++Turn.EntryIndex;
        return EntryStep::NextSquare;
    }
    const int chosen = MatchEnteredPath(landings);
    if (chosen == 0) {
        WriteIllegal();
        Turn.EntryIndex = 0;
        return EntryStep::NextSquare;
    }
    const Board before = rules::Stack.BoardStack[0];
    PlayRecord(rules::Stack.PlyMoveLists[0][chosen], slots);
    RecordHalfMoveForDraws(before, HumanSide);
    return EntryStep::Played;
}

}  // namespace

void PlayHumanTurn() {
    for (;;) {  // the turn, started again after F5, F6 and F7
        if (!PrepareTurn()) return;
        const int slots = rules::Stack.CaptureSlots[0];
        const int landings = (slots + 1) / 2;
        Turn.EntryIndex = 0;
        EntryStep step = EntryStep::NextSquare;
        while (step == EntryStep::NextSquare) step = EnterPathSquare(slots, landings);
        if (step != EntryStep::Restart) return;
    }
}

}  // namespace game
