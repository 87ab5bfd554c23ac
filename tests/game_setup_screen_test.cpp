#include "engine/settings.h"
#include "game/setup.h"
#include "platform/headless.h"
#include "rules/stack.h"
#include "tests/game_flow_fixture.h"

using namespace game;
namespace keys = platform::keys;

namespace {

// A key of the setup screen: a plain character or an extended key's code.
struct Key {
    bool extended;
    std::uint8_t code;
};
Key Plain(char c) { return {false, static_cast<std::uint8_t>(c)}; }
Key Extended(std::uint8_t code) { return {true, code}; }

void Push(const std::vector<Key>& script) {
    for (const Key& k : script) {
        if (k.extended) platform::headless::PushExtendedKey(k.code);
        else platform::headless::PushKey(k.code);
    }
}

// The position editor and the file chooser read keys of their own once they
// exist; a script that ends inside them ends the set-up there.
bool RunSetup(const std::vector<Key>& script) {
    Push(script);
    try {
        StartNewGame();
    } catch (const platform::ScriptEnded&) {
        return false;
    }
    return true;
}

bool BoardIsEmpty(const rules::Board& b) {
    for (int s = 1; s <= 50; ++s)
        if (b[s] != rules::EmptySquare) return false;
    return b[51] == rules::BoardGuard;
}

}  // namespace

class SetupScreenTest : public GameFlowTest {
  protected:
    // The texts of the screen as the last redraw left it, by their line.
    std::string LastTextAt(int x, int y) const {
        const auto found = TextsAt(x, y);
        return found.empty() ? std::string() : found.back();
    }
};

// A tap begins as Enter does on the lines that say so, and nowhere else: on
// the board, on the mode's lines or the level's it changes nothing.
TEST_F(SetupScreenTest, ATapOnTheLinesThatSayHowToBeginBegins) {
    const auto tapsElsewhere = [this] {
        platform::headless::PushClick(5 * W, 5 * H);
        platform::headless::PushClick(10 * W + 20, 4 * H + 3);
        platform::headless::PushClick(10 * W + 20, H / 2 + 3);
    };
    tapsElsewhere();
    EXPECT_FALSE(RunSetup({})) << "a tap elsewhere began the game";

    for (int y : {9 * H + 3, (19 * H) / 2 + 3}) {
        tapsElsewhere();
        platform::headless::PushClick(10 * W + 40, y);
        ASSERT_TRUE(RunSetup({})) << y;
        EXPECT_EQ(game::Settings.SetupDone, 1);
        EXPECT_EQ(game::Settings.GameMode, 1);
        EXPECT_EQ(game::Settings.ComputerStarts, 1);
        EXPECT_EQ(engine::Settings.SearchDepth, 3);
    }
}

TEST_F(SetupScreenTest, EnterAtOnceGivesTheDefaultGame) {
    for (Key start : {Plain(keys::Enter), Plain(keys::Space)}) {
        platform::ClearTextLog();
        ASSERT_TRUE(RunSetup({start}));
        EXPECT_EQ(game::Settings.GameMode, 1);
        EXPECT_EQ(game::Settings.ComputerStarts, 1);
        EXPECT_EQ(game::Settings.NumbersInverted, 1);
        EXPECT_EQ(game::Settings.ComputerAtBottom, 0);
        EXPECT_EQ(game::Settings.RandomFirstMove, 1);
        EXPECT_EQ(game::Settings.ShowThinking, 0);
        EXPECT_EQ(game::Settings.PositionPrepared, 0);
        EXPECT_EQ(game::Settings.ExerciseChosen, 0);
        EXPECT_EQ(game::Settings.SetupDone, 1);
        EXPECT_EQ(engine::Settings.SearchDepth, 3);
        EXPECT_EQ(engine::Settings.StartDepth, 3);
        EXPECT_EQ(engine::Settings.LevelTimeBudget, 15);
        EXPECT_EQ(engine::Settings.LevelMaterialMargin, 0);
        EXPECT_EQ(engine::Settings.MaterialMargin, 0);

        rules::Board opening;
        rules::SetOpeningPosition(opening);
        EXPECT_EQ(rules::Stack.BoardStack[0], opening);
        // The computer's men stand at the top, numbered 50 down to 31.
        EXPECT_EQ(ShownNumber(1), 50);
        EXPECT_EQ(ShownNumber(20), 31);
        EXPECT_EQ(CountText("NIVEAU :"), 1) << "drawn once, before the only key";
    }
}

TEST_F(SetupScreenTest, ScreenShowsEveryLineAtItsPlace) {
    ASSERT_TRUE(RunSetup({Plain(keys::Enter)}));
    const int x = 10 * W + 2;
    struct Line {
        int y;
        const char* text;
    };
    const Line lines[] = {
        {H / 2, "NIVEAU :"},
        {H, "Taper le N° du niveau"},
        {(3 * H) / 2, "choisi pour changer"},
        {2 * H, "(0 à 5)"},
        {(7 * H) / 2, "MODE : JEU"},
        {4 * H, "Taper F1 pour"},
        {(9 * H) / 2, "le mode problème"},
        {(11 * H) / 2, "F3 pour exercices"},
        {(13 * H) / 2, "ORVAND (jaune) COMMENCE"},
        {7 * H, "Taper F2 pour changer"},
        {9 * H, "ENTREE OU ESPACE"},
        {(19 * H) / 2, "POUR DEBUTER "},
    };
    for (const Line& line : lines) EXPECT_EQ(LastTextAt(x, line.y), line.text) << line.y;
    EXPECT_EQ(LastTextAt(12 * W, H / 2), "2");
    EXPECT_EQ(platform::TextLog().size(), std::size(lines) + 1) << "nothing else is written";
}

TEST_F(SetupScreenTest, LevelKeysSetDepthAndBudgetFromTheTable) {
    struct Case {
        char key;
        int depth, budget, margin, wide, allowance;
    };
    const Case cases[] = {
        {'0', 1, 5, 0, 8, 1},   {'1', 2, 10, 0, 10, 2}, {'2', 3, 15, 0, 12, 3},
        {'3', 4, 25, 0, 14, 3}, {'4', 5, 50, 1, 15, 4}, {'5', 6, 90, 2, 16, 4},
    };
    for (const Case& c : cases) {
        platform::ClearTextLog();
        ASSERT_TRUE(RunSetup({Plain(c.key), Plain(keys::Enter)}));
        EXPECT_EQ(engine::Settings.SearchDepth, c.depth) << c.key;
        EXPECT_EQ(engine::Settings.StartDepth, c.depth) << c.key;
        EXPECT_EQ(engine::Settings.LevelTimeBudget, c.budget) << c.key;
        EXPECT_EQ(engine::Settings.LevelMaterialMargin, c.margin) << c.key;
        EXPECT_EQ(engine::Settings.MaterialMargin, c.margin) << c.key;
        EXPECT_EQ(engine::Settings.WideThreshold, c.wide) << c.key;
        EXPECT_EQ(engine::Settings.WideThresholdSaved, c.wide) << c.key;
        EXPECT_EQ(engine::Settings.LevelPlyAllowance, c.allowance) << c.key;
        EXPECT_EQ(engine::Settings.LevelPlyAllowanceSaved, c.allowance) << c.key;
        // The screen drawn after the key shows the level chosen.
        EXPECT_EQ(LastTextAt(12 * W, H / 2), std::string(1, c.key));
    }
    // The last level key counts.
    ASSERT_TRUE(RunSetup({Plain('5'), Plain('0'), Plain(keys::Enter)}));
    EXPECT_EQ(engine::Settings.StartDepth, 1);
    EXPECT_EQ(engine::Settings.LevelTimeBudget, 5);
}

TEST_F(SetupScreenTest, WhoStartsTurnsTheNumberingWithIt) {
    struct Case {
        std::vector<Key> keys;
        int computerStarts, numbersInverted;
        const char* line;
    };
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
        EXPECT_EQ(game::Settings.ComputerStarts, c.computerStarts) << c.line;
        EXPECT_EQ(game::Settings.NumbersInverted, c.numbersInverted) << c.line;
        // Once the setting was touched the first move is searched.
        EXPECT_EQ(game::Settings.RandomFirstMove, 0) << c.line;
        EXPECT_EQ(LastTextAt(10 * W + 2, (13 * H) / 2), c.line);
        // The starting side's men always stand on the squares shown 31..50.
        const rules::Square starterSquare = c.computerStarts ? 1 : 50;
        EXPECT_GE(ShownNumber(starterSquare), 31) << c.line;
    }
}

TEST_F(SetupScreenTest, SevenShowsTheThinkingWithoutChangingTheScreen) {
    ASSERT_TRUE(RunSetup({Plain('7'), Plain(keys::Enter)}));
    EXPECT_EQ(game::Settings.ShowThinking, 1);
    const auto& log = platform::TextLog();
    ASSERT_EQ(log.size() % 2, 0u);
    const std::size_t half = log.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        EXPECT_EQ(log[i].text, log[half + i].text);
        EXPECT_EQ(log[i].y, log[half + i].y);
    }
}

TEST_F(SetupScreenTest, ModeKeys) {
    struct Case {
        std::vector<Key> keys;
        int gameMode;
    };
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
        RunSetup(script);
        EXPECT_EQ(game::Settings.GameMode, c.gameMode) << c.keys.size();
        const std::vector<std::string> mode = TextsAt(10 * W + 2, (7 * H) / 2);
        const std::vector<std::string> hint = TextsAt(10 * W + 2, (9 * H) / 2);
        ASSERT_EQ(mode.size(), c.keys.size() + 1);
        EXPECT_EQ(mode.back(), c.gameMode ? "MODE : JEU" : "MODE : PROBLEME");
        EXPECT_EQ(hint.back(), c.gameMode ? "le mode problème" : "le mode jeu,");
    }
}

TEST_F(SetupScreenTest, ProblemModeOpensTheEditorOnAnEmptyBoard) {
    rules::SetOpeningPosition(rules::Stack.BoardStack[0]);
    RunSetup({Plain('P'), Plain(keys::Enter)});
    EXPECT_EQ(game::Settings.GameMode, 0);
    for (int p = 0; p <= 20; ++p) EXPECT_TRUE(BoardIsEmpty(rules::Stack.BoardStack[p])) << p;
}

TEST_F(SetupScreenTest, OtherKeysChangeNothingButRedrawTheScreen) {
    // Plain keys with the codes of F1, F2, F3 (";", "<", "=") are not those keys.
    const std::vector<Key> script = {Plain('6'),         Plain('8'),          Plain('9'),
                                     Plain('x'),         Plain(';'),          Plain('<'),
                                     Plain('='),         Plain(keys::Escape), Extended(keys::F4),
                                     Extended(keys::Up), Plain(keys::Enter)};
    ASSERT_TRUE(RunSetup(script));
    EXPECT_EQ(game::Settings.GameMode, 1);
    EXPECT_EQ(game::Settings.ComputerStarts, 1);
    EXPECT_EQ(game::Settings.NumbersInverted, 1);
    EXPECT_EQ(game::Settings.RandomFirstMove, 1);
    EXPECT_EQ(game::Settings.ShowThinking, 0);
    EXPECT_EQ(game::Settings.ExerciseChosen, 0);
    EXPECT_EQ(engine::Settings.StartDepth, 3);
    EXPECT_EQ(engine::Settings.LevelTimeBudget, 15);
    EXPECT_EQ(CountText("NIVEAU :"), static_cast<int>(script.size()));
    EXPECT_EQ(CountText("MODE : JEU"), static_cast<int>(script.size()));
}

TEST_F(SetupScreenTest, NothingCarriesOverFromThePreviousGame) {
    game::Settings.GameMode = 0;
    game::Settings.ComputerStarts = 0;
    game::Settings.NumbersInverted = 0;
    game::Settings.ComputerAtBottom = 1;
    game::Settings.ShowThinking = 1;
    game::Settings.RandomFirstMove = 0;
    game::Settings.PositionPrepared = 1;
    game::Settings.GameLoaded = 1;
    game::Settings.ExerciseChosen = 1;
    game::Settings.GameReloaded = 1;
    game::Settings.ReservedFlag = 1;
    game::Settings.SetupDone = 1;
    game::Game.HumanPasses = 1;
    engine::Settings.SearchDepth = 6;
    engine::Settings.StartDepth = 6;
    engine::Settings.LevelTimeBudget = 90;
    engine::Settings.LevelMaterialMargin = 2;
    engine::Settings.CaptureHorizon = 7;
    for (int p = 0; p < rules::PlyCount; ++p) rules::SetOpeningPosition(rules::Stack.BoardStack[p]);

    // With SetupDone left set, the first key would end the screen.
    ASSERT_TRUE(RunSetup({Plain('1'), Plain(keys::Enter)}));
    EXPECT_EQ(game::Settings.GameMode, 1);
    EXPECT_EQ(game::Settings.ComputerStarts, 1);
    EXPECT_EQ(game::Settings.NumbersInverted, 1);
    EXPECT_EQ(game::Settings.ComputerAtBottom, 0);
    EXPECT_EQ(game::Settings.ShowThinking, 0);
    EXPECT_EQ(game::Settings.RandomFirstMove, 1);
    EXPECT_EQ(game::Settings.PositionPrepared, 0);
    EXPECT_EQ(game::Settings.GameLoaded, 0);
    EXPECT_EQ(game::Settings.ExerciseChosen, 0);
    EXPECT_EQ(game::Settings.GameReloaded, 0);
    EXPECT_EQ(game::Settings.ReservedFlag, 0);
    EXPECT_EQ(game::Game.HumanPasses, 0);
    EXPECT_EQ(engine::Settings.StartDepth, 2);
    EXPECT_EQ(engine::Settings.LevelTimeBudget, 10);
    EXPECT_EQ(engine::Settings.LevelMaterialMargin, 0);
    EXPECT_EQ(engine::Settings.CaptureHorizon, 18);
    EXPECT_EQ(CountText("NIVEAU :"), 2) << "both keys were read by the screen";
    for (int p = 1; p < rules::PlyCount; ++p)
        EXPECT_TRUE(BoardIsEmpty(rules::Stack.BoardStack[p])) << p;
}

TEST_F(SetupScreenTest, F3LeavesAtOnceForTheExercises) {
    // Escape would cancel a file chooser; nothing after F3 is read by the screen.
    RunSetup({Plain('4'), Extended(keys::F3), Plain(keys::Escape)});
    EXPECT_EQ(game::Settings.ExerciseChosen, 1);
    EXPECT_EQ(game::Settings.PositionPrepared, 1);
    EXPECT_EQ(game::Settings.SetupDone, 0);
    EXPECT_EQ(engine::Settings.StartDepth, 5);
    EXPECT_EQ(engine::Settings.LevelMaterialMargin, 1);
    EXPECT_EQ(CountText("NIVEAU :"), 2);
}
