// The gallery drawn in this process on many threads: the same site as on
// one thread, byte for byte (ThreadSanitizer runs it too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "gallery/GalleryRun.h"
#include "tests/gallery/GalleryTree.h"

namespace {

// Every file of the site by its path in it, with its bytes.
std::map<std::string, std::string> siteFiles(const std::string& site) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(entry.path(), site).string()] = bytes.str();
    }
    return files;
}

}  // namespace

TEST(GalleryThreads, EightThreadsDrawTheSiteOneThreadDraws) {
    TempDir dir;
    writeGalleryTree(dir);
    // More files, so that the threads overlap.
    for (int n = 0; n < 40; ++n)
        dir.file("tree/art/more/M" + std::to_string(n) + ".BBS", "@0" + std::to_string(n % 10) + "@line\r\n@PAUSE@\r\nmore\r\n");
    std::FILE* quiet = std::fopen("/dev/null", "w");
    for (int jobs : {1, 8}) {
        gallery::GalleryRequest request;
        request.paths = {dir.at("tree")};
        request.output = dir.at("site-" + std::to_string(jobs));
        request.jobs = jobs;
        gallery::GalleryCounts counts;
        EXPECT_EQ(gallery::runGallery(request, quiet, counts), 0);
        EXPECT_EQ(counts.drawn, 50);
    }
    std::fclose(quiet);
    std::map<std::string, std::string> one = siteFiles(dir.at("site-1")), eight = siteFiles(dir.at("site-8"));
    EXPECT_EQ(one.size(), eight.size());
    for (const auto& [path, bytes] : one) EXPECT_TRUE(eight.count(path) && eight[path] == bytes) << path;
}
