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

bool CopyExercises(const fs::path& from, const fs::path& to, Made& made, std::string* error) {
    std::error_code ec;
    fs::directory_iterator entries(from, ec);
    for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
        if (!entries->is_regular_file(ec)) continue;
        const fs::path target = to / entries->path().filename();
        if (!fs::copy_file(entries->path(), target, ec)) break;
        made.files.push_back(target);
    }
    if (!ec) return true;
    *error = "cannot copy the exercises into " + to.string() + ": " + Why(ec);
    return false;
}

}  // namespace

FolderSources ReadFolderSources(const std::string& option) {
    FolderSources sources;
    sources.option = option;
    sources.variable = Environment("ORVANDE_FOLDER");
    sources.dataHome = Environment("XDG_DATA_HOME");
    sources.home = HomeFolder();
    sources.shippedExercises = ShippedExercisesOf(ProgramFile());
    return sources;
}

std::string ShippedExercisesOf(const std::string& programFile) {
    if (programFile.empty()) return {};
    const fs::path exercises =
        (fs::path(programFile).parent_path() / ORVANDE_EXERCISES_FROM_PROGRAM).lexically_normal();
    std::error_code ec;
    return fs::is_directory(exercises, ec) ? exercises.string() : std::string();
}

std::string ChooseFolder(const FolderSources& sources, std::string* error) {
    if (!sources.option.empty()) return sources.option;
    if (!sources.variable.empty()) return sources.variable;
    // A copy run from where it was built keeps to the current folder.
    if (sources.shippedExercises.empty()) return {};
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
