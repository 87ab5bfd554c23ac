// Games in the standard notation on disk: the history written as PDN beside
// the saved game and at the end of the games file, and PDN games read back
// through the chooser.
#include "savedgames/pdn_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/clock.h"
#include "platform/files.h"
#include "savedgames/savedgames.h"

namespace savedgames {

namespace {

constexpr std::string_view ComputerName = "ORVAND";
// "parties", the games file's name without its extension.
constexpr std::string_view GamesBase =
    GamesFileName.substr(0, GamesFileName.size() - PdnExtension.size());
constexpr std::string_view PersonName = "VOUS";

bool EndsWithIgnoringCase(std::string_view name, std::string_view end) {
    return name.size() > end.size() &&
           SameNameIgnoringCase(name.substr(name.size() - end.size()), end);
}

std::string Today() {
    const platform::CalendarDate d = platform::SystemDate();
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", d.year % 10000, d.month % 100, d.day % 100);
    return text;
}

// The PDN of the history's moves; false when a move is not the legal move
// the history says it is (the history no longer follows the game).
bool HistoryMoves(const GameHistory& history, std::vector<PdnMove>& moves) {
    const SquareMapping mapping{history.computerIsWhite};
    for (const HistoryMove& m : history.moves) {
        const std::vector<rules::Move> list = LegalMoves(m.before, m.side);
        const bool legal = std::any_of(list.begin(), list.end(), [&](const rules::Move& r) {
            return r.length == m.move.length && r.SameMove(m.move);
        });
        if (!legal) return false;
        moves.push_back(MoveToPdn(m.move, list, mapping));
    }
    return true;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsGamesFileName(std::string_view name) { return SameNameIgnoringCase(name, GamesBase); }

bool IsPdnFileName(std::string_view fileName) {
    return EndsWithIgnoringCase(fileName, PdnExtension);
}

// ---------------------------------------------------------------------------
// Writing.

PdnGame GameAsPdn(const GameHistory& history, const rules::Board& board, bool computerStarts,
                  int level, std::string_view result) {
    PdnGame out;
    bool computerIsWhite = history.computerIsWhite;
    rules::Board start = history.start;
    std::uint8_t side = history.startSide;
    const bool fromHistory =
        history.active && history.current == board && HistoryMoves(history, out.moves);
    if (!fromHistory) {
        // No history of this position (the editor): the position alone, with
        // the side that will move first.
        out.moves.clear();
        computerIsWhite = computerStarts;
        start = board;
        side = computerIsWhite ? rules::ComputerSide : rules::HumanSide;
    } else {
        out.firstMoveNumber = history.firstMoveNumber;
    }
    out.tags.push_back({"Event", "Orvande, niveau " + std::to_string(level)});
    out.tags.push_back({"Date", Today()});
    // A game loaded from a file keeps its players' names.
    const auto name = [&](const std::string& loaded, bool white) {
        if (fromHistory && !loaded.empty()) return loaded;
        return std::string(computerIsWhite == white ? ComputerName : PersonName);
    };
    out.tags.push_back({"White", name(history.whiteName, true)});
    out.tags.push_back({"Black", name(history.blackName, false)});
    out.tags.push_back({"Result", std::string(result)});
    const FenPosition fen = FenFromBoard(start, computerIsWhite, side);
    if (!(fen == OpeningFen())) out.tags.push_back({"FEN", WriteFen(fen)});
    out.result = std::string(result);
    return out;
}

bool WriteSavedGame(const std::string& name, std::string_view savedGameText,
                    std::string_view pdnText, std::string* error) {
    return WriteFilesTogether({{name + std::string(SavedGameExtension), std::string(savedGameText)},
                               {name + std::string(PdnExtension), std::string(pdnText)}},
                              error);
}

namespace {

// The number of "parties-N.pdn", 0 for any other name.
int KeptGamesFileNumber(std::string_view name) {
    if (name.size() <= GamesBase.size() + 1 + PdnExtension.size() ||
        !SameNameIgnoringCase(name.substr(0, GamesBase.size()), GamesBase) ||
        name[GamesBase.size()] != '-' || !IsPdnFileName(name))
        return 0;
    const std::string_view digits =
        name.substr(GamesBase.size() + 1, name.size() - GamesBase.size() - 1 - PdnExtension.size());
    if (digits.size() > 6 || digits.front() == '0') return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = 10 * n + (c - '0');
    }
    return n;
}

std::string KeptGamesFileName(int number) {
    return std::string(GamesBase) + "-" + std::to_string(number) + std::string(PdnExtension);
}

}  // namespace

bool SavedGameExists(const std::string& name) {
    struct stat info {};
    return ::lstat((name + std::string(SavedGameExtension)).c_str(), &info) == 0 ||
           ::lstat((name + std::string(PdnExtension)).c_str(), &info) == 0;
}

bool AppendToGamesFile(std::string_view text, std::string* error) {
    FileRotation rotation;
    // Set aside before the games in it would be ones that F7 refuses: past
    // its size or its number of games, or refused already (a game cut short
    // by an older run), so that the new game can be read.
    rotation.readLimit = MaxPdnSize;
    rotation.full = [](std::string_view content, std::string_view added) {
        std::string after(content);
        after += added;
        std::vector<PdnGame> games;
        return !ReadPdn(after, games);
    };
    rotation.keptName = KeptGamesFileName;
    // After the highest number there, so that the numbers follow the games.
    int highest = 0;
    std::string pattern = std::string(GamesBase) + "-*" + std::string(PdnExtension);
    for (const std::string& name : platform::FindFiles(pattern))
        highest = std::max(highest, KeptGamesFileNumber(name));
    rotation.firstNumber = highest + 1;
    return AppendToFile(std::string(GamesFileName), text, error, &rotation);
}

// ---------------------------------------------------------------------------
// Reading.

std::string GameEntry(int number, const PdnGame& game) {
    auto tag = [&](std::string_view name) {
        const std::string* value = game.Tag(name);
        return value && !value->empty() ? *value : std::string("?");
    };
    return std::to_string(number) + ". " + tag("White") + " - " + tag("Black") + ", " +
           tag("Event") + ", " + tag("Date");
}

PdnStatus ReadPdnFile(const std::string& fileName, std::vector<PdnGame>& games, int* faultLine) {
    std::string content;
    if (!ReadFileUpTo(fileName, MaxPdnSize, content)) return PdnStatus::CannotOpen;
    if (content.size() > MaxPdnSize) return PdnStatus::TooLong;
    if (!ReadPdn(content, games, nullptr, faultLine)) return PdnStatus::Invalid;
    return PdnStatus::Loaded;
}

}  // namespace savedgames
