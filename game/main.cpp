// The entry point: the game in its window, the headless run that scripts it,
// and the command-line tools.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "display/texts.h"
#include "engine/settings.h"
#include "game/choices.h"
#include "game/command_line.h"
#include "game/commands_engine.h"
#include "game/commands_review.h"
#include "game/commands_rules.h"
#include "game/folder.h"
#ifndef __EMSCRIPTEN__
#include "game/dxp.h"
#include "game/hub.h"
#endif
#include "game/main_loop.h"
#include "game/session.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/png.h"
#include "savedgames/savedgames.h"

namespace {

// The name under which the game's own option errors are reported.
constexpr const char* GameCommand = "game";

// The pace of the search's clock: the option, else ORVANDE_PACE (an empty
// one is as none), else the period's. Returns the exit code of a usage
// error, or 0.
int ChoosePace(const game::ScannedArguments& scanned, engine::Engine& engine) {
    std::string setting;
    if (const auto text = scanned.Value("--pace")) {
        setting = *text;
    } else {
        const char* variable = std::getenv("ORVANDE_PACE");
        if (variable == nullptr || *variable == 0) return 0;
        setting = variable;
    }
    const auto pace = game::ParsePace(setting);
    if (!pace)
        return game::UsageError(GameCommand,
                                "pace must be period, real or fixed, not '" + setting + "'");
    engine.SetPace(*pace);
    return 0;
}

// The language of the texts: the option, else ORVANDE_LANG, else the
// desktop's. Returns the exit code of a usage error, or 0.
int ChooseLanguage(const game::ScannedArguments& scanned) {
    const auto variable = [](const char* name) -> std::optional<std::string_view> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return value;
    };
    const display::LanguageSources sources{scanned.Value("--lang"), variable("ORVANDE_LANG"),
                                           variable("LC_ALL"), variable("LC_MESSAGES"),
                                           variable("LANG")};
    std::string bad;
    const auto language = display::ChooseLanguage(sources, &bad);
    if (!language)
        return game::UsageError(GameCommand, (scanned.Has("--lang") ? "--lang" : "ORVANDE_LANG") +
                                                 std::string(" must be fr, en or nl, not '") + bad +
                                                 "'");
    display::SetLanguage(*language);
    return 0;
}

// The script of the headless run. Returns the exit code of a usage error, or 0.
int LoadScriptFile(const std::string& scriptPath) {
    // A folder opens as a stream that reads nothing: the script would be empty.
    std::error_code ignored;
    std::ifstream in;
    if (std::filesystem::is_regular_file(scriptPath, ignored))
        in.open(scriptPath, std::ios::binary);
    if (!in.is_open())
        return game::UsageError(
            GameCommand, "cannot read the script '" + scriptPath + "' (not a readable file)");
    // Read no further than a line too long, which LoadScript refuses: the
    // memory taken stays that of the lines a script may have.
    std::string text;
    std::size_t lineLength = 0;
    char buffer[4096];
    while (lineLength <= platform::headless::MaxScriptLine + 1 && in) {
        in.read(buffer, sizeof buffer);
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            lineLength = buffer[i] == '\n' ? 0 : lineLength + 1;
            text += buffer[i];
        }
    }
    if (in.bad())
        return game::UsageError(
            GameCommand, "cannot read the script '" + scriptPath + "' (not a readable file)");
    std::string why;
    if (!platform::headless::LoadScript(text, &why))
        return game::UsageError(GameCommand, scriptPath + ": " + why);
    return 0;
}

// Whether the screenshot can go to `path`: nothing there yet, or a regular
// file (a pipe would hold the run at its end).
bool ScreenshotPathUsable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

int RunGameFromOptions(int argc, char** argv) {
    constexpr game::KnownOption options[] = {{"--headless", false},   {"--script", true},
                                             {"--screenshot", true},  {"--adapter", true},
                                             {"--clock", true},       {"--pace", true},
                                             {"--help", false},       {"--version", false},
                                             {"--folder", true},      {"--no-draw-rules", false},
                                             {"--no-history", false}, {"--fullscreen", false},
                                             {"--lang", true}};
    game::ScannedArguments scanned;
    const std::string error = game::ScanArguments(argc, argv, options, scanned);
    if (!error.empty()) return game::UsageError(GameCommand, error);
    if (!scanned.words.empty())
        return game::UsageError(GameCommand, "unexpected '" + std::string(scanned.words[0]) + "'");
    if (scanned.Has("--help")) {
        game::PrintUsage();
        return 0;
    }
    if (scanned.Has("--version")) {
        game::PrintVersion();
        return 0;
    }
    if (const int code = ChooseLanguage(scanned)) return code;
    const bool headless = scanned.Has("--headless");
    const auto session = std::make_unique<game::Session>();
    session->options.AppendFinishedGames = !scanned.Has("--no-history");
    const std::string scriptPath(scanned.Value("--script").value_or(""));
    std::string screenshotPath(scanned.Value("--screenshot").value_or(""));
    game::ClockTime clock{12, 0, 0};
    if (const auto adapter = scanned.Value("--adapter")) {
        // An empty name would fall back to ORVANDE_ADAPTER: refuse it as well.
        if (adapter->empty() || !platform::SelectAdapter(*adapter))
            return game::UsageError(GameCommand, "unknown adapter '" + std::string(*adapter) +
                                                     "' (vga, ega, ega64, herc, cga, mcga)");
    }
    if (const int code = ChoosePace(scanned, session->engine)) return code;
    // The draw rules are on unless the option or ORVANDE_DRAW_RULES=0 turns them off.
    const char* drawRules = std::getenv("ORVANDE_DRAW_RULES");
    if (scanned.Has("--no-draw-rules") || (drawRules != nullptr && std::string(drawRules) == "0"))
        session->options.DrawRules = false;
    if (const auto text = scanned.Value("--clock")) {
        const auto parsed = game::ParseClock(*text);
        if (!parsed)
            return game::UsageError(GameCommand,
                                    "--clock wants HH:MM:SS from 00:00:00 to "
                                    "23:59:59, not '" +
                                        std::string(*text) + "'");
        clock = *parsed;
    }
    if (!headless &&
        (scanned.Has("--script") || scanned.Has("--screenshot") || scanned.Has("--clock")))
        return game::UsageError(GameCommand, "--script, --screenshot and --clock need --headless");
    if (headless && scanned.Has("--fullscreen"))
        return game::UsageError(GameCommand, "--fullscreen is for the window, not --headless");
    if (scanned.Has("--fullscreen")) platform::SetFullScreen(true);
    if (scanned.Has("--screenshot") && screenshotPath.empty())
        return game::UsageError(GameCommand, "--screenshot needs a file name");
    if (!ScreenshotPathUsable(screenshotPath))
        return game::UsageError(GameCommand, "cannot write the screenshot to '" + screenshotPath +
                                                 "' (not a regular file)");
    if (headless) {
        platform::UseBackend(platform::Backend::Headless);
        platform::headless::SetClock(clock.hour, clock.minute, clock.second);
        if (scanned.Has("--script"))
            if (const int code = LoadScriptFile(scriptPath)) return code;
    }
    // Saved games, exercises and screenshots live in the game's folder.
    const std::string folder(scanned.Value("--folder").value_or(""));
    if (scanned.Has("--folder") && folder.empty())
        return game::UsageError(GameCommand, "--folder needs a folder name");
    if (!game::EnterGameFolder(folder, &screenshotPath)) return 1;

    // Saves go to the current folder: what killed runs left half done there
    // is finished or undone.
    savedgames::FinishInterruptedWrites(".");
    // The first game's set-up starts from the choices of the last run.
    session->options.ChoicesFile = std::string(game::ChoicesFileName);
    session->Choices = game::ReadChoices(session->options.ChoicesFile);
    int code = 0;
    try {
        code = game::RunGame(*session);
    } catch (const platform::ProgramExit& exit) {
        code = exit.code;
    } catch (const platform::ScriptEnded&) {
        code = 0;
    }
    if (headless && !screenshotPath.empty()) {
        std::string why;
        if (!platform::WritePng(screenshotPath, &why)) {
            std::fprintf(stderr, "orvande: %s: %s: %s\n", GameCommand, screenshotPath.c_str(),
                         why.c_str());
            return 1;
        }
    }
    platform::CloseGraph();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file size limit (ulimit -f) fails as a full disk
    // does, and is handled as one, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc >= 2) {
        const std::string command = argv[1];
        if (command == "moves") return game::RunMovesCommand(argc - 1, argv + 1);
        if (command == "perft") return game::RunPerftCommand(argc - 1, argv + 1);
        if (command == "fen") return game::RunFenCommand(argc - 1, argv + 1);
        if (command == "eval") return game::RunEvalCommand(argc - 1, argv + 1);
        if (command == "think") return game::RunThinkCommand(argc - 1, argv + 1);
        if (command == "bench") return game::RunBenchCommand(argc - 1, argv + 1);
        if (command == "review") return game::RunReviewCommand(argc - 1, argv + 1);
#ifndef __EMSCRIPTEN__
        if (command == "hub") return game::RunHubCommand(argc - 1, argv + 1);
        if (command == "dxp") return game::RunDxpCommand(argc - 1, argv + 1);
#endif
    }
    return RunGameFromOptions(argc, argv);
}
