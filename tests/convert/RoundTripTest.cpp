// Round trips through every dialect: a display file converted to another
// dialect and back shows the same screens in the viewer, page for page and
// cell for cell; a file in the form the converter writes comes back byte for
// byte. The files: the examples, a generated corpus, and the ANSI art that
// ships with ansilove's documentation (BSD-licensed), read as ansi first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "codes/DialectTable.h"
#include "convert/Converter.h"
#include "tests/convert/Screens.h"
#include "tests/viewer/DisplayFiles.h"

using codes::Dialect;

namespace {

struct Sample {
    std::string name;
    std::string bytes;  // wildcat
};

std::string hex(int v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string{digits[(v >> 4) & 15], digits[v & 15]};
}

// Files in the form the wildcat writer gives: upper-case codes, never two
// colour codes in a row, CR LF line ends. Text avoids the bytes ANSI acts on
// and the introducers of the other dialects, so every dialect holds it.
std::string generatedFile(unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string file = pick(2) ? "@CLS@" : "";
    int lines = 5 + pick(40);
    for (int l = 0; l < lines; ++l) {
        std::string line;
        int pieces = pick(6);
        bool afterColour = false;
        for (int p = 0; p < pieces; ++p) {
            if (!afterColour && pick(3) == 0) {
                int attribute = 1 + pick(0xFE);  // 00 and FF have no pcboard spelling
                line += "@" + hex(attribute) + "@";
                afterColour = true;
                continue;
            }
            int length = pick(4) == 0 ? 80 - static_cast<int>(line.size() % 80) : 1 + pick(30);
            for (int i = 0; i < length; ++i) {
                char c = static_cast<char>(pick(3) == 0 ? 0xB0 + pick(0x30) : 0x20 + pick(0x5F));
                if (c == '@' || c == '|' || c == 0x7F) c = '#';
                line += c;
            }
            afterColour = false;
        }
        file += line + "\r\n";
    }
    return file;
}

std::vector<Sample> samples() {
    std::vector<Sample> all;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TINTSHOW_SOURCE_DIR) + "/examples"))
        if (entry.path().extension() == ".BBS") all.push_back({entry.path().filename().string(), readBytes(entry.path())});
    std::sort(all.begin(), all.end(), [](const Sample& a, const Sample& b) { return a.name < b.name; });
    for (unsigned seed = 1; seed <= 12; ++seed) all.push_back({"generated " + std::to_string(seed), generatedFile(seed)});
    const std::filesystem::path art = "/usr/share/doc/ansilove/examples";
    if (std::filesystem::exists(art)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
            if (entry.path().extension() != ".ans") continue;
            Conversion wildcat = convertDialect(readBytes(entry.path()), Dialect::ansi, Dialect::wildcat);
            all.push_back({entry.path().filename().string(), wildcat.bytes});
        }
    }
    return all;
}

std::string warningsText(const Conversion& c) {
    std::string text;
    for (const codes::Warning& w : c.warnings)
        text += std::to_string(w.at.line) + ":" + std::to_string(w.at.column) + ": " + w.message + "\n";
    return text;
}

class RoundTrip : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

TEST_F(RoundTrip, EveryDialectShowsTheSameScreens) {
    for (const Sample& sample : samples()) {
        ShownScreens original = screensOf(sample.bytes);
        for (Dialect x : codes::allDialects) {
            SCOPED_TRACE(sample.name + " through " + std::string(dialectName(x)));
            Conversion there = convertDialect(sample.bytes, Dialect::wildcat, x);
            Conversion back = convertDialect(there.bytes, x, Dialect::wildcat);
            // A conversion that warned has said what it lost (the lossy
            // cases have their own table), except a variable kept as its
            // code's text, which reads as that variable again.
            bool lost = std::any_of(there.warnings.begin(), there.warnings.end(), [](const codes::Warning& w) {
                return !w.message.ends_with("; kept as text");
            });
            if (lost) continue;
            if (there.warnings.empty()) {
                EXPECT_EQ(warningsText(back), "");
            }
            EXPECT_EQ(screenDifference(original, screensOf(back.bytes)), "");
        }
    }
}

TEST_F(RoundTrip, TheConvertersOwnFormComesBackByteForByte) {
    for (const Sample& sample : samples()) {
        for (Dialect x : codes::allDialects) {
            SCOPED_TRACE(sample.name + " through " + std::string(dialectName(x)));
            // The wildcat form the converter writes from dialect x.
            Conversion there = convertDialect(sample.bytes, Dialect::wildcat, x);
            if (!there.warnings.empty()) continue;
            std::string canonical = convertDialect(there.bytes, x, Dialect::wildcat).bytes;
            std::string again = convertDialect(convertDialect(canonical, Dialect::wildcat, x).bytes, x, Dialect::wildcat).bytes;
            EXPECT_EQ(again, canonical);
            if (x != Dialect::ansi) {
                EXPECT_EQ(canonical, sample.bytes);
            }
        }
    }
}

}  // namespace
