// The saved-game layout: writing it, checking it, loading it; names; writing
// a file safely.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/settings.h"
#include "game/saved_games.h"
#include "game/session.h"
#include "savedgames_snapshot.h"

using namespace savedgames;
namespace fs = std::filesystem;

namespace {

const std::string Opening =
    std::string(20, '2') + std::string(10, '0') + std::string(20, '1') + "7";

// What a game at the opening, the person to move, writes after its boards:
// an empty line and the draw counts, the opening the one position seen.
const std::string OpeningCounts = "\r\n=\r\n0 0 1\r\n" + Opening + " 0\r\n";

std::string Board(char fill, int square = 0, char piece = '0') {
    std::string b(50, fill);
    if (square) b[square - 1] = piece;
    return b + "7";
}

// A file from its lines, with the given line end.
std::string Join(const std::vector<std::string>& lines, std::string_view eol = "\r\n") {
    std::string out;
    for (const auto& l : lines) out += l + std::string(eol);
    return out;
}

std::vector<std::string> Header(const std::string& board = Opening,
                                const std::string& flags = "00011110100",
                                const std::string& marker = "*") {
    return {board, "3", "18", "12", "3", "0", "4", "0", flags, marker};
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new game at the opening, the person to move.
class SavedGameFile : public ::testing::Test {
  protected:
    void SetUp() override {
        rules::SetOpeningPosition(match.Board);
        match.MoveNumber = 0;
        match.TakeBackCount = 0;
        match.TakeBackBoards.fill(rules::Board{});
        match.Draws = rules::StartingDrawState(match.Board, rules::HumanSide);
    }
    std::string Written() { return SavedGameText(*session); }
    ReadStatus Load(std::string_view text) { return LoadGameText(*session, text); }

    std::unique_ptr<game::Session> session = std::make_unique<game::Session>();
    game::Match& match = session->match;
    engine::SearchSettings& search = session->engine.Settings();
};

// A folder of its own for each test, left again at the end.
class FileSystem : public SavedGameFile {
  protected:
    void SetUp() override {
        SavedGameFile::SetUp();
        char name[] = "/tmp/orvande-savedgames-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old);
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir, old;
};

}  // namespace

TEST_F(SavedGameFile, NewGameIsWrittenByteForByte) {
    EXPECT_EQ(Written(), Opening + "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n0\r\n0\r\n00011110100\r\n*\r\n" +
                             OpeningCounts);
}

TEST_F(SavedGameFile, EntriesEmptiedByTheGameAreNotWritten) {
    for (auto& b : match.TakeBackBoards) rules::ClearBoard(b);
    EXPECT_TRUE(Written().ends_with("00011110100\r\n*\r\n" + OpeningCounts));
    match.TakeBackBoards[0] = match.Board;
    match.TakeBackBoards[2] = match.Board;  // past the first empty entry
    EXPECT_TRUE(Written().ends_with("*\r\n" + Opening + "\r\n" + OpeningCounts));
}

TEST_F(SavedGameFile, NewGameSavedAndLoadedGivesTheSameGame) {
    search.StartDepth = 5;  // level 4 chosen; SearchDepth still 3
    const std::string text = Written();
    const GameSnapshot before = GameSnapshot::Take(*session);
    SetDistinctiveGame(*session);
    ASSERT_EQ(Load(text), ReadStatus::Loaded);
    GameSnapshot after = GameSnapshot::Take(*session);

    EXPECT_EQ(after.board0, before.board0);
    EXPECT_EQ(search.SearchDepth, 5);  // line 2 is the start depth
    EXPECT_EQ(search.CaptureHorizon, 18);
    EXPECT_EQ(match.MoveNumber, 0);
    EXPECT_EQ(match.TakeBackCount, 0);
    EXPECT_EQ(match.Settings.GameLoaded, 1);
    // A new game's position was not prepared, so the computer does not start.
    EXPECT_EQ(match.Settings.ComputerStarts, 0);
    EXPECT_EQ(match.Settings.ShowThinking, 0);
    EXPECT_EQ(match.Settings.NumbersInverted, 1);
    EXPECT_EQ(match.Settings.RandomFirstMove, 1);
    EXPECT_EQ(match.Settings.GameMode, 1);
    // "*" then the end of the file: every entry is emptied.
    for (const rules::Board& b : match.TakeBackBoards) EXPECT_TRUE(IsEmptyEntry(b));
    // Not held by the file.
    EXPECT_EQ(search.StartDepth, 5);
    EXPECT_EQ(match.ExerciseText[1], "avant");
}

// Levels 6 to 9 are written as their level + 1, 7 to 10, as the seed's start
// depth is, and come back as the level; a file of the seed's levels leaves
// none of them chosen. The PDN names the level.
TEST_F(SavedGameFile, TheLevelsOfTheWallClockComeBack) {
    for (int level : {6, 7, 8, 9}) {
        engine::ChooseLevel(search, level);
        const std::string text = Written();
        EXPECT_EQ(text.substr(53, text.find("\r\n", 53) - 53), std::to_string(level + 1));
        engine::ChooseLevel(search, 2);
        ASSERT_EQ(Load(text), ReadStatus::Loaded);
        EXPECT_EQ(search.ModernLevel, level);
        EXPECT_EQ(engine::LevelOf(search), level);
        EXPECT_EQ(*game::CurrentPdnGame(*session, "*").Tag("Event"),
                  "Orvande, niveau " + std::to_string(level));
    }
    search.StartDepth = 5;
    search.ModernLevel = 0;
    const std::string seed = Written();
    engine::ChooseLevel(search, 8);
    ASSERT_EQ(Load(seed), ReadStatus::Loaded);
    EXPECT_EQ(search.ModernLevel, 0);
    EXPECT_EQ(search.SearchDepth, 5);
}

TEST_F(SavedGameFile, AGameInProgressComesBackAsItWas) {
    match.Board[31] = rules::EmptySquare;
    match.Board[27] = rules::HumanMan;
    match.Board[46] = rules::ComputerKing;
    match.MoveNumber = 7;
    match.TakeBackCount = 3;
    for (int i = 0; i < 3; ++i) {
        rules::SetOpeningPosition(match.TakeBackBoards[i]);
        match.TakeBackBoards[i][21 + i] = rules::HumanMan;
    }
    match.Settings.PositionPrepared = true;
    match.Settings.ComputerAtBottom = true;
    match.HumanPasses = true;
    search.CaptureHorizon = 19;
    const GameSnapshot saved = GameSnapshot::Take(*session);
    const std::string text = Written();

    SetDistinctiveGame(*session);
    match.TakeBackBoards[5] = match.TakeBackBoards[1];
    ASSERT_EQ(Load(text), ReadStatus::Loaded);
    GameSnapshot loaded = GameSnapshot::Take(*session);
    EXPECT_EQ(loaded.board0, saved.board0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(match.TakeBackBoards[i], saved.takeBack[i]) << i;
    EXPECT_TRUE(IsEmptyEntry(match.TakeBackBoards[3]));
    EXPECT_TRUE(IsEmptyEntry(match.TakeBackBoards[5]));  // past the list: emptied too
    EXPECT_EQ(match.MoveNumber, 7);
    EXPECT_EQ(match.TakeBackCount, 3);
    EXPECT_EQ(search.CaptureHorizon, 19);
    EXPECT_EQ(match.Settings.ComputerStarts, 1);
    EXPECT_EQ(match.Settings.ComputerAtBottom, 1);
    EXPECT_EQ(match.HumanPasses, 1);
    EXPECT_EQ(match.Settings.PositionPrepared, 1);
}

TEST_F(SavedGameFile, TwentyOneBoardsAreWrittenAndTwentyRead) {
    for (int i = 0; i < game::TakeBackEntries; ++i) match.TakeBackBoards[i] = match.Board;
    for (int i = 0; i < game::TakeBackEntries; ++i)
        match.TakeBackBoards[i][21 + i] = rules::HumanKing;
    match.TakeBackCount = 20;
    const std::string text = Written();
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 10u + 21u + 4u);
    EXPECT_EQ(lines[9], "*");
    for (int i = 0; i < 21; ++i) EXPECT_EQ(lines[10 + i], match.TakeBackBoards[i].Text()) << i;
    EXPECT_EQ(lines[31], "");  // then the draw counts
    EXPECT_EQ(lines[32], "=");
    const auto written = match.TakeBackBoards;

    SetDistinctiveGame(*session);
    ASSERT_EQ(Load(text), ReadStatus::Loaded);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(match.TakeBackBoards[i], written[i]) << i;
    EXPECT_TRUE(IsEmptyEntry(match.TakeBackBoards[20]));
}

// Loading replaces the whole take-back stack: past the boards of the file
// nothing of the game in memory is left to take back into.
TEST_F(SavedGameFile, EntriesTheFileDidNotFillAreEmpty) {
    for (int i = 0; i < game::TakeBackEntries; ++i) {
        match.TakeBackBoards[i] = match.Board;
        match.TakeBackBoards[i][21] = rules::HumanKing;
    }
    match.TakeBackCount = 3;
    std::string text = Written();
    // Three boards of the file, then the list ends.
    std::size_t cut = 0;
    for (int line = 0; line < 13; ++line) cut = text.find("\r\n", cut) + 2;
    text.resize(cut);
    for (int i = 0; i < game::TakeBackEntries; ++i) match.TakeBackBoards[i][22] = rules::HumanKing;
    ASSERT_EQ(Load(text), ReadStatus::Loaded);
    for (int i = 0; i < game::TakeBackEntries; ++i)
        EXPECT_EQ(IsEmptyEntry(match.TakeBackBoards[i]), i >= 3) << "entry " << i;
}

// The game goes on past move 200, unrecorded, and writes its move number:
// whatever it writes loads again.
TEST_F(SavedGameFile, MoveNumbersPastTheRecordLoad) {
    for (int moveNumber : {200, 201, 230, 255}) {
        match.MoveNumber = static_cast<std::uint8_t>(moveNumber);
        const std::string text = Written();
        match.MoveNumber = 1;
        ASSERT_EQ(Load(text), ReadStatus::Loaded) << moveNumber;
        EXPECT_EQ(match.MoveNumber, moveNumber);
    }
}

TEST_F(SavedGameFile, FlagsAreReadByPosition) {
    struct Case {
        const char* flags;
        std::uint8_t computerStarts, positionPrepared, showThinking, atBottom;
    };
    // The eleventh clears ComputerStarts whatever the fifth says; the sixth
    // is not looked at; any character but '0' sets.
    for (Case c : {Case{"00011110100", 0, 0, 0, 0}, Case{"00011110101", 1, 1, 0, 0},
                   Case{"00001000001", 1, 1, 0, 0}, Case{"00000000001", 0, 1, 0, 0},
                   Case{"10001011001", 1, 1, 1, 1}, Case{"x0001x0x00Y", 1, 1, 1, 1},
                   Case{"00011110101 and more", 1, 1, 0, 0}}) {
        SetDistinctiveGame(*session);
        ASSERT_EQ(Load(Join(Header(Opening, c.flags))), ReadStatus::Loaded) << c.flags;
        EXPECT_EQ(match.Settings.ComputerStarts, c.computerStarts) << c.flags;
        EXPECT_EQ(match.Settings.PositionPrepared, c.positionPrepared) << c.flags;
        EXPECT_EQ(match.Settings.ShowThinking, c.showThinking) << c.flags;
        EXPECT_EQ(match.Settings.ComputerAtBottom, c.atBottom) << c.flags;
        EXPECT_EQ(match.Settings.GameLoaded, 1) << c.flags;
    }
}

TEST_F(SavedGameFile, NumberLinesAsTheReaderConvertsThem) {
    struct Case {
        const char* line;
        std::uint8_t value;
    };
    // First five characters, leading blanks skipped, anything else gives 0.
    for (Case c : {Case{"17", 17}, Case{"  17", 17}, Case{"017", 17}, Case{"", 0}, Case{"abc", 0},
                   Case{"1x", 0}, Case{"-3", 0}, Case{"12 ", 0}, Case{"00012345", 12},
                   Case{"255", 255}, Case{"    9", 9}}) {
        SetDistinctiveGame(*session);
        auto lines = Header();
        lines[3] = c.line;  // WideThreshold
        ASSERT_EQ(Load(Join(lines)), ReadStatus::Loaded) << c.line;
        EXPECT_EQ(search.WideThreshold, c.value) << c.line;
    }
}

TEST_F(SavedGameFile, LineFeedsAloneReadLikeCarriageReturns) {
    auto lines = Header(Board('0', 28, '3'), "00011110101");
    lines.push_back(Opening);
    lines.push_back(Board('0', 3, '1'));
    lines[7] = "2";
    SetDistinctiveGame(*session);
    ASSERT_EQ(Load(Join(lines, "\r\n")), ReadStatus::Loaded);
    const GameSnapshot crlf = GameSnapshot::Take(*session);
    SetDistinctiveGame(*session);
    ASSERT_EQ(Load(Join(lines, "\n")), ReadStatus::Loaded);
    EXPECT_EQ(GameSnapshot::Take(*session), crlf);
    // The last line need not end at all.
    SetDistinctiveGame(*session);
    std::string open = Join(lines, "\n");
    open.pop_back();
    ASSERT_EQ(Load(open), ReadStatus::Loaded);
    EXPECT_EQ(GameSnapshot::Take(*session), crlf);
}

TEST_F(SavedGameFile, AnyOtherMarkerStopsAfterLineTen) {
    for (const char* marker : {"", "**", "* ", "%", "#!"}) {
        auto lines = Header(Opening, "00011110100", marker);
        lines.push_back("garbage that is never read");
        SetDistinctiveGame(*session);
        const GameSnapshot before = GameSnapshot::Take(*session);
        ASSERT_EQ(Load(Join(lines)), ReadStatus::Loaded) << marker;
        EXPECT_EQ(match.TakeBackBoards, before.takeBack) << marker;
        EXPECT_EQ(match.ExerciseText, before.text) << marker;
    }
}

// A bad file changes nothing, and tells the line where it goes wrong (the
// first missing of a file cut short; none for a file too large).
TEST_F(SavedGameFile, BadFilesChangeNothing) {
    struct Case {
        const char* what;
        std::string content;
        ReadStatus status;
        int line;
    };
    auto with = [](int index, const std::string& line) {
        auto lines = Header();
        lines[index] = line;
        return Join(lines);
    };
    auto tail = [](int count, std::vector<std::string> boards) {
        auto lines = Header();
        lines[7] = std::to_string(count);
        lines.insert(lines.end(), boards.begin(), boards.end());
        return Join(lines);
    };
    const std::string good = Join(Header());
    auto nine = Header();
    nine.resize(9);
    std::vector<Case> cases = {
        {"empty file", "", ReadStatus::Truncated, 1},
        {"nine lines", Join(nine), ReadStatus::Truncated, 10},
        {"cut inside the board", good.substr(0, 30), ReadStatus::Truncated, 2},
        {"board of 50", with(0, Opening.substr(1)), ReadStatus::BadBoard, 1},
        {"board of 52", with(0, Opening + "0"), ReadStatus::BadBoard, 1},
        {"board without guard", with(0, std::string(51, '0')), ReadStatus::BadBoard, 1},
        {"marks in the board", with(0, Board('0', 7, '5')), ReadStatus::BadBoard, 1},
        {"letters in the board", with(0, Board('0', 7, 'x')), ReadStatus::BadBoard, 1},
        {"number above a byte", with(4, "256"), ReadStatus::BadNumber, 5},
        {"number of five digits", with(1, "99999"), ReadStatus::BadNumber, 2},
        {"horizon past the tables", with(2, "20"), ReadStatus::BadNumber, 3},
        {"horizon 255", with(2, "255"), ReadStatus::BadNumber, 3},
        {"take-back count 21", tail(21, std::vector<std::string>(21, Opening)),
         ReadStatus::BadNumber, 8},
        {"take-back board too short", tail(1, {Opening, Opening.substr(2)}), ReadStatus::BadBoard,
         12},
        {"take-back board of garbage", tail(0, {"hello"}), ReadStatus::BadBoard, 11},
        {"ten flags", with(8, "0001111010"), ReadStatus::BadFlags, 9},
        {"no flags", with(8, ""), ReadStatus::BadFlags, 9},
        {"zero byte", good.substr(0, 60) + std::string(1, '\0') + good.substr(60),
         ReadStatus::NotText, 4},
        {"carriage return alone", with(3, "12\r3"), ReadStatus::NotText, 4},
        {"escape character", with(5, "\x1b[2J"), ReadStatus::NotText, 6},
        {"over-long", good + std::string(MaxFileSize, ' '), ReadStatus::TooLarge, 0},
    };
    std::string binary;
    for (int i = 0; i < 2000; ++i) binary += static_cast<char>((i * 7919) % 256);
    cases.push_back({"binary", binary, ReadStatus::NotText, 1});
    for (const Case& c : cases) {
        SetDistinctiveGame(*session);
        const GameSnapshot before = GameSnapshot::Take(*session);
        EXPECT_EQ(Load(c.content), c.status) << c.what;
        EXPECT_EQ(GameSnapshot::Take(*session), before) << c.what;
        savedgames::GameFile file;
        int line = -1;
        savedgames::ParseGameFile(c.content, file, &line);
        EXPECT_EQ(line, c.line) << c.what;
    }
}

TEST_F(SavedGameFile, ACountPastTheBoardsIsLoweredToThem) {
    auto lines = Header();
    lines[7] = "3";
    lines.push_back(Opening);
    lines.push_back(Opening);
    ASSERT_EQ(Load(Join(lines)), ReadStatus::Loaded);
    EXPECT_EQ(match.TakeBackCount, 2);
}

TEST_F(SavedGameFile, TheBoundsThemselvesLoad) {
    auto lines = Header();
    lines[2] = std::to_string(MaxCaptureHorizon);
    lines[6] = "200";
    lines[7] = "20";
    for (int i = 0; i < 21; ++i) lines.push_back(Opening);
    ASSERT_EQ(Load(Join(lines)), ReadStatus::Loaded);
    EXPECT_EQ(search.CaptureHorizon, 19);
    EXPECT_EQ(match.MoveNumber, 200);
    EXPECT_EQ(match.TakeBackCount, 20);
    // The horizon takes the search to ply 21 at most, the last of its tables.
    EXPECT_EQ(MaxCaptureHorizon + 2, rules::PlyCount - 1);
}

TEST_F(SavedGameFile, DosEndOfFileMarkAndUtf8MarkAreIgnored) {
    ASSERT_EQ(Load("\xEF\xBB\xBF" + Join(Header(Board('0', 9, '4'))) + "\x1A\x01\x02"),
              ReadStatus::Loaded);
    EXPECT_EQ(match.Board[9], rules::ComputerKing);
}

TEST_F(SavedGameFile, ExerciseStatementsInUtf8AndInTheOldCodePage) {
    auto lines = Header(Board('0', 28, '1'), "00010100101", "#");
    const std::vector<std::string> text = {"Les blancs jouent et gagnent.",
                                           "",
                                           "Sacrifiez un pion, prenez-en trois : à vous !",
                                           "Éèêàçù ÀÇ œ",
                                           std::string(60, 'x'),
                                           "é" + std::string(55, 'e'),
                                           "7",
                                           "8",
                                           "neuf"};
    lines.insert(lines.end(), text.begin(), text.end());
    lines.push_back("a tenth line is not read");
    SetDistinctiveGame(*session);
    const auto takeBack = match.TakeBackBoards;
    ASSERT_EQ(Load(Join(lines, "\n")), ReadStatus::Loaded);
    EXPECT_EQ(match.ExerciseText[1], text[0]);
    EXPECT_EQ(match.ExerciseText[2], "");
    EXPECT_EQ(match.ExerciseText[3], text[2]);
    EXPECT_EQ(match.ExerciseText[4], text[3]);
    EXPECT_EQ(match.ExerciseText[5], std::string(50, 'x'));
    EXPECT_EQ(match.ExerciseText[6], "é" + std::string(49, 'e'));  // 50 characters, 51 bytes
    EXPECT_EQ(match.ExerciseText[9], "neuf");
    EXPECT_EQ(match.TakeBackBoards, takeBack);
    EXPECT_EQ(match.Settings.PositionPrepared, 1);
    EXPECT_EQ(match.Settings.ComputerStarts, 0);

    // The same statement from an old file: "à" "é" "è" "ç" in code page 850.
    lines = Header(Board('0', 28, '1'), "00010100101", "#");
    lines.push_back(
        "Voil\x85 un coup \x82l\x82gant : pi\x8A"
        "ce, fa\x87on. " +
        std::string(50, '-'));
    ASSERT_EQ(Load(Join(lines)), ReadStatus::Loaded);
    EXPECT_TRUE(match.ExerciseText[1].starts_with("Voilà un coup élégant : pièce, façon. ---"))
        << match.ExerciseText[1];
    EXPECT_EQ(match.ExerciseText[1].size(),
              50u + 5u);  // 50 characters, five of two bytes
    EXPECT_TRUE(IsValidUtf8(match.ExerciseText[1]));
    EXPECT_EQ(match.ExerciseText[2], "");  // a short statement: the rest is empty

    // Two old bytes that would make one UTF-8 letter if the lines were joined.
    lines = Header(Board('0', 28, '1'), "00010100101", "#");
    lines.push_back("\xCD");
    lines.push_back("\xAC");
    ASSERT_EQ(Load(Join(lines)), ReadStatus::Loaded);
    EXPECT_EQ(match.ExerciseText[1], "═");
    EXPECT_EQ(match.ExerciseText[2], "¼");
}

TEST(Utf8, ValidityAndCutting) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("é à ─ €"));
    EXPECT_FALSE(IsValidUtf8("\xE9t\xE9"));     // Latin-1
    EXPECT_FALSE(IsValidUtf8("\xC3"));          // cut sequence
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_EQ(CutToCharacters("ééé", 2), "éé");
    EXPECT_EQ(Cp850ToUtf8("\x80\x90\xC4\xFF"), "ÇÉ─\u00A0");
}

TEST(Names, OnlyPlainNamesChooseAFile) {
    for (const char* ok : {"partie", "PARTIE1", "a", "ma-vie", "x_2", "12345678"})
        EXPECT_TRUE(IsPlainName(ok)) << ok;
    for (const char* bad : {"", "../x", "a/b", "/etc", "..", ".", "a b", " a", "a\tb", "a\x01",
                            "a.orv", "é", "a\\b", "123456789", "*", "a:b"})
        EXPECT_FALSE(IsPlainName(bad)) << bad;
    EXPECT_EQ(KeptName("abcdefghi"), "abcdefgh");
    EXPECT_EQ(KeptName("abc"), "abc");
    EXPECT_EQ(KeptName("abcdefg/../x"), "abcdefg/");
}

TEST_F(FileSystem, WritesAndReplacesWhole) {
    ASSERT_TRUE(WriteFileAtomically("jeu.orv", "premier"));
    EXPECT_EQ(ReadBytes("jeu.orv"), "premier");
    ASSERT_TRUE(WriteFileAtomically("jeu.orv", "second, plus long"));
    EXPECT_EQ(ReadBytes("jeu.orv"), "second, plus long");
    EXPECT_EQ(Names(), std::vector<std::string>{"jeu.orv"});  // no temporary left
}

TEST_F(FileSystem, TemporariesLeftByAnEarlierRunAreNotInTheWay) {
    // An earlier run with the same process number left its temporaries.
    for (int k = 0; k < 50; ++k) {
        std::FILE* f = std::fopen(
            (".orvande-" + std::to_string(::getpid()) + "-" + std::to_string(k) + ".tmp").c_str(),
            "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    ASSERT_TRUE(WriteFileAtomically("jeu.orv", "partie"));
    EXPECT_EQ(ReadBytes("jeu.orv"), "partie");
}

// A process number that no process has: a child's, once it has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// The temporaries of ended runs go when a game starts or saves; those of
// running processes, and every other name, stay.
TEST_F(FileSystem, StaleTemporariesOfEndedRunsAreRemoved) {
    const std::string ended = std::to_string(EndedProcess());
    ASSERT_NE(::kill(std::stoi(ended), 0), 0);
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> stale = {".orvande-" + ended + "-0.tmp",
                                            ".orvande-" + ended + "-17.tmp"};
    const std::vector<std::string> kept = {
        ".orvande-" + self + "-3.tmp",    // this run's own
        ".orvande-1-0.tmp",               // a running process
        "orvande-" + ended + "-0.tmp",    // not hidden: not one of ours
        ".orvande-" + ended + "-0.tmp~",  // another name
        ".orvande-" + ended + "-.tmp",
        ".orvande--0.tmp",
        ".orvande-" + ended + "-x.tmp",
        ".orvande-" + ended + "x-0.tmp",
        "jeu.orv",
    };
    auto make = [](const std::vector<std::string>& names) {
        for (const auto& n : names) std::ofstream(n) << "x";
    };
    for (const bool bySaving : {false, true}) {
        SCOPED_TRACE(bySaving ? "a save" : "the start");
        make(stale);
        make(kept);
        if (bySaving) ASSERT_TRUE(WriteFileAtomically("autre.orv", "partie"));
        else FinishInterruptedWrites(".");
        std::vector<std::string> expected = kept;
        if (bySaving) expected.push_back("autre.orv");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(), expected);
    }
    // A save into another folder clears that folder.
    fs::create_directory("dossier");
    for (const auto& n : stale) std::ofstream("dossier/" + n) << "x";
    ASSERT_TRUE(WriteFileAtomically("dossier/jeu.orv", "partie"));
    EXPECT_EQ(fs::exists("dossier/" + stale[0]), false);
    EXPECT_EQ(fs::exists("dossier/jeu.orv"), true);
}

// A run killed between the two renames of files written together, where
// the second cannot be done any more (a folder took its name): the next
// start puts the first back from the copy kept aside, and clears the rest.
TEST_F(FileSystem, AnInterruptedPairThatCannotBeFinishedIsPutBack) {
    const std::string owner = ".orvande-" + std::to_string(EndedProcess()) + "-";
    std::ofstream("jeu.orv") << "nouveau orv";       // renamed in already
    std::ofstream(owner + "1.tmp") << "ancien orv";  // the older one kept aside
    std::ofstream(owner + "2.tmp") << "nouveau pdn";
    fs::create_directories("jeu.pdn/dedans");
    std::ofstream(owner + "3.pair") << "orvande files written together\n"
                                    << "jeu.orv\t" << owner << "0.tmp\t" << owner << "1.tmp\n"
                                    << "jeu.pdn\t" << owner << "2.tmp\t\n"
                                    << "end\n";
    FinishInterruptedWrites(".");
    EXPECT_EQ(ReadBytes("jeu.orv"), "ancien orv");
    EXPECT_TRUE(fs::is_directory("jeu.pdn/dedans"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"jeu.orv", "jeu.pdn"}));
}

TEST_F(FileSystem, AFullDiskKeepsTheOlderFile) {
    ASSERT_TRUE(WriteFileAtomically("jeu.orv", "ancienne partie"));
    // A file size limit fails the write part-way, as a full disk does.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = WriteFileAtomically("jeu.orv", std::string(5000, 'n'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadBytes("jeu.orv"), "ancienne partie");
    EXPECT_EQ(Names(), std::vector<std::string>{"jeu.orv"});
}

TEST_F(FileSystem, FailuresToCreateOrRenameLeaveNothing) {
    // The target is a folder, not a regular file: refused, nothing made.
    fs::create_directory("dossier.orv");
    std::ofstream(dir / "dossier.orv" / "x") << "x";
    EXPECT_FALSE(WriteFileAtomically("dossier.orv", "contenu"));
    EXPECT_EQ(Names(), std::vector<std::string>{"dossier.orv"});
    // A folder that is gone (root may write anywhere else).
    fs::create_directory("parti");
    fs::current_path(dir / "parti");
    fs::remove(dir / "parti");
    EXPECT_FALSE(WriteFileAtomically("jeu.orv", "contenu"));
    fs::current_path(dir);
    if (::geteuid() != 0) {
        fs::create_directory("lecture");
        fs::permissions("lecture", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(WriteFileAtomically("lecture/jeu.orv", "contenu"));
        EXPECT_TRUE(fs::is_empty("lecture"));
    }
}

TEST_F(FileSystem, FilesThatCannotBeOpened) {
    SetDistinctiveGame(*session);
    const GameSnapshot before = GameSnapshot::Take(*session);
    EXPECT_EQ(LoadGameFile(*session, "absent.orv"), ReadStatus::CannotOpen);
    fs::create_directory("dossier.orv");
    EXPECT_EQ(LoadGameFile(*session, "dossier.orv"), ReadStatus::CannotOpen);
    ASSERT_EQ(::mkfifo("tube.orv", 0600), 0);
    EXPECT_EQ(LoadGameFile(*session, "tube.orv"), ReadStatus::CannotOpen);  // and does not hang
    std::ofstream("gros.orv") << Join(Header()) << std::string(MaxFileSize * 4, '0');
    EXPECT_EQ(LoadGameFile(*session, "gros.orv"), ReadStatus::TooLarge);
    EXPECT_EQ(GameSnapshot::Take(*session), before);
    std::ofstream("bon.orv") << Join(Header(Board('0', 50, '3')));
    EXPECT_EQ(LoadGameFile(*session, "bon.orv"), ReadStatus::Loaded);
    EXPECT_EQ(match.Board[50], rules::HumanKing);
}

// The fuzzer starts from these files: each must be one the game loads, a
// saved game with its take-back boards and a statement among them.
TEST(FuzzSeeds, EverySeedLoads) {
    const auto session = std::make_unique<game::Session>();
    const game::Match& match = session->match;
    bool takeBack = false, statement = false;
    for (const auto& e :
         fs::directory_iterator(fs::path(ORVANDE_SOURCE_DIR) / "tests/fuzz/seeds")) {
        SCOPED_TRACE(e.path().filename().string());
        Marker marker = Marker::Other;
        ASSERT_EQ(LoadGameFile(*session, e.path().string(), &marker), ReadStatus::Loaded);
        if (marker == Marker::SavedGame) {
            EXPECT_EQ(e.path().extension(), SavedGameExtension);
            takeBack |= match.TakeBackCount > 0;
        } else {
            EXPECT_EQ(marker, Marker::Exercise);
            EXPECT_EQ(e.path().extension(), ExerciseExtension);
            statement |= !match.ExerciseText[1].empty();
        }
    }
    EXPECT_TRUE(takeBack);
    EXPECT_TRUE(statement);
}
