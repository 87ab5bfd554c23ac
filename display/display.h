// Colours, fill patterns, pens and screen regions; the pointer; the board and
// its pieces; the side panel and move list; the title screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/layout.h"
#include "display/texts.h"
#include "platform/graphics.h"

namespace display {

// The drawing state: the scheme's colours in force, and the square images
// every board drawing copies.
struct DrawingState {
    std::uint8_t OutlineColour = 0;
    std::uint8_t StarterColour = 0;
    std::uint8_t FrameColour = 0;
    // SquareImages[code] is the empty square (0) and the four pieces (1..4),
    // each a copy of one dark square with its frame, made by the title screen.
    std::array<platform::Image, 5> SquareImages;
    unsigned SquareImageSize = 0;
};
extern DrawingState Drawing;

constexpr platform::FillPattern EmptyPattern{0, 0, 0, 0, 0, 0, 0, 0};
constexpr platform::FillPattern StripePattern{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
constexpr platform::FillPattern HalftonePattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr platform::FillPattern SolidPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Pen roles.
constexpr std::uint8_t FramePen = 0, SecondOutlinePen = 1, EmptySquarePen = 2, SecondBlinkPen = 3,
                       StarterOutlinePen = 5;

void SetSchemeColours(std::int16_t scheme);
void SelectPen(std::uint8_t role, std::uint8_t thickness, std::int16_t scheme);
void DrawBoardBackground();

// The colour a pen role gives in a scheme, or -1 when it sets none.
int PenColour(std::uint8_t role, std::int16_t scheme);
// How many colours the scheme's screen shows (2, 4 or 16); colour indices
// are taken modulo this count.
int ColourCount(std::int16_t scheme);
// The colour itself when it shows on the background in the scheme, else the
// colour most unlike the background.
int VisibleOn(int colour, int background, std::int16_t scheme);
// SetSchemeColours makes every text follow VisibleOn against what it is
// written over. Where the colours are a drawing's own (the squares and
// pieces), this suspends the rule for its lifetime.
class NoContrastRule {
  public:
    NoContrastRule();
    ~NoContrastRule();
    NoContrastRule(const NoContrastRule&) = delete;
    NoContrastRule& operator=(const NoContrastRule&) = delete;

  private:
    platform::ContrastRule saved;
};
// A frame on the screen's background, in a colour that shows on it whatever
// pen the caller left; the pen stays.
void DrawFrame(int x1, int y1, int x2, int y2);

// The pointer, as last read.
struct MouseState {
    std::int16_t MouseX = 0, MouseY = 0, MouseButtons = 0;
};
extern MouseState Mouse;
void MouseShow();
void MouseHide();
void MouseRead(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
void MouseMoveTo(const std::int16_t& x, const std::int16_t& y);
void MouseSetRange(std::int16_t maxX, std::int16_t maxY);
// A click the board takes: the left button alone, on the board.
bool IsBoardClick(std::int16_t x, std::int16_t y, std::int16_t buttons);

// Board and pieces. The code is a one-character piece text ("0".."5").
void PaintSquare(std::string_view code, std::uint8_t row, std::uint8_t column);
void ShowSquare(std::string_view code, std::uint8_t row, std::uint8_t column,
                const BoardView& view);
void RedrawBoard(const BoardView& view);
void DrawSquareNumbers(const BoardView& view);
// Square s of the view's Board with its piece, or with the blinking cursor
// mark.
void ShowBoardSquare(std::uint8_t s, const BoardView& view);
void MarkBoardSquare(std::uint8_t s, const BoardView& view);
// Clears a screen area to the background.
void BlankArea(int x1, int y1, int x2, int y2);

// Side panel.
void DrawSideLabels(bool computerAtBottom);
// The bottom label's strip cleared; DrawSideLabels writes it again.
void ClearBottomLabel();
// "NIVEAU 2" on the panel's top line, right of the label there: the level in
// force during play.
void DrawPlayLevel(int level);
// One line of the game's record: half-moves 1 and 2, each with its shown
// origin (1) and final square (2); 0 for no move.
using RecordLine = std::array<std::array<std::uint8_t, 3>, 3>;
// The last moves of the record (lines 1..200) up to the move number.
void DrawMoveList(std::span<const RecordLine> record, int moveNumber, bool computerAtBottom);
void ShowEditorPanel(int level, const BoardView& view);
// Where the level's digit stands after its label: at 12 units, or a blank
// after the label where that is further (the 320-wide screen).
int LevelDigitX(int labelX, std::string_view label);
// The text at x, or its shorter form where the text would run past the side
// panel's frame, or past the screen's edge on a line of the whole screen:
// the 320-wide screen's panel holds 17 characters, its lines 40.
std::string_view InPanel(std::string_view text, std::string_view shorter, int x);
std::string_view OnLine(std::string_view text, std::string_view shorter, int x);
// The same for a text of the catalogue.
std::string_view InPanel(TextId id, int x);
std::string_view OnLine(TextId id, int x);
// The three lines on choosing the level, at 1, 3/2 and 2 units down.
void WriteLevelHelp(int x);
// "ORVAND (jaune) COMMENCE" or "VOUS (jaune) COMMENCEZ"; "Ordinateur en bas"
// or "Ordinateur en haut".
TextForms StarterTexts(bool computerStarts);
TextForms OrientationTexts(bool computerAtBottom);
// The same fitted to the panel from x.
std::string_view StarterText(bool computerStarts, int x);

// The thinking display of the computer's turn: the indicator drawn before
// root move i, the line of root move i (squares as shown), the computer's
// clock, the positions made after an iteration, and the panel cleared for
// the root moves, with its frame and the player labels.
void DrawThinkingIndicator(int i);
void DrawRootMoveLine(int i, int shownOrigin, int shownDestination, int score, int tieScore,
                      bool showThinking);
void DrawComputerClock(int i, std::int32_t seconds, bool computerAtBottom);
void ShowPositionsMade(std::int32_t positions);
// The same strip for the larger counts of levels 6 to 9: past seven digits
// in millions ("123.4M").
void ShowPositionsCount(std::int64_t positions);

// An iteration of levels 6 to 9 as the thinking display lists it: its depth,
// its score for the computer in hundredths of a man (or a win or a loss
// found), the positions a second, and the first moves of its line as shown
// ("32-28", "28x19").
struct IterationLine {
    int depth = 0;
    int score = 0;
    bool won = false, lost = false;
    double positionsPerSecond = 0;
    std::vector<std::string> moves;
};
// The iterations of this move, oldest first: as many of the last ones as
// stand above the indicator's strip, one a line, in the panel's columns
// (depth, score in men, speed, and as many moves of the line as the panel's
// width holds, the first always).
void DrawIterationLines(const std::vector<IterationLine>& lines);
// The texts of a line's columns: the score with two decimals where the panel
// has room, one on the 320-wide screen; the speed as "850k" or "2.3M".
std::string IterationScoreText(const IterationLine& line, bool narrow);
std::string SpeedText(double positionsPerSecond);
// The line of the positions count: 11v - 10, or between the label and the
// clock under the board where that line meets either.
int PositionsLine();
void ClearThinkingPanel(bool computerAtBottom);

// Title screen; also makes the square images every later board copies.
void TitleScreen();

}  // namespace display
