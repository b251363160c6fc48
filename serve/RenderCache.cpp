// The cache: a stat tells an untouched file at once; a touched one is read
// and hashed, and drawn only when the hash is new.
#include "serve/RenderCache.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "gallery/SiteImages.h"
#include "gallery/SiteText.h"

namespace serve {

namespace {

// More files than any tree shown at once: past it the cache starts again.
constexpr std::size_t keptAtMost = 4096;

std::string stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_ino);
}

std::string hashOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return gallery::contentHash(bytes.str());
}

}  // namespace

std::string DrawnFile::image(int screen, const PcFont& font) {
    std::lock_guard<std::mutex> held(lock_);
    auto found = images_.find(screen);
    if (found != images_.end()) return found->second;
    std::size_t index = screen == 0 ? 0 : static_cast<std::size_t>(screen - 1);
    if (index >= file_.pages.size()) return {};
    std::string png = screen == 0 ? gallery::thumbnailPng(file_.pages[0], font) : gallery::screenPng(file_.pages[index], font);
    return images_[screen] = png;
}

std::shared_ptr<DrawnFile> RenderCache::get(const std::string& hostPath) {
    std::string stamp = stampOf(hostPath);
    std::shared_ptr<DrawnFile> before;
    {
        std::lock_guard<std::mutex> held(lock_);
        auto found = kept_.find(hostPath);
        if (found != kept_.end()) {
            if (found->second.stamp == stamp && !stamp.empty()) return found->second.drawn;
            before = found->second.drawn;
        }
    }
    if (before && hashOf(hostPath) == before->file().hash) {
        std::lock_guard<std::mutex> held(lock_);
        kept_[hostPath].stamp = stamp;
        return before;
    }
    auto drawn = std::make_shared<DrawnFile>(gallery::renderFile(hostPath, settings_));
    std::lock_guard<std::mutex> held(lock_);
    if (kept_.size() >= keptAtMost) kept_.clear();
    kept_[hostPath] = Kept{stamp, drawn};
    return drawn;
}

}  // namespace serve
