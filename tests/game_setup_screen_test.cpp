/*
 * Runs the set-up screen on the headless backend from scripted keys and clicks, then checks what
 * it left in the match, the search settings and the text log. Input is queued in full before
 * StartNewGame starts, so the order of pushing is the order of reading. A script may run dry
 * inside the screen or in what opens after it; RunSetup turns that into false, and the settings
 * reached so far can still be examined. The text log grows over all redraws and runs, so tests
 * that count texts over several runs clear it before each one.
 */
#include "engine/settings.h"
#include "game/setup.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "tests/game_flow_fixture.h"

using namespace game;
namespace keys = platform::keys;

namespace {

// A key of the setup screen: a plain character or an extended key's code.
struct Key {
    bool extended;
    std::uint8_t code;
};
// The cast is needed where char is signed: brace initialisation refuses the narrowing to an
// unsigned byte, and a character above 127 must come out as its byte code, not as a negative
// number.
Key Plain(char c) { return {false, static_cast<std::uint8_t>(c)}; }
Key Extended(std::uint8_t code) { return {true, code}; }

// Only queues the keys; nothing reads them until the game runs. The two kinds go through separate
// calls because the same code means different keys, as a plain ';' and F1 do.
void Push(const std::vector<Key>& script) {
    for (const Key& k : script) {
        if (k.extended) platform::headless::PushExtendedKey(k.code);
        else platform::headless::PushKey(k.code);
    }
}

// The guard in entry 51 belongs to an empty board too: a clearing that wiped it along with the
// squares 1 to 50 fails here. Entry 0 is not looked at.
bool BoardIsEmpty(const rules::Board& b) {
    for (int s = 1; s <= 50; ++s)
        if (b[s] != rules::EmptySquare) return false;
    return b[51] == rules::BoardGuard;
}

}  // namespace

class SetupScreenTest : public GameFlowTest {
  protected:
    // The position editor and the file chooser read keys of their own once
    // they exist; a script that ends inside them ends the set-up there.
    bool RunSetup(const std::vector<Key>& script) {
        // Appended behind whatever the test has queued itself, so clicks pushed before the call
        // are read before these keys.
        Push(script);
        try {
            StartNewGame(*session);
        } catch (const platform::ScriptEnded&) {
            // The script ran out before StartNewGame returned. What the screen had already stored
            // stays in the session, so callers may ignore this result and check the settings.
            return false;
        }
        return true;
    }

    // The texts of the screen as the last redraw left it, by their line.
    std::string LastTextAt(int x, int y) const {
        // The log keeps the texts of earlier redraws at the same place, so the last entry is the
        // one now visible. A place never written gives an empty string instead of a call to back()
        // on an empty vector.
        const auto found = TextsAt(x, y);
        return found.empty() ? std::string() : found.back();
    }
};

// A tap begins as Enter does on the lines that say so, and nowhere else: on
// the board, on the mode's lines or the level's it changes nothing.
TEST_F(SetupScreenTest, ATapOnTheLinesThatSayHowToBeginBegins) {
    const auto tapsElsewhere = [this] {
        // One click on the board's ten by ten cells, then one on the mode's hint at 4H and one on
        // the level's line at H / 2, both a few pixels inside the text.
        platform::headless::PushClick(5 * W, 5 * H);
        platform::headless::PushClick(10 * W + 20, 4 * H + 3);
        platform::headless::PushClick(10 * W + 20, H / 2 + 3);
    };
    tapsElsewhere();
    // With no keys in the script, all three clicks are read and the screen still waits, so the
    // script ends and the result is false.
    EXPECT_FALSE(RunSetup({})) << "a tap elsewhere began the game";

    // The two lines that name the starting keys, at 9H and 19H / 2, each hit three pixels below
    // its top.
    for (int y : {9 * H + 3, (19 * H) / 2 + 3}) {
        // Queued ahead of the click that begins, so the default values checked below also show
        // that these clicks altered no setting.
        tapsElsewhere();
        platform::headless::PushClick(10 * W + 40, y);
        ASSERT_TRUE(RunSetup({})) << y;
        EXPECT_EQ(match.Settings.SetupDone, 1);
        EXPECT_EQ(match.Settings.GameMode, 1);
        EXPECT_EQ(match.Settings.ComputerStarts, 1);
        EXPECT_EQ(search.SearchDepth, 3);
    }
}

TEST_F(SetupScreenTest, EnterAtOnceGivesTheDefaultGame) {
    for (Key start : {Plain(keys::Enter), Plain(keys::Space)}) {
        // Without this the second round would count the first round's "NIVEAU :" as well and find
        // 2.
        platform::ClearTextLog();
        ASSERT_TRUE(RunSetup({start}));
        EXPECT_EQ(match.Settings.GameMode, 1);
        EXPECT_EQ(match.Settings.ComputerStarts, 1);
        EXPECT_EQ(match.Settings.NumbersInverted, 1);
        EXPECT_EQ(match.Settings.ComputerAtBottom, 0);
        EXPECT_EQ(match.Settings.RandomFirstMove, 1);
        EXPECT_EQ(match.Settings.ShowThinking, 0);
        EXPECT_EQ(match.Settings.PositionPrepared, 0);
        EXPECT_EQ(match.Settings.ExerciseChosen, 0);
        EXPECT_EQ(match.Settings.SetupDone, 1);
        EXPECT_EQ(search.SearchDepth, 3);
        EXPECT_EQ(search.StartDepth, 3);
        EXPECT_EQ(search.LevelTimeBudget, 15);
        EXPECT_EQ(search.LevelMaterialMargin, 0);
        EXPECT_EQ(search.MaterialMargin, 0);

        rules::Board opening;
        rules::SetOpeningPosition(opening);
        EXPECT_EQ(match.Board, opening);
        // The computer's men stand at the top, numbered 50 down to 31.
        EXPECT_EQ(match.ShownNumber(1), 50);
        // Both squares fit 51 - s: 51 - 1 = 50 and 51 - 20 = 31.
        EXPECT_EQ(match.ShownNumber(20), 31);
        EXPECT_EQ(CountText("NIVEAU :"), 1) << "drawn once, before the only key";
    }
}

TEST_F(SetupScreenTest, ScreenShowsEveryLineAtItsPlace) {
    ASSERT_TRUE(RunSetup({Plain(keys::Enter)}));
    // The board takes ten cells of width, so the texts start two pixels to its right. The lookup
    // compares coordinates exactly, so this must equal the screen's own value.
    const int x = 10 * W + 2;
    struct Line {
        int y;
        const char* text;
    };
    // Rows are half a cell apart. The product is taken before the halving: with an odd H such as
    // 47, (3 * H) / 2 is 70 while 3 * (H / 2) would be 69 and miss the text.
    const Line lines[] = {
        {H / 2, "NIVEAU :"},
        {H, "Taper le N° du niveau"},
        {(3 * H) / 2, "choisi pour changer"},
        {2 * H, "(0 à 9)"},
        {(7 * H) / 2, "MODE : JEU"},
        {4 * H, "Taper F1 pour"},
        {(9 * H) / 2, "le mode problème"},
        {(11 * H) / 2, "F3 pour exercices"},
        {(13 * H) / 2, "ORVAND (jaune) COMMENCE"},
        {7 * H, "Taper F2 pour changer"},
        {8 * H, "F9 : voir réflexion"},
        {9 * H, "ENTREE OU ESPACE"},
        {(19 * H) / 2, "POUR DEBUTER "},
    };
    for (const Line& line : lines) EXPECT_EQ(LastTextAt(x, line.y), line.text) << line.y;
    // The level's digit is a text of its own on the row of "NIVEAU :"; 2 is the default level,
    // matching search depth 3.
    EXPECT_EQ(LastTextAt(12 * W, H / 2), "2");
    // Thirteen lines and the digit make 14 entries. This holds for a single drawing only, which is
    // why the script is just Enter.
    EXPECT_EQ(platform::TextLog().size(), std::size(lines) + 1) << "nothing else is written";
}

TEST_F(SetupScreenTest, LevelKeysSetDepthAndBudgetFromTheTable) {
    struct Case {
        char key;
        int depth, budget, margin, wide, allowance;
    };
    // The depth is the level plus one, while the other columns follow no such rule. The margin
    // stays 0 up to level 3 and is 1 and 2 for levels 4 and 5.
    const Case cases[] = {
        {'0', 1, 5, 0, 8, 1},   {'1', 2, 10, 0, 10, 2}, {'2', 3, 15, 0, 12, 3},
        {'3', 4, 25, 0, 14, 3}, {'4', 5, 50, 1, 15, 4}, {'5', 6, 90, 2, 16, 4},
    };
    for (const Case& c : cases) {
        platform::ClearTextLog();
        ASSERT_TRUE(RunSetup({Plain(c.key), Plain(keys::Enter)}));
        EXPECT_EQ(search.SearchDepth, c.depth) << c.key;
        EXPECT_EQ(search.StartDepth, c.depth) << c.key;
        EXPECT_EQ(search.LevelTimeBudget, c.budget) << c.key;
        EXPECT_EQ(search.LevelMaterialMargin, c.margin) << c.key;
        EXPECT_EQ(search.MaterialMargin, c.margin) << c.key;
        EXPECT_EQ(search.WideThreshold, c.wide) << c.key;
        // The threshold and the ply allowance are each held twice, and a level key must set both
        // copies to the same value.
        EXPECT_EQ(search.WideThresholdSaved, c.wide) << c.key;
        EXPECT_EQ(search.LevelPlyAllowance, c.allowance) << c.key;
        EXPECT_EQ(search.LevelPlyAllowanceSaved, c.allowance) << c.key;
        // The screen drawn after the key shows the level chosen.
        EXPECT_EQ(LastTextAt(12 * W, H / 2), std::string(1, c.key));
    }
    // The last level key counts.
    ASSERT_TRUE(RunSetup({Plain('5'), Plain('0'), Plain(keys::Enter)}));
    // Level 5 had set depth 6 and budget 90; the later '0' must replace both with 1 and 5.
    EXPECT_EQ(search.StartDepth, 1);
    EXPECT_EQ(search.LevelTimeBudget, 5);
    EXPECT_EQ(search.ModernLevel, 0);
}

// Keys 6 to 9 choose the levels that think on the wall clock: the screen
// shows the level, the seed's settings stay a new game's, and a key 0 to 5
// after them chooses that level again.
TEST_F(SetupScreenTest, KeysSixToNineChooseTheLevelsOfTheWallClock) {
    for (char key : {'6', '7', '8', '9'}) {
        platform::ClearTextLog();
        // The '4' first selects a level from the table, so the test also covers the change from
        // that kind of level to the other.
        ASSERT_TRUE(RunSetup({Plain('4'), Plain(key), Plain(keys::Enter)}));
        // Subtracting '0' turns the digit's character into its number, '6' into 6.
        EXPECT_EQ(search.ModernLevel, key - '0') << key;
        EXPECT_EQ(engine::LevelOf(search), key - '0') << key;
        EXPECT_EQ(LastTextAt(12 * W, H / 2), std::string(1, key));
        EXPECT_EQ(match.Settings.ShowThinking, 0) << key;
    }
    // ModernLevel is 8 after the first key. The '1' must put it back to 0 as well as set depth 2,
    // so that LevelOf answers 1.
    ASSERT_TRUE(RunSetup({Plain('8'), Plain('1'), Plain(keys::Enter)}));
    EXPECT_EQ(search.ModernLevel, 0);
    EXPECT_EQ(search.StartDepth, 2);
    EXPECT_EQ(engine::LevelOf(search), 1);
}

TEST_F(SetupScreenTest, WhoStartsTurnsTheNumberingWithIt) {
    struct Case {
        std::vector<Key> keys;
        int computerStarts, numbersInverted;
        const char* line;
    };
    // Each of these keys flips the same setting, whichever is used: two flips return to the
    // default, and three, mixed from T, F2 and t, end with the person starting.
    const Case cases[] = {
        {{Plain('T')}, 0, 0, "VOUS (jaune) COMMENCEZ"},
        {{Plain('t')}, 0, 0, "VOUS (jaune) COMMENCEZ"},
        {{Extended(keys::F2)}, 0, 0, "VOUS (jaune) COMMENCEZ"},
        {{Plain('T'), Plain('T')}, 1, 1, "ORVAND (jaune) COMMENCE"},
        {{Plain('T'), Extended(keys::F2), Plain('t')}, 0, 0, "VOUS (jaune) COMMENCEZ"},
    };
    for (const Case& c : cases) {
        platform::ClearTextLog();
        std::vector<Key> script = c.keys;
        script.push_back(Plain(keys::Enter));
        ASSERT_TRUE(RunSetup(script));
        EXPECT_EQ(match.Settings.ComputerStarts, c.computerStarts) << c.line;
        // The numbering has to flip together with the starter; if only one changed, the starting
        // side's men would carry the low numbers.
        EXPECT_EQ(match.Settings.NumbersInverted, c.numbersInverted) << c.line;
        // Once the setting was touched the first move is searched.
        EXPECT_EQ(match.Settings.RandomFirstMove, 0) << c.line;
        EXPECT_EQ(LastTextAt(10 * W + 2, (13 * H) / 2), c.line);
        // The starting side's men always stand on the squares shown 31..50.
        const rules::Square starterSquare = c.computerStarts ? 1 : 50;
        EXPECT_GE(match.ShownNumber(starterSquare), 31) << c.line;
    }
}

// F9 switches the thinking display on for the game, and off again; the
// screen says which.
TEST_F(SetupScreenTest, F9ShowsTheThinkingAndSaysSo) {
    const int x = 10 * W + 2;
    ASSERT_TRUE(RunSetup({Extended(keys::F9), Plain(keys::Enter)}));
    EXPECT_EQ(match.Settings.ShowThinking, 1);
    EXPECT_EQ(LastTextAt(x, 8 * H), "REFLEXION AFFICHEE");
    // The log still holds the first run's texts. That does no harm, since only the last text at
    // the place is compared.
    ASSERT_TRUE(RunSetup({Extended(keys::F9), Extended(keys::F9), Plain(keys::Enter)}));
    EXPECT_EQ(match.Settings.ShowThinking, 0);
    EXPECT_EQ(LastTextAt(x, 8 * H), "F9 : voir réflexion");
}

TEST_F(SetupScreenTest, ModeKeys) {
    struct Case {
        std::vector<Key> keys;
        int gameMode;
    };
    // P and J set a mode, so P twice stays at 0, while F1 switches to the other one: twice gives 1
    // again, and after J it gives 0.
    const Case cases[] = {
        {{Plain('P')}, 0},
        {{Plain('p')}, 0},
        {{Extended(keys::F1)}, 0},
        {{Extended(keys::F1), Extended(keys::F1)}, 1},
        {{Plain('P'), Plain('J')}, 1},
        {{Plain('p'), Plain('j')}, 1},
        {{Plain('P'), Plain('P')}, 0},
        {{Plain('J'), Extended(keys::F1)}, 0},
    };
    for (const Case& c : cases) {
        platform::ClearTextLog();
        std::vector<Key> script = c.keys;
        script.push_back(Plain(keys::Enter));
        // The result is left unchecked because it differs by case: in problem mode Enter leads
        // into the editor, where the script may end, and in game mode the set-up returns.
        RunSetup(script);
        EXPECT_EQ(match.Settings.GameMode, c.gameMode) << c.keys.size();
        const std::vector<std::string> mode = TextsAt(10 * W + 2, (7 * H) / 2);
        const std::vector<std::string> hint = TextsAt(10 * W + 2, (9 * H) / 2);
        // One drawing at the start and one after each key before Enter, which itself redraws
        // nothing. Being an assertion, it also keeps back() from an empty vector.
        ASSERT_EQ(mode.size(), c.keys.size() + 1);
        EXPECT_EQ(mode.back(), c.gameMode ? "MODE : JEU" : "MODE : PROBLEME");
        // The hint names the mode that F1 would switch to, so it is the opposite of the mode
        // shown.
        EXPECT_EQ(hint.back(), c.gameMode ? "le mode problème" : "le mode jeu,");
    }
}

TEST_F(SetupScreenTest, ProblemModeOpensTheEditorOnAnEmptyBoard) {
    // Men are put on every board first, so that empty boards afterwards prove a clearing and not
    // merely an untouched new session.
    rules::SetOpeningPosition(match.Board);
    for (auto& board : match.TakeBackBoards) rules::SetOpeningPosition(board);
    RunSetup({Plain('P'), Plain(keys::Enter)});
    EXPECT_EQ(match.Settings.GameMode, 0);
    EXPECT_TRUE(BoardIsEmpty(match.Board));
    for (std::size_t i = 0; i < match.TakeBackBoards.size(); ++i)
        EXPECT_TRUE(BoardIsEmpty(match.TakeBackBoards[i])) << i;
}

TEST_F(SetupScreenTest, OtherKeysChangeNothingButRedrawTheScreen) {
    // Plain keys with the codes of F1, F2, F3 (";", "<", "=") are not those keys.
    const std::vector<Key> script = {Plain('x'),         Plain(';'),          Plain('<'),
                                     Plain('='),         Plain(keys::Escape), Extended(keys::F4),
                                     Extended(keys::Up), Plain(keys::Enter)};
    ASSERT_TRUE(RunSetup(script));
    EXPECT_EQ(match.Settings.GameMode, 1);
    EXPECT_EQ(match.Settings.ComputerStarts, 1);
    EXPECT_EQ(match.Settings.NumbersInverted, 1);
    EXPECT_EQ(match.Settings.RandomFirstMove, 1);
    EXPECT_EQ(match.Settings.ShowThinking, 0);
    EXPECT_EQ(match.Settings.ExerciseChosen, 0);
    EXPECT_EQ(search.StartDepth, 3);
    EXPECT_EQ(search.LevelTimeBudget, 15);
    // The script has eight keys. The first drawing and one redraw for each of the seven keys
    // before Enter also make eight.
    EXPECT_EQ(CountText("NIVEAU :"), static_cast<int>(script.size()));
    EXPECT_EQ(CountText("MODE : JEU"), static_cast<int>(script.size()));
}

TEST_F(SetupScreenTest, NothingCarriesOverFromThePreviousGame) {
    // From here on the state is set to differ from what a new game should hold, so that a value
    // which is not reset shows up below.
    match.Settings.GameMode = false;
    match.Settings.ComputerStarts = false;
    match.Settings.NumbersInverted = false;
    match.Settings.ComputerAtBottom = true;
    match.Settings.ShowThinking = true;
    match.Settings.RandomFirstMove = false;
    match.Settings.PositionPrepared = true;
    match.Settings.GameLoaded = true;
    match.Settings.ExerciseChosen = true;
    match.Settings.GameReloaded = true;
    match.Settings.ReservedFlag = 1;
    match.Settings.SetupDone = true;
    match.HumanPasses = true;
    // Depth 6, budget 90 and margin 2 are what level 5 sets; the '1' pressed later must leave none
    // of them behind.
    search.SearchDepth = 6;
    search.StartDepth = 6;
    search.LevelTimeBudget = 90;
    search.LevelMaterialMargin = 2;
    search.CaptureHorizon = 7;
    for (auto& board : match.TakeBackBoards) rules::SetOpeningPosition(board);
    match.TakeBackCount = 3;
    // The move list of the game before.
    match.MoveNumber = 12;
    match.GameRecord[12][1] = {0, 32, 28};

    // With SetupDone left set, the first key would end the screen.
    ASSERT_TRUE(RunSetup({Plain('1'), Plain(keys::Enter)}));
    EXPECT_EQ(match.Settings.GameMode, 1);
    EXPECT_EQ(match.Settings.ComputerStarts, 1);
    EXPECT_EQ(match.Settings.NumbersInverted, 1);
    EXPECT_EQ(match.Settings.ComputerAtBottom, 0);
    EXPECT_EQ(match.Settings.ShowThinking, 0);
    EXPECT_EQ(match.Settings.RandomFirstMove, 1);
    EXPECT_EQ(match.Settings.PositionPrepared, 0);
    EXPECT_EQ(match.Settings.GameLoaded, 0);
    EXPECT_EQ(match.Settings.ExerciseChosen, 0);
    EXPECT_EQ(match.Settings.GameReloaded, 0);
    EXPECT_EQ(match.Settings.ReservedFlag, 0);
    EXPECT_EQ(match.HumanPasses, 0);
    // Depth 2 and budget 10 come from the '1' in the script, not from the defaults, which would be
    // 3 and 15.
    EXPECT_EQ(search.StartDepth, 2);
    EXPECT_EQ(search.LevelTimeBudget, 10);
    EXPECT_EQ(search.LevelMaterialMargin, 0);
    EXPECT_EQ(search.CaptureHorizon, 18);
    // One drawing before the '1' and one after it. Had the old SetupDone ended the screen at the
    // first key, there would be only one.
    EXPECT_EQ(CountText("NIVEAU :"), 2) << "both keys were read by the screen";
    for (std::size_t i = 0; i < match.TakeBackBoards.size(); ++i)
        EXPECT_TRUE(BoardIsEmpty(match.TakeBackBoards[i])) << i;
    EXPECT_EQ(match.TakeBackCount, 0);
    EXPECT_EQ(match.MoveNumber, 0);
    // Compared with a value-initialised table, so entries other than the one filled above are
    // checked too.
    EXPECT_EQ(match.GameRecord, game::GameRecordTable{});
}

TEST_F(SetupScreenTest, F3LeavesAtOnceForTheExercises) {
    // Escape would cancel a file chooser; nothing after F3 is read by the screen.
    RunSetup({Plain('4'), Extended(keys::F3), Plain(keys::Escape)});
    EXPECT_EQ(match.Settings.ExerciseChosen, 1);
    EXPECT_EQ(match.Settings.PositionPrepared, 1);
    // F3 leaves by another way than Enter: the exercise flags are set, but the set-up is not
    // marked as done.
    EXPECT_EQ(match.Settings.SetupDone, 0);
    // The level chosen before F3 is kept: '4' gives depth 5 and margin 1.
    EXPECT_EQ(search.StartDepth, 5);
    EXPECT_EQ(search.LevelMaterialMargin, 1);
    // The first drawing and the one after '4'; F3 leaves without a redraw.
    EXPECT_EQ(CountText("NIVEAU :"), 2);
}
