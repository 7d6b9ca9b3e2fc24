/*
 * Wraps dlopen, dlsym and dlclose: each SharedLibrary resolves all of its symbols at load and
 * keeps them out of the global scope. LoadedModules lists the named modules now mapped, and
 * KeepModulesLoadedSince pins every module that is absent from an earlier list.
 */
#include "sys/SharedLibrary.h"

#include <dlfcn.h>
#include <link.h>

namespace tavn::sys {

SharedLibrary::SharedLibrary(const std::string& name) : handle_(::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
}

std::set<std::string> LoadedModules() {
    std::set<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}

void KeepModulesLoadedSince(const std::set<std::string>& before) {
    for (const std::string& path : LoadedModules()) {
        if (before.contains(path)) continue;
        // RTLD_NOLOAD reopens only a module that is already loaded, and RTLD_NODELETE marks it
        // never to be unloaded. The extra reference is then dropped at once.
        if (void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) ::dlclose(handle);
    }
}

void* SharedLibrary::Symbol(const char* name) const { return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr; }

}  // namespace tavn::sys
