// PDN files: reading every game of a file (tags and main line), writing one.
#include <algorithm>
#include <unordered_set>

#include "savedgames/notation.h"
#include "savedgames/savedgames.h"

namespace savedgames {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 8> Results = {"2-0", "0-2", "1-1",     "0-0",
                                                     "1-0", "0-1", "1/2-1/2", "*"};
constexpr std::size_t MaxLine = 80;
constexpr std::string_view LineEnd = "\r\n";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// LF, CR LF, or CR alone as older Mac editors wrote it.
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Run(std::vector<PdnGame>& games, std::string* error, int* faultLine) {
        if (!ReadAll()) {
            if (error) *error = "line " + std::to_string(line_) + ": " + reason_;
            if (faultLine) *faultLine = line_;
            return false;
        }
        games = std::move(games_);
        return true;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::string reason_;

    std::vector<PdnGame> games_;
    bool inGame_ = false;    // a game has begun and has no result yet
    bool inMoves_ = false;   // its move text has begun
    bool ended_ = false;     // the last game read ended with a result
    int depth_ = 0;          // variations open
    int blackFirst_ = 0;     // 1 when Black makes the game's first move
    bool numbered_ = false;  // a move number fixed the numbering
    // The names of the current game's tags, so that a tag of a name it has
    // is found at once however many it has.
    std::unordered_set<std::string> tagNames_;

    bool Fail(std::string_view reason) {
        reason_ = std::string(reason);
        return false;
    }

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek(std::size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }
    char Next() {
        const char c = text_[at_++];
        if (c == '\n' || (c == '\r' && Peek() != '\n')) ++line_;
        return c;
    }

    PdnGame& Game() { return games_.back(); }

    bool BeginGame() {
        if (static_cast<int>(games_.size()) >= MaxPdnGames)
            return Fail("more than " + std::to_string(MaxPdnGames) + " games");
        games_.emplace_back();
        tagNames_.clear();
        inGame_ = true;
        inMoves_ = false;
        ended_ = false;
        numbered_ = false;
        blackFirst_ = 0;
        return true;
    }

    // Moves begin: a game without tags begins here too.
    bool BeginMoves() {
        if (ended_) return Fail("a move after the result");
        if (!inGame_ && !BeginGame()) return false;
        if (!inMoves_) {
            inMoves_ = true;
            // The side that starts comes from the position the game sets up.
            if (const std::string* fen = Game().Tag("FEN")) {
                FenPosition start;
                if (ReadFen(*fen, start)) blackFirst_ = !start.whiteToMove;
            }
        }
        return true;
    }

    // Half-move i of the game: its number and whether it is Black's.
    int TurnNumber(int halfMove) { return Game().firstMoveNumber + (halfMove + blackFirst_) / 2; }
    bool BlacksTurn(int halfMove) const { return (halfMove + blackFirst_) % 2 == 1; }

    bool ReadAll() {
        if (text_.size() > MaxPdnSize) return Fail("file longer than 1 MiB");
        if (!IsValidUtf8(text_)) return Fail("bytes that are not UTF-8");
        if (text_.substr(0, Utf8Mark.size()) == Utf8Mark) at_ = Utf8Mark.size();
        bool lineStart = true;
        while (!AtEnd()) {
            const char c = Peek();
            if (IsLineEnd(c)) {
                Next();
                lineStart = true;
                continue;
            }
            if (IsBlank(c)) {
                Next();
                continue;
            }
            const bool atLineStart = lineStart;
            lineStart = false;
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u == 0x7F) return Fail("a control character");
            if (!ReadToken(c, atLineStart)) return false;
        }
        if (depth_ > 0) return Fail("a variation not closed");
        if (games_.empty()) return Fail("no game");
        return true;
    }

    // One token starting with c, not a blank: a ';' comment runs to the end
    // of its line anywhere, a '%' escape at a line's start outside variations.
    bool ReadToken(char c, bool atLineStart) {
        if (c == ';') {
            SkipLine();
            return true;
        }
        if (depth_ > 0 && c != '{' && c != '(' && c != ')') {
            Next();  // inside a variation only its end matters
            return true;
        }
        if (c == '%' && atLineStart) {
            SkipLine();
            return true;
        }
        switch (c) {
            case '{': return SkipComment();
            case '(': return OpenVariation();
            case ')': return CloseVariation();
            case '[': return ReadTag();
            case ']': return Fail("a closing bracket without its opening one");
            case '$': return SkipNag();
            case '!':
            case '?': Next(); return true;
            case '*': Next(); return Result("*");
            case '.': return ReadEllipsis();
            case '/': return Fail("the /FEN/ command is not supported");
            default: break;
        }
        if (IsDigit(c)) return ReadNumberToken();
        return Fail(std::string("unexpected character '") + c + "'");
    }

    bool OpenVariation() {
        Next();
        if (depth_ == 0 && !inMoves_) return Fail("a variation before the moves");
        ++depth_;
        return true;
    }

    bool CloseVariation() {
        Next();
        if (depth_ == 0) return Fail("a closing parenthesis without its opening one");
        --depth_;
        return true;
    }

    bool SkipNag() {
        Next();
        if (!IsDigit(Peek())) return Fail("a $ annotation without its number");
        while (IsDigit(Peek())) Next();
        return true;
    }

    // "1. ... 19-23": White's move left out.
    bool ReadEllipsis() {
        std::size_t dots = 0;
        while (Peek() == '.') Next(), ++dots;
        if (dots != 3) return Fail("dots without a move number");
        return Ellipsis();
    }

    void SkipLine() {
        while (!AtEnd() && !IsLineEnd(Peek())) Next();
    }

    bool SkipComment() {
        const int opened = line_;
        Next();
        const std::size_t start = at_;
        while (!AtEnd() && Peek() != '}') Next();
        if (AtEnd()) {
            line_ = opened;
            return Fail("a comment not closed");
        }
        // The game's first comment is kept, an exercise's statement; cut at
        // a character's start.
        if (inGame_ && !ended_ && depth_ == 0 && Game().comment.empty()) {
            std::size_t kept = std::min(at_ - start, MaxCommentKept);
            while (kept > 0 && start + kept < at_ &&
                   (static_cast<unsigned char>(text_[start + kept]) & 0xC0) == 0x80)
                --kept;
            Game().comment = Blanked(text_.substr(start, kept));
        }
        Next();
        return true;
    }

    // Runs of blanks and line ends as single blanks, none at either end.
    static std::string Blanked(std::string_view text) {
        std::string out;
        for (char c : text) {
            if (IsBlank(c)) {
                if (!out.empty() && out.back() != ' ') out += ' ';
            } else {
                out += c;
            }
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    bool ReadTag() {
        Next();  // '['
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Next();
        std::string name;
        if (!IsLetter(Peek())) return Fail("a tag without a name");
        while (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '_') name += Next();
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Next();
        if (Peek() != '"') return Fail("tag " + name + " without a value");
        Next();
        std::string value;
        for (;;) {
            if (AtEnd() || IsLineEnd(Peek())) return Fail("the value of " + name + " not closed");
            const char c = Next();
            if (c == '"') break;
            if (c == '\\' && (Peek() == '"' || Peek() == '\\')) {
                value += Next();
                continue;
            }
            value += c;
        }
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Next();
        if (Peek() != ']') return Fail("a bracket not closed");
        Next();
        // Tags after a game's moves or result begin the next game, and so
        // does a tag the game already has (a game without moves nor result).
        if (!inGame_ || inMoves_ || tagNames_.contains(name))
            if (!BeginGame()) return false;
        tagNames_.insert(name);
        Game().tags.push_back({std::move(name), std::move(value)});
        return true;
    }

    bool Result(std::string_view result) {
        if (ended_) return Fail("a result after the result");
        if (!inGame_ && !BeginGame()) return false;
        Game().result = std::string(result);
        inGame_ = false;
        inMoves_ = false;
        ended_ = true;
        return true;
    }

    // "1. ... 19-23": no White move before Black's first one.
    bool Ellipsis() {
        if (!BeginMoves()) return false;
        if (!Game().moves.empty()) return Fail("'...' in the middle of the game");
        blackFirst_ = true;
        return true;
    }

    // Digits: a move number ("12." "12..."), a move ("32-28" "26x37x48") or a
    // result ("2-0" "1/2-1/2").
    bool ReadNumberToken() {
        const std::size_t start = at_;
        std::size_t end = at_;
        while (end < text_.size() &&
               (IsDigit(text_[end]) || text_[end] == '-' || text_[end] == 'x' ||
                text_[end] == 'X' || text_[end] == ':' || text_[end] == '/'))
            ++end;
        const std::string_view token = text_.substr(start, end - start);
        for (std::string_view r : Results)
            if (token == r) {
                at_ = end;
                return Result(r);
            }
        // A move number: digits and one or three dots.
        std::size_t digits = 0;
        while (digits < token.size() && IsDigit(token[digits])) ++digits;
        if (digits == token.size() && Peek(digits) == '.') {
            int number = 0;
            for (std::size_t i = 0; i < digits; ++i) {
                number = 10 * number + (token[i] - '0');
                if (number > 100000) return Fail("a move number too large");
            }
            at_ = end;
            std::size_t dots = 0;
            while (Peek() == '.') Next(), ++dots;
            if (dots != 1 && dots != 3) return Fail("a badly written move number");
            return MoveNumber(number, dots == 3);
        }
        at_ = end;
        return ReadMove(token);
    }

    bool MoveNumber(int number, bool black) {
        if (!BeginMoves()) return false;
        PdnGame& game = Game();
        const int half = static_cast<int>(game.moves.size());
        if (!numbered_ && half == 0) {
            // The first number sets the count; "1." before the first move of
            // a position where Black starts is taken as it is meant.
            numbered_ = true;
            game.firstMoveNumber = number;
            if (black) blackFirst_ = true;
            return true;
        }
        numbered_ = true;
        if (number != TurnNumber(half) || black != BlacksTurn(half))
            return Fail("a move number out of order");
        return true;
    }

    bool ReadMove(std::string_view token) {
        PdnMove move;
        char separator = 0;
        std::size_t i = 0;
        for (;;) {
            if (i >= token.size() || !IsDigit(token[i])) return Fail("a badly written move");
            int square = 0;
            std::size_t digits = 0;
            while (i < token.size() && IsDigit(token[i])) {
                square = 10 * square + (token[i] - '0');
                if (++digits > 2) return Fail("a square outside 1 to 50");
                ++i;
            }
            if (square < 1 || square > 50) return Fail("a square outside 1 to 50");
            move.squares.push_back(square);
            if (move.squares.size() > rules::MaxCaptures + 1) return Fail("a capture too long");
            if (i == token.size()) break;
            const char s = token[i] == 'X' || token[i] == ':' ? 'x' : token[i];
            if (s == '/') return Fail("a badly written move");
            if (separator != 0 && s != separator) return Fail("a badly written move");
            separator = s;
            ++i;
        }
        if (move.squares.size() < 2) return Fail("an incomplete move");
        move.capture = separator == 'x';
        // A quiet move goes somewhere ("1-01" would write back as the result 1-1).
        if (!move.capture && (move.squares.size() > 2 || move.squares[0] == move.squares[1]))
            return Fail("a badly written move");
        if (!BeginMoves()) return false;
        if (static_cast<int>(Game().moves.size()) >= MaxPdnMoves)
            return Fail("more than " + std::to_string(MaxPdnMoves) + " half-moves");
        Game().moves.push_back(std::move(move));
        return true;
    }
};

std::string Escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out;
}

void AppendTag(std::string& out, std::string_view name, std::string_view value) {
    out += '[';
    out += name;
    out += " \"";
    out += Escaped(value);
    out += "\"]";
    out += LineEnd;
}

// A comment in its braces, on one line; a brace inside would end it or
// open another.
std::string Comment(std::string_view text) {
    std::string out = "{ ";
    for (char c : text) out += c == '{' || c == '}' || c == '\n' || c == '\r' ? ' ' : c;
    return out + " }";
}

// Words joined by blanks into lines of at most MaxLine characters.
class LineFiller {
  public:
    explicit LineFiller(std::string& out) : out_(out) {}
    void Add(const std::string& word) {
        if (!line_.empty() && line_.size() + 1 + word.size() > MaxLine) Flush();
        if (!line_.empty()) line_ += ' ';
        line_ += word;
    }
    void Flush() {
        if (line_.empty()) return;
        out_ += line_;
        out_ += LineEnd;
        line_.clear();
    }

  private:
    std::string& out_;
    std::string line_;
};

}  // namespace

const std::string* PdnGame::Tag(std::string_view name) const {
    for (const PdnTag& tag : tags)
        if (tag.name == name) return &tag.value;
    return nullptr;
}

bool ReadPdn(std::string_view text, std::vector<PdnGame>& games, std::string* error,
             int* faultLine) {
    Reader reader(text);
    return reader.Run(games, error, faultLine);
}

bool GameStart(const PdnGame& game, FenPosition& start, std::string* error) {
    const std::string* fen = game.Tag("FEN");
    if (!fen) {
        start = OpeningFen();
        return true;
    }
    std::string why;
    FenPosition read;
    if (ReadFen(*fen, read, &why) && PositionCanOccur(read, &why)) {
        start = read;
        return true;
    }
    if (error) *error = "FEN: " + why;
    return false;
}

std::string WritePdnGame(const PdnGame& game, const PdnNotes& notes) {
    constexpr std::array<std::string_view, 4> Named = {"Event", "Date", "White", "Black"};
    constexpr std::array<std::string_view, 8> Written = {"Event",  "Date",     "White", "Black",
                                                         "Result", "GameType", "FEN",   "SetUp"};
    std::string out;
    for (std::string_view name : Named) {
        const std::string* value = game.Tag(name);
        AppendTag(out, name,
                  value            ? std::string_view(*value)
                  : name == "Date" ? "????.??.??"
                                   : "?");
    }
    // The terminator closes the move text, so it must be one a reader takes.
    const auto isResult = [](const std::string* r) {
        return r && std::find(Results.begin(), Results.end(), *r) != Results.end();
    };
    const std::string* resultTag = game.Tag("Result");
    const std::string result = isResult(&game.result) ? game.result
                               : isResult(resultTag)  ? *resultTag
                                                      : std::string("*");
    AppendTag(out, "Result", result);
    AppendTag(out, "GameType", "20");

    FenPosition start = OpeningFen();
    if (const std::string* fen = game.Tag("FEN");
        fen && ReadFen(*fen, start) && !(start == OpeningFen()))
        AppendTag(out, "FEN", WriteFen(start));
    for (const PdnTag& tag : game.tags)
        if (std::find(Written.begin(), Written.end(), tag.name) == Written.end())
            AppendTag(out, tag.name, tag.value);
    out += LineEnd;

    LineFiller lines(out);
    const bool blackFirst = !start.whiteToMove;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const std::size_t turn = i + (blackFirst ? 1 : 0);
        const std::string number = std::to_string(game.firstMoveNumber + turn / 2);
        std::string word = PdnMoveText(game.moves[i]);
        if (turn % 2 == 0) word = number + ". " + word;
        // Black's first move in the compact form of PDN 3.0, "12... 19-23":
        // other readers refuse "12. ... 19-23".
        else if (i == 0) word = number + "... " + word;
        if (i < notes.moves.size()) {
            word += notes.moves[i].strength;
            lines.Add(word);
            if (!notes.moves[i].comment.empty()) lines.Add(Comment(notes.moves[i].comment));
        } else {
            lines.Add(word);
        }
    }
    if (!notes.closing.empty()) lines.Add(Comment(notes.closing));
    lines.Add(result);
    lines.Flush();
    out += LineEnd;
    return out;
}

}  // namespace savedgames
