// The review: a game's positions walked on their own board and panel, the
// engine's view of any of them, Esc back to the game as it was, F6 taking it
// up again at one of the person's positions, and the offer at a game's end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/last_move.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "game/hint.h"
#include "game/human_turn.h"
#include "game/main_loop.h"
#include "game/panels.h"
#include "game/review.h"
#include "game/saved_games.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "savedgames/notation.h"
#include "savedgames/pdn_files.h"
#include "savedgames/savedgames.h"
#include "tests/headless_screen.h"
#include "tests/published_games.h"

namespace {

namespace keys = platform::keys;

savedgames::PdnGame ReadOne(const std::string& text) {
    std::vector<savedgames::PdnGame> games;
    std::string why;
    EXPECT_TRUE(savedgames::ReadPdn(text, games, &why)) << why;
    return games.empty() ? savedgames::PdnGame{} : games.front();
}

savedgames::CheckedGame Checked(const savedgames::PdnGame& game) {
    savedgames::CheckedGame checked;
    std::string why;
    EXPECT_TRUE(savedgames::CheckPdnGame(game, checked, &why)) << why;
    return checked;
}

// The game's first k half-moves, as a PDN game of their own.
savedgames::PdnGame Prefix(savedgames::PdnGame game, int k) {
    game.moves.resize(static_cast<std::size_t>(k));
    return game;
}

// Two kings against two, shuttling: no capture and no man moved, so every
// half-move counts for the draw rules and positions come back.
const char* const KingsGame = R"([FEN "W:WK47,K49:BK2,K4"]
1. 47-42 2-8 2. 49-43 4-9 3. 42-47 8-2 4. 43-49 9-4 5. 47-42 2-8 *)";

// ---------------------------------------------------------------------------
// The positions of a history.

TEST(GameReview, WalksTheHistoryInThePdnsNumbersAndNotation) {
    const savedgames::PdnGame game = ReadOne(BaljakinBoomstra);
    const savedgames::CheckedGame checked = Checked(game);
    const game::GameReview review(checked.history);
    ASSERT_EQ(review.HalfMoves(), 52);
    rules::Board opening;
    rules::SetOpeningPosition(opening);
    EXPECT_EQ(review.BoardAt(0), opening);
    EXPECT_EQ(review.BoardAt(52), checked.board);
    // Every half-move as the file writes it; the file's short forms fit one
    // capture each.
    for (int i = 0; i < 52; ++i) {
        EXPECT_EQ(review.MoveText(i),
                  savedgames::PdnMoveText(game.moves[static_cast<std::size_t>(i)]))
            << i;
        EXPECT_EQ(review.WhiteToMoveAt(i), i % 2 == 0) << i;
        EXPECT_EQ(review.BoardAt(i + 1), rules::Play(review.PositionAt(i), review.MoveOf(i)).board)
            << i;
    }
    EXPECT_EQ(review.NumberedMoveText(0), "1. 32-28");
    EXPECT_EQ(review.NumberedMoveText(1), "1... 17-22");
    EXPECT_EQ(review.NumberedMoveText(51), "26... 14x41");
    EXPECT_EQ(review.MoveNumberAt(52), 27);
    EXPECT_EQ(review.SideToMoveAt(52), rules::HumanSide);  // the loaded game's person: White

    // Black first, from move 30: its half-moves open the numbers.
    const game::GameReview late(
        Checked(ReadOne("[FEN \"B:W31-50:B1-20\"]\n30... 19-23 31. 32-28 23x32 *")).history);
    EXPECT_EQ(late.NumberedMoveText(0), "30... 19-23");
    EXPECT_EQ(late.NumberedMoveText(1), "31. 32-28");
    EXPECT_EQ(late.NumberedMoveText(2), "31... 23x32");
    EXPECT_EQ(late.MoveNumberAt(3), 32);
}

// Cut at a position of the person's, the history goes on as the PDN game of
// the moves before it would after a load: the same take-back positions and
// the same draw counts, every one followed from the start.
TEST(GameReview, ACutGoesOnAsThePdnGameOfItsMovesWould) {
    struct Case {
        const char* text;
        std::vector<int> cuts;
    };
    for (const Case& c :
         {Case{BaljakinBoomstra, {0, 10, 20, 36, 52}}, Case{KingsGame, {0, 4, 8, 10}}}) {
        const savedgames::PdnGame game = ReadOne(c.text);
        const game::GameReview review(Checked(game).history);
        for (int k : c.cuts) {
            ASSERT_EQ(review.SideToMoveAt(k), review.SideToMoveAt(review.HalfMoves()));
            const savedgames::CheckedGame want = Checked(Prefix(game, k));
            const savedgames::CheckedGame got = savedgames::GameFromHistory(review.CutAt(k));
            EXPECT_EQ(got.board, want.board) << k;
            EXPECT_EQ(got.moveNumber, want.moveNumber) << k;
            EXPECT_EQ(got.takeBack, want.takeBack) << k;
            EXPECT_EQ(got.draws, want.draws) << k;
            EXPECT_EQ(got.takeBackDraws, want.takeBackDraws) << k;
            ASSERT_EQ(got.history.moves.size(), want.history.moves.size()) << k;
            for (std::size_t i = 0; i < got.history.moves.size(); ++i)
                EXPECT_TRUE(got.history.moves[i].move.SameMove(want.history.moves[i].move));
            EXPECT_EQ(got.history.loadedMoves, k);
            EXPECT_FALSE(got.history.finished);
        }
    }
    // The kings' counts are those of the moves played: the cut keeps them,
    // the opening position seen twice.
    const game::GameReview kings(Checked(ReadOne(KingsGame)).history);
    const rules::DrawState counts = savedgames::GameFromHistory(kings.CutAt(8)).draws;
    EXPECT_EQ(counts.kingMoves, 8);
    EXPECT_EQ(rules::Drawn(counts), rules::DrawReason::None);
    int seen = 0;
    for (int i = 0; i < counts.seenCount; ++i)
        seen += counts.seen[i] == rules::SeenPosition{kings.BoardAt(0), rules::HumanSide} ? 1 : 0;
    EXPECT_EQ(seen, 2);
}

// A lone move, which the engine plays unsearched, takes the score of the
// position it leads to, as far along a line of lone moves as it goes.
TEST(GameReview, ALoneMoveIsScoredByThePositionItLeadsTo) {
    const game::GameReview review(Checked(ReadOne(BaljakinBoomstra)).history);
    engine::Engine engine;
    const game::PositionSearch search = [&](const rules::Position& position, int ply) {
        engine::Limits limits;
        limits.level = 2;
        limits.moveNumber = review.MoveNumberAt(ply);
        return engine.Think(position, limits);
    };
    // 26... 14x41 is Black's only move; 25. 11x2 White's, then 8-12 Black's.
    for (int k : {51, 48}) {
        ASSERT_EQ(rules::LegalMoves(review.PositionAt(k)).size(), 1u) << k;
        const engine::Result alone = search(review.PositionAt(k), k);
        const engine::Result scored = game::SearchPastForcedMoves(search, review.PositionAt(k), k);
        EXPECT_EQ(alone.iterations, 0) << k;
        ASSERT_EQ(scored.bestMoves.size(), 1u);
        EXPECT_TRUE(scored.bestMoves[0].SameMove(review.MoveOf(k))) << k;
        const engine::Result next =
            game::SearchPastForcedMoves(search, review.PositionAt(k + 1), k + 1);
        EXPECT_EQ(scored.score, -next.score) << k;
        EXPECT_GT(scored.iterations, 0) << k;
    }
    // Black is six men down before 14x41 and a man up after it.
    EXPECT_EQ(search(review.PositionAt(51), 51).score, -600);
    EXPECT_GT(game::SearchPastForcedMoves(search, review.PositionAt(51), 51).score, 0);
}

TEST(GameReview, MenTextRoundsToATenth) {
    struct Case {
        int hundredths;
        bool plus;
        const char* text;
    };
    for (const Case& c :
         {Case{0, true, "0.0"}, Case{4, true, "0.0"}, Case{100, true, "+1.0"},
          Case{100, false, "1.0"}, Case{-200, true, "-2.0"}, Case{-5, false, "-0.1"},
          Case{1250, false, "12.5"}, Case{-1249, false, "-12.5"}})
        EXPECT_EQ(game::MenText(c.hundredths, c.plus), c.text) << c.hundredths;
}

// ---------------------------------------------------------------------------
// The screen.

class ReviewTest : public HeadlessScreenTest {
  protected:
    // The game loaded as F7 loads a PDN game: the person to move after its
    // last half-move.
    void Load(const std::string& text) {
        match = game::Match{};
        session->Turn = game::TurnState{};
        game::ApplyPdnGame(*session, Checked(ReadOne(text)));
        match.TakeUpLoadedGame();
        match.Settings.GameReloaded = false;
        match.ComputerMovesThisCycle = 1;
        // As after F7: the position is the first take-back entry already.
        session->Turn.TakeBackDone = true;
        platform::ClearTextLog();
    }

    // Runs the review on the keys pushed; false when the script ran out in it.
    bool Review(game::ReviewEnd* end = nullptr) {
        try {
            const game::ReviewEnd e = game::RunReview(*session);
            if (end) *end = e;
        } catch (const platform::ScriptEnded&) {
            return false;
        }
        return true;
    }
    bool Turn() {
        try {
            game::PlayHumanTurn(*session);
        } catch (const platform::ScriptEnded&) {
            return false;
        }
        return true;
    }

    static void Push(std::initializer_list<std::uint8_t> extendedKeys) {
        for (std::uint8_t k : extendedKeys) platform::headless::PushExtendedKey(k);
    }
    static void PushRight(int times) {
        for (int i = 0; i < times; ++i) platform::headless::PushExtendedKey(keys::Right);
    }

    // What the line under the board says of the position last shown.
    std::string Shown() const {
        const auto texts = TextsAt(0, (87 * H) / 8);
        return texts.empty() ? "" : texts.back();
    }
    std::string Message() const {
        const auto texts = TextsAt(0, game::MessageLine());
        return texts.empty() ? "" : texts.back();
    }

    // The board's pixels.
    std::vector<int> BoardPixels() const {
        std::vector<int> pixels;
        for (int y = 0; y <= 10 * H; ++y)
            for (int x = 0; x <= 10 * W; ++x) pixels.push_back(platform::GetPixel(x, y));
        return pixels;
    }
    // The board of position k drawn whole, the move that led there framed,
    // in the way the game's board stands (its colours and numbers are the
    // PDN's in a game loaded from one).
    std::vector<int> DrawnBoard(const game::GameReview& review, int k) {
        rules::Board board = review.BoardAt(k);
        display::LastMoveMark mark;
        display::BoardView view = session->View();
        view.board = &board;
        view.lastMove = &mark;
        platform::SetFillPattern(display::SolidPattern, 0);
        display::RedrawBoard(view);
        if (k > 0) {
            mark = {review.MoveOf(k - 1).Origin(), review.MoveOf(k - 1).Final()};
            display::DrawLastMoveFrame(mark.Origin, view);
            display::DrawLastMoveFrame(mark.Final, view);
        }
        return BoardPixels();
    }
};

// Every key of the review, its boundaries, and the board of each position
// reached drawn as a whole board of that position would be.
TEST_F(ReviewTest, EveryKeyStepsToItsPositionAndStopsAtTheEnds) {
    const game::GameReview review(Checked(ReadOne(BaljakinBoomstra)).history);
    const int n = review.HalfMoves();
    struct Case {
        std::vector<std::uint8_t> keys;
        int position;
    };
    const std::vector<Case> cases = {
        {{}, n},
        {{keys::Home}, 0},
        {{keys::Home, keys::Left, keys::Up, keys::PgUp}, 0},
        {{keys::Right, keys::Down, keys::PgDn, keys::End}, n},
        {{keys::Home, keys::Right, keys::Right}, 2},
        {{keys::Home, keys::PgDn, keys::Down}, 2},
        {{keys::PgUp}, n - 1},
        {{keys::Up, keys::Up, keys::Left}, n - 3},
        {{keys::Home, keys::End, keys::Left, keys::Right}, n},
        {{keys::Up, keys::Home, keys::Down, keys::End, keys::Left}, n - 1},
    };
    for (const Case& c : cases) {
        Load(BaljakinBoomstra);
        for (std::uint8_t k : c.keys) platform::headless::PushExtendedKey(k);
        EXPECT_FALSE(Review());
        const std::string want = c.position == 0
                                     ? "POSITION DE DEPART"
                                     : "APRES " + review.NumberedMoveText(c.position - 1);
        EXPECT_EQ(Shown(), want) << c.position;
        const std::vector<int> shown = BoardPixels();
        EXPECT_EQ(shown, DrawnBoard(review, c.position)) << c.position;
    }
}

// A click on a move of the list shows the position after it, that move
// marked in the list; a click elsewhere changes nothing.
TEST_F(ReviewTest, AClickOnAMoveGoesToThePositionAfterIt) {
    const game::GameReview review(Checked(ReadOne(BaljakinBoomstra)).history);
    Load(BaljakinBoomstra);
    Push({keys::Home});
    EXPECT_FALSE(Review());
    // Where the list wrote 12... 20-25 (half-move 23) and 12. 33-28.
    const auto& log = platform::TextLog();
    auto at = [&](std::string_view text) {
        for (std::size_t i = log.size(); i-- > 0;)
            if (log[i].text == text) return std::pair{log[i].x, log[i].y};
        ADD_FAILURE() << text << " not in the list";
        return std::pair{0, 0};
    };
    const auto black = at("20-25"), number = at("12.");

    struct Case {
        std::pair<int, int> point;
        std::string shown;
        const char* marked;  // the move written over the frame's colour, or none
    };
    for (const Case& c : {Case{{black.first + 4, black.second + 3}, "APRES 12... 20-25", "20-25"},
                          Case{{number.first + 4, number.second + 3}, "APRES 12. 37x28", "37x28"},
                          Case{{5 * W, 5 * H}, "POSITION DE DEPART", nullptr}}) {
        Load(BaljakinBoomstra);
        Push({keys::Home});
        platform::headless::PushClick(c.point.first, c.point.second);
        EXPECT_FALSE(Review());
        EXPECT_EQ(Shown(), c.shown);
        if (!c.marked) continue;
        const auto written = LogFromLast(c.marked);
        ASSERT_FALSE(written.empty()) << c.marked;
        EXPECT_EQ(written.front().colour, 0) << c.marked;
    }
    EXPECT_EQ(review.MoveText(22), "37x28");
}

// Esc: the game and its screen exactly as they were when F11 was pressed in
// the person's turn, whatever the review showed and searched meanwhile.
TEST_F(ReviewTest, EscLeavesTheGameByteForByteAsItWas) {
    Load(BaljakinBoomstra);
    const std::string savedBefore = savedgames::GameFileText(game::SavedGameOf(*session));
    const std::string pdnBefore = savedgames::WritePdnGame(game::CurrentPdnGame(*session, "*"));
    const game::GameRecordTable recordBefore = match.GameRecord;
    const auto drawsBefore = match.TakeBackDraws;
    const std::int32_t positionsBefore = search.PositionsMade;
    const std::uint8_t depthBefore = search.SearchDepth;

    const std::string before = ::testing::TempDir() + "review-before.png";
    const std::string after = ::testing::TempDir() + "review-after.png";
    // The clock runs: a minute passes in the review, none on the person's clock.
    platform::headless::FreezeClock(false);
    platform::headless::PushScreenshot(before);
    Push({keys::F11, keys::Home, keys::Right, keys::Right});
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushWait(60000);
    Push({keys::Left, keys::End, keys::Up});
    platform::headless::PushKey(keys::Escape);
    platform::headless::PushScreenshot(after);
    EXPECT_FALSE(Turn());
    EXPECT_LT(match.HumanClock, 2);

    EXPECT_EQ(savedgames::GameFileText(game::SavedGameOf(*session)), savedBefore);
    EXPECT_EQ(savedgames::WritePdnGame(game::CurrentPdnGame(*session, "*")), pdnBefore);
    EXPECT_EQ(match.GameRecord, recordBefore);
    EXPECT_EQ(match.TakeBackDraws, drawsBefore);
    EXPECT_EQ(search.PositionsMade, positionsBefore);
    EXPECT_EQ(search.SearchDepth, depthBefore);
    // The review did search.
    const auto& log = platform::TextLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const auto& e) { return e.text.starts_with("MEILLEUR : "); }));
    std::ifstream a(before, std::ios::binary), b(after, std::ios::binary);
    const std::string screenBefore{std::istreambuf_iterator<char>(a), {}};
    const std::string screenAfter{std::istreambuf_iterator<char>(b), {}};
    EXPECT_FALSE(screenBefore.empty());
    EXPECT_EQ(screenBefore, screenAfter);
    std::remove(before.c_str());
    std::remove(after.c_str());
}

// Enter: the engine's best move of the position shown and its score, from
// the game's settings in the hint's engine; any key stops the search, and
// is taken by it.
TEST_F(ReviewTest, EnterGivesTheEnginesViewAndAnyKeyStopsIt) {
    const game::GameReview review(Checked(ReadOne(BaljakinBoomstra)).history);
    Load(BaljakinBoomstra);
    search = engine::LevelSettings(5);
    const engine::SearchSettings settingsBefore = search;

    ASSERT_GT(rules::LegalMoves(review.PositionAt(20)).size(), 1u);
    engine::Engine alone;
    alone.Settings() = search;
    engine::Limits limits;
    limits.moveNumber = review.MoveNumberAt(20);
    limits.gameLoaded = match.Settings.GameLoaded;
    const engine::Result want = alone.Think(review.PositionAt(20), limits);
    ASSERT_FALSE(want.bestMoves.empty());
    const int fullSearch = alone.Settings().PositionsMade;

    Push({keys::Home});
    PushRight(20);
    platform::headless::PushKey(keys::Enter);
    EXPECT_FALSE(Review());
    EXPECT_EQ(Message(), game::FitMessage("MEILLEUR : " + review.TextAt(20, want.bestMoves[0]) +
                                              "  " + game::MenText(want.score, true),
                                          (10 * W) / 8));
    EXPECT_EQ(session->hintEngine.Settings().PositionsMade, fullSearch);
    EXPECT_EQ(search.PositionsMade, settingsBefore.PositionsMade);
    EXPECT_EQ(search.StartDepth, settingsBefore.StartDepth);
    EXPECT_EQ(search.SearchDepth, settingsBefore.SearchDepth);

    // A key at once: the search ends early, and the key moves nothing.
    Load(BaljakinBoomstra);
    Push({keys::Home});
    PushRight(20);
    platform::headless::PushKey(keys::Enter);
    Push({keys::Left});
    EXPECT_FALSE(Review());
    EXPECT_LT(session->hintEngine.Settings().PositionsMade, fullSearch);
    EXPECT_EQ(Shown(), "APRES " + review.NumberedMoveText(19));
}

// F6 from the middle of the game: the game goes on from there as if the PDN
// game of the moves before had been loaded; a save then holds the history
// cut there and the draw counts followed from the start. Where the computer
// is to move F6 does nothing.
TEST_F(ReviewTest, F6TakesTheGameUpFromThePositionShown) {
    char folder[] = "/tmp/orvande-review-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    struct Case {
        const char* text;
        int cut;
    };
    for (const Case& c : {Case{BaljakinBoomstra, 20}, Case{KingsGame, 8}}) {
        const savedgames::PdnGame game = ReadOne(c.text);
        const game::GameReview review(Checked(game).history);
        Load(c.text);
        // The board turned and numbered otherwise (F4, F3): it stays so.
        match.Settings.ComputerAtBottom = true;
        match.Settings.NumbersInverted = !match.Settings.NumbersInverted;
        const game::GameSettings seen = match.Settings;
        // One move too far first: the computer's.
        Push({keys::F11, keys::Home});
        PushRight(c.cut + 1);
        Push({keys::F6, keys::Left, keys::F6});
        platform::headless::PushExtendedKey(keys::F8);
        // A name of its own for each case: F8 over a name asks first.
        const std::string name = "coupe" + std::to_string(c.cut);
        platform::headless::PushText(name);
        platform::headless::PushKey(keys::Enter);
        EXPECT_FALSE(Turn());

        EXPECT_EQ(match.Board, review.BoardAt(c.cut));
        EXPECT_EQ(match.History.moves.size(), static_cast<std::size_t>(c.cut));
        const savedgames::CheckedGame want = Checked(Prefix(game, c.cut));
        EXPECT_EQ(match.MoveNumber, want.moveNumber);
        EXPECT_EQ(match.Draws, want.draws);
        EXPECT_EQ(match.TakeBackCount, want.takeBack.size());
        for (std::size_t i = 0; i < want.takeBack.size(); ++i) {
            EXPECT_EQ(match.TakeBackBoards[i], want.takeBack[i]) << i;
            EXPECT_EQ(match.TakeBackDraws[i], want.takeBackDraws[i]) << i;
        }
        EXPECT_EQ(match.GameOver, 0);
        EXPECT_EQ(match.Settings.ComputerAtBottom, seen.ComputerAtBottom);
        EXPECT_EQ(match.Settings.NumbersInverted, seen.NumbersInverted);
        EXPECT_EQ(match.Settings.ComputerStarts, seen.ComputerStarts);

        // The files saved: the moves up to the cut, the counts of its position.
        std::vector<savedgames::PdnGame> saved;
        ASSERT_EQ(savedgames::ReadPdnFile(name + ".pdn", saved), savedgames::PdnStatus::Loaded);
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].moves, Prefix(game, c.cut).moves);
        savedgames::GameFile file;
        ASSERT_EQ(savedgames::ReadGameFile(name + ".orv", file), savedgames::ReadStatus::Loaded);
        EXPECT_EQ(file.board, review.BoardAt(c.cut));
        EXPECT_TRUE(file.drawsRead);
        EXPECT_EQ(file.draws, want.draws);
    }
    std::filesystem::current_path(old);
    std::filesystem::remove_all(folder);
}

// A game's end offers the review; Esc comes back to the end, whose next key
// starts the next game. The review's F6 takes the game up again instead, the
// person to move, in the move whose number the position has, whichever turn
// the game ended in.
TEST_F(ReviewTest, TheEndOfAGameOffersItsReview) {
    // The person has no piece left: lost at once.
    Load("[FEN \"W:W:B23\"]\n*");
    Push({keys::F11});
    platform::headless::PushKey(keys::Escape);
    platform::headless::PushKey(keys::Space);
    EXPECT_TRUE(Turn());
    EXPECT_EQ(match.GameOver, 1);
    EXPECT_EQ(session->KeyCode, keys::Space);
    EXPECT_EQ(CountText("F11 : revoir la partie"), 2);
    EXPECT_EQ(CountText("POSITION DE DEPART"), 1);

    // The person takes the computer's last man: the computer's turn has no
    // move. Its review goes back to the position before and plays on there.
    Load("[FEN \"W:W28,37:B23\"]\n*");
    const rules::Board start = match.Board;
    ASSERT_EQ(match.MoveNumber, 1);
    platform::headless::PushText("28");
    platform::headless::PushKey(keys::Enter);
    EXPECT_TRUE(Turn());
    ASSERT_EQ(match.History.moves.size(), 1u);
    platform::headless::Reset();
    Push({keys::F11, keys::Home, keys::F6});
    try {
        game::PlayCycle(*session);
        ADD_FAILURE() << "the person's turn did not wait";
    } catch (const platform::ScriptEnded&) {
    }
    EXPECT_EQ(CountText(" VOUS AVEZ GAGNE !"), 1);
    EXPECT_EQ(match.GameOver, 0);
    EXPECT_EQ(match.Board, start);
    EXPECT_TRUE(match.History.moves.empty());
    EXPECT_EQ(match.MoveNumber, 1);
    EXPECT_FALSE(match.History.finished);

    // Black, the person here, brings the opening position back a third
    // time: drawn after the person's move; taken up at Black's first move.
    Load(R"([FEN "W:WK47,K49:BK2,K4"]
1. 47-42 2-8 2. 49-43 4-9 3. 42-47 8-2 4. 43-49 9-4 5. 47-42 2-8 6. 49-43 4-9
7. 42-47 8-2 8. 43-49 *)");
    const game::GameReview before(game::ReviewedHistory(match));
    platform::headless::PushText("9");
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushText("4");
    platform::headless::PushKey(keys::Enter);
    Push({keys::F11, keys::Home, keys::Right, keys::F6});
    EXPECT_FALSE(Turn());
    EXPECT_EQ(CountText(" PARTIE NULLE !"), 1);
    EXPECT_EQ(match.GameOver, 0);
    EXPECT_EQ(match.GameDrawn, 0);
    EXPECT_EQ(match.Board, before.BoardAt(1));
    EXPECT_EQ(match.History.moves.size(), 1u);
    EXPECT_EQ(match.MoveNumber, 1);
    EXPECT_EQ(rules::Drawn(match.Draws), rules::DrawReason::None);
}

}  // namespace
