// The game's folder: where saved games, exercises and screenshots are read and
// written. A copy started from its build tree works in the current folder; an
// installed copy in a folder of its own under the user's data folder.
#pragma once

#include <string>

namespace game {

// What decides the folder: the command line, the environment and where the
// program lies.
struct FolderSources {
    std::string option;    // --folder DIR
    std::string variable;  // ORVANDE_FOLDER
    std::string dataHome;  // XDG_DATA_HOME
    std::string home;      // HOME, or the account's home folder
    // The exercises a new folder gets: an installed copy's, or the copy of
    // them the build puts beside the program; empty when there are none.
    std::string shippedExercises;
    bool installed = false;  // the program stands in an installed tree
};

// The sources of this run: the option given, the environment, and the
// exercises the program finds from its own program file.
FolderSources ReadFolderSources(const std::string& option);

// The exercises folder of a copy installed as programFile, found by the
// layout of the installed tree, wherever that tree was put; empty when the
// program does not stand in such a tree (a build tree).
std::string InstalledExercisesOf(const std::string& programFile);
// The exercises the build copies beside the program in its build tree,
// "exercises/" there; empty when there is no such folder.
std::string BuildTreeExercisesOf(const std::string& programFile);

// The folder to work in: --folder, else ORVANDE_FOLDER, else for an
// installed copy XDG_DATA_HOME/orvande (HOME/.local/share/orvande when that
// is unset or not absolute). Empty: the current folder as it is. Sets
// `error` and returns empty when an installed copy has no home to go by.
std::string ChooseFolder(const FolderSources& sources, std::string* error);

// Creates the folder when it is missing, with the exercises copied in when
// `exercises` names a folder (each written whole), checks that it can be
// written, and makes it the current folder. On failure `error` says why in
// one line and nothing is left behind: what was created is removed again.
bool EnterFolder(const std::string& folder, const std::string& exercises, std::string* error);

// The whole start-up step. `startPath` (a file named on the command line,
// may be empty) is made absolute first so that it still names the file it
// named. Prints one line on stderr and returns false when the folder cannot
// be used.
bool EnterGameFolder(const std::string& option, std::string* startPath);

}  // namespace game
