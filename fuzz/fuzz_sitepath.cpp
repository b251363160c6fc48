// Request targets of the server walked through the listings of a small
// tree: whatever the bytes, a target is refused, not found, or names an
// entry under the root, even with links followed (a link out of the tree
// is there to be tried).
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "serve/SitePath.h"

namespace {

// Gives each input to resolveTarget as a request target on a small tree, with links followed. The
// tree is built once, on the first input, and its root is kept with links resolved; under resolves
// each answer the same way, so the two compare as text. An answer outside the root traps, which
// the fuzzer reports as a crash.
std::string makeTree() {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("tintshow-fuzz-sitepath-" + std::to_string(::getpid()));
    fs::create_directories(base / "root" / "sub dir");
    fs::create_directories(base / "outside");
    std::ofstream(base / "root" / "MENU.BBS") << "@0E@menu\r\n";
    std::ofstream(base / "root" / "sub dir" / "A b.ANS") << "\x1b[31mred\r\n";
    std::ofstream(base / "outside" / "SECRET.BBS") << "secret\r\n";
    std::error_code ignored;
    fs::create_symlink(base / "outside", base / "root" / "away", ignored);
    fs::create_symlink(base / "outside" / "SECRET.BBS", base / "root" / "sub dir" / "LINK.BBS", ignored);
    // atexit takes a plain function, so the lambda captures nothing and builds the path again from
    // the process id.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("tintshow-fuzz-sitepath-" + std::to_string(::getpid())),
                                    ignored);
    });
    char resolved[PATH_MAX];
    return ::realpath((base / "root").c_str(), resolved);
}

// A path that does not resolve counts as outside, so an answer naming a missing entry traps too.
bool under(const std::string& root, const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return false;
    std::string p = resolved;
    // The slash matters: with root /t/root, /t/root2/x starts with the same letters but is
    // outside.
    return p == root || p.starts_with(root + "/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string root = makeTree();
    std::string target(reinterpret_cast<const char*>(data), size);
    if (target.empty() || target[0] != '/') target = "/" + target;
    serve::SiteTarget found = serve::resolveTarget(serve::SiteRoot{root, true}, target);
    switch (found.resource) {
        case serve::Resource::index:
            if (!under(root, found.directory.hostPath)) __builtin_trap();
            break;
        case serve::Resource::filePage:
        case serve::Resource::screen:
        case serve::Resource::thumbnail:
        case serve::Resource::raw:
            // at() throws on an index past the listing; uncaught here, that ends the run as well.
            if (!under(root, found.directory.listing.entries.at(found.entry).hostPath)) __builtin_trap();
            break;
        default: break;
    }
    return 0;
}
