// The framebuffer as a PNG file.
#pragma once

#include <string>

namespace platform {

// Writes the framebuffer as a PNG in its own resolution.
bool WritePng(const std::string& path, std::string* error = nullptr);

namespace detail {
// Whether the encoder can write (the desktop's loads libpng), asked before a
// file is made; false with the reason in error.
bool PngEncoderReady(std::string* error);
// PNG of the framebuffer through its palette to an open file descriptor.
bool WritePngFd(int fd, std::string* error);
}  // namespace detail

}  // namespace platform
