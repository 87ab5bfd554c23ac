// The framebuffer as an RGB PNG through its palette, by libpng: the
// encoder of the desktop build.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/png.h"

namespace platform {

namespace detail {

namespace {

bool WritePngFile(std::FILE* file, std::string* error) {
    const Framebuffer& f = Screen();
    if (f.width <= 0 || f.height <= 0) {
        if (error) *error = "no screen to write";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        if (error) *error = "cannot start the PNG writer";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<std::size_t>(f.width) * 3);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "cannot write the PNG";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, f.width, f.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const Rgb c = f.palette[f.pixels[static_cast<std::size_t>(y) * f.width + x] & 15];
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePngFd(int fd, std::string* error) {
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        if (error) *error = std::strerror(errno);
        close(fd);
        return false;
    }
    const bool ok = WritePngFile(file, error);
    if (std::fclose(file) != 0 && ok) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    return ok;
}

}  // namespace detail

}  // namespace platform
