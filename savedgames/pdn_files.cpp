// Games in the standard notation on disk: the history written as PDN beside
// the saved game and at the end of the games file, and PDN games read back
// through the chooser.
#include "savedgames/pdn_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "rules/stack.h"
#include "savedgames/savedgames.h"

namespace savedgames {

namespace {

constexpr std::string_view ComputerName = "ORVAND";
// "parties", the games file's name without its extension.
constexpr std::string_view GamesBase =
    GamesFileName.substr(0, GamesFileName.size() - PdnExtension.size());
constexpr std::string_view PersonName = "VOUS";

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view end) {
    return name.size() > end.size() &&
           EqualIgnoringCase(name.substr(name.size() - end.size()), end);
}

std::string Today() {
    const platform::CalendarDate d = platform::SystemDate();
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", d.year % 10000, d.month % 100, d.day % 100);
    return text;
}

// The PDN of the history's moves; false when a move is not the legal move
// the history says it is (the history no longer follows the game).
bool HistoryMoves(const game::GameHistory& history, std::vector<PdnMove>& moves) {
    const SquareMapping mapping{history.computerIsWhite};
    std::vector<rules::MoveRecord> list;
    for (const game::HistoryMove& m : history.moves) {
        const int slots = LegalMoves(m.before, m.side, list);
        if (slots != m.captureSlots) return false;
        const bool legal = std::any_of(list.begin(), list.end(), [&](const rules::MoveRecord& r) {
            return SameMove(r, m.move, slots);
        });
        if (!legal) return false;
        moves.push_back(
            MoveToPdn(m.move, slots, list.data(), static_cast<int>(list.size()), mapping));
    }
    return true;
}

}  // namespace

bool IsGamesFileName(std::string_view name) { return EqualIgnoringCase(name, GamesBase); }

bool IsPdnFileName(std::string_view fileName) {
    return EndsWithIgnoringCase(fileName, PdnExtension);
}

// ---------------------------------------------------------------------------
// Writing.

PdnGame CurrentGame(std::string_view result) {
    const game::GameHistory& history = game::Game.History;
    const rules::Board& board = rules::Stack.BoardStack[0];
    PdnGame out;
    bool computerIsWhite = history.computerIsWhite;
    rules::Board start = history.start;
    std::uint8_t side = history.startSide;
    if (!(history.active && history.current == board && HistoryMoves(history, out.moves))) {
        // No history of this position (the editor): the position alone, with
        // the side that will move first.
        out.moves.clear();
        computerIsWhite = game::Settings.ComputerStarts != 0;
        start = board;
        side = computerIsWhite ? rules::ComputerSide : rules::HumanSide;
    } else {
        out.firstMoveNumber = history.firstMoveNumber;
    }
    const int level = std::clamp(engine::Settings.StartDepth - 1, 0, 5);
    out.tags.push_back({"Event", "Orvande, niveau " + std::to_string(level)});
    out.tags.push_back({"Date", Today()});
    out.tags.push_back({"White", std::string(computerIsWhite ? ComputerName : PersonName)});
    out.tags.push_back({"Black", std::string(computerIsWhite ? PersonName : ComputerName)});
    out.tags.push_back({"Result", std::string(result)});
    const FenPosition fen = FenFromBoard(start, computerIsWhite, side);
    if (!(fen == OpeningFen())) out.tags.push_back({"FEN", WriteFen(fen)});
    out.result = std::string(result);
    return out;
}

bool WriteSavedGame(const std::string& name, std::string* error) {
    return WriteFilesTogether({{name + std::string(SavedGameExtension), GameFileText()},
                               {name + std::string(PdnExtension), WritePdnGame(CurrentGame("*"))}},
                              error);
}

namespace {

// The number of "parties-N.pdn", 0 for any other name.
int KeptGamesFileNumber(std::string_view name) {
    if (name.size() <= GamesBase.size() + 1 + PdnExtension.size() ||
        !EqualIgnoringCase(name.substr(0, GamesBase.size()), GamesBase) ||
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

void AppendFinishedGame(std::string_view result) {
    std::string why;
    if (!AppendToGamesFile(WritePdnGame(CurrentGame(result)), &why))
        ShowFileMessage(WriteFailureMessage(why));
}

// ---------------------------------------------------------------------------
// Reading.

void ApplyPdnGame(const CheckedGame& checked) {
    rules::Stack.BoardStack[0] = checked.board;
    game::Settings.ComputerStarts = checked.computerIsWhite ? 1 : 0;
    // The numbers shown are the notation's: White's men start on 31 to 50.
    game::Settings.NumbersInverted = game::Settings.ComputerStarts;
    game::Settings.ComputerAtBottom = 0;
    game::Settings.GameLoaded = 1;
    game::Settings.RandomFirstMove = 0;
    game::Game.HumanPasses = 0;
    game::Game.MoveNumber = static_cast<std::uint8_t>(std::clamp(checked.moveNumber, 1, 255));
    for (std::size_t i = 0; i < game::Game.TakeBackBoards.size(); ++i) {
        if (i < checked.takeBack.size()) game::Game.TakeBackBoards[i] = checked.takeBack[i];
        else rules::ClearBoard(game::Game.TakeBackBoards[i]);
    }
    game::Game.TakeBackCount = static_cast<std::uint8_t>(checked.takeBack.size());
    game::Game.Draws = checked.draws;
    for (std::size_t i = 0; i < game::Game.TakeBackDraws.size(); ++i)
        game::Game.TakeBackDraws[i] =
            i < checked.takeBackDraws.size() ? checked.takeBackDraws[i] : rules::DrawState{};
    game::Game.History = checked.history;
}

std::string GameEntry(int number, const PdnGame& game) {
    auto tag = [&](std::string_view name) {
        const std::string* value = game.Tag(name);
        return value && !value->empty() ? *value : std::string("?");
    };
    return std::to_string(number) + ". " + tag("White") + " - " + tag("Black") + ", " +
           tag("Event") + ", " + tag("Date");
}

void AddPdnFiles() {
    std::string pattern = "*";
    pattern += PdnExtension;
    for (const std::string& name : platform::FindFiles(pattern)) {
        if (Chooser.FileCount >= FileListSize) break;
        if (!IsPdnFileName(name)) continue;
        const std::string base = name.substr(0, name.size() - PdnExtension.size());
        if (!IsPlainName(base)) continue;
        // NAME.pdn written beside NAME.orv holds the same game: one entry.
        bool twin = false;
        for (int i = 1; i <= Chooser.FileCount && !twin; ++i)
            twin = EqualIgnoringCase(Chooser.FileList[i], base);
        if (twin) continue;
        ++Chooser.FileCount;
        Chooser.FileList[Chooser.FileCount] = base;
        Chooser.FileNames[Chooser.FileCount] = name;
    }
}

namespace {

// The list of the file's games in a wider box of the same chooser, the
// screen under it put back afterwards. Returns the index chosen, or -1.
int ChooseGame(const std::vector<PdnGame>& games) {
    const int w = display::Layout.CellWidth, h = display::Layout.CellHeight;
    const int right = (27 * w) / 2;
    const int left = std::max(8, right - 8 * 52);
    const int characters = (right - 10 - left) / 8;

    ChooserState saved = Chooser;
    for (auto& entry : Chooser.FileList) entry.clear();
    // A longer file (the games file after many games) lists its latest ones.
    const int count = std::min<int>(static_cast<int>(games.size()), FileListSize);
    const int first = static_cast<int>(games.size()) - count;
    for (int i = 1; i <= count; ++i)
        Chooser.FileList[i] = CutToCharacters(
            GameEntry(first + i, games[static_cast<std::size_t>(first + i - 1)]), characters);
    Chooser.FileCount = count;
    Chooser.ListLeft = left;

    // The box, its title's strip and the clear after the choice.
    const int boxRight = std::max(right, ChooserRight()), boxBottom = ChooserBottom();
    platform::Image under;
    platform::GetImage(left - 5, h, boxRight, boxBottom, under);
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(left - 5, h, boxRight, boxBottom);
    // The Enter that chose the file must not choose the game as well.
    game::Game.KeyCode = 1;
    ChooseFromList();
    const bool cancelled = Chooser.ChoiceCancelled;
    const int chosen = SelectedEntry();
    platform::PutImage(left - 5, h, under, 0);

    saved.ChoiceCancelled = cancelled;
    saved.ListTop = Chooser.ListTop;
    saved.ListCursor = Chooser.ListCursor;
    Chooser = saved;
    if (cancelled || chosen < 1 || chosen > count) return -1;
    return first + chosen - 1;
}

}  // namespace

bool ReadPdnFile(const std::string& fileName) {
    std::string content;
    if (!ReadFileUpTo(fileName, MaxPdnSize, content)) {
        ShowFileMessage(CannotOpenMessage);
        return false;
    }
    if (content.size() > MaxPdnSize) {
        ShowFileMessage(TooLongMessage);
        return false;
    }
    std::vector<PdnGame> games;
    if (!ReadPdn(content, games)) {
        ShowFileMessage(BadFileMessage);
        return false;
    }
    int index = 0;
    if (games.size() > 1) {
        index = ChooseGame(games);
        if (index < 0) return false;
    }
    CheckedGame checked;
    if (!CheckPdnGame(games[static_cast<std::size_t>(index)], checked)) {
        ShowFileMessage(BadFileMessage);
        return false;
    }
    ApplyPdnGame(checked);
    return true;
}

}  // namespace savedgames
