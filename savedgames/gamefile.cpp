// The saved-game layout: checking a file, putting it into the game state, and
// writing the game in it. Nothing here draws or reads keys.
#include <algorithm>

#include "savedgames/savedgames.h"

namespace savedgames {

namespace {

constexpr char DosEndOfFile = 0x1A;
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr int HeaderLines = 10;

// Splits a text file into lines, CR LF or LF. Refuses control characters
// other than tab, so that binary files go no further: `lines` then ends
// before the line that holds one.
bool SplitLines(std::string_view content, std::vector<std::string_view>& lines) {
    if (content.substr(0, Utf8Mark.size()) == Utf8Mark) content.remove_prefix(Utf8Mark.size());
    // Old editors ended a text file with Ctrl-Z; nothing after it counts.
    if (auto eof = content.find(DosEndOfFile); eof != std::string_view::npos)
        content = content.substr(0, eof);
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const auto c = static_cast<unsigned char>(content[i]);
        if (c == '\n') {
            std::size_t end = i;
            if (end > start && content[end - 1] == '\r') --end;
            lines.push_back(content.substr(start, end - start));
            start = i + 1;
        } else if (c == '\r') {
            if (i + 1 >= content.size() || content[i + 1] != '\n') return false;
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return false;
        }
    }
    if (start < content.size()) lines.push_back(content.substr(start));
    return true;
}

// The first five characters as a decimal number, leading blanks skipped; a
// text that is not a number gives 0. Returns -1 above a byte.
int NumberOfLine(std::string_view line) {
    std::string_view digits = line.substr(0, 5);
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    if (digits.empty()) return 0;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = 10 * value + (c - '0');
    }
    return value > 255 ? -1 : value;
}

void AppendLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

}  // namespace

bool IsEmptyEntry(const rules::Board& board) {
    // Emptied entries hold no piece (the game clears them to empty squares).
    for (int k = 1; k <= 50; ++k)
        if (board[k] != rules::EmptySquare && board[k] != '\0') return false;
    return true;
}

namespace {

// After the header of a saved game: board lines up to the first empty line
// or the end, at most 20 (a board without a piece is an empty entry too, and
// ends the list), then the draw counts after the first empty line. False for
// a line that is not a board, with its index in `badLine`.
bool ReadTakeBackAndCounts(const std::vector<std::string_view>& lines, GameFile& parsed,
                           std::size_t& badLine) {
    std::size_t next = HeaderLines;
    while (static_cast<int>(parsed.takeBack.size()) < TakeBackLinesRead && next < lines.size() &&
           !lines[next].empty()) {
        rules::Board entry;
        badLine = next;
        if (!rules::BoardFromText(lines[next], entry)) return false;
        if (IsEmptyEntry(entry)) break;
        parsed.takeBack.push_back(entry);
        ++next;
    }
    // The count says how many of them a take-back may walk through; a count
    // past the boards read walks no further than they go.
    parsed.numbers[6] = static_cast<std::uint8_t>(
        std::min<int>(parsed.numbers[6], static_cast<int>(parsed.takeBack.size())));
    // The draw counts follow the first empty line. A reader without them
    // stops there; lines there that are not counts are left as it leaves
    // them, and the game counts from its position.
    const auto blank = std::find(lines.begin() + static_cast<long>(next), lines.end(), "");
    if (blank != lines.end()) {
        std::string section;
        for (auto line = blank + 1; line != lines.end(); ++line) {
            section.append(*line);
            section += '\n';
        }
        parsed.drawsRead = rules::DrawStateFromText(section, parsed.draws);
    }
    return true;
}

// After the header of an exercise: the statement, in one encoding for the
// whole of it (UTF-8 when every line is).
void ReadStatement(const std::vector<std::string_view>& lines, GameFile& parsed) {
    std::size_t next = HeaderLines;
    bool utf8 = true;
    for (std::size_t i = next; i < next + ExerciseLines && i < lines.size(); ++i)
        utf8 = utf8 && IsValidUtf8(lines[i]);
    for (int i = 1; i <= ExerciseLines; ++i, ++next) {
        if (next >= lines.size()) break;  // a shorter statement: the rest stays empty
        parsed.text[i] = utf8 ? CutToCharacters(lines[next], ExerciseLineLength)
                              : Cp850ToUtf8(lines[next].substr(0, ExerciseLineLength));
    }
}

}  // namespace

ReadStatus ParseGameFile(std::string_view content, GameFile& file, int* faultLine) {
    // The line at fault, index `index` of the file's lines.
    const auto fail = [faultLine](ReadStatus status, std::size_t index) {
        if (faultLine) *faultLine = static_cast<int>(index) + 1;
        return status;
    };
    if (content.size() > MaxFileSize) {
        if (faultLine) *faultLine = 0;
        return ReadStatus::TooLarge;
    }
    std::vector<std::string_view> lines;
    if (!SplitLines(content, lines)) return fail(ReadStatus::NotText, lines.size());
    if (lines.size() < HeaderLines) return fail(ReadStatus::Truncated, lines.size());

    GameFile parsed;
    if (!rules::BoardFromText(lines[0], parsed.board)) return fail(ReadStatus::BadBoard, 0);

    for (std::size_t i = 0; i < 7; ++i) {
        const int value = NumberOfLine(lines[1 + i]);
        if (value < 0) return fail(ReadStatus::BadNumber, 1 + i);
        parsed.numbers[i] = static_cast<std::uint8_t>(value);
    }
    if (parsed.numbers[1] > MaxCaptureHorizon) return fail(ReadStatus::BadNumber, 2);
    if (parsed.numbers[6] > MaxTakeBackCount) return fail(ReadStatus::BadNumber, 7);

    if (lines[8].size() < parsed.flags.size()) return fail(ReadStatus::BadFlags, 8);
    std::copy_n(lines[8].begin(), parsed.flags.size(), parsed.flags.begin());

    const std::string_view marker = lines[9].substr(0, 5);
    parsed.marker = marker == "*"   ? Marker::SavedGame
                    : marker == "#" ? Marker::Exercise
                                    : Marker::Other;

    if (parsed.marker == Marker::SavedGame) {
        std::size_t badLine = 0;
        if (!ReadTakeBackAndCounts(lines, parsed, badLine))
            return fail(ReadStatus::BadBoard, badLine);
    } else if (parsed.marker == Marker::Exercise) {
        ReadStatement(lines, parsed);
    }
    file = std::move(parsed);
    return ReadStatus::Loaded;
}

std::string GameFileText(const GameFile& file) {
    std::string out;
    AppendLine(out, file.board.Text());
    for (std::uint8_t n : file.numbers) AppendLine(out, std::to_string(n));
    AppendLine(out, std::string_view(file.flags.data(), file.flags.size()));
    AppendLine(out, "*");
    for (const rules::Board& board : file.takeBack) {
        if (IsEmptyEntry(board)) break;
        AppendLine(out, board.Text());
    }
    // An empty line, where a reader of the boards alone stops, then the counts.
    AppendLine(out, "");
    const std::string draws = rules::DrawStateText(file.draws);
    for (std::size_t start = 0, end = draws.find('\n'); end != std::string::npos;
         start = end + 1, end = draws.find('\n', start))
        AppendLine(out, std::string_view(draws).substr(start, end - start));
    return out;
}

std::string_view KeptName(std::string_view line) { return line.substr(0, NameLength); }

bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > NameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// ---------------------------------------------------------------------------
// Text of the exercise statements.

namespace {

// The length of the UTF-8 sequence at the start of `text`, 0 if invalid.
std::size_t SequenceLength(std::string_view text) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
    } else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Code page 850, bytes 0x80..0xFF.
constexpr std::array<std::uint16_t, 128> Cp850High{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string Cp850ToUtf8(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        AppendUtf8(out, c < 0x80 ? c : Cp850High[c - 0x80]);
    }
    return out;
}

std::string CutToCharacters(std::string_view utf8, int maxCharacters) {
    std::size_t end = 0;
    for (int n = 0; n < maxCharacters && end < utf8.size(); ++n) {
        const std::size_t length = SequenceLength(utf8.substr(end));
        end += length == 0 ? 1 : length;
    }
    return std::string(utf8.substr(0, end));
}

}  // namespace savedgames
