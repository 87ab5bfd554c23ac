// F1's hint and an exercise's solution on the message line, and the frame of
// the computer's last move.
#include "game/hint.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "display/display.h"
#include "display/last_move.h"
#include "display/layout.h"
#include "engine/engine.h"
#include "engine/search.h"
#include "engine/settings.h"
#include "game/move_entry.h"
#include "game/state.h"
#include "platform/graphics.h"
#include "rules/stack.h"
#include "savedgames/savedgames.h"

namespace game {

using namespace rules;

HintState Hint;

namespace {

constexpr int GlyphWidth = 8;

int MessageColumns() { return (10 * display::Layout.CellWidth) / GlyphWidth; }

void ClearMessage() { ClearMessageLine(10 * display::Layout.CellWidth); }

void WriteMessage(std::string_view text) {
    ClearMessage();
    platform::OutTextXY(0, MessageLine(), FitMessage(text, MessageColumns()));
}

// Characters, not bytes: the statement's lines are UTF-8.
int Columns(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string_view FirstColumns(std::string_view text, int columns) {
    std::size_t i = 0;
    for (int n = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (n++ == columns) break;
    }
    return text.substr(0, i);
}

// The squares of the move blink as the computer's do; the board is drawn
// back as it stands, the cursor with it.
void BlinkMove(const MoveRecord& move, int slots) {
    const auto view = View();
    auto blink = [&](Square s) {
        if (s != 0) display::MarkBoardSquare(s, view);
    };
    blink(move[0]);
    for (int p = 1; p <= slots - 1; ++p) blink(move[p]);
    blink(move[slots + 1]);
    bool cursorDrawnOver = false;
    for (int p = 0; p <= slots + 1; ++p) {
        if (move[p] == 0) continue;
        display::ShowBoardSquare(move[p], view);
        cursorDrawnOver = cursorDrawnOver || move[p] == Game.CursorSquare;
    }
    if (cursorDrawnOver) display::MarkBoardSquare(Game.CursorSquare, view);
}

bool IsExerciseSolutionDue() {
    return Settings.ExerciseChosen && savedgames::Chooser.FileLoaded && !Hint.SolutionGiven &&
           !savedgames::Chooser.ExerciseText[savedgames::ExerciseLines].empty();
}

}  // namespace

Board MirroredBoard(const Board& board) {
    auto swapped = [](char piece) {
        switch (piece) {
            case HumanMan: return ComputerMan;
            case ComputerMan: return HumanMan;
            case HumanKing: return ComputerKing;
            case ComputerKing: return HumanKing;
            default: return piece;
        }
    };
    Board mirrored = board;
    for (int s = 1; s <= 50; ++s) mirrored[s] = swapped(board[51 - s]);
    return mirrored;
}

bool SuggestMove(MoveRecord& move, int& slots) {
    // The search takes the whole stack, its own state and the settings a
    // saved game writes: all of it is put back. The stack is large: on the
    // heap.
    const auto stack = std::make_unique<SearchStack>(Stack);
    const auto search = std::make_unique<engine::SearchState>(engine::Search);
    const engine::SearchSettings settings = engine::Settings;
    // The thinking display is the computer's: this search shows nothing.
    engine::SearchObserver* const observer = std::exchange(engine::Observer, nullptr);

    Stack.BoardStack[0] = MirroredBoard(stack->BoardStack[0]);
    for (auto& record : Stack.PlyMoveLists[0]) record.fill(0);
    Stack.Ply = 0;
    GenerateMoves(ComputerSide);
    const bool found = Stack.MoveCount > 0;
    if (found) {
        engine::ChooseComputerMove(Game.MoveNumber, Settings.GameLoaded != 0);
        // The first candidate, not a random one: the same position always
        // gets the same hint, and the game's random draws are left alone.
        slots = Stack.CaptureSlots[0];
        const MoveRecord& best = Stack.PlyMoveLists[0][1];
        move.fill(0);
        for (int p = 0; p <= slots + 1; ++p)
            move[p] = best[p] == 0 ? 0 : static_cast<Square>(51 - best[p]);
    }

    // The lists of the plies below 0 come back with the stack; the main loop
    // empties them all before the computer's next search.
    Stack = *stack;
    engine::Search = *search;
    engine::Settings = settings;
    engine::Observer = observer;
    return found;
}

std::string HintText(const MoveRecord& move, int slots) {
    std::string text = "CONSEIL :";
    auto add = [&text](Square s) {
        text += ' ';
        text += std::to_string(ShownNumber(s));
    };
    add(move[0]);
    for (int i = 1; i <= (slots + 1) / 2; ++i) add(move[2 * i]);
    return text;
}

std::string FitMessage(std::string_view text, int columns) {
    if (Columns(text) > columns) {
        const std::size_t label = text.find(" : ");
        if (label != std::string_view::npos) text.remove_prefix(label + 3);
    }
    return std::string(FirstColumns(text, columns));
}

void RunHintKey(HintShown before) {
    if (IsExerciseSolutionDue()) {
        Hint.SolutionGiven = true;
        WriteMessage(savedgames::Chooser.ExerciseText[savedgames::ExerciseLines]);
        Hint.Shown = HintShown::Solution;
        return;
    }
    // The input that took the hint away was this F1.
    if (before == HintShown::Move) return;
    MoveRecord move{};
    int slots = 0;
    if (!SuggestMove(move, slots)) return;
    WriteMessage(HintText(move, slots));
    Hint.Shown = HintShown::Move;
    BlinkMove(move, slots);
}

void FrameComputerMove(Square origin, Square final) {
    // A move framed before stays only when the person passed.
    const display::LastMoveMark before = std::exchange(display::LastMove, {});
    for (Square s : {before.Origin, before.Final})
        if (s != 0) display::ShowBoardSquare(s, View());
    display::LastMove = {origin, final};
    display::DrawLastMoveFrame(origin, View());
    display::DrawLastMoveFrame(final, View());
}

void RemoveComputerMoveFrame() {
    const display::LastMoveMark framed = std::exchange(display::LastMove, {});
    for (Square s : {framed.Origin, framed.Final}) {
        if (s == 0) continue;
        display::ShowBoardSquare(s, View());
        // The square entered may be one of them: its cursor comes back.
        if (s == Game.CursorSquare) display::MarkBoardSquare(s, View());
    }
}

void HideHint() { ClearMessage(); }

void ResetHint() {
    Hint = HintState{};
    display::LastMove = {};
}

}  // namespace game
