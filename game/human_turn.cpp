// The person's turn: the take-back save, the entry of a path until it fits a
// legal move, playing and recording it; the function keys F2 to F10 with
// the take-back, the exchange of the players and the quit prompt.
#include <algorithm>
#include <string>

#include "display/display.h"
#include "engine/settings.h"
#include "game/game.h"
#include "game/move_entry.h"
#include "game/state.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "savedgames/savedgames.h"

namespace game {

using namespace rules;
namespace keys = platform::keys;

std::uint8_t TakeBackDone = 0;
std::uint8_t RecordHalf = 0;
std::array<char, 51> MirrorBuffer{};
std::array<int, TakeBackEntries> TakeBackRecordMarks{};

namespace {

// An entry holds no position: never filled (all zero, as the saved games
// read it), or emptied to a board without pieces at a new game.
bool IsEmptyBoard(const Board& board) {
    if (board == Board{}) return true;
    for (int s = 1; s <= 50; ++s)
        if (board[s] != EmptySquare) return false;
    return true;
}

void WriteIllegal() {
    platform::OutTextXY(0, (21 * CellHeight) / 2, "COUP INTERDIT");
}

// A key, with the second code of an extended one.
std::uint8_t ReadWholeKey() {
    std::uint8_t code = platform::ReadKey();
    if (code == keys::Extended) code = platform::ReadKey();
    return code;
}

void SavePositionForTakeBack() {
    for (int i = TakeBackEntries - 1; i >= 1; --i) {
        TakeBackBoards[i] = TakeBackBoards[i - 1];
        TakeBackRecordMarks[i] = TakeBackRecordMarks[i - 1];
    }
    TakeBackBoards[0] = BoardStack[0];
    TakeBackRecordMarks[0] = RecordEnd();
    if (TakeBackCount < TakeBackEntries - 1) ++TakeBackCount;
}

// The person's quiet moves as the records of ply 0, when there is no capture.
void ListQuietMoves() {
    MoveCount = 0;
    GenerateQuietMovesHuman();
    MoveCount = std::min(MoveCount, MaxMoves);
    for (int i = 1; i <= MoveCount; ++i) {
        MoveRecord& record = PlyMoveLists[0][i];
        record.fill(0);
        record[0] = QuietOrigins[i];
        record[2] = QuietTargets[i];
    }
    CaptureSlots[0] = 1;
}

void WriteHelpLines() {
    const int W = CellWidth, H = CellHeight, x = 10 * W + 7;
    platform::OutTextXY(x, 7 * H, "F6 : reprendre coups");
    platform::OutTextXY(x, (15 * H) / 2, "F7 : charger partie");
    platform::OutTextXY(x, 8 * H, "F8 : sauver partie");
    platform::OutTextXY(x, 9 * H, "F10 : quitter");
    platform::OutTextXY(x, (17 * H) / 2,
                        ShowThinking ? "F9 : afficher coups" : "F9 : afficher reflexion");
}

// The last record that fits the path entered (records with the same path
// differ only in the pieces they take); 0 when none fits.
int MatchEnteredPath(int landings) {
    int chosen = 0;
    for (int r = 1; r <= MoveCount; ++r) {
        const MoveRecord& record = PlyMoveLists[0][r];
        bool fits = true;
        for (int p = 0; p <= 2 * landings && fits; p += 2)
            fits = EnteredPath[p] != 0 && EnteredPath[p] == record[p];
        if (fits) chosen = r;
    }
    return chosen;
}

void Record(Square origin, Square final) {
    // Past the last numbered move the game goes on unrecorded.
    if (MoveNumber < 1 || MoveNumber > RecordedMoves) return;
    auto& entry = GameRecord[MoveNumber];
    RecordHalf = entry[1][1] == 0 ? 1 : 2;
    entry[RecordHalf][1] = ShownNumber(origin);
    entry[RecordHalf][2] = ShownNumber(final);
}

void PlayRecord(const MoveRecord& move, int slots) {
    const int W = CellWidth, H = CellHeight;
    const Square origin = move[0];
    const Square final = move[slots + 1];
    Board& board = BoardStack[0];

    for (int p = 0; p <= slots + 1; ++p)
        if (move[p] != 0) MarkBoardSquare(move[p]);
    ShowBoardSquare(final);

    const char piece = board[origin];
    board[origin] = EmptySquare;
    for (int p = 1; p <= slots; ++p) {
        if (move[p] == 0) continue;
        board[move[p]] = EmptySquare;
        ShowBoardSquare(move[p]);
    }
    board[final] = piece;
    for (Square s = 1; s <= 5; ++s)
        if (board[s] == HumanMan) board[s] = HumanKing;
    ShowBoardSquare(final);
    if (origin != final) ShowBoardSquare(origin);

    platform::SetFillPattern(display::HalftonePattern, 0);
    platform::Bar(10 * W + 5, 6 * H, ScreenMaxX, 10 * H + 1);

    Record(origin, final);
    if (!ShowThinking) display::DrawMoveList();
    HumanTimeBefore = HumanClock;
}

}  // namespace

// F7: a saved game chosen in the list replaces the game. Returns whether one
// was loaded.
bool LoadChosenGame() {
    const int W = CellWidth, H = CellHeight;
    ExerciseChosen = 0;
    savedgames::ChooseAndLoadFile(static_cast<std::uint8_t>(W), static_cast<std::uint8_t>(H));
    display::SelectPen(display::FramePen, 0, GraphMode);
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(12 * W - 7, 1, 14 * W, 3 * H);
    display::RedrawBoard();
    return savedgames::FileLoaded;
}

void ClearSidePanel() {
    const int W = CellWidth, H = CellHeight;
    BlankArea(10 * W + 3, 0, ScreenMaxX, ScreenMaxY);
    platform::Rectangle(10 * W + 3, 0, ScreenMaxX - 1, 10 * H + 1);
}

void InvertNumbers() {
    NumbersInverted = !NumbersInverted;
    display::RedrawBoard();
}

void TurnBoard() {
    ComputerAtBottom = !ComputerAtBottom;
    BlankArea(10 * CellWidth + 2, 3, ScreenMaxX - 3, 10 * CellHeight);
    display::ShowEditorPanel();
    display::RedrawBoard();
}

int RecordEnd() {
    for (int n = RecordedMoves; n >= 1; --n)
        for (int h = 2; h >= 1; --h)
            if (GameRecord[n][h][1] != 0) return RecordSlot(n, h) + 1;
    return 0;
}

void KeepRecordSlotsFree() {
    // The person's half-move goes into the current line; when the person
    // starts, the computer's reply goes into the same line after it.
    auto full = [](int n) {
        const auto& entry = GameRecord[n];
        return ComputerStarts ? entry[2][1] != 0 : (entry[1][1] != 0 || entry[2][1] != 0);
    };
    while (MoveNumber >= 1 && MoveNumber <= RecordedMoves && full(MoveNumber)) ++MoveNumber;
}

void SwapPlayers() {
    Board& board = BoardStack[0];
    for (int s = 1; s <= 50; ++s) {
        switch (board[s]) {
            case HumanMan: board[s] = ComputerMan; break;
            case ComputerMan: board[s] = HumanMan; break;
            case HumanKing: board[s] = ComputerKing; break;
            case ComputerKing: board[s] = HumanKing; break;
            default: break;
        }
    }
    for (int s = 1; s <= 50; ++s) MirrorBuffer[s] = board[51 - s];
    for (int s = 1; s <= 50; ++s) board[s] = MirrorBuffer[s];
    ComputerAtBottom = !ComputerAtBottom;
    display::ShowEditorPanel();
    display::RedrawBoard();
}

void TakeBack() {
    if (MoveNumber <= 1 || TakeBackCount == 0 || IsEmptyBoard(TakeBackBoards[1])) return;
    BoardStack[0] = TakeBackBoards[1];
    TakeBackBoards[0] = TakeBackBoards[1];
    // The half-moves played since that position leave the record.
    const int mark = TakeBackRecordMarks[1];
    for (int n = 1; n <= RecordedMoves; ++n)
        for (int h = 1; h <= 2; ++h)
            if (RecordSlot(n, h) >= mark) GameRecord[n][h] = {0, 0, 0};
    TakeBackRecordMarks[0] = TakeBackRecordMarks[1];
    for (int i = 1; i <= TakeBackCount; ++i) {
        if (i + 1 < TakeBackEntries) {
            TakeBackBoards[i] = TakeBackBoards[i + 1];
            TakeBackRecordMarks[i] = TakeBackRecordMarks[i + 1];
        } else {
            TakeBackBoards[i] = Board{};
        }
    }
    for (int i = TakeBackCount + 1; i < TakeBackEntries; ++i) TakeBackBoards[i] = Board{};
    display::RedrawBoard();
    --MoveNumber;
    --TakeBackCount;
    KeepRecordSlotsFree();
}

void QuitPrompt() {
    const int H = CellHeight;
    platform::OutTextXY(0, (21 * H) / 2,
                        "Entrée : quitter, Echap : recommencer, Autre : continuer");
    KeyCode = ReadWholeKey();
    if (KeyCode == keys::Escape) {
        platform::ClrScr();
        GameOver = 1;
    } else if (KeyCode == keys::Enter) {
        platform::ClrScr();
        platform::CloseGraph();
        throw platform::ProgramExit{0};
    } else {
        BlankArea(0, (21 * H) / 2, ScreenMaxX, 11 * H);
    }
}

void RunTurnCommand(std::uint8_t code) {
    switch (code) {
        case keys::F2:
            ComputerStarts = !ComputerStarts;
            KeepRecordSlotsFree();
            display::ShowEditorPanel();
            display::RedrawBoard();
            break;
        case keys::F3:
            InvertNumbers();
            break;
        case keys::F4:
            TurnBoard();
            break;
        case keys::F5:
            SwapPlayers();
            TakeBackDone = 1;
            break;
        case keys::F6:
            TakeBack();
            TakeBackDone = 1;
            break;
        case keys::F7:
            if (LoadChosenGame()) {
                // The record of the game played so far is not the loaded
                // game's; its take-back positions come with the file.
                for (auto& move : GameRecord)
                    for (auto& half : move) half.fill(0);
                TakeBackRecordMarks.fill(0);
                GameReloaded = 1;
            }
            EntryIndex = RestartEntry;
            break;
        case keys::F8:
            savedgames::SaveGame();
            EntryIndex = RestartEntry;
            break;
        case keys::F9:
            ShowThinking = !ShowThinking;
            EntryIndex = RestartEntry;
            if (ShowThinking) ClearSidePanel();
            else display::DrawMoveList();
            break;
        case keys::F10:
            QuitPrompt();
            break;
        default:
            break;
    }
}

void PlayHumanTurn() {
    const int W = CellWidth, H = CellHeight;
    for (;;) {  // the turn, started again after F5, F6 and F7
        platform::TextColor(3);
        engine::ReadClock();
        HumanTurnStart = engine::TimeOfDay;
        platform::FlushKeys();

        if (!TakeBackDone) SavePositionForTakeBack();
        // Spent: a turn that ends before its entry (no move, a pass) must not
        // keep the next turn from saving its position.
        TakeBackDone = 0;

        if (CaptureSlots[0] == 0) {
            ListQuietMoves();
            if (MoveCount == 0) {
                platform::OutTextXY(10 * W, (ScreenMaxY - H) / 2, " VOUS AVEZ PERDU ! ");
                KeyCode = ReadWholeKey();
                GameOver = 1;
                return;
            }
        }
        const int slots = CaptureSlots[0];
        const int landings = (slots + 1) / 2;

        WriteHelpLines();
        MoveAccepted = 0;
        if (HumanPasses) {
            HumanPasses = 0;
            return;
        }
        MarkBoardSquare(CursorSquare);

        bool restartTurn = false;
        EntryIndex = 0;
        while (!restartTurn) {
            TakeBackDone = 0;
            EnterSquare();
            if (GameOver) return;
            if (TakeBackDone) {
                Ply = 0;
                GenerateHumanCaptures();
                restartTurn = true;
                continue;
            }
            if (KeyCode == keys::Escape || KeyCode == keys::Backspace) {
                EntryIndex = 0;
                continue;
            }
            if (GameReloaded) {
                GameReloaded = 0;
                Ply = 0;
                GenerateHumanCaptures();
                // The loaded take-back stack already starts on this position.
                if (TakeBackBoards[0] == BoardStack[0]) TakeBackDone = 1;
                restartTurn = true;
                continue;
            }
            if (EntryIndex == RestartEntry) {
                EntryIndex = 0;
                continue;
            }
            if (!SquareEntered) continue;
            if (EntryIndex < landings && CompletePath() == 0) {
                WriteIllegal();
                EntryIndex = 0;
                continue;
            }
            if (EntryIndex < landings) {
                ++EntryIndex;
                continue;
            }
            const int chosen = MatchEnteredPath(landings);
            if (chosen == 0) {
                WriteIllegal();
                EntryIndex = 0;
                continue;
            }
            PlayRecord(PlyMoveLists[0][chosen], slots);
            return;
        }
    }
}

}  // namespace game
