// Saved games and exercises: writing, choosing and reading them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.h"
#include "rules/draws.h"

namespace savedgames {

constexpr int ExerciseLines = 9;  // lines of an exercise statement

// ---------------------------------------------------------------------------
// The file layer: no screen, no keys, no game. Tests and the fuzz target
// call it.

constexpr std::string_view SavedGameExtension = ".orv";
constexpr std::string_view ExerciseExtension = ".dat";
constexpr int NameLength = 8;          // characters of a typed name kept
constexpr int TakeBackLinesRead = 20;  // entries 0..19 are read back
constexpr int ExerciseLinesShown = 8;
constexpr int ExerciseLineLength = 50;          // characters, not bytes
constexpr std::size_t MaxFileSize = 16 * 1024;  // a real file has under 2 KiB

// The search's per-ply tables end at ply rules::PlyCount - 1 (21), and the
// replies to a capture at the horizon go two plies beyond it.
constexpr std::uint8_t MaxCaptureHorizon = rules::PlyCount - 3;
constexpr std::uint8_t MaxTakeBackCount = 20;

enum class Marker { SavedGame, Exercise, Other };

// A saved game or an exercise as its file holds it: read from a file that
// passed its checks, or made by the game to be written.
struct GameFile {
    rules::Board board{};
    // SearchDepth, CaptureHorizon, WideThreshold, LevelPlyAllowance,
    // MaterialMargin, MoveNumber, TakeBackCount.
    std::array<std::uint8_t, 7> numbers{};
    // '0' or '1': ShowThinking, a reserved flag, SetupDone, GameMode,
    // ComputerStarts, '1', RandomFirstMove, ComputerAtBottom,
    // NumbersInverted, HumanPasses, PositionPrepared.
    std::array<char, 11> flags{};
    Marker marker = Marker::Other;
    // The take-back boards after "*", at most TakeBackLinesRead read; written
    // up to the first empty one.
    std::vector<rules::Board> takeBack;
    // The draw counts after the empty line behind the take-back boards, when
    // there are some and they read.
    bool drawsRead = false;
    rules::DrawState draws{};
    std::array<std::string, ExerciseLines + 1> text{};  // after "#", UTF-8
};

enum class ReadStatus {
    Loaded,
    CannotOpen,  // missing, unreadable, a folder...
    TooLarge,
    NotText,    // control characters: a binary file
    Truncated,  // fewer than ten lines
    BadBoard,   // line 1 or a take-back line is not a board
    BadNumber,  // a number out of its range
    BadFlags,   // fewer than eleven flag characters
};

// Checks a whole file; fills `file` only when it passes.
ReadStatus ParseGameFile(std::string_view content, GameFile& file);
// Reads the named file of the current folder and checks it as above.
ReadStatus ReadGameFile(const std::string& path, GameFile& file);

// Reads a plain file whole, or its first `limit` + 1 bytes when it is longer.
bool ReadFileUpTo(const std::string& path, std::size_t limit, std::string& content);

// The saved-game layout of a game, lines ended by CR LF.
std::string GameFileText(const GameFile& file);
// A take-back entry that holds no position: no piece on any square.
bool IsEmptyEntry(const rules::Board& board);

// A typed name that may name a file: 1..8 letters, digits, '-' or '_'.
bool IsPlainName(std::string_view name);
// The name kept from a typed line: its first 8 characters.
std::string_view KeptName(std::string_view line);

// Removes from `folder` the temporary files that runs of the game which no
// longer run left behind, killed while saving.
void RemoveStaleTemporaries(const std::string& folder);
// Writes `content` to a new file beside `path` and renames it over `path`,
// so that `path` is either the old file or the whole new one. On failure the
// temporary file is removed and `error` says why. Stale temporaries of the
// folder go first.
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::string* error = nullptr);
// The same for several files at once: either every file is replaced or, on
// a failure, every one is left as it was.
struct FileToWrite {
    std::string path;
    std::string content;
};
bool WriteFilesTogether(const std::vector<FileToWrite>& files, std::string* error = nullptr);

// Exercise lines: UTF-8 kept, older single-byte (code page 850) converted;
// cut to `maxCharacters` characters.
bool IsValidUtf8(std::string_view text);
std::string Cp850ToUtf8(std::string_view text);
std::string CutToCharacters(std::string_view utf8, int maxCharacters);

// Whether two file names are the same but for the case of their letters.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace savedgames
