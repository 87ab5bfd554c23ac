// The dialogs over the board: the box of a message or of F8's name, and the
// "Choisissez" list of F7 and F3.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The games of a file listed at most, its latest ones.
constexpr int FileListSize = 200;
constexpr int ListLines = 5;

// The list of a chooser and where it stands.
struct FileChooser {
    // Entries 1..FileCount: the texts shown; FileNames the names to open;
    // FullNames, where the text shown is shortened, the whole name, which
    // the message line gives while the entry is highlighted.
    std::vector<std::string> FileList{""}, FileNames{""}, FullNames{""};
    int FileCount = 0;
    int ListTop = 1;
    int ListCursor = 1;
    // The left edge of the list's text when wider than the standard box.
    int ListLeft = 0;
    // What the first line says when there is no entry.
    std::string_view Empty;
    // Set by ChooseFromList when the person left with Escape.
    bool ChoiceCancelled = false;

    // The entry under the highlight: ListTop + ListCursor - 1.
    int SelectedEntry() const;
    // One more entry.
    void Add(std::string shown, std::string name = {}, std::string full = {});
    // The text of line i of the list: the entry's, empty past the last.
    std::string_view Line(int i) const;
};

// Draws the "Choisissez" box and handles the keys until Enter or Escape.
// `keyCode` is the last key read, taken as pressed again while no other key
// comes, and left as the key that ended the choice.
void ChooseFromList(FileChooser& chooser, std::uint8_t& keyCode);
// The lowest line of the chooser's box, which holds its five lines on every
// screen, and the rightmost column of the chooser and its title: the clear
// after the choice reaches them.
int ChooserBottom();
int ChooserRight();

// A message in the box over the board until a key; the screen is put back.
void ShowMessage(std::string_view text);
// A question in the same box, answered by a key: the language's letter of
// yes (O, Y, J) or Enter is yes, any other key or a tap no; the screen is
// put back.
bool AskYesNo(std::string_view question);
// F8's box: " Nom du fichier ?" and the name typed, its first 8 characters;
// the screen is put back.
std::string AskFileName();

// The lines broken between words into lines of at most `width` pixels (a
// longer word stays whole); empty lines stay.
std::vector<std::string> BrokenLines(const std::vector<std::string>& lines, int width);

// F8 over the files of a saved game: " Remplacer NAME ? (O/N)".
std::string ReplacePrompt(std::string_view name);
// The message of a write that failed for this reason: " Erreur d'écriture",
// or " Pas un fichier ordinaire".
std::string_view WriteFailureMessage(std::string_view reason);

}  // namespace game
