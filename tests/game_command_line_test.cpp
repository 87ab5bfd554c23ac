/*
 * The tests here check a command line at two levels. The first ones call the number, clock and
 * argument parsers directly; the rest run the built executable through a shell and judge its exit
 * code, stdout and stderr. RunOrvande is the one path to the executable: it quotes the words,
 * redirects the streams to files named after the process and the test, and hands back their
 * contents as a CommandRun. The tests hold the program to 0 for success, 2 for a usage error and 1
 * for a library that cannot be loaded. Tests that need scripts, folders or pipes make them under
 * the test temp folder and remove them at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/command_line.h"

namespace {

// An empty optional stands for a refusal, so a failed parse stays distinct from the number 0. Both
// bounds belong to the range: 0 and 5 are accepted in 0..5, and 6 is not.
TEST(CommandLine, ParseNumberTakesPlainDigitsInRange) {
    struct Case {
        const char* text;
        int low, high;
        std::optional<int> value;
    };
    // The long numbers catch arithmetic that wraps. 2147483648 is INT_MAX + 1, and
    // 18446744073709551621 is 2^64 + 5, which would come out as 5 in 64 bits and pass for a value
    // in 0..255. Leading zeros are accepted, while signs, spaces, exponents and hex prefixes are
    // refused, even where the number they spell would fit.
    for (const Case& c :
         {Case{"0", 0, 5, 0}, Case{"5", 0, 5, 5}, Case{"007", 0, 10, 7},
          Case{"2147483647", 0, INT_MAX, INT_MAX}, Case{"6", 0, 5, {}}, Case{"1", 2, 5, {}},
          Case{"+1", 0, 5, {}}, Case{"-0", 0, 5, {}}, Case{" 2", 0, 5, {}}, Case{"2 ", 0, 5, {}},
          Case{"", 0, 5, {}}, Case{"1e2", 0, 500, {}}, Case{"0x1", 0, 5, {}},
          Case{"2147483648", 0, INT_MAX, {}}, Case{"99999999999999999999", 0, INT_MAX, {}},
          Case{"18446744073709551621", 0, 255, {}}}) {
        EXPECT_EQ(game::ParseNumber(c.text, c.low, c.high), c.value)
            << "'" << c.text << "' in " << c.low << ".." << c.high;
    }
}

TEST(CommandLine, ParseClockTakesTwoDigitFieldsOfADay) {
    const auto noon = game::ParseClock("12:34:56");
    ASSERT_TRUE(noon);
    EXPECT_EQ(noon->hour, 12);
    EXPECT_EQ(noon->minute, 34);
    EXPECT_EQ(noon->second, 56);
    const auto last = game::ParseClock("23:59:59");
    ASSERT_TRUE(last);
    // 23 * 3600 + 59 * 60 + 59 = 86399, the last second of a day counted from 0.
    EXPECT_EQ(last->hour * 3600 + last->minute * 60 + last->second, 86399);
    EXPECT_TRUE(game::ParseClock("00:00:00"));
    // Some of these have the right length and fail on their content: "012:00:0" and "+1:00:00" are
    // eight characters long like a valid clock, but a colon or a digit is not where it belongs.
    // There is no leap second, so 60 is refused for seconds as it is for minutes.
    for (const char* text :
         {"25:61:61", "24:00:00", "12:60:00", "12:00:60", "1:02:03", "01:02:3", "012:00:0",
          "01-02-03", "+1:00:00", " 1:00:00", "12:00:00 ", "12:00", "", "12:0a:00"}) {
        EXPECT_FALSE(game::ParseClock(text)) << "'" << text << "'";
    }
}

// Returns the scanner's complaint, or an empty string when the line is good, and leaves the result
// in scanned. The vector is taken by value because the program name is put in front of it. It is
// gone after the call, but the words are views of string literals in the tests, which outlive it.
std::string Scan(std::vector<const char*> arguments, game::ScannedArguments& scanned) {
    // The flag tells whether the option takes the next argument as its value: --level uses up the
    // "3" after it, while --loaded leaves the next argument to be a word.
    static constexpr game::KnownOption options[] = {
        {"--side", true}, {"--level", true}, {"--loaded", false}};
    // Stands in for argv[0], which the scanner passes over: "tool" does not turn up among the
    // words the tests expect.
    arguments.insert(arguments.begin(), "tool");
    return game::ScanArguments(static_cast<int>(arguments.size()),
                               const_cast<char**>(arguments.data()), options, scanned);
}

TEST(CommandLine, ScanArgumentsKeepsWordsAndOptionsApart) {
    game::ScannedArguments scanned;
    // A single dash does not make an option, so "-1" is kept as a word. This lets a negative
    // number reach the code that checks ranges and be refused there with a fitting reason.
    EXPECT_EQ(Scan({"start", "--level", "3", "-1", "--loaded"}, scanned), "");
    EXPECT_EQ(scanned.words, (std::vector<std::string_view>{"start", "-1"}));
    EXPECT_EQ(scanned.Value("--level"), "3");
    EXPECT_TRUE(scanned.Has("--loaded"));
    // An option without a value that was given yields an empty string, while one that was not
    // given yields no value at all, as --side does below. Code that asks for a value can therefore
    // tell the two apart.
    EXPECT_EQ(scanned.Value("--loaded"), "");
    EXPECT_FALSE(scanned.Has("--side"));
    EXPECT_FALSE(scanned.Value("--side"));
}

TEST(CommandLine, ScanArgumentsRefusesRepeatsUnknownsAndMissingValues) {
    struct Case {
        std::vector<const char*> arguments;
        const char* reason;
    };
    // The repeat of --loaded is found although a word stands between the two. In the last case
    // --level is not swallowed as the value of --side: a following option name counts as a missing
    // value. "--side=human" is looked up whole, so the form with an equals sign is an unknown
    // option.
    for (const Case& c : {Case{{"--side", "human", "--side", "computer"}, "--side given twice"},
                          Case{{"--loaded", "x", "--loaded"}, "--loaded given twice"},
                          Case{{"--fast"}, "unknown option --fast"},
                          Case{{"--side=human"}, "unknown option --side=human"},
                          Case{{"--side"}, "--side needs a value"},
                          Case{{"--side", "--level", "1"}, "--side needs a value"}}) {
        // A fresh result for each case, as options left from an earlier one could be taken for
        // repeats.
        game::ScannedArguments scanned;
        EXPECT_EQ(Scan(c.arguments, scanned), c.reason) << c.arguments.front();
    }
}

// What one run left behind. The code is the exit status, or -1 if the shell did not end by a
// normal exit; 124 comes from timeout.
struct CommandRun {
    int code;
    std::string out, err;
};

// Reads the bytes unchanged, so it serves PNG files as well as text. A file that cannot be opened
// gives an empty string, not an error, so callers that need content must check for it.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the built executable; each argument is passed as one word, spaces and
// all; environment, when given, is put before it ("env NAME=VALUE ").
CommandRun RunOrvande(const std::vector<std::string>& arguments,
                      const std::string& environment = "") {
    // The process in the name too: two runs of the suite may overlap.
    const std::string base = testing::TempDir() + "orvande_command_line_" +
                             std::to_string(::getpid()) + "_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name();
    // A run that hangs fails (exit 124) instead of holding the tests.
    std::string command = "timeout 60 " + environment + ORVANDE_BINARY;
    // Each argument goes in single quotes, where the shell leaves every character but the quote
    // alone. A quote inside closes the string, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'. An empty argument becomes '' and still arrives as a word, which the tests
    // of empty values depend on.
    for (const std::string& a : arguments) {
        command += " '";
        for (const char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += '\'';
    }
    // Input comes from /dev/null, so a run that reads stdin meets its end at once and does not
    // wait on the terminal of whoever runs the tests.
    command += " >" + base + ".out 2>" + base + ".err </dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only when
    // WIFEXITED holds. Both files are read here, before the removals below.
    CommandRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(base + ".out"),
                   ReadAll(base + ".err")};
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return run;
}

// Brackets make empty words and stray spaces visible in a failure message: {"perft", " 3"} reads
// "[perft] [ 3] ".
std::string Describe(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += "[" + a + "] ";
    return text;
}

TEST(CommandLine, EveryUsageErrorIsOneLineAndExitTwo) {
    const std::filesystem::path folder =
        testing::TempDir() + "orvande_command_line_folder_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string badScript =
        testing::TempDir() + "orvande_command_line_bad_" + std::to_string(::getpid()) + ".script";
    // The stream is a temporary that is destroyed at the end of the statement, so the text is
    // written out and the file closed before any run opens it.
    std::ofstream(badScript) << "no such item\n";
    const std::string missing = testing::TempDir() + "orvande_command_line_missing_" +
                                std::to_string(::getpid()) + ".script";
    // Clears a file that an earlier process with the same number may have left, since this case
    // needs the path not to exist.
    std::remove(missing.c_str());
    // A script line longer than a script needs, and a pipe as the screenshot.
    const std::string longLine =
        testing::TempDir() + "orvande_command_line_long_" + std::to_string(::getpid()) + ".script";
    std::ofstream(longLine) << "key Space\ntext " << std::string(5000, 'a') << "\n";
    const std::string pipe =
        testing::TempDir() + "orvande_command_line_pipe_" + std::to_string(::getpid()) + ".png";
    // mkfifo fails if the name is taken, so a leftover goes first. Opening a pipe for writing
    // blocks until there is a reader, and here there is none: a run that simply opened it would
    // end by the timeout with 124, not with 2.
    std::remove(pipe.c_str());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    struct Case {
        std::vector<std::string> arguments;
        const char* command;
    };
    // The second field is the name the message must carry: the tool's own, or "game" when the line
    // names no tool. Repeats are refused even when both values agree, as with human and human.
    // Some lines fail by combination, not by a bad value: --clock and --script without --headless,
    // or --fullscreen with it.
    const std::vector<Case> cases = {
        {{"moves", "start", "--side", "human", "--side", "computer"}, "moves"},
        {{"moves", "start", "--side", "human", "--side", "human"}, "moves"},
        {{"moves", "start", "--side"}, "moves"},
        {{"moves", "start", "--side", "--side"}, "moves"},
        {{"moves", "start", "--side=human"}, "moves"},
        {{"perft", "start", "+1", "--side", "human"}, "perft"},
        {{"perft", "start", " 3", "--side", "human"}, "perft"},
        {{"perft", "start", "3 ", "--side", "human"}, "perft"},
        {{"perft", "start", "", "--side", "human"}, "perft"},
        {{"perft", "start", "99999999999999999999", "--side", "human"}, "perft"},
        {{"perft", "start", "3", "--side", "human", "--side", "computer"}, "perft"},
        {{"perft", "nowhere", "3", "--side", "human"}, "perft"},
        {{"eval"}, "eval"},
        {{"eval", "start", "start"}, "eval"},
        {{"eval", "start", "--fast"}, "eval"},
        {{"think", "start", "--level", "+1"}, "think"},
        {{"think", "start", "--level", " 2"}, "think"},
        {{"think", "start", "--level", "2 "}, "think"},
        {{"think", "start", "--level", ""}, "think"},
        {{"think", "start", "--level"}, "think"},
        {{"think", "start", "--level", "1", "--level", "1"}, "think"},
        {{"think", "start", "--level", "1", "--loaded", "--loaded"}, "think"},
        {{"think", "start", "--level", "1", "--fixed-clock", "--fixed-clock"}, "think"},
        {{"think", "start", "--level", "1", "--move-number", "-1"}, "think"},
        {{"think", "start", "--level", "1", "--move-number", "99999999999999999999"}, "think"},
        {{"think", "start", "start", "--level", "1"}, "think"},
        {{"bench", "extra"}, "bench"},
        {{"--adapter", "foo"}, "game"},
        {{"--adapter", ""}, "game"},
        {{"--adapter", "vga", "--adapter", "ega"}, "game"},
        {{"--headless", "--headless"}, "game"},
        {{"--headless", "--script", folder.string()}, "game"},
        {{"--headless", "--script", missing}, "game"},
        {{"--headless", "--script", "/dev/null"}, "game"},
        {{"--headless", "--script", badScript}, "game"},
        {{"--headless", "--script"}, "game"},
        {{"--headless", "--screenshot", ""}, "game"},
        {{"--headless", "--screenshot", pipe}, "game"},
        {{"--headless", "--script", longLine}, "game"},
        {{"--headless", "--pace", ""}, "game"},
        {{"--pace", "", "--headless"}, "game"},
        {{"--folder"}, "game"},
        {{"--folder", ""}, "game"},
        {{"--folder", "a", "--folder", "b"}, "game"},
        {{"--headless", "--clock", "25:61:61"}, "game"},
        {{"--headless", "--clock", "24:00:00"}, "game"},
        {{"--headless", "--clock", "1:02:03"}, "game"},
        {{"--headless", "--clock", "12:00"}, "game"},
        {{"--headless", "--clock", "12:00:00", "--clock", "12:00:00"}, "game"},
        {{"--clock", "12:00:00"}, "game"},
        {{"--script", badScript}, "game"},
        {{"--lang", "de"}, "game"},
        {{"--lang", ""}, "game"},
        {{"--lang"}, "game"},
        {{"--lang", "en", "--lang", "nl"}, "game"},
        {{"--headless", "--fullscreen"}, "game"},
        {{"--fullscreen", "--fullscreen"}, "game"},
        {{"--unknown"}, "game"},
        {{"extra"}, "game"},
        {{"--help", "extra"}, "game"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunOrvande(c.arguments);
        const std::string prefix = std::string("orvande: ") + c.command + ": ";
        EXPECT_EQ(run.code, 2) << Describe(c.arguments);
        EXPECT_EQ(run.out, "") << Describe(c.arguments);
        // rfind with start 0 can match only at the beginning, so this tests that the message
        // starts with the prefix and does not search the rest of it.
        EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << Describe(c.arguments) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
            << Describe(c.arguments) << run.err;
        // The prefix and the newline alone make prefix.size() + 1 characters, so anything longer
        // means that a reason was given.
        EXPECT_GT(run.err.size(), prefix.size() + 1) << Describe(c.arguments) << run.err;
    }
    std::filesystem::remove(folder);
    std::remove(badScript.c_str());
    std::remove(longLine.c_str());
    std::remove(pipe.c_str());
}

TEST(CommandLine, GoodLinesPrintOnStdoutAndExitZero) {
    CommandRun run = RunOrvande({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("usage: orvande ", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");

    run = RunOrvande({"--version"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "orvande " ORVANDE_VERSION "\n");
    EXPECT_EQ(run.err, "");

    run = RunOrvande({"perft", "start", "3", "--side", "human"});
    EXPECT_EQ(run.code, 0);
    // 658 is the known count of move sequences three half-moves deep from the opening of 10x10
    // draughts; the two depths before it give 9 and 81.
    EXPECT_EQ(run.out, "658\n");
    EXPECT_EQ(run.err, "");

    // Options in any order; the human man on 46, the computer's on 36.
    run =
        RunOrvande({"think", "--fixed-clock", "--level", "3",
                    "000000000000000000000000000000000002000000000000007", "--move-number", "007"});
    EXPECT_EQ(run.code, 0);
    // The man on 36 stands at the edge of the board, so 41 is its one step and the sole candidate.
    // The 0 between the two squares marks a step that takes no piece.
    EXPECT_EQ(run.out, "candidates 1\nmove 36 0 41\n");
    EXPECT_EQ(run.err, "");

    // The last second of the day is a valid clock; an empty script ends at once.
    const std::string script =
        testing::TempDir() + "orvande_command_line_empty_" + std::to_string(::getpid()) + ".script";
    { std::ofstream out(script); }
    // The script was created by a stream in its own block, so it is closed, and exists with no
    // content, before this run opens it.
    run = RunOrvande({"--headless", "--clock", "23:59:59", "--script", script});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    std::remove(script.c_str());
}

// The tools and a headless run load neither SDL2 nor libpng: with files in
// their place that cannot be loaded they do their work as ever, and what needs
// one (the window, a headless run's screenshot) ends with one line naming it,
// and 1.
TEST(CommandLine, OnlyTheWindowAndAPngLoadTheirLibraries) {
    const std::filesystem::path work =
        std::filesystem::path(testing::TempDir()) /
        ("orvande_command_line_libraries_" + std::to_string(::getpid()));
    std::filesystem::create_directories(work / "lib");
    // Empty files under the names the loader looks up. LD_LIBRARY_PATH below has their folder
    // searched ahead of the system's, so the real libraries are not reached even where they are
    // installed.
    for (const char* soname : {"libSDL2-2.0.so.0", "libpng16.so.16"})
        std::ofstream(work / "lib" / soname);
    const std::string script = (work / "title.script").string();
    std::ofstream(script) << "wait 300\nkey Enter\nwait 300\n";
    const std::string folder = (work / "folder").string(), png = (work / "screen.png").string();
    // The displays are unset so that no run can open a window on the desktop of whoever runs the
    // tests. The space at the end is needed, as RunOrvande joins this text directly to the path of
    // the executable.
    const std::string environment =
        "env -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH=" + (work / "lib").string() + " ";
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string out;
        const char* library;  // named on stderr; none: nothing there
    };
    // The two headless runs differ only in --screenshot, so the change from 0 to 1 comes from the
    // PNG alone. The last case has no --headless and therefore asks for the window.
    for (const Case& c : std::vector<Case>{
             {{"--version"}, 0, "orvande " ORVANDE_VERSION "\n", nullptr},
             {{"perft", "start", "3", "--side", "human"}, 0, "658\n", nullptr},
             {{"think", "--fixed-clock", "--level", "3",
               "000000000000000000000000000000000002000000000000007"},
              0,
              "candidates 1\nmove 36 0 41\n",
              nullptr},
             {{"--headless", "--folder", folder, "--script", script}, 0, "", nullptr},
             {{"--headless", "--folder", folder, "--script", script, "--screenshot", png},
              1,
              "",
              "libpng"},
             {{"--folder", folder}, 1, "", "SDL2"},
         }) {
        // The environment goes after timeout in the command, so the altered library path applies
        // to the game and not to timeout itself.
        const CommandRun run = RunOrvande(c.arguments, environment);
        EXPECT_EQ(run.code, c.code) << Describe(c.arguments) << run.err;
        EXPECT_EQ(run.out, c.out) << Describe(c.arguments);
        if (c.library == nullptr) {
            EXPECT_EQ(run.err, "") << Describe(c.arguments);
        } else {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_NE(run.err.find(c.library), std::string::npos) << run.err;
        }
    }
    // The failure has to come without leaving an empty or partial picture behind.
    EXPECT_FALSE(std::filesystem::exists(png)) << "a screenshot file made without its encoder";
    std::filesystem::remove_all(work);
}

// The language of a headless run's screens: the option, else ORVANDE_LANG,
// else the first of LC_ALL, LC_MESSAGES and LANG that is set, else French. The
// setup screen of each run is compared with those that --lang gives; a bad
// ORVANDE_LANG is a usage error.
TEST(CommandLine, TheLanguageComesFromTheOptionTheSettingOrTheLocale) {
    const std::filesystem::path work =
        std::filesystem::path(testing::TempDir()) /
        ("orvande_command_line_language_" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    const std::string script = (work / "setup.script").string();
    std::ofstream(script) << "wait 300\nkey Enter\nwait 300\n";
    const std::string folder = (work / "folder").string();
    // All four variables are cleared first, so the locale of the machine running the tests cannot
    // decide a result. env applies its -u options before the assignments that follow them, so the
    // settings of a case can be appended to this text.
    const std::string clean = "env -u LC_ALL -u LC_MESSAGES -u LANG -u ORVANDE_LANG ";
    // The screen of a run, read back.
    const auto screen = [&](std::vector<std::string> arguments, const std::string& settings) {
        const std::string png = (work / "screen.png").string();
        // The same path serves each run. Without this removal, a run that wrote nothing would hand
        // back the picture of the one before it and could pass; now it gives an empty string.
        std::remove(png.c_str());
        for (const char* a : {"--headless", "--folder", folder.c_str(), "--script", script.c_str(),
                              "--screenshot", png.c_str()})
            arguments.emplace_back(a);
        const CommandRun run = RunOrvande(arguments, clean + settings + " ");
        EXPECT_EQ(run.code, 0) << settings << run.err;
        return ReadAll(png);
    };
    const std::string french = screen({"--lang", "fr"}, ""), english = screen({"--lang", "en"}, ""),
                      dutch = screen({"--lang", "nl"}, "");
    // Two missing pictures would be equal, so there must be something to compare. The three checks
    // that follow make sure that a match with one picture identifies a single language.
    ASSERT_FALSE(french.empty());
    EXPECT_NE(french, english);
    EXPECT_NE(french, dutch);
    EXPECT_NE(english, dutch);
    struct Case {
        std::vector<std::string> arguments;
        const char* settings;
        const std::string& expected;
        const char* name;
    };
    // The first variable that is set decides, even if it names no language of the game: LC_ALL=C
    // with LANG=en_US gives French, not English. An empty ORVANDE_LANG counts as not set and lets
    // LANG decide. Only the part before the country matters, so nl_BE and nl_NL give the same
    // screen.
    const Case cases[] = {
        {{}, "", french, "fr"},
        {{}, "LANG=en_GB.UTF-8", english, "en"},
        {{}, "LANG=nl_NL.UTF-8", dutch, "nl"},
        {{}, "LANG=de_DE.UTF-8", french, "fr"},
        {{}, "LC_MESSAGES=nl_BE LANG=en_US", dutch, "nl"},
        {{}, "LC_ALL=en_US LC_MESSAGES=nl_BE LANG=nl_NL", english, "en"},
        {{}, "LC_ALL=C LANG=en_US", french, "fr"},
        {{}, "ORVANDE_LANG=nl LC_ALL=en_US", dutch, "nl"},
        {{}, "ORVANDE_LANG= LANG=en_US", english, "en"},
        {{"--lang", "fr"}, "ORVANDE_LANG=en LANG=nl_NL", french, "fr"},
        {{"--lang", "en"}, "ORVANDE_LANG=nl", english, "en"},
    };
    // Comparing inside EXPECT_TRUE keeps the bytes of two PNG files out of a failure message; the
    // names streamed after it tell which case failed.
    for (const Case& c : cases)
        EXPECT_TRUE(screen(c.arguments, c.settings) == c.expected)
            << Describe(c.arguments) << c.settings << ": not the " << c.name << " screen";

    const CommandRun bad = RunOrvande({"--headless", "--folder", folder, "--script", script},
                                      clean + "ORVANDE_LANG=de ");
    // A bad locale falls back to French, but a bad ORVANDE_LANG stops the run, and the message
    // names the variable so that it is not taken for a wrong --lang.
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, "orvande: game: ORVANDE_LANG must be fr, en or nl, not 'de'\n");
    std::filesystem::remove_all(work);
}

// --help, the manual page and the README tell the same story: every option
// and every tool of the usage is in the other two, the manual page knows no
// option that the usage does not, and the README every setting it names.
TEST(CommandLine, TheUsageTheManualPageAndTheReadmeAgree) {
    const CommandRun help = RunOrvande({"--help"});
    ASSERT_EQ(help.code, 0);
    const std::string source = ORVANDE_SOURCE_DIR;
    const std::string manual = ReadAll(source + "/docs/orvande.6.in");
    const std::string readme = ReadAll(source + "/README.md");
    // Collects the last capture group of each match, or the whole match if the pattern has no
    // group, since size() counts the full match as well. The set drops repeats, so a name used
    // many times is checked once.
    auto all = [](const std::string& text, const std::regex& pattern) {
        std::set<std::string> found;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), pattern);
             m != std::sregex_iterator(); ++m)
            found.insert((*m)[m->size() - 1].str());
        return found;
    };
    // The manual page writes each '-' of a name as "\-".
    auto roff = [](const std::string& name) {
        std::string out;
        for (const char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };

    const std::set<std::string> options = all(help.out, std::regex("(--[a-z][a-z-]*)"));
    // Names known to be in the usage guard the loops below: if the pattern stopped matching, the
    // set would be empty and those loops would pass without checking anything.
    for (const char* known : {"--no-draw-rules", "--no-history", "--side", "--fixed-clock"})
        EXPECT_TRUE(options.contains(known)) << known << " is not in the usage";
    for (const std::string& option : options) {
        EXPECT_NE(manual.find(roff(option)), std::string::npos) << option << ": manual page";
        EXPECT_NE(readme.find(option), std::string::npos) << option << ": README";
    }
    // The capture leaves out the leading dashes but keeps the escapes inside the name:
    // \-\-fixed\-clock is captured as fixed\-clock, and becomes --fixed-clock once the dashes are
    // put back and the backslashes erased.
    for (const std::string& option : all(manual, std::regex(R"(\\-\\-((?:[a-z]|\\-)+))"))) {
        std::string name = "--" + option;
        name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
        EXPECT_TRUE(options.contains(name)) << name << " is in the manual page, not in the usage";
    }
    // A tool is a lower-case word between "orvande " and another space, so an option right after
    // the program name is not taken for one. The check for fen guards against an empty set, as
    // above.
    const std::set<std::string> tools = all(help.out, std::regex("orvande ([a-z]+) "));
    EXPECT_TRUE(tools.contains("fen"));
    for (const std::string& tool : tools) {
        EXPECT_NE(manual.find(".B orvande " + tool), std::string::npos) << tool << ": manual page";
        EXPECT_NE(readme.find("orvande " + tool), std::string::npos) << tool << ": README";
    }
    for (const std::string& setting : all(manual, std::regex("(ORVANDE_[A-Z_]+)")))
        EXPECT_NE(readme.find(setting), std::string::npos) << setting << ": README";
}

// The game starts by removing, in the folder it saves to, the temporaries
// that killed runs left: only those of processes that no longer run.
TEST(CommandLine, TheGameRemovesStaleTemporariesWhenItStarts) {
    // Obtains a process number that is no longer in use. The child leaves by _exit, which skips
    // the exit handlers and buffered output it shares with the test program. waitpid then reaps
    // it; until that is done, the ended child would still hold its number.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) /
        ("orvande_command_line_stale_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string stale = ".orvande-" + std::to_string(child) + "-0.tmp";
    // Process 1 runs as long as the system does, so a temporary with its number belongs to a live
    // process and must survive.
    const std::string running = ".orvande-1-0.tmp";
    for (const std::string& name : {stale, running}) std::ofstream(folder / name) << "x";
    const std::filesystem::path script = folder / "empty.script";
    { std::ofstream out(script); }
    const std::filesystem::path previous = std::filesystem::current_path();
    // The run is given no --folder, so it works in the current directory, which a child process
    // inherits. The former directory is restored right after the run, before the checks, so that
    // later tests do not start in a folder that is about to be removed.
    std::filesystem::current_path(folder);
    const CommandRun run = RunOrvande({"--headless", "--script", script.string()});
    std::filesystem::current_path(previous);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / stale));
    EXPECT_TRUE(std::filesystem::exists(folder / running));
    std::filesystem::remove_all(folder);
}

}  // namespace

// A FEN stands for POS in every tool: White is the person's side (moving
// toward 1..5), and the FEN's side to move is the side unless --side says the
// same; `fen` writes the strict form back.
TEST(CommandLine, FenStandsForAPosition) {
    // The character at index k - 1 stands for square k: 2 is a computer man, 1 a human man and 3 a
    // human king. The opening thus has computer men on 1 to 20, ten empty squares, and human men
    // on 31 to 50.
    const std::string opening = "222222222222222222220000000000111111111111111111117";
    // Human men on 31..35 and a human king on 10, computer men on 1 and 2.
    const std::string kings = "220000000300000000000000000000111110000000000000007";
    struct Case {
        std::vector<std::string> fen, board;
    };
    // Each FEN is paired with the board form of the same question, and both runs must print the
    // same. W corresponds to --side human and B to --side computer. Letter case, a final full
    // stop, ranges and the order of the pieces make no difference to the result.
    for (const Case& c : std::vector<Case>{
             {{"moves", "W:W31-50:B1-20"}, {"moves", opening, "--side", "human"}},
             {{"moves", "b:w31-50:b1-20."}, {"moves", opening, "--side", "computer"}},
             {{"perft", "B:W31-50:B1-20", "3"}, {"perft", opening, "3", "--side", "computer"}},
             {{"moves", "W:W31-35,K10:B1,2"}, {"moves", kings, "--side", "human"}},
             {{"eval", "W:W31-35,K10:B1,2"}, {"eval", kings}},
             {{"think", "B:WK10,31-35:B1,2", "--level", "1"}, {"think", kings, "--level", "1"}},
             {{"fen", "W:W35,34,33,32,31,K10:B2,1"}, {"fen", kings}},
         }) {
        const CommandRun fen = RunOrvande(c.fen), board = RunOrvande(c.board);
        EXPECT_EQ(fen.code, 0) << Describe(c.fen) << fen.err;
        EXPECT_EQ(fen.out, board.out) << Describe(c.fen);
        // Two runs that both printed nothing would count as equal, so the output must hold
        // something.
        EXPECT_FALSE(fen.out.empty()) << Describe(c.fen);
    }
    // The strict form writes the king first and then each man singly in rising order, with no
    // ranges, whatever form the position was given in.
    EXPECT_EQ(RunOrvande({"fen", kings}).out, "W:WK10,31,32,33,34,35:B1,2\n");
    EXPECT_EQ(RunOrvande({"fen", "start", "--side", "computer"}).out.substr(0, 2), "B:");
    // The first two name a side that contradicts the FEN, the third goes past square 50, and the
    // last gives no side at all: "start" does not settle who moves, as a FEN does.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"moves", "W:W31-50:B1-20", "--side", "computer"},
          {"perft", "B:W31-50:B1-20", "1", "--side", "human"},
          {"moves", "W:W31-55:B1"},
          {"moves", "start"}}) {
        const CommandRun run = RunOrvande(bad);
        EXPECT_EQ(run.code, 2) << Describe(bad);
        // "orvande: " is 9 characters long, so the piece cut out is that prefix plus the tool's
        // name.
        EXPECT_EQ(run.err.substr(0, 9 + bad[0].size()), "orvande: " + bad[0]) << Describe(bad);
        EXPECT_TRUE(run.out.empty()) << Describe(bad);
    }
    // A position no game reaches is refused with the reason, in English.
    for (const auto& [fen, why] :
         {std::pair<std::string, std::string>{"W:W4,31:B20", "a white man on 4, its crowning row"},
          {"B:W31:B1-20,K30", "21 black pieces, more than a side starts with"}}) {
        for (const char* tool : {"moves", "fen", "eval"}) {
            const CommandRun run = RunOrvande({tool, fen});
            EXPECT_EQ(run.code, 2) << tool << " " << fen;
            EXPECT_EQ(run.err,
                      std::string("orvande: ") + tool + ": bad FEN '" + fen + "': " + why + "\n");
        }
    }
    EXPECT_EQ(RunOrvande({"moves", "X:W31:B1"}).err,
              "orvande: moves: bad FEN 'X:W31:B1': the side to move neither W nor B\n");
}

namespace {

// The newline at the end of the text does not add an empty line, and an empty text gives no lines,
// so the size of the result is the number of moves printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The paths after "candidates N": the moves think chose among.
std::vector<std::string> ThinkMoves(const std::string& out) {
    // Anything unexpected gives an empty list: no "candidates" line, a later line that is not a
    // move, or a count that differs from the moves listed. "candidates 1" followed by "move 36 0
    // 41" gives the one entry "36 0 41". Lines before "candidates" are passed over.
    const std::vector<std::string> lines = Lines(out);
    const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("candidates ", 0) == 0;
    });
    if (at == lines.end()) return {};
    std::vector<std::string> moves;
    for (auto l = at + 1; l != lines.end(); ++l) {
        if (l->rfind("move ", 0) != 0) return {};
        moves.push_back(l->substr(5));
    }
    // The number starts after the 11 characters of "candidates ". Comparing it with the lines read
    // catches output that was cut short.
    if (moves.size() != std::stoul(at->substr(11))) return {};
    return moves;
}

}  // namespace

// A FEN with White to move is searched for White, the person's side: the
// moves chosen are White's, written as the computer's are, in the squares of
// the position given.
TEST(CommandLine, ThinkSearchesForWhiteWhenWhiteIsToMove) {
    const std::string white = "W:W31-50:B1-20";
    const CommandRun run = RunOrvande({"think", white, "--level", "0"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> chosen = ThinkMoves(run.out);
    ASSERT_FALSE(chosen.empty()) << run.out;
    const std::vector<std::string> legal = Lines(RunOrvande({"moves", white}).out);
    // The opening has nine moves for either side. The count also shows that the moves run printed
    // its full list before the search below relies on it.
    ASSERT_EQ(legal.size(), 9u);
    for (const std::string& move : chosen)
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << move;

    // The opening is its own image turned half round: White's choice is
    // Black's, each square k read as 51 - k.
    const std::vector<std::string> forWhite =
        ThinkMoves(RunOrvande({"think", white, "--level", "0", "--fixed-clock"}).out);
    const std::vector<std::string> forBlack =
        ThinkMoves(RunOrvande({"think", "B:W31-50:B1-20", "--level", "0", "--fixed-clock"}).out);
    // Both lists are compared entry by entry, so the two searches must agree on the order of their
    // candidates as well as on the moves.
    ASSERT_EQ(forWhite.size(), forBlack.size());
    for (std::size_t i = 0; i < forWhite.size(); ++i) {
        std::istringstream in(forBlack[i]);
        std::string turned;
        for (int square = 0; in >> square;) {
            if (!turned.empty()) turned += ' ';
            // Turning the board half round sends square k to 51 - k, so Black's "20 0 25" becomes
            // White's "31 0 26". The 0 is a mark and not a square, so it stays as it is; turned,
            // it would become 51, which is off the board.
            turned += std::to_string(square == 0 ? 0 : 51 - square);
        }
        EXPECT_EQ(forWhite[i], turned);
    }
}
