// The colours of each display scheme, the pens, and the board's background;
// the layout and the drawing state.
#include "display/display.h"

namespace display {

ScreenLayout Layout;
DrawingState Drawing;

namespace {

struct SchemeColours {
    std::uint8_t outline, starter, frame;
};

// Pen colours by role 0, 1, 2, 3; role 1 may stand for OutlineColour.
constexpr int OutlineRole = -1;
struct PenColours {
    int frame, secondOutline, emptySquare, secondBlink;
};

// The two-colour schemes (Hercules, EGA monochrome, MCGA) share one set:
// white pieces and frames on black dark squares, the light squares white.
constexpr SchemeColours MonochromeColours{0, 1, 1};
constexpr PenColours MonochromePens{0, 1, 0, 1};

bool SchemeColoursOf(std::int16_t scheme, SchemeColours& colours) {
    switch (scheme) {
        case 0: colours = MonochromeColours; return true;
        // The starter's pieces yellow as on VGA: every text calls them so.
        case 1: colours = {2, 14, 15}; return true;
        case 2: colours = {12, 14, 15}; return true;
        case 3: colours = MonochromeColours; return true;
        case 4: colours = {2, 1, 1}; return true;
        case 5: colours = MonochromeColours; return true;
        default: return false;
    }
}

bool PensOf(std::int16_t scheme, PenColours& pens) {
    switch (scheme) {
        case 0: pens = MonochromePens; return true;
        case 1: pens = {3, 2, 1, 3}; return true;
        case 2: pens = {15, OutlineRole, 10, 13}; return true;
        case 3: pens = MonochromePens; return true;
        case 4: pens = {0, 2, 1, 2}; return true;
        // Two colours only: the CGA pens would come out black on black.
        case 5: pens = MonochromePens; return true;
        default: return false;
    }
}

}  // namespace

int ColourCount(std::int16_t scheme) {
    switch (scheme) {
        case 0:
        case 3:
        case 5: return 2;
        case 4: return 4;
        default: return 16;
    }
}

int VisibleOn(int colour, int background, std::int16_t scheme) {
    const int mask = ColourCount(scheme) - 1;
    if ((colour & mask) != (background & mask)) return colour;
    return (background & mask) == mask ? 0 : mask;
}

namespace {

int SchemeContrast(int pen, int background) { return VisibleOn(pen, background, Layout.GraphMode); }

}  // namespace

NoContrastRule::NoContrastRule() : saved(platform::GetContrastRule()) {
    platform::SetContrastRule(nullptr);
}
NoContrastRule::~NoContrastRule() { platform::SetContrastRule(saved); }

void DrawFrame(int x1, int y1, int x2, int y2) {
    const int pen = platform::GetColor();
    platform::SetColor(VisibleOn(pen, 0, Layout.GraphMode));
    platform::Rectangle(x1, y1, x2, y2);
    platform::SetColor(pen);
}

int PenColour(std::uint8_t role, std::int16_t scheme) {
    // The starter's pieces are outlined in their own colour: their fills are
    // bounded by it.
    if (role == StarterOutlinePen) {
        SchemeColours colours{};
        return SchemeColoursOf(scheme, colours) ? colours.starter : -1;
    }
    PenColours pens{};
    if (!PensOf(scheme, pens)) return -1;
    switch (role) {
        case FramePen: return pens.frame;
        case SecondOutlinePen:
            return pens.secondOutline == OutlineRole ? Drawing.OutlineColour : pens.secondOutline;
        case EmptySquarePen: return pens.emptySquare;
        case SecondBlinkPen: return pens.secondBlink;
        default: return -1;
    }
}

void SetSchemeColours(std::int16_t scheme) {
    // Every text shows on what it is written over.
    platform::SetContrastRule(SchemeContrast);
    SchemeColours colours{};
    if (!SchemeColoursOf(scheme, colours)) return;
    Drawing.OutlineColour = colours.outline;
    Drawing.StarterColour = colours.starter;
    Drawing.FrameColour = colours.frame;
}

void SelectPen(std::uint8_t role, std::uint8_t thickness, std::int16_t scheme) {
    const int colour = PenColour(role, scheme);
    if (colour >= 0) platform::SetColor(colour);
    if (thickness == 0) platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
    else if (thickness == 1) platform::SetLineStyle(platform::SolidLn, 0, platform::ThickWidth);
}

void DrawBoardBackground() {
    const std::int16_t scheme = Layout.GraphMode;
    const int right = 10 * Layout.CellWidth, bottom = 10 * Layout.CellHeight;
    SetSchemeColours(scheme);
    // What an earlier game left inside would stop the flood: clear it first.
    platform::SetFillPattern(SolidPattern, 0);
    platform::Bar(1, 1, right - 1, bottom - 1);
    platform::SetFillPattern(SolidPattern, 3);
    SelectPen(SecondOutlinePen, 0, scheme);
    platform::Rectangle(0, 0, right, bottom);
    // Bounded by the outline just drawn; in the colour schemes that is
    // OutlineColour, in the two-colour ones the pen differs from it.
    platform::FloodFill(1, 1, platform::GetColor());
}

}  // namespace display
