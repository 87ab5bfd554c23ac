// The game as PDN, the games file at the end of a game, and the screens of
// F8, F7 and F3 that name, choose and read the files.
#include "game/saved_games.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "display/display.h"
#include "display/layout.h"
#include "game/dialogs.h"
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

void FinishGame(Session& session, Outcome outcome) {
    savedgames::GameHistory& h = session.match.History;
    if (h.finished) return;
    if (outcome == Outcome::Unfinished &&
        (!h.active || static_cast<int>(h.moves.size()) <= h.loadedMoves))
        return;
    h.finished = true;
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
    if (!savedgames::IsPlainName(name) || savedgames::IsGamesFileName(name)) {
        ShowMessage(NameRefusedMessage);
        return;
    }
    std::string why;
    if (!savedgames::WriteSavedGame(name, savedgames::GameFileText(SavedGameOf(session)),
                                    savedgames::WritePdnGame(CurrentPdnGame(session, "*")), &why))
        ShowMessage(WriteFailureMessage(why));
}

namespace {

// The .pdn files of the folder that have no saved game (or exercise) of the
// same name listed.
void AddPdnFiles(FileChooser& chooser) {
    for (const std::string& name : savedgames::PdnFileNames()) {
        if (chooser.FileCount >= FileListSize) break;
        const std::string base = name.substr(0, name.size() - savedgames::PdnExtension.size());
        // NAME.pdn written beside NAME.orv holds the same game: one entry.
        bool twin = false;
        for (int i = 1; i <= chooser.FileCount && !twin; ++i)
            twin = savedgames::SameNameIgnoringCase(chooser.FileList[i], base);
        if (twin) continue;
        ++chooser.FileCount;
        chooser.FileList[chooser.FileCount] = base;
        chooser.FileNames[chooser.FileCount] = name;
    }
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
        chooser.FileList[i] = savedgames::CutToCharacters(
            savedgames::GameEntry(first + i, games[static_cast<std::size_t>(first + i - 1)]),
            characters);
    chooser.FileCount = count;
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
    switch (savedgames::ReadPdnFile(fileName, games)) {
        case savedgames::PdnStatus::CannotOpen: ShowMessage(CannotOpenMessage); return false;
        case savedgames::PdnStatus::TooLong: ShowMessage(TooLongMessage); return false;
        case savedgames::PdnStatus::Invalid: ShowMessage(BadFileMessage); return false;
        case savedgames::PdnStatus::Loaded: break;
    }
    int index = 0;
    if (games.size() > 1) {
        index = ChooseGame(session, games);
        if (index < 0) return false;
    }
    savedgames::CheckedGame checked;
    if (!savedgames::CheckPdnGame(games[static_cast<std::size_t>(index)], checked)) {
        ShowMessage(BadFileMessage);
        return false;
    }
    ApplyPdnGame(session, checked);
    return true;
}

}  // namespace

bool ChooseAndLoadFile(Session& session) {
    FileChooser chooser;
    const std::string_view extension = session.match.Settings.ExerciseChosen
                                           ? savedgames::ExerciseExtension
                                           : savedgames::SavedGameExtension;

    // Only names the program could have written are listed, so that every
    // entry shown opens exactly the file it names.
    std::string pattern = "*";
    pattern += extension;
    // The directory gives its names in no useful order: the list is by name.
    std::vector<std::string> found = platform::FindFiles(pattern);
    std::sort(found.begin(), found.end());
    for (const std::string& name : found) {
        if (chooser.FileCount >= FileListSize) break;
        // Files from the old system carry their names in capitals.
        if (name.size() <= extension.size() ||
            !std::equal(
                extension.begin(), extension.end(),
                name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            continue;
        const std::string base = name.substr(0, name.size() - extension.size());
        if (!savedgames::IsPlainName(base)) continue;
        ++chooser.FileCount;
        chooser.FileList[chooser.FileCount] = base;
        chooser.FileNames[chooser.FileCount] = name;
    }
    AddPdnFiles(chooser);

    ChooseFromList(chooser, session.KeyCode);
    const int chosen = chooser.SelectedEntry();
    if (chooser.ChoiceCancelled || chosen < 1 || chosen > chooser.FileCount) return false;
    return ReadGameFile(session, chooser.FileNames[chosen]);
}

bool ReadGameFile(Session& session, std::string_view fileName) {
    if (savedgames::IsPdnFileName(fileName)) return ReadPdnGame(session, std::string(fileName));
    GameFile file;
    const savedgames::ReadStatus status = savedgames::ReadGameFile(std::string(fileName), file);
    if (status != savedgames::ReadStatus::Loaded) {
        ShowMessage(status == savedgames::ReadStatus::CannotOpen ? CannotOpenMessage
                                                                 : BadFileMessage);
        return false;
    }
    ApplyGameFile(session, file);
    if (file.marker == savedgames::Marker::Exercise) {
        const int w = display::Layout.CellWidth, h = display::Layout.CellHeight;
        platform::SetFillPattern(display::SolidPattern, 2);
        platform::Bar(w, h, 10 * w, 10 * h);
        platform::SetColor(15);
        // Where a line is wider than the box (the 320-wide screen), the
        // lines are broken between words and set ten pixels apart.
        const int width = 10 * w - (w + 5);
        const auto& text = session.match.ExerciseText;
        std::vector<std::string> lines(text.begin() + 1,
                                       text.begin() + 1 + savedgames::ExerciseLinesShown);
        const bool broken = std::any_of(lines.begin(), lines.end(), [width](const auto& line) {
            return platform::TextWidth(line) > width;
        });
        if (broken) lines = BrokenLines(lines, width);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int y =
                broken ? h + 5 + 10 * static_cast<int>(i) : h * static_cast<int>(i + 1) + 5;
            if (y + 8 > 10 * h) break;
            platform::OutTextXY(w + 5, y, lines[i]);
        }
        session.KeyCode = platform::ReadKey();
    }
    return true;
}

}  // namespace game
