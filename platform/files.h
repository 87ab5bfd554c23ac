// The files of the game's folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Regular files of the current directory matching a wildcard pattern
// ("*.orv", case-insensitive; a leading * does not match hidden files), in
// the order the system returns them.
std::vector<std::string> FindFiles(std::string_view pattern);

}  // namespace platform
