// The adapters, the framebuffer and its drawing state, and the raster
// operations. Everything is clipped to the screen: no coordinates, however
// wild, write outside the framebuffer.
#include "platform/font.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "platform/backend.h"
#include "platform/internal.h"

namespace platform {

namespace detail {

namespace {

constexpr Adapter Adapters[] = {
    {"vga", VGA, 2, 640, 480, 16},     {"ega", EGA, 1, 640, 350, 16},
    {"ega64", EGA64, 1, 640, 350, 16}, {"herc", HercMono, 0, 720, 348, 2},
    {"cga", CGA, 4, 320, 200, 4},      {"mcga", MCGA, 5, 640, 480, 2},
};

constexpr std::array<Rgb, 16> StandardPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

const Adapter* selected = nullptr;
bool selectionMade = false;

Framebuffer frame;
std::uint64_t generation = 0;
bool open = false;
int mask = 15;

}  // namespace

const Adapter* FindAdapter(std::string_view name) {
    for (const Adapter& a : Adapters)
        if (name.size() == std::char_traits<char>::length(a.name) &&
            strncasecmp(name.data(), a.name, name.size()) == 0)
            return &a;
    return nullptr;
}

const Adapter* ChosenAdapter() {
    if (selectionMade) return selected;
    const char* env = std::getenv("ORVANDE_ADAPTER");
    if (env == nullptr || *env == 0) return &Adapters[0];
    return FindAdapter(env);
}

Framebuffer& Frame() { return frame; }
void FrameChanged() { ++generation; }
std::uint64_t FrameGeneration() { return generation; }
bool GraphicsOpen() { return open; }
int ColourMask() { return mask; }

}  // namespace detail

using detail::Frame;
using detail::FrameChanged;

namespace {

// The one drawing state.
int drawColour = 15;
FillPattern fillPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
int fillColour = 15;
int lineThickness = NormWidth;
ContrastRule contrastRule = nullptr;

int result = GrOk;
std::string errorText;
const detail::Adapter* current = nullptr;

std::vector<TextEvent> textLog;
constexpr std::size_t TextLogLimit = 1 << 16;

inline bool Inside(int x, int y) {
    const Framebuffer& f = Frame();
    return x >= 0 && y >= 0 && x < f.width && y < f.height;
}

inline void Plot(int x, int y, int colour) {
    Framebuffer& f = Frame();
    if (x >= 0 && y >= 0 && x < f.width && y < f.height)
        f.pixels[static_cast<std::size_t>(y) * f.width + x] = static_cast<std::uint8_t>(colour);
}

inline int FillAt(int x, int y) {
    const std::uint8_t row = fillPattern[static_cast<unsigned>(y) & 7u];
    return (row >> (7 - (static_cast<unsigned>(x) & 7u))) & 1u ? fillColour : 0;
}

void ResetState() {
    drawColour = detail::ColourMask();
    fillPattern.fill(0xFF);
    fillColour = detail::ColourMask();
    lineThickness = NormWidth;
}

// A solid horizontal run, clipped.
void Span(int x1, int x2, int y, int colour) {
    const Framebuffer& f = Frame();
    if (y < 0 || y >= f.height) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, f.width - 1);
    for (int x = x1; x <= x2; ++x) Plot(x, y, colour);
}

void Column(int x, int y1, int y2, int colour) {
    const Framebuffer& f = Frame();
    if (x < 0 || x >= f.width) return;
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, f.height - 1);
    for (int y = y1; y <= y2; ++y) Plot(x, y, colour);
}

// The outline pixels of an ellipse, each once, with the parametric angle
// (degrees, counter-clockwise from the right, y up) at which it lies.
struct ArcPixel {
    int dx, dy;
    double angle;
};

std::vector<ArcPixel> EllipseOutline(int xr, int yr) {
    std::vector<std::pair<int, int>> quarter;  // dx >= 0, dy >= 0 (dy up)
    if (xr == 0 || yr == 0) {
        for (int d = 0; d <= xr; ++d) quarter.push_back({d, 0});
        for (int d = 0; d <= yr; ++d) quarter.push_back({0, d});
    } else {
        // Walk both axes so that steep and flat parts have no gaps.
        for (int dx = 0; dx <= xr; ++dx) {
            const double t = 1.0 - (double(dx) * dx) / (double(xr) * xr);
            quarter.push_back({dx, int(std::lround(yr * std::sqrt(std::max(0.0, t))))});
        }
        for (int dy = 0; dy <= yr; ++dy) {
            const double t = 1.0 - (double(dy) * dy) / (double(yr) * yr);
            quarter.push_back({int(std::lround(xr * std::sqrt(std::max(0.0, t)))), dy});
        }
    }
    std::vector<ArcPixel> all;
    all.reserve(quarter.size() * 4);
    for (auto [qx, qy] : quarter)
        for (int sx : {1, -1})
            for (int sy : {1, -1}) {
                const int dx = sx * qx, dy = sy * qy;
                double angle =
                    std::atan2(double(dy) / std::max(yr, 1), double(dx) / std::max(xr, 1)) * 180.0 /
                    M_PI;
                if (angle < 0) angle += 360.0;
                all.push_back({dx, dy, angle});
            }
    std::sort(all.begin(), all.end(), [](const ArcPixel& a, const ArcPixel& b) {
        return a.dx != b.dx ? a.dx < b.dx : a.dy < b.dy;
    });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const ArcPixel& a, const ArcPixel& b) {
                              return a.dx == b.dx && a.dy == b.dy;
                          }),
              all.end());
    return all;
}

// A pen dot: one pixel, or a plus of five for thick lines.
void Dot(int x, int y) {
    Plot(x, y, drawColour);
    if (lineThickness == ThickWidth) {
        Plot(x - 1, y, drawColour);
        Plot(x + 1, y, drawColour);
        Plot(x, y - 1, drawColour);
        Plot(x, y + 1, drawColour);
    }
}

}  // namespace

namespace detail {

void OpenFrame(const Adapter& adapter) {
    Framebuffer& f = Frame();
    f.width = adapter.width;
    f.height = adapter.height;
    f.pixels.assign(static_cast<std::size_t>(f.width) * f.height, 0);
    f.palette = StandardPalette;
    if (adapter.colours == 2) {
        f.palette[1] = {0xFF, 0xFF, 0xFF};
    } else if (adapter.colours == 4) {
        f.palette[1] = {0x00, 0xAA, 0x00};
        f.palette[2] = {0xAA, 0x00, 0x00};
        f.palette[3] = {0xAA, 0x55, 0x00};
    }
    mask = adapter.colours - 1;
    open = true;
    current = &adapter;
    ResetState();
    FrameChanged();
}

void CloseFrame() {
    open = false;
    current = nullptr;
}

}  // namespace detail

bool SelectAdapter(std::string_view name) {
    if (name.empty()) {
        detail::selectionMade = false;
        return true;
    }
    const detail::Adapter* a = detail::FindAdapter(name);
    if (a == nullptr) return false;
    detail::selected = a;
    detail::selectionMade = true;
    return true;
}

void DetectGraph(int& driver, int& mode) {
    const detail::Adapter* a = current ? current : detail::ChosenAdapter();
    if (a == nullptr) {
        result = GrNotDetected;
        return;
    }
    driver = a->driver;
    mode = a->mode;
}

void InitGraph(int& driver, int& mode, const char*) {
    const detail::Adapter* a = detail::ChosenAdapter();
    if (a == nullptr) {
        result = GrNotDetected;
        const char* env = std::getenv("ORVANDE_ADAPTER");
        errorText = std::string("unknown adapter '") + (env ? env : "") +
                    "' in ORVANDE_ADAPTER (vga, ega, ega64, herc, cga, mcga)";
        return;
    }
    if (CurrentBackend() == Backend::Window) {
        if (detail::WindowIsOpen()) detail::WindowClose();
        detail::OpenFrame(*a);
        std::string why;
        if (!detail::WindowOpen(&why)) {
            detail::CloseFrame();
            result = GrNotDetected;
            errorText = "cannot open the window: " + why;
            return;
        }
    } else if (CurrentBackend() == Backend::Browser) {
        detail::OpenFrame(*a);
        std::string why;
        if (!detail::BrowserOpen(&why)) {
            detail::CloseFrame();
            result = GrNotDetected;
            errorText = "cannot show the page: " + why;
            return;
        }
    } else {
        detail::OpenFrame(*a);
    }
    result = GrOk;
    errorText.clear();
    driver = a->driver;
    mode = a->mode;
}

int GraphResult() { return result; }

std::string GraphErrorText() {
    if (result == GrOk) return "no error";
    return errorText.empty() ? "graphics not initialised" : errorText;
}

int GetMaxX() { return Frame().width - 1; }
int GetMaxY() { return Frame().height - 1; }

void SetGraphMode(int) {
    // Every adapter has the one resolution of its table; switching mode clears
    // the screen and the drawing state as the hardware would.
    if (!detail::GraphicsOpen()) return;
    std::fill(Frame().pixels.begin(), Frame().pixels.end(), 0);
    ResetState();
    FrameChanged();
}

void CloseGraph() {
    if (detail::WindowIsOpen()) detail::WindowClose();
    if (detail::BrowserIsOpen()) detail::BrowserClose();
    detail::CloseFrame();
}

void SetColor(int colour) { drawColour = colour & detail::ColourMask(); }
int GetColor() { return drawColour; }

void SetLineStyle(int, unsigned, int thickness) {
    lineThickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void SetFillPattern(const FillPattern& pattern, int colour) {
    fillPattern = pattern;
    fillColour = colour & detail::ColourMask();
}

void PutPixel(int x, int y, int colour) {
    Plot(x, y, colour & detail::ColourMask());
    FrameChanged();
}

int GetPixel(int x, int y) {
    if (!Inside(x, y)) return 0;
    const Framebuffer& f = Frame();
    return f.pixels[static_cast<std::size_t>(y) * f.width + x];
}

void Bar(int x1, int y1, int x2, int y2) {
    const Framebuffer& f = Frame();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, f.width - 1);
    y2 = std::min(y2, f.height - 1);
    // Row by row over the clipped area: the search's display clears its
    // strips for every root move.
    Framebuffer& target = Frame();
    for (int y = y1; y <= y2; ++y) {
        std::uint8_t colours[8];
        for (int x = 0; x < 8; ++x) colours[x] = static_cast<std::uint8_t>(FillAt(x, y));
        std::uint8_t* line = &target.pixels[static_cast<std::size_t>(y) * target.width];
        for (int x = x1; x <= x2; ++x) line[x] = colours[x & 7];
    }
    FrameChanged();
}

void Rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Thick lines are centred on the outline; the corners are filled.
    const int half = lineThickness == ThickWidth ? 1 : 0;
    for (int d = -half; d <= half; ++d) {
        Span(x1 - half, x2 + half, y1 + d, drawColour);
        Span(x1 - half, x2 + half, y2 + d, drawColour);
        Column(x1 + d, y1 - half, y2 + half, drawColour);
        Column(x2 + d, y1 - half, y2 + half, drawColour);
    }
    FrameChanged();
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    xRadius = std::abs(xRadius);
    yRadius = std::abs(yRadius);
    // Radii beyond the 16-bit coordinates of the game are cut there.
    xRadius = std::min(xRadius, 0x7FFF);
    yRadius = std::min(yRadius, 0x7FFF);
    auto norm = [](int a) { return ((a % 360) + 360) % 360; };
    const bool full = endAngle - startAngle >= 360 || endAngle - startAngle <= -360 ||
                      (startAngle != endAngle && norm(startAngle) == norm(endAngle));
    const double s = norm(startAngle);
    double span = norm(endAngle) - s;
    if (span < 0) span += 360.0;
    const double eps = 1e-9;
    for (const ArcPixel& p : EllipseOutline(xRadius, yRadius)) {
        double rel = p.angle - s;
        if (rel < 0) rel += 360.0;
        if (full || rel <= span + eps) Dot(x + p.dx, y - p.dy);
    }
    // The two end points exactly where the angles put them.
    if (!full) {
        for (int a : {startAngle, endAngle}) {
            const double r = a * M_PI / 180.0;
            Dot(x + int(std::lround(xRadius * std::cos(r))),
                y - int(std::lround(yRadius * std::sin(r))));
        }
    }
    FrameChanged();
}

void Circle(int x, int y, int radius) { Ellipse(x, y, 0, 360, radius, radius); }

void FloodFill(int x, int y, int border) {
    border &= detail::ColourMask();
    Framebuffer& f = Frame();
    if (!Inside(x, y) || GetPixel(x, y) == border) return;
    // The region first, then the paint: the fill may write the border colour
    // itself, so painting while searching would not terminate cleanly.
    static std::vector<std::uint8_t> inRegion;
    static std::vector<int> region;
    inRegion.assign(f.pixels.size(), 0);
    region.clear();
    const int w = f.width;
    auto visit = [&](int px, int py) {
        if (!Inside(px, py)) return;
        const std::size_t i = static_cast<std::size_t>(py) * w + px;
        if (inRegion[i] || f.pixels[i] == border) return;
        inRegion[i] = 1;
        region.push_back(static_cast<int>(i));
    };
    visit(x, y);
    for (std::size_t next = 0; next < region.size(); ++next) {
        const int i = region[next];
        const int px = i % w, py = i / w;
        visit(px + 1, py);
        visit(px - 1, py);
        visit(px, py + 1);
        visit(px, py - 1);
    }
    for (const int i : region) f.pixels[i] = static_cast<std::uint8_t>(FillAt(i % w, i / w));
    FrameChanged();
}

int TextWidth(std::string_view text) {
    return 8 * static_cast<int>(detail::Utf8ToCodePage(text).size());
}

void SetContrastRule(ContrastRule rule) { contrastRule = rule; }
ContrastRule GetContrastRule() { return contrastRule; }

void OutTextXY(int x, int y, std::string_view text) {
    const std::vector<std::uint8_t> codes = detail::Utf8ToCodePage(text);
    int colour = drawColour;
    if (contrastRule != nullptr) {
        // The background: the colour most of the text's cells hold now.
        std::array<int, 256> count{};
        const int width = 8 * static_cast<int>(codes.size());
        for (int row = y; row < y + 8; ++row)
            for (int column = x; column < x + width; ++column)
                if (Inside(column, row)) ++count[GetPixel(column, row)];
        const int background =
            static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
        colour = contrastRule(drawColour, background) & detail::ColourMask();
    }
    for (std::size_t i = 0; i < codes.size(); ++i)
        detail::DrawGlyph(x + 8 * static_cast<int>(i), y, codes[i], colour);
    // A long session writes the clock every second: keep the log bounded.
    if (textLog.size() >= TextLogLimit)
        textLog.erase(textLog.begin(), textLog.begin() + TextLogLimit / 2);
    textLog.push_back({x, y, colour, std::string(text)});
    FrameChanged();
}

// An image: width and height as two little-endian 16-bit words, then one
// palette index a pixel, row by row.
unsigned ImageSize(int x1, int y1, int x2, int y2) {
    const unsigned w = static_cast<unsigned>(std::abs(x2 - x1)) + 1;
    const unsigned h = static_cast<unsigned>(std::abs(y2 - y1)) + 1;
    return 4 + w * h;
}

void GetImage(int x1, int y1, int x2, int y2, Image& buffer) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // A screen copy is never larger than the screen's own size allows.
    x2 = std::min(x2, x1 + 0xFFFE);
    y2 = std::min(y2, y1 + 0xFFFE);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    buffer.assign(4 + static_cast<std::size_t>(w) * h, 0);
    buffer[0] = static_cast<std::uint8_t>(w & 0xFF);
    buffer[1] = static_cast<std::uint8_t>(w >> 8);
    buffer[2] = static_cast<std::uint8_t>(h & 0xFF);
    buffer[3] = static_cast<std::uint8_t>(h >> 8);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            buffer[4 + static_cast<std::size_t>(row) * w + col] =
                static_cast<std::uint8_t>(GetPixel(x1 + col, y1 + row));
}

void PutImage(int x, int y, const Image& buffer, int op) {
    if (buffer.size() < 4) return;
    const int w = buffer[0] | (buffer[1] << 8), h = buffer[2] | (buffer[3] << 8);
    if (buffer.size() < 4 + static_cast<std::size_t>(w) * h) return;
    const int m = detail::ColourMask();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const int px = x + col, py = y + row;
            if (!Inside(px, py)) continue;
            const int src = buffer[4 + static_cast<std::size_t>(row) * w + col] & m;
            const int dst = GetPixel(px, py);
            int out = src;
            switch (op) {
                case 1: out = dst ^ src; break;
                case 2: out = dst | src; break;
                case 3: out = dst & src; break;
                case 4: out = ~src & m; break;
                default: break;
            }
            Plot(px, py, out);
        }
    FrameChanged();
}

const Framebuffer& Screen() { return Frame(); }

const std::vector<TextEvent>& TextLog() { return textLog; }
void ClearTextLog() { textLog.clear(); }

}  // namespace platform
