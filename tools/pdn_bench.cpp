// The speed of the PDN reader on files of every shape near its size limit:
// the games file full of games, one game of many tags, long comments, deep
// variations, many annotations... For each, the best time of a few reads.
// A benchmark, not a test: it prints figures and checks nothing.
//
//   orvande_pdn_bench [FILE.pdn ...]     # the shapes below, or the files given
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "savedgames/notation.h"
#include "savedgames/savedgames.h"

namespace {

using savedgames::MaxPdnSize;

// Repeats `piece(i)` while the text stays within the reader's size limit.
std::string Fill(const std::string& head, const std::function<std::string(int)>& piece,
                 const std::string& tail = "") {
    std::string text = head;
    for (int i = 0;; ++i) {
        const std::string next = piece(i);
        if (text.size() + next.size() + tail.size() > MaxPdnSize) break;
        text += next;
    }
    return text + tail;
}

// The games file as the game writes it: games of 60 moves, until full.
std::string GamesFile() {
    savedgames::PdnGame game;
    game.tags = {{"Event", "Orvande, niveau 2"},
                 {"Date", "2026.12.23"},
                 {"White", "VOUS"},
                 {"Black", "ORVAND"}};
    game.result = "*";
    for (int i = 0; i < 30; ++i) {
        game.moves.push_back({{32, 28}, false});
        game.moves.push_back({{19, 23}, false});
    }
    const std::string one = savedgames::WritePdnGame(game);
    std::string text;
    for (int i = 0; i < savedgames::MaxPdnGames && text.size() + one.size() <= MaxPdnSize; ++i)
        text += one;
    return text;
}

struct Shape {
    const char* name;
    std::string text;
};

std::vector<Shape> Shapes() {
    return {
        {"games-file", GamesFile()},
        {"distinct-tags",
         Fill(
             "", [](int i) { return "[Tag" + std::to_string(i) + " \"v\"]\n"; }, "*\n")},
        {"repeated-tags", Fill(
                              "", [](int) { return std::string("[Event \"v\"]\n"); }, "*\n")},
        {"long-tag-value", Fill(
                               "[Event \"", [](int) { return std::string("abcdefgh"); }, "\"]\n*")},
        {"long-comment", Fill(
                             "1. 32-28 {", [](int) { return std::string("abcdefgh"); }, "} *")},
        {"line-comments", Fill(
                              "", [](int) { return std::string("; a comment\n"); }, "*")},
        {"deep-variation", "1. 32-28 " + std::string(MaxPdnSize / 2 - 8, '(') +
                               std::string(MaxPdnSize / 2 - 8, ')') + " *"},
        {"annotations", Fill(
                            "1. 32-28 ", [](int) { return std::string("$1 ! ? "); }, "*")},
        {"variation-moves",
         Fill(
             "1. 32-28 (", [](int i) { return std::to_string(i + 1) + ". 33-29 "; }, ") *")},
        {"digits", Fill("", [](int) { return std::string("1111111111"); })},
        {"blanks", Fill(
                       "", [](int) { return std::string(" \t\r\n"); }, "*")},
    };
}

void Measure(const std::string& name, const std::string& text) {
    constexpr int Reads = 5;
    double best = 1e30;
    std::size_t games = 0;
    std::string error;
    for (int i = 0; i < Reads; ++i) {
        std::vector<savedgames::PdnGame> read;
        error.clear();
        const auto start = std::chrono::steady_clock::now();
        savedgames::ReadPdn(text, read, &error);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        games = read.size();
    }
    std::printf("%-16s %8zu bytes %9.2f ms  %s\n", name.c_str(), text.size(), best,
                error.empty() ? (std::to_string(games) + " games").c_str() : error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::string text;
            if (!savedgames::ReadFileUpTo(argv[i], MaxPdnSize, text)) {
                std::fprintf(stderr, "orvande_pdn_bench: cannot read %s\n", argv[i]);
                return 1;
            }
            Measure(argv[i], text);
        }
        return 0;
    }
    for (const Shape& shape : Shapes()) Measure(shape.name, shape.text);
    return 0;
}
