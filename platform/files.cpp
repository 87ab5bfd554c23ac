// The directory search.
#include "platform/files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace platform {

std::vector<std::string> FindFiles(std::string_view pattern) {
    std::vector<std::string> names;
    const std::string wanted(pattern);
    DIR* dir = opendir(".");
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        // Case does not matter, as on the system the game comes from; hidden
        // files are not listed by a leading wildcard.
        if (fnmatch(wanted.c_str(), entry->d_name, FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
        struct stat info {};
        if (stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

}  // namespace platform
