// The game as PDN, the games file at the end of a game, and the screens of
// F8, F7 and F3 that name, choose and read the files.
#include "game/saved_games.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "display/display.h"
#include "display/layout.h"
#include "game/dialogs.h"
#include "game/hint.h"
#include "game/panels.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"

namespace game {

using savedgames::GameFile;

savedgames::PdnGame CurrentPdnGame(Session& session, std::string_view result) {
    const Match& m = session.match;
    const int level =
        std::clamp(engine::LevelOf(session.engine.Settings()), 0, engine::LastModernLevel);
    return savedgames::GameAsPdn(m.History, m.Board, m.Settings.ComputerStarts, level, result);
}

void ReportGameInProgress(const Match& match) {
    const savedgames::GameHistory& h = match.History;
    platform::SetGameInProgress(h.active && !h.finished &&
                                static_cast<int>(h.moves.size()) > h.loadedMoves);
}

void FinishGame(Session& session, Outcome outcome) {
    savedgames::GameHistory& h = session.match.History;
    if (h.finished) return;
    // A game left before a move was played here goes to no file, and so
    // does a game loaded that ended before it (its file had ended it).
    const bool played = h.active && static_cast<int>(h.moves.size()) > h.loadedMoves;
    if (!played && (outcome == Outcome::Unfinished || session.match.Settings.GameLoaded)) return;
    h.finished = true;
    ReportGameInProgress(session.match);
    if (!session.options.AppendFinishedGames) return;
    // The federation's scores, White's first.
    const bool personIsWhite = !h.computerIsWhite;
    const char* result = "*";
    if (outcome == Outcome::Draw) result = "1-1";
    else if (outcome == Outcome::PersonWon) result = personIsWhite ? "2-0" : "0-2";
    else if (outcome == Outcome::ComputerWon) result = personIsWhite ? "0-2" : "2-0";
    AppendGame(session, result);
}

void AppendGame(Session& session, std::string_view result) {
    std::string why;
    if (!savedgames::AppendToGamesFile(savedgames::WritePdnGame(CurrentPdnGame(session, result)),
                                       &why))
        ShowMessage(WriteFailureMessage(why));
}

void SaveGame(Session& session) {
    const std::string name = AskFileName();
    if (name.empty()) return;
    // The name chooses a path: only a plain name may, and nothing is written
    // for any other.
    if (!savedgames::IsPlainName(name)) {
        ShowMessage(display::Say(display::TextId::NameRules));
        return;
    }
    if (savedgames::IsGamesFileName(name)) {
        ShowMessage(display::Say(display::TextId::ReservedName));
        return;
    }
    if (savedgames::SavedGameExists(name) && !AskYesNo(ReplacePrompt(name))) return;
    std::string why;
    if (!savedgames::WriteSavedGame(name, savedgames::GameFileText(SavedGameOf(session)),
                                    savedgames::WritePdnGame(CurrentPdnGame(session, "*")), &why)) {
        ShowMessage(WriteFailureMessage(why));
        return;
    }
    PostNotice(session, display::Say(display::TextId::GameSaved));
}

namespace {

// Where a file refused as invalid goes wrong, on the message line.

void PostFaultLine(Session& session, int line) {
    if (line > 0)
        PostNotice(session, display::Fill(display::TextId::FaultLine, {std::to_string(line)}));
}

// The move refused as the file writes it, "12... 19-23", or the start.
void PostRefusedMove(Session& session, const savedgames::PdnGame& game, int index) {
    if (index < 0 || index >= static_cast<int>(game.moves.size())) {
        PostNotice(session, OnMessageLine(display::TextId::RefusedStart));
        return;
    }
    savedgames::FenPosition start;
    savedgames::GameStart(game, start);
    const int half = index + (start.whiteToMove ? 0 : 1);
    const std::string move = std::to_string(game.firstMoveNumber + half / 2) +
                             (half % 2 == 0 ? ". " : "... ") +
                             savedgames::PdnMoveText(game.moves[static_cast<std::size_t>(index)]);
    const display::TextForms forms = display::Forms(display::TextId::RefusedMove);
    const std::string text = display::Fill(forms.text, {move});
    const std::string shorter = display::Fill(forms.shorter, {move});
    PostNotice(session, OnMessageLine(text, shorter));
}

// Whether a name of the folder can be listed as it is: valid UTF-8 with no
// control character, so that what is shown is what is opened.
bool ShowableName(std::string_view name) {
    return savedgames::IsValidUtf8(name) && std::none_of(name.begin(), name.end(), [](char c) {
               const auto u = static_cast<unsigned char>(c);
               return u < 0x20 || u == 0x7F;
           });
}

// Whether `name` ends in `extension` in any case (files from
// the old system carry their names in capitals) and has a base before it.
bool EndsInExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() &&
           savedgames::SameNameIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

// Characters, not bytes: the names are UTF-8.
std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The end of a name that does not fit, after "..".
std::string LastCharacters(std::string_view text, std::size_t columns) {
    std::size_t keep = columns > 2 ? columns - 2 : 0, start = text.size();
    while (start > 0 && keep > 0) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) --keep;
    }
    return ".." + std::string(text.substr(start));
}

// Every file of the folder the chooser offers, by name: those ending in the
// chooser's own extension (.orv, or .dat for the exercises) or in .pdn,
// whose names can be shown; NAME.pdn beside a NAME.orv listed holds the same
// game and is one entry, the saved game. A box too narrow for the longest
// name is widened to the left as far as the list of a file's games; a name
// still longer is shown by its end, and whole on the message line.
void ListFiles(FileChooser& chooser, std::string_view own) {
    std::vector<std::string> found = platform::FindFiles("*");
    std::sort(found.begin(), found.end());
    struct Listed {
        std::string base, name;
    };
    std::vector<Listed> listed;
    std::vector<std::string> ownBases;
    for (const std::string& name : found)
        if (ShowableName(name) && EndsInExtension(name, own))
            ownBases.push_back(name.substr(0, name.size() - own.size()));
    for (const std::string& name : found) {
        if (!ShowableName(name)) continue;
        const std::string_view extension = EndsInExtension(name, own) ? own
                                           : EndsInExtension(name, savedgames::PdnExtension)
                                               ? savedgames::PdnExtension
                                               : std::string_view();
        if (extension.empty()) continue;
        const std::string base = name.substr(0, name.size() - extension.size());
        const bool twin =
            extension == savedgames::PdnExtension &&
            std::any_of(ownBases.begin(), ownBases.end(), [&](const std::string& other) {
                return savedgames::SameNameIgnoringCase(other, base);
            });
        if (!twin) listed.push_back({base, name});
    }

    // With none, the box holds what it says instead.
    std::size_t longest = listed.empty() ? Characters(display::Say(display::TextId::NoFile)) : 0;
    for (const Listed& l : listed) longest = std::max(longest, Characters(l.base));
    std::size_t columns = savedgames::NameLength;
    if (longest > columns) {
        const int w = display::Layout.CellWidth;
        const int right = (27 * w) / 2;
        chooser.ListLeft = std::max(8, right - 10 - 8 * static_cast<int>(longest));
        columns = static_cast<std::size_t>((right - 10 - chooser.ListLeft) / 8);
    }
    for (const Listed& l : listed) {
        if (Characters(l.base) <= columns) chooser.Add(l.base, l.name);
        else chooser.Add(LastCharacters(l.base, columns), l.name, l.base);
    }
    chooser.Empty = display::Say(display::TextId::NoFile);
}

// The exercise's statement over the board until a key or a tap.
void ShowStatement(Session& session) {
    const int w = display::Layout.CellWidth, h = display::Layout.CellHeight;
    platform::SetFillPattern(display::SolidPattern, 2);
    platform::Bar(w, h, 10 * w, 10 * h);
    platform::SetColor(15);
    // Where a line is wider than the box (the 320-wide screen), the lines
    // are broken between words and set ten pixels apart.
    const int width = 10 * w - (w + 5);
    const auto& text = session.match.ExerciseText;
    std::vector<std::string> lines(text.begin() + 1,
                                   text.begin() + 1 + savedgames::ExerciseLinesShown);
    const bool broken = std::any_of(lines.begin(), lines.end(), [width](const auto& line) {
        return platform::TextWidth(line) > width;
    });
    if (broken) lines = BrokenLines(lines, width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = broken ? h + 5 + 10 * static_cast<int>(i) : h * static_cast<int>(i + 1) + 5;
        if (y + 8 > 10 * h) break;
        platform::OutTextXY(w + 5, y, lines[i]);
    }
    // One code, as a key gives it, or a tap.
    session.KeyCode = platform::ReadCodeOrClick().code;
}

// A PDN game chosen as an exercise: its first comment, or else its Event,
// as the statement's lines of an exercise (no solution line).
void StatementOfGame(Match& m, const savedgames::PdnGame& game) {
    std::string text = game.comment;
    if (const std::string* event = game.Tag("Event"); text.empty() && event && *event != "?")
        text = *event;
    m.ExerciseText = {};
    const std::vector<std::string> lines = BrokenLines({text}, 8 * savedgames::ExerciseLineLength);
    for (std::size_t i = 0; i < lines.size() && i < savedgames::ExerciseLinesShown; ++i)
        m.ExerciseText[i + 1] =
            savedgames::CutToCharacters(lines[i], savedgames::ExerciseLineLength);
}

// The list of the file's games in a wider box of the same chooser, the
// screen under it put back afterwards. Returns the index chosen, or -1.
int ChooseGame(Session& session, const std::vector<savedgames::PdnGame>& games) {
    const int w = display::Layout.CellWidth, h = display::Layout.CellHeight;
    const int right = (27 * w) / 2;
    const int left = std::max(8, right - 8 * 52);
    const int characters = (right - 10 - left) / 8;

    FileChooser chooser;
    // A longer file (the games file after many games) lists its latest ones.
    const int count = std::min<int>(static_cast<int>(games.size()), FileListSize);
    const int first = static_cast<int>(games.size()) - count;
    for (int i = 1; i <= count; ++i)
        chooser.Add(savedgames::CutToCharacters(
            savedgames::GameEntry(first + i, games[static_cast<std::size_t>(first + i - 1)]),
            characters));
    chooser.ListLeft = left;

    // The box, its title's strip and the clear after the choice.
    const int boxRight = std::max(right, ChooserRight()), boxBottom = ChooserBottom();
    platform::Image under;
    platform::GetImage(left - 5, h, boxRight, boxBottom, under);
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(left - 5, h, boxRight, boxBottom);
    // The Enter that chose the file must not choose the game as well.
    session.KeyCode = 1;
    ChooseFromList(chooser, session.KeyCode);
    const int chosen = chooser.SelectedEntry();
    platform::PutImage(left - 5, h, under, 0);
    if (chooser.ChoiceCancelled || chosen < 1 || chosen > count) return -1;
    return first + chosen - 1;
}

// F7 or F3 chose a .pdn file: its game (chosen in a list when it holds
// several) is checked and loaded; a message when it cannot be.
bool ReadPdnGame(Session& session, const std::string& fileName) {
    std::vector<savedgames::PdnGame> games;
    int faultLine = 0;
    switch (savedgames::ReadPdnFile(fileName, games, &faultLine)) {
        case savedgames::PdnStatus::CannotOpen:
            ShowMessage(display::Say(display::TextId::CannotOpen));
            return false;
        case savedgames::PdnStatus::TooLong:
            ShowMessage(display::Say(display::TextId::TooLong));
            return false;
        case savedgames::PdnStatus::Invalid:
            ShowMessage(display::Say(display::TextId::BadFile));
            PostFaultLine(session, faultLine);
            return false;
        case savedgames::PdnStatus::Loaded: break;
    }
    int index = 0;
    if (games.size() > 1) {
        index = ChooseGame(session, games);
        if (index < 0) return false;
    }
    savedgames::CheckedGame checked;
    const savedgames::PdnGame& game = games[static_cast<std::size_t>(index)];
    int refused = 0;
    if (!savedgames::CheckPdnGame(game, checked, nullptr, &refused)) {
        ShowMessage(display::Say(display::TextId::BadFile));
        PostRefusedMove(session, game, refused);
        return false;
    }
    ApplyPdnGame(session, checked);
    if (session.match.Settings.ExerciseChosen) {
        StatementOfGame(session.match, game);
        if (!session.match.ExerciseText[1].empty()) ShowStatement(session);
    }
    return true;
}

}  // namespace

bool ChooseAndLoadFile(Session& session) {
    FileChooser chooser;
    ListFiles(chooser, session.match.Settings.ExerciseChosen ? savedgames::ExerciseExtension
                                                             : savedgames::SavedGameExtension);
    ChooseFromList(chooser, session.KeyCode);
    const int chosen = chooser.SelectedEntry();
    if (chooser.ChoiceCancelled || chosen < 1 || chosen > chooser.FileCount) return false;
    return ReadGameFile(session, chooser.FileNames[static_cast<std::size_t>(chosen)]);
}

bool ReadGameFile(Session& session, std::string_view fileName) {
    if (savedgames::IsPdnFileName(fileName)) return ReadPdnGame(session, std::string(fileName));
    GameFile file;
    int faultLine = 0;
    const savedgames::ReadStatus status =
        savedgames::ReadGameFile(std::string(fileName), file, &faultLine);
    if (status == savedgames::ReadStatus::CannotOpen) {
        ShowMessage(display::Say(display::TextId::CannotOpen));
        return false;
    }
    if (status != savedgames::ReadStatus::Loaded) {
        ShowMessage(display::Say(display::TextId::BadFile));
        PostFaultLine(session, faultLine);
        return false;
    }
    ApplyGameFile(session, file);
    if (file.marker == savedgames::Marker::Exercise) ShowStatement(session);
    return true;
}

}  // namespace game
