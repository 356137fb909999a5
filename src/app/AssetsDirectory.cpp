#include "app/AssetsDirectory.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

// The build sets these: the checkout's assets folder, the build directory, and the installed
// assets folder relative to the installed program's folder (e.g. "../share/pizzacab/assets").
#ifndef PIZZACAB_ASSETS_DIR
#error "PIZZACAB_ASSETS_DIR must name the checkout's assets folder"
#endif
#ifndef PIZZACAB_BUILD_DIR
#error "PIZZACAB_BUILD_DIR must name the build directory"
#endif
#ifndef PIZZACAB_INSTALLED_ASSETS
#error "PIZZACAB_INSTALLED_ASSETS must name the installed assets relative to the program's folder"
#endif

namespace {

// Whether `path` lies inside `folder`, both taken with their symbolic links resolved.
bool IsInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

fs::path AssetsDirectory() {
    if (const char* dir = std::getenv("PIZZACAB_ASSETS"); dir && *dir) return dir;
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // Without /proc the program cannot tell where it is; the checkout is the only place known.
    if (ec || IsInside(program, PIZZACAB_BUILD_DIR)) return PIZZACAB_ASSETS_DIR;
    return (program.parent_path() / PIZZACAB_INSTALLED_ASSETS).lexically_normal();
}
