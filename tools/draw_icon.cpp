// Draws the desktop icon of the game at build time: the starter's yellow man,
// painted by the board's own square painting on a headless VGA screen, cut
// out of its square (the black around it becomes transparent) and scaled up
// pixel by pixel to each size.
//
//   orvande_draw_icon SIZE FILE.png [SIZE FILE.png ...]
#include <png.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "game/command_line.h"
#include "game/main_loop.h"
#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// The piece seen from the square's corner: it spans 29 x 28 pixels, 23 to the
// right of and 17 below it; the icon's source is the 32 x 32 around it.
constexpr int Source = 32, PieceLeft = 23 - 16, PieceTop = 5;

// The starter's man painted as the board shows it, on an inner square so that
// nothing of it is clipped, cut out of its square.
std::vector<Rgba> DrawPiece() {
    constexpr std::uint8_t row = 1, column = 1;
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
    display::PaintSquare("2", row, column);

    const int left = column * display::Layout.CellWidth + PieceLeft;
    const int top = row * display::Layout.CellHeight + PieceTop;
    const int piece = display::Drawing.StarterColour;
    const platform::Framebuffer& screen = platform::Screen();
    auto at = [&](int x, int y) {
        return screen.pixels[static_cast<std::size_t>(top + y) * screen.width + left + x];
    };

    // Transparent: what the border reaches without crossing the piece's
    // colour, the black of the square around the piece; not the black ring
    // inside it nor the black of its shading.
    std::vector<bool> outside(Source * Source, false);
    std::vector<std::pair<int, int>> pending;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= Source || y >= Source) return;
        const std::size_t i = static_cast<std::size_t>(y) * Source + x;
        if (outside[i] || at(x, y) == piece) return;
        outside[i] = true;
        pending.emplace_back(x, y);
    };
    for (int k = 0; k < Source; ++k) {
        reach(k, 0);
        reach(k, Source - 1);
        reach(0, k);
        reach(Source - 1, k);
    }
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        reach(x + 1, y);
        reach(x - 1, y);
        reach(x, y + 1);
        reach(x, y - 1);
    }

    std::vector<Rgba> pixels(Source * Source);
    for (int y = 0; y < Source; ++y) {
        for (int x = 0; x < Source; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * Source + x;
            const platform::Rgb c = screen.palette[at(x, y) & 15];
            pixels[i] = outside[i] ? Rgba{0, 0, 0, 0} : Rgba{c.r, c.g, c.b, 255};
        }
    }
    return pixels;
}

// Nearest-neighbour: whole multiples for 64, 128 and 256, every other pixel
// doubled for 48.
std::vector<Rgba> Scale(const std::vector<Rgba>& piece, int size) {
    std::vector<Rgba> icon(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon[static_cast<std::size_t>(y) * size + x] =
                piece[static_cast<std::size_t>(y * Source / size) * Source + x * Source / size];
    return icon;
}

bool WriteRgbaPng(const std::string& path, int size, const std::vector<Rgba>& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        auto* row = const_cast<Rgba*>(pixels.data() + static_cast<std::size_t>(y) * size);
        png_write_row(png, reinterpret_cast<png_bytep>(row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fputs("usage: orvande_draw_icon SIZE FILE.png [SIZE FILE.png ...]\n", stderr);
        return 2;
    }
    platform::UseBackend(platform::Backend::Headless);
    platform::SelectAdapter("vga");
    if (!game::StartGraphics()) {
        std::fprintf(stderr, "orvande_draw_icon: %s\n", platform::GraphErrorText().c_str());
        return 1;
    }
    const std::vector<Rgba> piece = DrawPiece();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::optional<int> parsed = game::ParseNumber(argv[i], Source, 1024);
        if (!parsed) {
            std::fprintf(stderr, "orvande_draw_icon: size %s out of range\n", argv[i]);
            return 2;
        }
        if (!WriteRgbaPng(argv[i + 1], *parsed, Scale(piece, *parsed))) {
            std::fprintf(stderr, "orvande_draw_icon: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    platform::CloseGraph();
    return 0;
}
