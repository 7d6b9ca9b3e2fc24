// A shared library loaded by name from the normal library search path, and unloaded when the
// object goes. Exported functions are looked up by name at each use.
#pragma once

#include <set>
#include <string>

namespace tavn::sys {

// The paths of the shared modules the process has loaded now.
std::set<std::string> LoadedModules();

// Keeps every module loaded since the snapshot until the process ends, whoever unloads it.
void KeepModulesLoadedSince(const std::set<std::string>& before);

class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& name);  // loads it; a missing library is not an error
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    // The export of that name as a function of the given type, or null when the library is not
    // loaded or has no such export.
    template <typename Function>
    Function* Export(const char* name) const {
        return reinterpret_cast<Function*>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;  // the export's address, or null

    void* handle_ = nullptr;  // the loaded library, null when loading failed
};

}  // namespace tavn::sys
