// The framebuffer as a PNG without a compression library, for the browser
// build: 8-bit palette indices in stored (uncompressed) deflate blocks.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/png.h"

namespace platform {

namespace {

std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + start, out.size() - start));
}

std::vector<std::uint8_t> Encode(const Framebuffer& f) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(f.width));
    Put32(header, static_cast<std::uint32_t>(f.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices
    Chunk(out, "IHDR", header);
    std::vector<std::uint8_t> palette;
    for (const Rgb& c : f.palette) palette.insert(palette.end(), {c.r, c.g, c.b});
    Chunk(out, "PLTE", palette);

    // Each row: filter 0, then its indices.
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(f.width + 1) * f.height);
    for (int y = 0; y < f.height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = f.pixels.data() + static_cast<std::size_t>(y) * f.width;
        for (int x = 0; x < f.width; ++x) raw.push_back(row[x] & 15);
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || raw.empty();) {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        z.insert(z.end(), {static_cast<std::uint8_t>(last), static_cast<std::uint8_t>(n),
                           static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(~n),
                           static_cast<std::uint8_t>(~n >> 8)});
        const auto from = raw.begin() + static_cast<std::ptrdiff_t>(at);
        z.insert(z.end(), from, from + static_cast<std::ptrdiff_t>(n));
        at += n;
        if (last) break;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace

namespace detail {

bool PngEncoderReady(std::string*) { return true; }

bool WritePngFd(int fd, std::string* error) {
    const Framebuffer& f = Screen();
    if (f.width <= 0 || f.height <= 0) {
        if (error) *error = "no screen to write";
        close(fd);
        return false;
    }
    const std::vector<std::uint8_t> bytes = Encode(f);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error) *error = std::strerror(n < 0 ? errno : ENOSPC);
            close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Synced, so that the browser's copy of the folder has it too.
    fsync(fd);
    if (close(fd) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace detail

}  // namespace platform
