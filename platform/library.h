// Shared libraries loaded when first needed: the window's SDL2 and the PNG
// encoder's libpng, which the command-line tools and a headless run without
// a screenshot never load, and so never pay for at their start.
#pragma once

#include <string>

namespace platform::detail {

// The function of the library under this name; null, with the reason in
// error, when the library has none.
void* LibraryFunction(void* library, const char* name, std::string* error);

// Opens the library of this soname and binds its functions with bind, once:
// loaded stays true from the first success. A failure leaves the reason in
// error as "cannot load NAME (why)".
bool LoadLibraryOnce(const char* soname, const char* name, bool& loaded,
                     bool (*bind)(void* library, std::string* why), std::string* error);

// A function pointer of the library's function of the same type.
template <typename Function>
bool BindFunction(void* library, const char* name, Function*& function, std::string* error) {
    function = reinterpret_cast<Function*>(LibraryFunction(library, name, error));
    return function != nullptr;
}

}  // namespace platform::detail
