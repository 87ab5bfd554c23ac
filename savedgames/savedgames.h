// Saved games and exercises: writing, choosing and reading them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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

// Checks a whole file; fills `file` only when it passes. `faultLine` gets
// the line (from 1) where a file that does not pass goes wrong: the first
// one missing of a file cut short; 0 when the whole file is at fault (too
// large).
ReadStatus ParseGameFile(std::string_view content, GameFile& file, int* faultLine = nullptr);
// Reads the named file of the current folder and checks it as above.
ReadStatus ReadGameFile(const std::string& path, GameFile& file, int* faultLine = nullptr);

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

// What runs of the game that no longer run left half done in `folder`,
// killed while saving: files written together are all given their new
// content, or all put back as they were when that cannot be done, and the
// temporary files go.
void FinishInterruptedWrites(const std::string& folder);
// Writes `content` to a new file beside `path` and renames it over `path`,
// so that `path` is either the old file or the whole new one. A link or a
// special file in its place is refused (NotRegularReason). On failure the
// temporary file is removed and `error` says why. What killed runs left in
// the folder is finished first.
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::string* error = nullptr);
// The same for several files of one folder at once: either every file is
// replaced or, on a failure, every one is left as it was; a kill at any
// moment leaves the same choice to the next FinishInterruptedWrites.
struct FileToWrite {
    std::string path;
    std::string content;
};
bool WriteFilesTogether(const std::vector<FileToWrite>& files, std::string* error = nullptr);

// What AppendToFile does with a file that must not grow past a limit: when
// `full` says, from the file's content, that `text` may not be added, the
// file is kept under `keptName(n)`, for the first free n from
// `firstNumber` on, and begun anew with `text` alone.
struct FileRotation {
    std::size_t readLimit = 0;  // a file longer than this is full unread
    std::function<bool(std::string_view content, std::string_view text)> full;
    std::function<std::string(int n)> keptName;
    int firstNumber = 1;
};
// Adds `text` at the end of the regular file `path`, creating it, under an
// exclusive lock that other copies of the game wait for. A link, a pipe or
// any other special file is refused (the reason is NotRegularReason). On a
// failure the file is left exactly as it was.
bool AppendToFile(const std::string& path, std::string_view text, std::string* error = nullptr,
                  const FileRotation* rotation = nullptr);
constexpr std::string_view NotRegularReason = "not a regular file";

// For tests: called with the name of each step of a write before the step
// ("append: truncate"...), so that a test can stop the write there.
void SetFileStepHook(std::function<void(std::string_view step)> hook);

// Exercise lines: UTF-8 kept, older single-byte (code page 850) converted;
// cut to `maxCharacters` characters.
bool IsValidUtf8(std::string_view text);
std::string Cp850ToUtf8(std::string_view text);
std::string CutToCharacters(std::string_view utf8, int maxCharacters);

// Whether two file names are the same but for the case of their letters.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace savedgames
