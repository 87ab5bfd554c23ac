// The entry point: the game in its window, the headless run that scripts it,
// and the command-line tools.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/commands_engine.h"
#include "game/commands_rules.h"
#include "game/main_loop.h"
#include "game/state.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/png.h"

namespace {

void Usage() {
    std::fputs(
        "usage: orvande [--adapter vga|ega|ega64|herc|cga|mcga] [--no-draw-rules]\n"
        "       orvande --headless --script FILE [--screenshot FILE.png]\n"
        "               [--clock HH:MM:SS] [--adapter NAME]\n"
        "       orvande moves POS --side human|computer\n"
        "       orvande perft POS DEPTH --side human|computer\n"
        "       orvande eval POS\n"
        "       orvande think POS --level L [--move-number N] [--loaded] [--fixed-clock]\n"
        "       orvande bench\n",
        stderr);
}

int RunGameFromOptions(int argc, char** argv) {
    bool headless = false;
    std::string scriptPath, screenshotPath, adapter;
    int hour = 12, minute = 0, second = 0;
    if (const char* rules = std::getenv("ORVANDE_DRAW_RULES"); rules && !std::strcmp(rules, "0"))
        game::DrawRules = false;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "orvande: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (!std::strcmp(argv[i], "--headless")) headless = true;
        else if (!std::strcmp(argv[i], "--script")) scriptPath = value("--script");
        else if (!std::strcmp(argv[i], "--screenshot")) screenshotPath = value("--screenshot");
        else if (!std::strcmp(argv[i], "--adapter")) adapter = value("--adapter");
        else if (!std::strcmp(argv[i], "--no-draw-rules")) game::DrawRules = false;
        else if (!std::strcmp(argv[i], "--clock")) {
            if (std::sscanf(value("--clock"), "%d:%d:%d", &hour, &minute, &second) != 3) {
                std::fputs("orvande: --clock wants HH:MM:SS\n", stderr);
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--help")) {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "orvande: unknown option %s\n", argv[i]);
            Usage();
            return 2;
        }
    }
    if (!adapter.empty() && !platform::SelectAdapter(adapter)) {
        std::fprintf(stderr, "orvande: unknown adapter '%s' (vga, ega, ega64, herc, cga, mcga)\n",
                     adapter.c_str());
        return 1;
    }
    if (headless) {
        platform::UseBackend(platform::Backend::Headless);
        platform::headless::SetClock(hour, minute, second);
        if (!scriptPath.empty()) {
            std::ifstream in(scriptPath, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "orvande: cannot read %s\n", scriptPath.c_str());
                return 2;
            }
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            if (!platform::headless::LoadScript(text.str(), &error)) {
                std::fprintf(stderr, "orvande: %s: %s\n", scriptPath.c_str(), error.c_str());
                return 2;
            }
        }
    } else if (!scriptPath.empty() || !screenshotPath.empty()) {
        std::fputs("orvande: --script and --screenshot need --headless\n", stderr);
        return 2;
    }

    int code = 0;
    try {
        code = game::RunGame();
    } catch (const platform::ProgramExit& exit) {
        code = exit.code;
    } catch (const platform::ScriptEnded&) {
        code = 0;
    }
    if (headless && !screenshotPath.empty()) {
        std::string error;
        if (!platform::WritePng(screenshotPath, &error)) {
            std::fprintf(stderr, "orvande: %s: %s\n", screenshotPath.c_str(), error.c_str());
            return 1;
        }
    }
    platform::CloseGraph();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::string command = argv[1];
        if (command == "moves") return game::RunMovesCommand(argc - 1, argv + 1);
        if (command == "perft") return game::RunPerftCommand(argc - 1, argv + 1);
        if (command == "eval") return game::RunEvalCommand(argc - 1, argv + 1);
        if (command == "think") return game::RunThinkCommand(argc - 1, argv + 1);
        if (command == "bench") return game::RunBenchCommand(argc - 1, argv + 1);
    }
    return RunGameFromOptions(argc, argv);
}
