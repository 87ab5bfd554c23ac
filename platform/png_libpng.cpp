// The framebuffer as an RGB PNG through its palette, by libpng: the
// encoder of the desktop build, loaded at the first PNG written.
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
#include "platform/library.h"
#include "platform/png.h"

namespace platform {

namespace detail {

namespace {

// The functions of libpng that the writer calls, bound at the first PNG.
// clang-format off
#define ORVANDE_PNG_FUNCTIONS(X)                                                           \
    X(create_write_struct) X(create_info_struct) X(destroy_write_struct) X(set_longjmp_fn) \
    X(init_io) X(set_IHDR) X(write_info) X(write_row) X(write_end)
// clang-format on

struct PngFunctions {
#define ORVANDE_PNG_POINTER(name) decltype(&::png_##name) png_##name = nullptr;
    ORVANDE_PNG_FUNCTIONS(ORVANDE_PNG_POINTER)
#undef ORVANDE_PNG_POINTER
};
PngFunctions libpng;
bool pngLoaded = false;

bool LoadPng(std::string* error) {
    return LoadLibraryOnce(
        "libpng16.so.16", "libpng", pngLoaded,
        [](void* library, std::string* why) {
            bool bound = true;
#define ORVANDE_PNG_BIND(name) \
    bound = bound && BindFunction(library, "png_" #name, libpng.png_##name, why);
            ORVANDE_PNG_FUNCTIONS(ORVANDE_PNG_BIND)
#undef ORVANDE_PNG_BIND
            return bound;
        },
        error);
}

bool WritePngFile(std::FILE* file, std::string* error) {
    const Framebuffer& f = Screen();
    if (f.width <= 0 || f.height <= 0) {
        if (error) *error = "no screen to write";
        return false;
    }
    if (!LoadPng(error)) return false;
    png_structp writer =
        libpng.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer == nullptr) {
        if (error) *error = "cannot start the PNG writer";
        return false;
    }
    png_infop info = libpng.png_create_info_struct(writer);
    std::vector<png_byte> row(static_cast<std::size_t>(f.width) * 3);
    // png_jmpbuf, through the bound function.
    if (info == nullptr ||
        setjmp(*libpng.png_set_longjmp_fn(writer, std::longjmp, sizeof(std::jmp_buf)))) {
        libpng.png_destroy_write_struct(&writer, &info);
        if (error) *error = "cannot write the PNG";
        return false;
    }
    libpng.png_init_io(writer, file);
    libpng.png_set_IHDR(writer, info, f.width, f.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    libpng.png_write_info(writer, info);
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const Rgb c = f.palette[f.pixels[static_cast<std::size_t>(y) * f.width + x] & 15];
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
        libpng.png_write_row(writer, row.data());
    }
    libpng.png_write_end(writer, nullptr);
    libpng.png_destroy_write_struct(&writer, &info);
    return true;
}

}  // namespace

bool PngEncoderReady(std::string* error) { return LoadPng(error); }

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
