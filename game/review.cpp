// The review: the positions of the game's history walked one half-move at a
// time on a board and a side panel of their own, the engine's view of any of
// them, and the game taken up again from one of the person's.
#include "game/review.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "display/display.h"
#include "display/last_move.h"
#include "display/layout.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "game/hint.h"
#include "game/panels.h"
#include "game/saved_games.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "savedgames/pdn_files.h"

namespace game {

namespace keys = platform::keys;

// The texts are made once, in the order of the moves, each against the legal moves of the position
// it was played from. The loop reads history_, since the parameter has been moved from by then.
GameReview::GameReview(savedgames::GameHistory history) : history_(std::move(history)) {
    for (const savedgames::HistoryMove& m : history_.moves)
        texts_.push_back(savedgames::MoveText(
            m.move, rules::LegalMoves({m.before, rules::SideOf(m.side)}), Mapping()));
}

// k counts the half-moves played and must not be negative. Each move stores the board before it,
// so the position after the last one is found only in history_.current: with 3 half-moves, 0 to 2
// read the moves and 3 the current board.
const rules::Board& GameReview::BoardAt(int k) const {
    if (k < HalfMoves()) return history_.moves[static_cast<std::size_t>(k)].before;
    return history_.current;
}

std::uint8_t GameReview::SideToMoveAt(int k) const {
    if (k < HalfMoves()) return history_.moves[static_cast<std::size_t>(k)].side;
    return history_.SideToMove();
}

// True when the computer is to move and has White, or when the person is to move and the computer
// has Black.
bool GameReview::WhiteToMoveAt(int k) const {
    return (SideToMoveAt(k) == rules::ComputerSide) == history_.computerIsWhite;
}

// With first number 1 and White starting, half-moves 0, 1, 2 get 1, 1, 2. With Black starting, the
// added one gives 1, 2, 2, as Black's opening half-move fills the second half of its number.
int GameReview::MoveNumberAt(int k) const {
    // White's half-moves open the numbered moves.
    return history_.firstMoveNumber + (k + (WhiteToMoveAt(0) ? 0 : 1)) / 2;
}

std::string GameReview::NumberedMoveText(int i) const {
    return std::to_string(MoveNumberAt(i)) + (WhiteToMoveAt(i) ? ". " : "... ") + MoveText(i);
}

// For a move that need not be in the history, such as the engine's choice; its text is worked out
// against the legal moves of position k.
std::string GameReview::TextAt(int k, const rules::Move& move) const {
    return savedgames::MoveText(move, rules::LegalMoves(PositionAt(k)), Mapping());
}

// Keeps half-moves 0 to k - 1, so k must lie within 0 and HalfMoves(); a larger one would make
// resize add blank moves. The board comes from history_, not from the copy being cut.
savedgames::GameHistory GameReview::CutAt(int k) const {
    savedgames::GameHistory cut = history_;
    cut.current = BoardAt(k);
    cut.moves.resize(static_cast<std::size_t>(k));
    cut.loadedMoves = k;
    cut.finished = false;
    // The result was the whole game's.
    cut.loadedResult.clear();
    return cut;
}

// The match's history serves only while it is active and ends on the board in play. Otherwise the
// review gets a history without moves, holding just that board with the person to move.
savedgames::GameHistory ReviewedHistory(const Match& match) {
    const savedgames::GameHistory& h = match.History;
    if (h.active && h.current == match.Board) return h;
    savedgames::GameHistory alone;
    alone.active = true;
    alone.computerIsWhite = match.Settings.ComputerStarts;
    alone.start = alone.current = match.Board;
    alone.startSide = rules::HumanSide;
    return alone;
}

// A result with no iterations and a single best move is taken as a forced move: it is played and
// the next position searched, until there is a real choice or no move. The caller gets the first
// position's best move with the score found at the end of the line.
engine::Result SearchPastForcedMoves(const PositionSearch& search, const rules::Position& position,
                                     int ply) {
    engine::Result result = search(position, ply);
    // A line of single moves ends at a position searched, or without a move;
    // kings alone may shuttle forced for ever: the line stops at a draw's length.
    constexpr int LongestLine = 50;
    rules::Position at = position;
    engine::Result last = result;
    // The score is seen from the side to move, so the sign turns over with each half-move played.
    int sign = 1, steps = 0;
    while (steps < LongestLine && last.iterations == 0 && last.bestMoves.size() == 1) {
        at = rules::Play(at, last.bestMoves.front());
        last = search(at, ply + ++steps);
        sign = -sign;
    }
    if (steps == 0) return result;
    // One forced move followed by 150 for the other side gives -150. If the other side then has no
    // move, it has lost: -1 times -WinHundredths is a win here, and the flags below are set from
    // that score.
    const int score = sign * (last.bestMoves.empty() ? -WinHundredths : last.score);
    result.score = score;
    result.won = score >= WinHundredths;
    result.lost = score <= -WinHundredths;
    result.iterations = last.iterations;
    result.stopped = result.stopped || last.stopped;
    return result;
}

// Rounds to tenths, halves away from zero: 154 gives 1.5, 155 gives 1.6 and -37 gives -0.4. The
// sign is chosen after rounding, so -4 reads 0.0 and not -0.0.
std::string MenText(int hundredths, bool plus) {
    const int tenths = (std::abs(hundredths) + 5) / 10;
    const std::string sign = tenths == 0 ? "" : hundredths < 0 ? "-" : plus ? "+" : "";
    return sign + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// k should be a position where the person can move, as CanTakeUp checks. The two board settings
// are read before ApplyPdnGame and put back after it, or the loaded game would decide them. The
// hint and the last move belong to the position left behind and are dropped.
void TakeUpGame(Session& session, const GameReview& review, int k) {
    Match& m = session.match;
    const std::uint8_t inverted = m.Settings.NumbersInverted,
                       atBottom = m.Settings.ComputerAtBottom;
    ApplyPdnGame(session, savedgames::GameFromHistory(review.CutAt(k)));
    // The board stays as the person turned and numbered it.
    m.Settings.NumbersInverted = inverted;
    m.Settings.ComputerAtBottom = atBottom;
    m.TakeUpLoadedGame();
    m.GameOver = false;
    m.GameDrawn = false;
    // The position is the first take-back entry already.
    session.Turn.TakeBackDone = true;
    session.Turn.TakenUp = true;
    session.Hint.Shown = HintShown::Nothing;
    session.LastMove = {};
}

namespace {

// The side panel's list: a line a move number, White's half-move in the
// first column and Black's in the second.
constexpr int RowsTop = 35, RowHeight = 10;
// Half-moves count from 0, so -1 can't be one of them.
constexpr int NoMove = -1;

// A row without a first half-move is Black's alone: the game opened with Black, or White's text
// left no room beside it.
struct ListRow {
    int number = 0;
    int first = NoMove, second = NoMove;  // half-moves
};

struct PanelPlaces {
    int numberX, firstX, secondX, right, rows;
};

// The list has to end above the key help, which starts at seven cell heights. A cell height of 48
// gives (336 - 35 - 4) / 10 = 29 rows; the maximum keeps one row on a very low screen.
PanelPlaces Places() {
    const int X = 10 * display::Layout.CellWidth, H = display::Layout.CellHeight;
    return {X + 5, X + 40, X + 88, display::Layout.ScreenMaxX - 2,
            std::max(1, (7 * H - RowsTop - 4) / RowHeight)};
}

// The columns lie 48 pixels apart and 8 are kept free, so a White text of up to 40 pixels, five
// characters at 8 each, leaves Black's half-move on the same row. After a longer one, Black's gets
// a row of its own with the same number.
std::vector<ListRow> ListRows(const GameReview& review, const PanelPlaces& at) {
    std::vector<ListRow> rows;
    for (int i = 0; i < review.HalfMoves(); ++i) {
        if (review.WhiteToMoveAt(i)) {
            rows.push_back({review.MoveNumberAt(i), i, NoMove});
            continue;
        }
        // Beside White's half-move of the same number, unless that one runs
        // into the second column.
        const bool beside =
            !rows.empty() && rows.back().first == i - 1 &&
            at.firstX + platform::TextWidth(review.MoveText(i - 1)) + 8 <= at.secondX;
        if (beside) rows.back().second = i;
        else rows.push_back({review.MoveNumberAt(i), NoMove, i});
    }
    return rows;
}

// The first characters of an ASCII text that fit between x and right.
std::string Fitted(const std::string& text, int x, int right) {
    // Between 100 and 163 there are 64 pixels, so 8 characters. An x beyond right gives 0 and an
    // empty text.
    const int characters = std::max(0, (right - x + 1) / 8);
    return text.substr(0, static_cast<std::size_t>(characters));
}

// The half-move whose text holds a click at (x, y), or NoMove.
int MoveAtPoint(const std::vector<ListRow>& rows, int top, const PanelPlaces& at, int x, int y) {
    if (y < RowsTop || x < at.numberX || x > at.right) return NoMove;
    const int index = top + (y - RowsTop) / RowHeight;
    // The first test drops clicks under the visible rows, the second those past the end of a short
    // list.
    if (index - top >= at.rows || index >= static_cast<int>(rows.size())) return NoMove;
    const ListRow& row = rows[static_cast<std::size_t>(index)];
    // The first column's area reaches to 4 pixels before the second. On a row that holds only
    // Black's half-move, a click there still picks that one.
    if (x < at.secondX - 4) return row.first != NoMove ? row.first : row.second;
    return row.second;
}

// Where the search looks around now and then: the window answers, and any
// input ends the search.
class StoppedByInput : public engine::SearchObserver {
  public:
    // Keeps a reference, so the flag must outlive the observer. KeepAlive leaves the input in the
    // queue; ShowEngineView takes it out once the search is over.
    explicit StoppedByInput(std::atomic<bool>& stop) : stop_(stop) {}
    void KeepAlive() override {
        platform::PumpEvents();
        if (platform::InputWaiting()) stop_.store(true, std::memory_order_relaxed);
    }

  private:
    std::atomic<bool>& stop_;
};

// One run of the review on the screen. Show is the way from one position to the next: it brings
// the board, the frame, the panel and the line below into step with shown_.
class ReviewScreen {
  public:
    // view_ points at this object's own board_ and frame_, so a copied or moved screen would still
    // draw from the old one. The rows are built from review_ and at_, which must therefore be
    // declared before them.
    ReviewScreen(Session& session, GameReview review)
        : session_(session),
          review_(std::move(review)),
          at_(Places()),
          rows_(ListRows(review_, at_)),
          pen_(platform::GetColor()) {
        const Match& m = session.match;
        // The review's board: the game's colours and numbers as the PDN has
        // them, White's men starting on 31 to 50, turned as the game is.
        const bool whiteIsComputer = review_.History().computerIsWhite;
        // The third value is true when White stands at the top: the computer has White and is not
        // at the bottom, or has Black and is.
        view_ = {whiteIsComputer, m.Settings.ComputerAtBottom,
                 (m.Settings.ComputerAtBottom) != whiteIsComputer, &board_, &frame_};
    }

    ReviewEnd Run();

  private:
    void DrawAll();
    void Show(int k);
    void DrawPanel();
    void DrawUnderBoard();
    void ShowEngineView();
    bool CanTakeUp() const;
    // One key, an extended one by its second code: true when it ends the
    // review, as `end` says.
    bool HandleKey(std::uint8_t code, bool extended, ReviewEnd& end);

    Session& session_;
    GameReview review_;
    PanelPlaces at_;
    std::vector<ListRow> rows_;
    int pen_;
    // The board as it stands on the screen, which Show compares with the next position.
    rules::Board board_{};
    display::LastMoveMark frame_;
    display::BoardView view_;
    // The number of half-moves played in the position shown, from 0 to HalfMoves(); the move that
    // led to it is shown_ - 1.
    int shown_ = 0;
    // The first row drawn, set by DrawPanel; MoveAtPoint needs it to turn a click into a row.
    int top_ = 0;
};

// board_ is filled before the redraw because view_ reads it. Show then finds no square changed and
// adds the frame and the texts.
void ReviewScreen::DrawAll() {
    const int W = display::Layout.CellWidth;
    board_ = review_.BoardAt(shown_);
    platform::SetFillPattern(display::SolidPattern, 0);
    display::RedrawBoard(view_);
    ClearSidePanel(session_.match);
    display::BlankArea(0, MessageLine(), 10 * W + 2, display::Layout.ScreenMaxY);
    Show(shown_);
}

void ReviewScreen::Show(int k) {
    const rules::Board& next = review_.BoardAt(k);
    // The frame is emptied before its squares are redrawn, since view_ looks at frame_ too.
    const display::LastMoveMark old = std::exchange(frame_, {});
    for (rules::Square s : {old.Origin, old.Final})
        if (s != 0) display::ShowBoardSquare(s, view_);
    for (rules::Square s = 1; s <= 50; ++s) {
        if (board_[s] == next[s]) continue;
        // The square is set before it is drawn, as the drawing reads board_ through view_.
        board_[s] = next[s];
        display::ShowBoardSquare(s, view_);
    }
    // The loop covers squares 1 to 50 only; this brings the rest of the array along.
    board_ = next;
    // The move that led here is framed as the computer's last move is.
    if (k > 0) {
        const rules::Move& move = review_.MoveOf(k - 1);
        frame_ = {move.Origin(), move.Final()};
        display::DrawLastMoveFrame(frame_.Origin, view_);
        display::DrawLastMoveFrame(frame_.Final, view_);
    }
    shown_ = k;
    DrawPanel();
    DrawUnderBoard();
}

void ReviewScreen::DrawPanel() {
    const int X = 10 * display::Layout.CellWidth, H = display::Layout.CellHeight;
    using display::InPanel;
    using display::TextId;
    using platform::OutTextXY;
    display::BlankArea(X + 4, 8, at_.right, 10 * H - 1);
    platform::SetColor(pen_);
    const int x = X + 7;
    OutTextXY(x, std::max(8, H / 2), InPanel(TextId::ReviewTitle, x));

    // The rows around the move that led to the position shown.
    const int count = static_cast<int>(rows_.size());
    int row = 0;
    for (int r = 0; r < count; ++r)
        if (rows_[static_cast<std::size_t>(r)].first == shown_ - 1 ||
            rows_[static_cast<std::size_t>(r)].second == shown_ - 1)
            row = r;
    // Puts the row in the middle where the list allows it. With 40 rows and 15 visible, row 20
    // gives 20 - 7 = 13, and row 38 gives 31, held to 25 so that the last page is full.
    top_ = std::clamp(row - at_.rows / 2, 0, std::max(0, count - at_.rows));
    for (int r = top_; r < std::min(count, top_ + at_.rows); ++r) {
        const ListRow& line = rows_[static_cast<std::size_t>(r)];
        const int y = RowsTop + (r - top_) * RowHeight;
        OutTextXY(at_.numberX, y,
                  std::to_string(line.number) + (line.first == NoMove ? "..." : "."));
        auto cell = [&](int half, int cellX) {
            // Must come before the comparison below: at the starting position shown_ - 1 is -1 as
            // well.
            if (half == NoMove) return;
            const std::string text = Fitted(review_.MoveText(half), cellX, at_.right);
            if (half == shown_ - 1) {
                // The shown move in the colour of the board's frame.
                platform::SetFillPattern(display::SolidPattern,
                                         display::LastMoveColour(display::Layout.GraphMode));
                // From y - 1 to y + 8 the bar is ten pixels high, one row exactly, and so stays
                // off the rows above and below.
                platform::Bar(cellX - 2, y - 1, cellX + platform::TextWidth(text), y + 8);
                platform::SetColor(0);
                OutTextXY(cellX, y, text);
                // Without this the cells that follow would be written in colour 0.
                platform::SetColor(pen_);
            } else {
                OutTextXY(cellX, y, text);
            }
        };
        cell(line.first, at_.firstX);
        cell(line.second, at_.secondX);
    }

    OutTextXY(x, 7 * H, InPanel(TextId::ReviewArrows, x));
    OutTextXY(x, (15 * H) / 2, InPanel(TextId::ReviewHome, x));
    OutTextXY(x, 8 * H, InPanel(TextId::ReviewEnd, x));
    OutTextXY(x, (17 * H) / 2, InPanel(TextId::ReviewBest, x));
    // Offered under the same test that F6 makes in HandleKey.
    if (CanTakeUp()) OutTextXY(x, 9 * H, InPanel(TextId::ReviewTakeUp, x));
    OutTextXY(x, (19 * H) / 2, InPanel(TextId::ReviewBack, x));
}

// Clearing the message line also removes the engine's view, which was of the position shown
// before.
void ReviewScreen::DrawUnderBoard() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    ClearMessageLine(10 * W);
    const int y = (87 * H) / 8;
    display::BlankArea(0, y, 10 * W, y + 7);
    platform::SetColor(pen_);
    platform::OutTextXY(0, y,
                        shown_ == 0 ? std::string(display::Say(display::TextId::StartingPosition))
                                    : display::Fill(display::TextId::AfterMove,
                                                    {review_.NumberedMoveText(shown_ - 1)}));
}

// A person without a legal move has lost, so there would be nothing to take up.
bool ReviewScreen::CanTakeUp() const {
    return review_.SideToMoveAt(shown_) == rules::HumanSide &&
           !rules::LegalMoves(review_.PositionAt(shown_)).empty();
}

void ReviewScreen::ShowEngineView() {
    const Match& m = session_.match;
    // One flag serves all the searches along a forced line, so input during one of them is still
    // seen by the next.
    std::atomic<bool> stop{false};
    StoppedByInput watching(stop);
    const PositionSearch think = [&](const rules::Position& position, int ply) {
        engine::Limits limits;
        // ply is the position's count of half-moves from the start of the history, so a forced
        // line goes on with the numbering of the game.
        limits.moveNumber = review_.MoveNumberAt(ply);
        limits.gameLoaded = m.Settings.GameLoaded;
        limits.stop = &stop;
        return ThinkAsTheGame(session_, position, limits, &watching);
    };
    const engine::Result result = SearchPastForcedMoves(think, review_.PositionAt(shown_), shown_);
    // The key or click that stopped the search has done its work.
    if (stop.load() && platform::InputWaiting()) platform::ReadKeyOrClick();
    platform::SetColor(pen_);
    if (result.bestMoves.empty()) {
        WriteMessageLine(display::Say(display::TextId::BestNoMove));
        return;
    }
    // A search stopped before its first iteration has no score worth showing. A forced move also
    // has no iterations, but passes here if nothing stopped it.
    if (result.stopped && result.iterations == 0) {
        ClearMessageLine(10 * display::Layout.CellWidth);
        return;
    }
    const rules::Move& best = result.bestMoves.front();
    const std::string score = result.won    ? std::string(display::Say(display::TextId::ScoreWin))
                              : result.lost ? std::string(display::Say(display::TextId::ScoreLoss))
                                            : MenText(result.score, true);
    WriteMessageLine(
        display::Fill(display::TextId::BestMove, {review_.TextAt(shown_, best), score}));
    BlinkMove(view_, best, 0);
}

// Plain and extended keys are kept apart because an extended code can have the same number as a
// plain character. end is set only when the answer is true.
bool ReviewScreen::HandleKey(std::uint8_t code, bool extended, ReviewEnd& end) {
    const int last = review_.HalfMoves();
    if (!extended) {
        if (code == keys::Escape) {
            end = ReviewEnd::Back;
            return true;
        }
        if (code == keys::Enter) ShowEngineView();
        return false;
    }
    switch (code) {
        case keys::Left:
        case keys::Up:
        case keys::PgUp:
            if (shown_ > 0) Show(shown_ - 1);
            break;
        case keys::Right:
        case keys::Down:
        case keys::PgDn:
            if (shown_ < last) Show(shown_ + 1);
            break;
        case keys::Home:
            if (shown_ != 0) Show(0);
            break;
        case keys::End:
            if (shown_ != last) Show(last);
            break;
        case keys::F6:
            if (!CanTakeUp()) break;
            TakeUpGame(session_, review_, shown_);
            end = ReviewEnd::TakenUp;
            return true;
        default: break;
    }
    return false;
}

ReviewEnd ReviewScreen::Run() {
    shown_ = review_.HalfMoves();
    DrawAll();
    // Starts as true so that the click that opened the review has to be released first.
    bool held = true;  // a button still down from before is not a click
    for (;;) {
        display::MouseShow();
        display::MouseRead(display::Mouse.MouseX, display::Mouse.MouseY,
                           display::Mouse.MouseButtons);
        const int buttons = display::Mouse.MouseButtons;
        if ((buttons & 1) == 0) held = false;
        // Only the left button on its own counts, and once for each press.
        if (buttons == 1 && !held) {
            held = true;
            const int half =
                MoveAtPoint(rows_, top_, at_, display::Mouse.MouseX, display::Mouse.MouseY);
            // A click on a half-move shows the position after it, hence the one added; the
            // position already shown is not drawn again.
            if (half != NoMove && half + 1 != shown_) Show(half + 1);
        }
        if (!platform::KeyPressed()) continue;
        std::uint8_t code = platform::ReadKey();
        const bool extended = code == keys::Extended;
        if (extended) code = platform::ReadKey();
        // For an extended key this is its second code.
        session_.KeyCode = code;
        ReviewEnd end = ReviewEnd::Back;
        if (HandleKey(code, extended, end)) return end;
    }
}

}  // namespace

// Saves the screen and the pen colour, runs the review over them and puts back what the outcome
// calls for. The review works on its own copy of the history, so TakeUpGame can replace the
// match's while the review still stands.
ReviewEnd RunReview(Session& session) {
    Match& m = session.match;
    const std::int32_t began = TimeOfDay();
    const int pen = platform::GetColor();
    platform::Image screen;
    platform::GetImage(0, 0, platform::GetMaxX(), platform::GetMaxY(), screen);

    ReviewScreen review(session, GameReview(ReviewedHistory(m)));
    const ReviewEnd end = review.Run();

    // The start of the turn moves on by the time spent here: a turn begun at 36000 and reviewed
    // from 36100 to 36400 now starts at 36300, leaving its first 100 seconds counted. The
    // remainder keeps the start within one day.
    if (end == ReviewEnd::Back) {
        platform::PutImage(0, 0, screen, 0);
        // The person's clock did not run while the game was looked back at.
        m.HumanTurnStart = (m.HumanTurnStart + engine::ElapsedSeconds(began, TimeOfDay())) % 86400;
    } else {
        // The game's own screen, for the person's turn to complete.
        platform::SetFillPattern(display::SolidPattern, 0);
        // The saved picture shows the game as it was before, so the screen is drawn anew from the
        // match.
        display::RedrawBoard(session.View());
        ClearSidePanel(m);
        if (!m.Settings.ShowThinking) ShowMoveList(session);
        display::BlankArea(0, MessageLine(), 10 * display::Layout.CellWidth + 2,
                           display::Layout.ScreenMaxY);
    }
    platform::SetColor(pen);
    return end;
}

}  // namespace game
