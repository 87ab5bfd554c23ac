// The framebuffer as a PNG file, and the numbered screenshots of F12; the
// encoder is libpng's on the desktop (png_libpng.cpp), a plain one in the
// browser (png_plain.cpp).
#include "platform/png.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"

namespace platform {

bool WritePng(const std::string& path, std::string* error) {
    if (!detail::PngEncoderReady(error)) return false;
    // Opened without waiting, so that a pipe cannot hold the program, and
    // emptied only once it is seen to be a regular file.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = errno == ENXIO ? "not a regular file" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ftruncate(fd, 0) != 0) {
        if (error) *error = S_ISREG(info.st_mode) ? std::strerror(errno) : "not a regular file";
        close(fd);
        return false;
    }
    if (detail::WritePngFd(fd, error)) return true;
    // A full disk leaves no cut picture.
    unlink(path.c_str());
    return false;
}

namespace {

// The last screenshot's outcome, until the game asks for it.
bool screenshotReported = false;
std::string screenshotName;

std::string SavedScreenshot() {
    if (Screen().width <= 0 || !detail::PngEncoderReady(nullptr)) return {};
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "orvande-%03d.png", n);
        // O_EXCL: an existing file is never overwritten, even by a racing run.
        const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        if (!detail::WritePngFd(fd, nullptr)) {
            unlink(name);
            return {};
        }
        return name;
    }
    return {};
}

}  // namespace

std::string SaveScreenshot() {
    screenshotName = SavedScreenshot();
    screenshotReported = true;
    return screenshotName;
}

bool TakeScreenshotReport(std::string& name) {
    if (!screenshotReported) return false;
    screenshotReported = false;
    name = screenshotName;
    return true;
}

}  // namespace platform
