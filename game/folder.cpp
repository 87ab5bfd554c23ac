// Choosing, creating and entering the game's folder. Everything the game
// reads and writes goes by names relative to the current folder, so entering
// the folder once at start-up is enough to keep every file in it.
#include "game/folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "savedgames/savedgames.h"

// Where the installed tree keeps the exercises, from the folder of the
// installed program; the build sets it from its install layout.
#ifndef ORVANDE_EXERCISES_FROM_PROGRAM
#define ORVANDE_EXERCISES_FROM_PROGRAM "../share/orvande/exercises"
#endif

namespace game {

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
            home = account->pw_dir;
    }
    return home;
}

std::string ProgramFile() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// Undoes what EnterFolder made when a later step fails.
struct Made {
    std::vector<fs::path> folders, files;

    void Remove() {
        std::error_code ec;
        for (auto f = files.rbegin(); f != files.rend(); ++f) fs::remove(*f, ec);
        for (auto d = folders.rbegin(); d != folders.rend(); ++d) fs::remove(*d, ec);
    }
};

std::string Why(const std::error_code& ec) { return ec.message(); }

// More than any exercise holds; the shipped ones have under 1 KiB.
constexpr std::size_t MaxExerciseSize = 1024 * 1024;

// Each exercise written whole or not at all (a full disk leaves no empty
// exercise behind); on a failure the caller removes what was made.
bool CopyExercises(const fs::path& from, const fs::path& to, Made& made, std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = "cannot copy the exercises into " + to.string() + ": " + why;
        return false;
    };
    std::error_code ec;
    fs::directory_iterator entries(from, ec);
    for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
        if (!entries->is_regular_file(ec)) continue;
        const std::string name = entries->path().filename().string();
        std::string content, why;
        if (!savedgames::ReadFileUpTo(entries->path().string(), MaxExerciseSize, content) ||
            content.size() > MaxExerciseSize)
            return fail(name + ": cannot be read");
        const fs::path target = to / name;
        if (!savedgames::WriteFileAtomically(target.string(), content, &why))
            return fail(name + ": " + why);
        made.files.push_back(target);
    }
    return !ec || fail(Why(ec));
}

}  // namespace

FolderSources ReadFolderSources(const std::string& option) {
    FolderSources sources;
    sources.option = option;
    sources.variable = Environment("ORVANDE_FOLDER");
    sources.dataHome = Environment("XDG_DATA_HOME");
    sources.home = HomeFolder();
    const std::string program = ProgramFile();
    sources.shippedExercises = InstalledExercisesOf(program);
    sources.installed = !sources.shippedExercises.empty();
    if (!sources.installed) sources.shippedExercises = BuildTreeExercisesOf(program);
    return sources;
}

namespace {

std::string FolderIfThere(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec) ? folder.lexically_normal().string() : std::string();
}

}  // namespace

std::string InstalledExercisesOf(const std::string& programFile) {
    if (programFile.empty()) return {};
    return FolderIfThere(fs::path(programFile).parent_path() / ORVANDE_EXERCISES_FROM_PROGRAM);
}

std::string BuildTreeExercisesOf(const std::string& programFile) {
    if (programFile.empty()) return {};
    return FolderIfThere(fs::path(programFile).parent_path() / "exercises");
}

std::string ChooseFolder(const FolderSources& sources, std::string* error) {
    if (!sources.option.empty()) return sources.option;
    if (!sources.variable.empty()) return sources.variable;
    // A copy run from where it was built keeps to the current folder.
    if (!sources.installed) return {};
    // A relative XDG_DATA_HOME is to be ignored, as if it were unset.
    if (fs::path(sources.dataHome).is_absolute()) return sources.dataHome + "/orvande";
    if (!sources.home.empty()) return sources.home + "/.local/share/orvande";
    *error = "no home folder to keep the games in: set HOME or ORVANDE_FOLDER";
    return {};
}

bool EnterFolder(const std::string& folder, const std::string& exercises, std::string* error) {
    if (folder.empty()) return true;
    Made made;
    auto fail = [&](const std::string& why) {
        made.Remove();
        *error = why;
        return false;
    };

    // Each missing folder of the path in turn, so that those made are known.
    std::error_code ec;
    fs::path path;
    for (const fs::path& part : fs::path(folder)) {
        path /= part;
        if (part.empty() || fs::exists(fs::symlink_status(path, ec)) || path == path.root_path())
            continue;
        if (!fs::create_directory(path, ec))
            return fail("cannot create the folder " + folder + ": " +
                        Why(ec ? ec : std::make_error_code(std::errc::file_exists)));
        made.folders.push_back(path);
    }
    if (!fs::is_directory(folder, ec)) return fail(folder + " is not a folder");
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return fail("cannot write in the folder " + folder + ": " + std::strerror(errno));

    // Only a folder made now gets the exercises: from an older one the person
    // may have removed them. Once one part of the path was made, so was the
    // folder itself.
    const bool madeNow = !made.folders.empty();
    if (madeNow && !exercises.empty() && !CopyExercises(exercises, folder, made, error))
        return fail(*error);
    if (chdir(folder.c_str()) != 0)
        return fail("cannot enter the folder " + folder + ": " + std::strerror(errno));
    return true;
}

bool EnterGameFolder(const std::string& option, std::string* startPath) {
    const FolderSources sources = ReadFolderSources(option);
    std::string error;
    const std::string folder = ChooseFolder(sources, &error);
    if (folder.empty() && error.empty()) return true;
    if (error.empty() && startPath != nullptr && !startPath->empty()) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(*startPath, ec);
        if (!ec) *startPath = absolute.string();
    }
    if (error.empty() && EnterFolder(folder, sources.shippedExercises, &error)) return true;
    std::fprintf(stderr, "orvande: %s\n", error.c_str());
    return false;
}

}  // namespace game
