// The files the server has drawn, kept by path and checked against the
// file's hash: a file whose bytes are the same is not drawn again, even
// when it was saved anew. Its images and pages are made once each, when
// first asked for.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "export/PcFont.h"
#include "gallery/RenderedFile.h"

namespace serve {

class DrawnFile {
public:
    explicit DrawnFile(gallery::RenderedFile file) : file_(std::move(file)) {}
    const gallery::RenderedFile& file() const { return file_; }
    // Screen n (from 1) or the thumbnail (0) as PNG; empty when there is no such screen.
    std::string image(int screen, const PcFont& font);

private:
    gallery::RenderedFile file_;
    std::mutex lock_;
    std::map<int, std::string> images_;
};

class RenderCache {
public:
    explicit RenderCache(gallery::RenderSettings settings) : settings_(std::move(settings)) {}
    // The drawn file at the absolute `hostPath`, drawn now if its bytes are
    // new to the cache.
    std::shared_ptr<DrawnFile> get(const std::string& hostPath);

private:
    struct Kept {
        std::string stamp;  // the file's time, size and inode when last read
        std::shared_ptr<DrawnFile> drawn;
    };
    gallery::RenderSettings settings_;
    std::mutex lock_;
    std::map<std::string, Kept> kept_;
};

}  // namespace serve
