#include "game/match.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// An entry holds no position: never filled (all zero, as the saved games
// read it), or emptied to a board without pieces at a new game.
bool IsEmptyBoard(const rules::Board& board) {
    if (board == rules::Board{}) return true;
    for (int s = 1; s <= 50; ++s)
        if (board[s] != rules::EmptySquare) return false;
    return true;
}

}  // namespace

Match::Match() {
    rules::ClearBoard(Board);
    for (auto& board : TakeBackBoards) rules::ClearBoard(board);
}

void Match::BeginPlay() {
    Match play;
    play.Board = Board;
    play.Settings = Settings;
    play.History = History;
    play.Draws = Draws;
    play.HumanPasses = HumanPasses;
    play.ExerciseText = ExerciseText;
    // A loaded game may leave the person to move whoever started it.
    const std::uint8_t side = History.SideToMove();
    play.ComputerMovesThisCycle = side == rules::ComputerSide ? 1 : 0;
    *this = std::move(play);
    KeepOrStartDrawCounts(side);
}

void Match::Play(std::uint8_t side, const rules::Move& move) {
    const rules::Board before = Board;
    Board = rules::Play({before, rules::SideOf(side)}, move).board;
    // Every man of the side on its crowning row is crowned, not only the one
    // that moved there: a set-up position may have left one standing there.
    if (side == rules::HumanSide) {
        for (rules::Square s = 1; s <= 5; ++s)
            if (Board[s] == rules::HumanMan) Board[s] = rules::HumanKing;
    } else {
        for (rules::Square s = 46; s <= 50; ++s)
            if (Board[s] == rules::ComputerMan) Board[s] = rules::ComputerKing;
    }

    // A position the history does not lead to (a test's, or one set up in a
    // way the history was not told of): it begins there.
    savedgames::GameHistory& h = History;
    if (!h.active || h.finished || h.current != before || h.SideToMove() != side) {
        const rules::Board after = Board;
        Board = before;
        BeginHistory(side);
        Board = after;
        // The move played stands in the line of the move number.
        h.firstMoveNumber = std::max<int>(1, MoveNumber);
    }
    h.moves.push_back({before, side, move});
    h.current = Board;

    rules::RecordHalfMove(Draws, before, Board, side);
}

int Match::Record(rules::Square origin, rules::Square final) {
    // Past the last numbered move the game goes on unrecorded.
    if (MoveNumber < 1 || MoveNumber > RecordedMoves) return 0;
    auto& entry = GameRecord[MoveNumber];
    const int half = entry[1][1] == 0 ? 1 : 2;
    entry[half][1] = ShownNumber(origin);
    entry[half][2] = ShownNumber(final);
    return half;
}

int Match::RecordEnd() const {
    for (int n = RecordedMoves; n >= 1; --n)
        for (int h = 2; h >= 1; --h)
            if (GameRecord[n][h][1] != 0) return RecordSlot(n, h) + 1;
    return 0;
}

void Match::KeepRecordSlotsFree() {
    // The person's half-move goes into the current line; when the person
    // starts, the computer's reply goes into the same line after it.
    auto full = [this](int n) {
        const auto& entry = GameRecord[n];
        return Settings.ComputerStarts ? entry[2][1] != 0 : (entry[1][1] != 0 || entry[2][1] != 0);
    };
    while (MoveNumber >= 1 && MoveNumber <= RecordedMoves && full(MoveNumber)) ++MoveNumber;
}

void Match::SavePositionForTakeBack() {
    for (int i = TakeBackEntries - 1; i >= 1; --i) {
        TakeBackBoards[i] = TakeBackBoards[i - 1];
        TakeBackRecordMarks[i] = TakeBackRecordMarks[i - 1];
        TakeBackDraws[i] = TakeBackDraws[i - 1];
    }
    TakeBackBoards[0] = Board;
    TakeBackDraws[0] = Draws;
    TakeBackRecordMarks[0] = RecordEnd();
    if (TakeBackCount < TakeBackEntries - 1) ++TakeBackCount;
}

bool Match::TakeBack() {
    if (MoveNumber <= 1 || TakeBackCount == 0 || IsEmptyBoard(TakeBackBoards[1])) return false;
    Board = TakeBackBoards[1];
    TakeBackBoards[0] = TakeBackBoards[1];
    Draws = TakeBackDraws[1];
    for (int i = 0; i + 1 < TakeBackEntries; ++i) TakeBackDraws[i] = TakeBackDraws[i + 1];
    TakeBackDraws[TakeBackEntries - 1] = rules::DrawState{};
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
            TakeBackBoards[i] = rules::Board{};
        }
    }
    for (int i = TakeBackCount + 1; i < TakeBackEntries; ++i) TakeBackBoards[i] = rules::Board{};
    --MoveNumber;
    --TakeBackCount;
    KeepRecordSlotsFree();
    return true;
}

void Match::SwapPlayers() {
    Board = rules::MirroredBoard(Board);
    Settings.ComputerAtBottom = !Settings.ComputerAtBottom;
}

void Match::BeginHistory(std::uint8_t sideToMove) {
    savedgames::GameHistory& h = History;
    h = savedgames::GameHistory{};
    h.active = true;
    h.computerIsWhite = Settings.ComputerStarts;
    h.start = Board;
    h.current = h.start;
    h.startSide = sideToMove;
    // The move the side to move plays next: the line of the move number, or
    // the next one for the computer that starts, whose cycle has not begun.
    const bool nextLine = sideToMove == rules::ComputerSide && Settings.ComputerStarts;
    h.firstMoveNumber = std::max(1, MoveNumber + (nextLine ? 1 : 0));
}

void Match::RecordHistory() {
    for (auto& move : GameRecord)
        for (auto& half : move) half.fill(0);
    TakeBackRecordMarks.fill(0);
    const savedgames::GameHistory& h = History;
    if (!h.active) return;
    // The side that begins the history is Black when it is not the starter.
    const bool blackFirst = (h.startSide == rules::HumanSide) == h.computerIsWhite;
    std::vector<int> slots(h.moves.size(), 0);
    for (std::size_t i = 0; i < h.moves.size(); ++i) {
        const int n = h.firstMoveNumber + (static_cast<int>(i) + (blackFirst ? 1 : 0)) / 2;
        if (n < 1 || n > RecordedMoves) continue;
        const rules::Move& move = h.moves[i].move;
        auto& entry = GameRecord[static_cast<std::size_t>(n)];
        const int half = entry[1][1] == 0 ? 1 : 2;
        entry[static_cast<std::size_t>(half)][1] = ShownNumber(move.Origin());
        entry[static_cast<std::size_t>(half)][2] = ShownNumber(move.Final());
        slots[i] = RecordSlot(n, half);
    }
    // Each take-back position goes back to the record as it stood before the
    // person's move from it.
    TakeBackRecordMarks[0] = RecordEnd();
    for (int t = 1; t < TakeBackEntries; ++t)
        for (std::size_t i = h.moves.size(); i-- > 0;)
            if (h.moves[i].side == rules::HumanSide && h.moves[i].before == TakeBackBoards[t]) {
                TakeBackRecordMarks[t] = slots[i];
                break;
            }
}

void Match::KeepOrBeginHistory(std::uint8_t sideToMove) {
    if (History.active && History.current == Board) return;
    BeginHistory(sideToMove);
}

void Match::TakeUpLoadedGame() {
    KeepOrBeginHistory(HumanPasses ? rules::ComputerSide : rules::HumanSide);
    RecordHistory();
    Settings.GameReloaded = true;
}

void Match::FollowTakeBack() {
    savedgames::GameHistory& h = History;
    if (h.current == Board) return;
    for (std::size_t i = h.moves.size(); i-- > 0;) {
        if (h.moves[i].side == rules::HumanSide && h.moves[i].before == Board) {
            h.moves.resize(i);
            h.current = Board;
            h.loadedMoves = std::min(h.loadedMoves, static_cast<int>(i));
            return;
        }
    }
    BeginHistory(rules::HumanSide);
}

void Match::StartDrawCounts(std::uint8_t sideToMove) {
    Draws = rules::StartingDrawState(Board, sideToMove);
}

void Match::KeepOrStartDrawCounts(std::uint8_t sideToMove) {
    if (!DrawsEndOn(Draws, Board, sideToMove)) StartDrawCounts(sideToMove);
}

}  // namespace game
