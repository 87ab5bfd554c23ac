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

ReadStatus ReadGameFile(const std::string& path, GameFile& file, int* faultLine) {
    std::string content;
    if (!ReadWholeFile(path, MaxFileSize, content)) return ReadStatus::CannotOpen;
    return ParseGameFile(content, file, faultLine);
}

namespace {

// The names of this program's own files in a folder: ".orvande-PID-N.tmp"
// for a temporary (a new content, or an older file kept aside), and
// ".orvande-PID-N.pair" for the journal of files written together.
constexpr std::string_view TemporaryPrefix = ".orvande-", TemporarySuffix = ".tmp",
                           JournalSuffix = ".pair";

bool AllDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process that made a file of this program's own named with `suffix`;
// 0 for any other name.
pid_t Owner(std::string_view name, std::string_view suffix) {
    if (!name.starts_with(TemporaryPrefix) || !name.ends_with(suffix)) return 0;
    name.remove_prefix(TemporaryPrefix.size());
    name.remove_suffix(suffix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) ||
        !AllDigits(name.substr(dash + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

// Only a process that no longer exists; one of another user runs too.
bool Ended(pid_t owner) {
    return owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
}

std::atomic<unsigned> serial{0};

// A name of this run's own, not yet used by it.
std::string OwnName(std::string_view suffix) {
    return std::string(TemporaryPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(serial++) + std::string(suffix);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
        temporary = folder + "/" + OwnName(TemporarySuffix);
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

// Whether `path` may be replaced: missing, or a regular file. A link or a
// special file is refused, with NotRegularReason.
bool Replaceable(const std::string& path, bool& exists, std::string* error) {
    struct stat info {};
    exists = ::lstat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return Fail(error, SystemError("stat"));
    if (exists && !S_ISREG(info.st_mode)) return Fail(error, std::string(NotRegularReason));
    return true;
}

// Keeps the file at `path`, if any, under a name of its own in its folder:
// a second link where the file system has them, else a copy. `backup` is
// that name, empty when there was no file.
bool KeepOlder(const std::string& path, std::string& backup, std::string* error) {
    backup.clear();
    bool exists = false;
    if (!Replaceable(path, exists, error)) return false;
    if (!exists) return true;
    const std::string folder = FolderOf(path);
    const std::string name = OwnName(TemporarySuffix);
    if (::link(path.c_str(), (folder + "/" + name).c_str()) == 0) {
        backup = name;
        return true;
    }
    std::string older, copy;
    if (!ReadWholeFile(path, std::size_t{1} << 30, older)) return Fail(error, SystemError("keep"));
    if (!WriteTemporary(path, older, copy, error)) return false;
    if (::rename(copy.c_str(), (folder + "/" + name).c_str()) != 0) {
        Fail(error, SystemError("keep"));
        ::unlink(copy.c_str());
        return false;
    }
    backup = name;
    return true;
}

// The journal of files written together, all in one folder: for each its
// name, the temporary holding its new content and the older file kept
// aside (none when there was none). It appears whole once every temporary
// and every older file is on disk, before any file is replaced, and goes
// once every file is: a run killed in between leaves it for the next start,
// which replaces the rest of the files, or puts every one back when that
// cannot be done.
struct JournalEntry {
    std::string name, temporary, backup;
};

constexpr std::string_view JournalHeading = "orvande files written together";

std::string JournalText(const std::vector<JournalEntry>& entries) {
    std::string text = std::string(JournalHeading) + "\n";
    for (const JournalEntry& e : entries)
        text += e.name + "\t" + e.temporary + "\t" + e.backup + "\n";
    return text + "end\n";
}

// Fills `entries` only when the whole journal reads.
bool ReadJournal(std::string_view text, std::vector<JournalEntry>& entries) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return false;  // the last line is "end"
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines.front() != JournalHeading || lines.back() != "end") return false;
    std::vector<JournalEntry> read;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto first = line.find('\t'), second = line.find('\t', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) return false;
        JournalEntry e{std::string(line.substr(0, first)),
                       std::string(line.substr(first + 1, second - first - 1)),
                       std::string(line.substr(second + 1))};
        // Names of the folder only, and temporaries of this program's own.
        for (const std::string* name : {&e.name, &e.temporary, &e.backup})
            if (name->find('/') != std::string::npos || *name == "." || *name == "..") return false;
        if (e.name.empty() || !Owner(e.temporary, TemporarySuffix) ||
            (!e.backup.empty() && !Owner(e.backup, TemporarySuffix)))
            return false;
        read.push_back(std::move(e));
    }
    entries = std::move(read);
    return true;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Every file of the journal given its new content; the temporary of one
// already replaced is gone. False at the first that cannot be.
bool ReplaceAll(const std::string& folder, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        const std::string temporary = folder + "/" + e.temporary;
        if (!Exists(temporary)) continue;
        Step("pair: rename");
        if (::rename(temporary.c_str(), (folder + "/" + e.name).c_str()) != 0) return false;
    }
    return true;
}

// Every file of the journal as it was: the older file where there was one,
// no file where there was none.
void PutBackAll(const std::string& folder, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        const std::string path = folder + "/" + e.name;
        const bool replaced = !Exists(folder + "/" + e.temporary);
        if (!e.backup.empty()) ::rename((folder + "/" + e.backup).c_str(), path.c_str());
        else if (replaced) ::unlink(path.c_str());
    }
}

// The temporaries and the older files kept aside.
void RemoveKept(const std::string& folder, const std::vector<JournalEntry>& entries) {
    for (const JournalEntry& e : entries) {
        ::unlink((folder + "/" + e.temporary).c_str());
        if (!e.backup.empty()) ::unlink((folder + "/" + e.backup).c_str());
    }
}

// The journal first, then what it kept: once it is gone nothing is undone.
void RemoveJournal(const std::string& folder, const std::string& journal,
                   const std::vector<JournalEntry>& entries) {
    ::unlink((folder + "/" + journal).c_str());
    RemoveKept(folder, entries);
}

}  // namespace

void FinishInterruptedWrites(const std::string& folder) {
    std::vector<std::string> journals, stale;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (Ended(Owner(entry->d_name, JournalSuffix))) journals.emplace_back(entry->d_name);
            else if (Ended(Owner(entry->d_name, TemporarySuffix)))
                stale.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    // The journals before the temporaries, which they may still need.
    for (const std::string& journal : journals) {
        std::string text;
        std::vector<JournalEntry> entries;
        if (ReadWholeFile(folder + "/" + journal, 64 * 1024, text) && ReadJournal(text, entries) &&
            !ReplaceAll(folder, entries))
            PutBackAll(folder, entries);
        RemoveJournal(folder, journal, entries);
    }
    for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
    if (!journals.empty()) SyncFolder(folder + "/.");
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    FinishInterruptedWrites(FolderOf(path));
    bool exists = false;
    if (!Replaceable(path, exists, error)) return false;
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
    if (files.empty()) return true;
    const std::string folder = FolderOf(files.front().path);
    FinishInterruptedWrites(folder);
    std::vector<JournalEntry> entries;
    auto fail = [&] {
        RemoveKept(folder, entries);
        return false;
    };
    for (const FileToWrite& file : files) {
        const std::string name = BaseName(file.path);
        if (FolderOf(file.path) != folder || name.find_first_of("\t\n") != std::string::npos) {
            Fail(error, "not plain names of one folder");
            return fail();
        }
        Step("pair: temporary");
        std::string temporary;
        if (!WriteTemporary(file.path, file.content, temporary, error)) return fail();
        entries.push_back({name, BaseName(temporary), ""});
        Step("pair: keep older");
        if (!KeepOlder(file.path, entries.back().backup, error)) return fail();
    }
    Step("pair: journal");
    std::string written;
    if (!WriteTemporary(files.front().path, JournalText(entries), written, error)) return fail();
    const std::string journal = OwnName(JournalSuffix);
    if (::rename(written.c_str(), (folder + "/" + journal).c_str()) != 0) {
        Fail(error, SystemError("journal"));
        ::unlink(written.c_str());
        return fail();
    }
    SyncFolder(files.front().path);
    const bool replaced = ReplaceAll(folder, entries);
    if (!replaced) {
        Fail(error, SystemError("rename"));
        PutBackAll(folder, entries);
    }
    Step("pair: remove older");
    RemoveJournal(folder, journal, entries);
    SyncFolder(files.front().path);
    return replaced;
}

void SetFileStepHook(std::function<void(std::string_view step)> hook) {
    stepHook = std::move(hook);
}

namespace {

// `path` opened for reading and appending, as a regular file of its folder:
// never through a link, never a pipe or a device, opened without waiting so
// that a pipe cannot hold the game. -1 with the reason otherwise.
int OpenRegularFile(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(),
                          O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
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
    FinishInterruptedWrites(FolderOf(path));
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

bool AppendToFile(const std::string& path, std::string_view text, std::string* error,
                  const FileRotation* rotation) {
    // Another copy may set the file aside while this one waits for the lock:
    // the name then holds a new file, which is opened again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Step("append: open");
        const int fd = OpenRegularFile(path, error);
        if (fd < 0) return false;
        LockExclusive(fd);
        struct stat info {};
        struct stat named {};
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
