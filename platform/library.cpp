// Shared libraries loaded at run time.
#include "platform/library.h"

#include <dlfcn.h>

namespace platform::detail {

namespace {

std::string LoadError() {
    const char* why = dlerror();
    return why ? why : "unknown error";
}

}  // namespace

void* LibraryFunction(void* library, const char* name, std::string* error) {
    void* function = dlsym(library, name);
    if (function == nullptr && error) *error = LoadError();
    return function;
}

bool LoadLibraryOnce(const char* soname, const char* name, bool& loaded,
                     bool (*bind)(void* library, std::string* why), std::string* error) {
    if (loaded) return true;
    std::string why;
    // A library already open (a test's own SDL2) is the one opened again.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) why = LoadError();
    loaded = library != nullptr && bind(library, &why);
    if (!loaded && error) *error = std::string("cannot load ") + name + " (" + why + ")";
    return loaded;
}

}  // namespace platform::detail
