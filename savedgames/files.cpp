// Files on disk: reading a saved game whole, and writing one so that a
// failure never leaves half a file in place of a good one.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "savedgames/savedgames.h"

namespace savedgames {

namespace {

std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

std::function<void(std::string_view)> stepHook;

// Before each step that changes the folder, for the tests that stop there.
void Step(std::string_view name) {
    if (stepHook) stepHook(name);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads at most `limit` + 1 bytes of a plain file.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& content) {
    // Non-blocking, so that a named pipe cannot hold the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[4096];
    while (ok && content.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool ReadFileUpTo(const std::string& path, std::size_t limit, std::string& content) {
    content.clear();
    return ReadWholeFile(path, limit, content);
}

ReadStatus LoadGameFile(const std::string& path, Marker* marker) {
    std::string content;
    if (!ReadWholeFile(path, MaxFileSize, content)) return ReadStatus::CannotOpen;
    return LoadGameText(content, marker);
}

namespace {

// While it lives, a write past the file size limit fails with EFBIG instead
// of the signal ending the game.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        kept_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (kept_) ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction previous_ {};
    bool kept_ = false;
};

}  // namespace

namespace {

constexpr std::string_view TemporaryPrefix = ".orvande-", TemporarySuffix = ".tmp";

bool AllDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process that wrote a temporary named ".orvande-PID-N.tmp"; 0 for any
// other name.
pid_t TemporaryOwner(std::string_view name) {
    if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix)) return 0;
    name.remove_prefix(TemporaryPrefix.size());
    name.remove_suffix(TemporarySuffix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) ||
        !AllDigits(name.substr(dash + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

}  // namespace

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner <= 0 || owner == self) continue;
        // Only a process that no longer exists; one of another user runs too.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        ::unlink((folder + "/" + entry->d_name).c_str());
    }
    ::closedir(dir);
}

namespace {

std::atomic<unsigned> serial{0};

// A new file of this run's own beside `path`, holding `content`, on disk.
bool WriteTemporary(const std::string& path, std::string_view content, std::string& temporary,
                    std::string* error) {
    const std::string folder = FolderOf(path);
    auto fail = [&](const char* what, bool created) {
        if (error) *error = SystemError(what);
        if (created) ::unlink(temporary.c_str());
        return false;
    };

    // A name of this run's own; one left by an earlier run is passed over.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/" + std::string(TemporaryPrefix) + std::to_string(::getpid()) + "-" +
                    std::to_string(serial++) + std::string(TemporarySuffix);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("create", false);
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return fail("write", true);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("sync", true);
    }
    if (::close(fd) != 0) return fail("close", true);
    return true;
}

void SyncFolder(const std::string& path) {
    // The new name itself is on disk once the folder is.
    if (const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// What replacing a file may have to undo: the older file under another name.
struct Replaced {
    std::string path, temporary, backup;
    bool existed = false;
    bool keepBackup = false;  // the older file could not be put back
};

// Keeps the file at `r.path`, if any, under a name of its own: a second link
// where the file system has them, else a copy.
bool KeepOlder(Replaced& r, std::string* error) {
    r.backup = FolderOf(r.path) + "/" + std::string(TemporaryPrefix) + std::to_string(::getpid()) +
               "-" + std::to_string(serial++) + std::string(TemporarySuffix);
    struct stat info {};
    if (::stat(r.path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;  // nothing to keep
        if (error) *error = SystemError("keep");
        return false;
    }
    if (::link(r.path.c_str(), r.backup.c_str()) == 0) {
        r.existed = true;
        return true;
    }
    std::string older;
    if (!ReadWholeFile(r.path, std::size_t{1} << 30, older)) {
        if (error) *error = SystemError("keep");
        return false;
    }
    std::string copy;
    if (!WriteTemporary(r.path, older, copy, error)) return false;
    if (::rename(copy.c_str(), r.backup.c_str()) != 0) {
        if (error) *error = SystemError("keep");
        ::unlink(copy.c_str());
        return false;
    }
    r.existed = true;
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    const FileSizeSignalIgnored noSignal;
    RemoveStaleTemporaries(FolderOf(path));
    std::string temporary;
    if (!WriteTemporary(path, content, temporary, error)) return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = SystemError("rename");
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

bool WriteFilesTogether(const std::vector<FileToWrite>& files, std::string* error) {
    const FileSizeSignalIgnored noSignal;
    if (!files.empty()) RemoveStaleTemporaries(FolderOf(files.front().path));
    std::vector<Replaced> replaced;
    auto removeAll = [&]() {
        for (const Replaced& r : replaced) {
            if (!r.temporary.empty()) ::unlink(r.temporary.c_str());
            if (r.existed && !r.keepBackup) ::unlink(r.backup.c_str());
        }
    };
    for (const FileToWrite& file : files) {
        Replaced r;
        r.path = file.path;
        const bool written = WriteTemporary(file.path, file.content, r.temporary, error);
        if (!written) r.temporary.clear();
        replaced.push_back(r);
        if (!written || !KeepOlder(replaced.back(), error)) {
            removeAll();
            return false;
        }
    }
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        if (::rename(replaced[i].temporary.c_str(), replaced[i].path.c_str()) == 0) {
            replaced[i].temporary.clear();
            continue;
        }
        if (error) *error = SystemError("rename");
        // The files already replaced get their older content back.
        for (std::size_t j = 0; j < i; ++j) {
            Replaced& done = replaced[j];
            if (!done.existed) ::unlink(done.path.c_str());
            else if (::rename(done.backup.c_str(), done.path.c_str()) == 0) done.existed = false;
            else done.keepBackup = true;
        }
        removeAll();
        return false;
    }
    removeAll();
    if (!files.empty()) SyncFolder(files.front().path);
    return true;
}

void SetFileStepHook(std::function<void(std::string_view step)> hook) {
    stepHook = std::move(hook);
}

bool AppendToFile(const std::string& path, std::string_view text, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(error, std::string("open: ") + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(error, "not a plain file");
    }
    Step("append: size taken");
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = Fail(error, std::string("write: ") + (n == 0 ? "no space" : std::strerror(errno)));
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = Fail(error, std::string("sync: ") + std::strerror(errno));
    // Half a game would make the whole file unreadable: it goes again.
    if (!ok) Step("append: truncate");
    if (!ok && ::ftruncate(fd, info.st_size) != 0) {
        // Nothing more can be done; the reason given is the first failure.
    }
    if (::close(fd) != 0 && ok) ok = Fail(error, std::string("close: ") + std::strerror(errno));
    return ok;
}

}  // namespace savedgames
