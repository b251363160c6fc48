// Pages on many threads at once: each pagesOf has a session of its own, so
// threads that draw the same files at the same time get what one thread
// gets; and an export on N threads writes, names and says what one writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "export/DisplayListing.h"
#include "export/PagesOf.h"
#include "tests/files/TempDir.h"
#include "tests/support/RunCommand.h"

namespace {
// 200 small files of every kind of page: full pages, pause and Enter codes,
// colours, clears, sample values, and a few of another dialect.
void writeSampleFiles(const TempDir& dir, int count) {
    for (int f = 0; f < count; ++f) {
        bool pipe = f % 10 == 9;
        std::ofstream out(dir.at("F" + std::to_string(1000 + f) + (pipe ? ".TXT" : ".BBS")), std::ios::binary);
        int lines = 3 + f * 7 % 45;
        for (int n = 1; n <= lines; ++n) {
            if (pipe) {
                out << "|" << (n % 16 < 10 ? "0" : "") << n % 16 << "pipe line " << n;
            } else {
                out << "@" << "0123456789ABCDEF"[f % 16] << "F@line " << n << " of file " << f;
                if (n % 11 == 0) out << "@PAUSE@";
                if (n % 17 == 0) out << " @USER@@ENTER@";
                if (n % 29 == 0) out << "@CLS@";
            }
            out << "\r\n";
        }
    }
}

PageSettings settingsFor(const DisplayListing& listing, const ListedFile& listed) {
    PageSettings settings;
    settings.substitution = listing.substitution;
    settings.lastFile = listed.lastFile;
    return settings;
}

bool samePages(const FilePages& a, const FilePages& b) {
    if (a.pages.size() != b.pages.size() || a.failure.has_value() != b.failure.has_value()) return false;
    for (std::size_t i = 0; i < a.pages.size(); ++i) {
        const FilePage& x = a.pages[i];
        const FilePage& y = b.pages[i];
        if (x.page.rows != y.page.rows || x.page.brightBackgrounds != y.page.brightBackgrounds || x.stop != y.stop ||
            x.line != y.line)
            return false;
    }
    return true;
}

TEST(ParallelPages, TwoThreadsDrawingTheSameFilesTwiceGetTheSequentialPages) {
    TempDir dir;
    writeSampleFiles(dir, 200);
    DisplayListing listing = listDisplayFiles(dir.dos("*.*"), {});
    ASSERT_FALSE(listing.failure);
    ASSERT_EQ(listing.files.size(), 200u);
    std::vector<FilePages> sequential;
    for (const ListedFile& listed : listing.files) sequential.push_back(pagesOf(listed.file, settingsFor(listing, listed)));
    std::size_t pages = 0;
    for (const FilePages& p : sequential) pages += p.pages.size();
    EXPECT_GT(pages, 400u);
    int differing[2] = {0, 0};
    auto drawAll = [&](int thread) {
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < listing.files.size(); ++i) {
                // The two threads go through the files in opposite orders.
                std::size_t f = thread == 0 ? i : listing.files.size() - 1 - i;
                const ListedFile& listed = listing.files[f];
                if (!samePages(pagesOf(listed.file, settingsFor(listing, listed)), sequential[f])) ++differing[thread];
            }
        }
    };
    std::thread other(drawAll, 1);
    drawAll(0);
    other.join();
    EXPECT_EQ(differing[0], 0);
    EXPECT_EQ(differing[1], 0);
}

std::map<std::string, std::string> filesIn(const std::string& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The same outputs, names, messages and status on 1 and on 4 threads, also
// when a file in the middle cannot be held and the run stops there.
TEST(ParallelExport, FourThreadsWriteWhatOneWrites) {
    TempDir dir;
    writeSampleFiles(dir, 16);
    for (const std::string& stopAt : {std::string(), std::string("F1008.BBS")}) {
        if (!stopAt.empty()) {
            std::ofstream out(dir.at(stopAt), std::ios::binary);
            for (int n = 0; n < 4001; ++n) out << "x\r\n";
        }
        std::map<std::string, Ran> ran;
        std::map<std::string, std::map<std::string, std::string>> written;
        for (std::string jobs : {"1", "4"}) {
            // Not a name the pattern takes: the batch goes on past the bad file.
            std::string out = dir.at("out" + jobs + (stopAt.empty() ? "" : "-stop"));
            ran[jobs] = run(std::string(TINTSHOW_BINARY) + " --export=txt -j " + jobs + " -o " + out + " " + dir.path +
                            "/*.BBS 2>&1");
            written[jobs] = filesIn(out);
        }
        EXPECT_EQ(ran["1"].status, stopAt.empty() ? 0 : 2);
        EXPECT_EQ(ran["4"].status, ran["1"].status);
        EXPECT_EQ(ran["4"].out, ran["1"].out);
        EXPECT_GT(written["1"].size(), 16u);
        EXPECT_TRUE(written["4"] == written["1"]) << written["4"].size() << " files against " << written["1"].size();
        if (!stopAt.empty()) {
            EXPECT_TRUE(ran["1"].out.starts_with("tintshow: not exported: ")) << ran["1"].out;
            EXPECT_TRUE(ran["1"].out.ends_with(stopAt + ": more than 4,000 lines\n")) << ran["1"].out;
        }
    }
}
}  // namespace
