// Files on disk: reading a saved game whole, and writing one so that a
// failure never leaves half a file in place of a good one.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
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

namespace {

// `path` opened for reading and appending, as a regular file of its folder:
// never through a link, never a pipe or a device, opened without waiting so
// that a pipe cannot hold the game. -1 with the reason otherwise.
int OpenRegularFile(const std::string& path, std::string* error) {
    const int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A link (ELOOP), a folder (EISDIR), a pipe that nobody reads (ENXIO).
        const bool special = errno == ELOOP || errno == EISDIR || errno == ENXIO;
        Fail(error, special ? std::string(NotRegularReason) : SystemError("open"));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail(error, std::string(NotRegularReason));
        return -1;
    }
    return fd;
}

// One copy of the game at a time appends: the lock is the file's until it
// is closed. A file system without locks appends unlocked.
void LockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool ReadAt(int fd, std::size_t size, std::string& content) {
    content.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, content.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// `text` written at the end of the locked file of `size` bytes. On a
// failure the file gets its size back: what this append wrote goes, and
// nothing else, since nobody else wrote meanwhile.
bool AppendLocked(int fd, off_t size, std::string_view text, std::string* error) {
    Step("append: size taken");
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            ok = Fail(error, SystemError("write"));
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = Fail(error, SystemError("sync"));
    if (!ok) {
        Step("append: truncate");
        // Nothing more can be done when this fails; the reason given is the
        // first failure.
        [[maybe_unused]] const int ignored = ::ftruncate(fd, size);
    }
    return ok;
}

// Whether the locked file must be set aside before `text` goes in.
bool MustSetAside(int fd, const struct stat& info, std::string_view text,
                  const FileRotation& rotation) {
    // A second name: a copy that kept it under its number was stopped before
    // it began the new file.
    if (info.st_nlink > 1) return true;
    if (info.st_size == 0) return false;
    if (static_cast<std::uintmax_t>(info.st_size) > rotation.readLimit) return true;
    std::string content;
    return !ReadAt(fd, static_cast<std::size_t>(info.st_size), content) ||
           rotation.full(content, text);
}

// The file kept under the first free numbered name from `first` on.
bool KeepUnderNumber(const std::string& path, const FileRotation& rotation, std::string* error) {
    for (int n = rotation.firstNumber; n < rotation.firstNumber + 10000; ++n) {
        const std::string kept = rotation.keptName(n);
        if (::link(path.c_str(), kept.c_str()) == 0) return true;
        if (errno == EEXIST) continue;
        // No second names on this file system (the browser's, some others):
        // the file itself takes the new name, once it is seen to be free.
        struct stat taken {};
        if (::lstat(kept.c_str(), &taken) == 0) continue;
        if (::rename(path.c_str(), kept.c_str()) == 0) return true;
        return Fail(error, SystemError("keep"));
    }
    return Fail(error, "no free number to keep the file under");
}

// The full file kept under its number, and `path` begun anew with `text`
// alone. The new file is written whole first and takes the name last: a
// kill at any moment leaves every older line in one of the two files.
bool SetAside(const std::string& path, const struct stat& info, std::string_view text,
              const FileRotation& rotation, std::string* error) {
    RemoveStaleTemporaries(FolderOf(path));
    std::string temporary;
    if (!WriteTemporary(path, text, temporary, error)) return false;
    if (info.st_nlink == 1) {
        Step("rotate: keep");
        if (!KeepUnderNumber(path, rotation, error)) {
            ::unlink(temporary.c_str());
            return false;
        }
    }
    Step("rotate: begin anew");
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        Fail(error, SystemError("rename"));
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

}  // namespace

std::string_view WriteFailureMessage(std::string_view reason) {
    return reason == NotRegularReason ? NotRegularMessage : SaveFailedMessage;
}

bool AppendToFile(const std::string& path, std::string_view text, std::string* error,
                  const FileRotation* rotation) {
    // Another copy may set the file aside while this one waits for the lock:
    // the name then holds a new file, which is opened again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Step("append: open");
        const int fd = OpenRegularFile(path, error);
        if (fd < 0) return false;
        LockExclusive(fd);
        struct stat info {}, named {};
        if (::fstat(fd, &info) != 0) {
            Fail(error, SystemError("stat"));
            ::close(fd);
            return false;
        }
        if (::lstat(path.c_str(), &named) != 0 || named.st_ino != info.st_ino ||
            named.st_dev != info.st_dev) {
            ::close(fd);
            continue;
        }
        const bool ok = rotation && MustSetAside(fd, info, text, *rotation)
                            ? SetAside(path, info, text, *rotation, error)
                            : AppendLocked(fd, info.st_size, text, error);
        // Closing lets the lock go.
        if (::close(fd) != 0 && ok) return Fail(error, SystemError("close"));
        return ok;
    }
    return Fail(error, "the file kept being replaced");
}

}  // namespace savedgames
