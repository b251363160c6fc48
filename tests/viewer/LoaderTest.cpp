// Loading display files into the line store and fetching their lines, with
// small files written to a temporary directory. Exits end in
// terminateProgram, which scrolls the screen up one row, so a message
// written on row r is read back from row r - 1.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "console/Messages.h"
#include "errors/ErrorExits.h"
#include "linestore/MemoryArray.h"
#include "platform/host/HostFiles.h"
#include "tests/support/FakeHost.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/Loader.h"

namespace {
// Writes small files byte for byte, loads them with loadDisplayFile and reads the stored lines
// back through fetchLine, or checks the error left on the screen when a load is refused. The tests
// work on state that outlives a load: the store table, the error state, the loader state and the
// current file name. SetUp clears the first two and the loader state before opening the store.
// Loads within one test then reuse that store, which shows what a new load replaces and what it
// keeps.
struct LoaderTest : ::testing::Test, SessionHolder {
    std::filesystem::path directory;

    void SetUp() override {
        storeTable = StoreTable{};
        errors = ErrorState{};
        loader = LoaderState{};
        console = ConsoleState{};
        // mkdtemp writes the final name into this array, so it must be writable, and the directory
        // is taken from it only after the call.
        char pattern[] = "/tmp/tintshow-loader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        openLineStore(session);
        ASSERT_EQ(errors.resultCode, 0);
    }
    // Later tests of this binary open the store themselves.
    void TearDown() override {
        storeTable = StoreTable{};
        loader = LoaderState{};
        closeAllFiles(session.files);
        std::filesystem::remove_all(directory);
    }
    // Writes the bytes as the file to show next.
    void useFile(const std::string& bytes, const std::string& name = "SHOW.BBS") {
        std::filesystem::path path = directory / name;
        // Binary mode and the explicit length keep CR, LF, Ctrl-Z and NUL as given. The temporary
        // stream closes at the end of the statement, so the file is complete before it is loaded.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        currentFile = path.string();
    }
    std::vector<std::string> fetchedLines() {
        std::vector<std::string> lines;
        for (int n = 1; n <= loader.lineCount; ++n) lines.push_back(fetchLine(session, n));
        return lines;
    }
    // Loads a file that the loader must refuse and returns the screen row
    // that shows why.
    std::string refusal() {
        EXPECT_THROW(loadDisplayFile(session), ProgramEnd);
        // A refusal leaves by exception, and the display file must be closed on that way out too.
        EXPECT_EQ(openFileCount(session.files), 0);
        return fake.screen().rowText(21);
    }
    static std::string lines(int count, const std::string& text = "line") {
        std::string bytes;
        for (int n = 0; n < count; ++n) bytes += text + "\r\n";
        return bytes;
    }
};

struct RuleCase {
    const char* what;
    // A std::string and not a literal, because some cases hold NULs and need their length given.
    std::string bytes;
    // As fetchLine returns them: trailing blanks cut, then one blank appended, so even an empty
    // line comes back as " ".
    std::vector<std::string> fetched;
};

// The rules together: a CR ends a line and an LF following it is dropped, even with a NUL between
// them. An LF elsewhere is text and makes a CR right after it text as well. In "A\n\r\rB" the
// first CR is therefore kept and the second ends the line.
const RuleCase ruleCases[] = {
    {"empty file", "", {}},
    {"no final line end", "A\r\nB", {"A ", "B "}},
    {"empty second line", "A\r\n\r\n", {"A ", " "}},
    {"lone LF stays in the line", "A\nB\r\n", {"A\nB "}},
    {"lone CR ends the line", "A\rB", {"A ", "B "}},
    {"CR after a lone LF stays too", "A\n\rB\r\n", {"A\n\rB "}},
    {"a second CR after LF CR ends it", "A\n\r\rB", {"A\n\r ", "B "}},
    {"two CRs give an empty line", "A\r\rB", {"A ", " ", "B "}},
    {"LF only is one long line", "A\nB\nC\n", {"A\nB\nC\n "}},
    {"Ctrl-Z ends the file", "A\r\n\x1A" "B\r\nC", {"A "}},
    {"Ctrl-Z inside a line", "AB\x1A" "CD", {"AB "}},
    {"trailing blanks cut to one", "  text   \r\n", {"  text "}},
    {"blank line", "    \r\n", {" "}},
    {"NULs dropped", std::string("A\0B\0\r\n", 6), {"AB "}},
    {"NUL between CR and LF", std::string("A\r\0\nB", 5), {"A ", "B "}},
    {"NULs alone are no line", std::string("A\r\n\0\0", 5), {"A "}},
    {"controls and tabs kept", "\t\x01\x1B[x\xFF\r\n", {"\t\x01\x1B[x\xFF "}},
};
}  // namespace

TEST_F(LoaderTest, LineRules) {
    for (const RuleCase& c : ruleCases) {
        useFile(c.bytes);
        loadDisplayFile(session);
        // Loading leaves the element number one past the last line: 3 for "A\r\nB", 1 for an empty
        // file.
        EXPECT_EQ(errors.elementNumber, static_cast<int>(c.fetched.size()) + 1) << c.what;
        EXPECT_EQ(fetchedLines(), c.fetched) << c.what;
        EXPECT_EQ(openFileCount(session.files), 0) << c.what;
    }
}

TEST_F(LoaderTest, RulesHoldAcrossEverySplitBetweenReads) {
    for (const RuleCase& c : ruleCases) {
        std::vector<std::string> whole = splitDisplayLines(c.bytes);
        // Both ends are included, so the splitter is also given an empty first or second piece.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            std::vector<std::string> pieces;
            LineSink collect = [&](std::string_view line) { pieces.emplace_back(line); };
            LineSplitter splitter;
            splitDisplayBytes(splitter, std::string_view(c.bytes).substr(0, cut), collect);
            splitDisplayBytes(splitter, std::string_view(c.bytes).substr(cut), collect);
            // Hands over a last line that has no line end, such as the "B" of "A\r\nB".
            finishDisplayLines(splitter, collect);
            EXPECT_EQ(pieces, whole) << c.what << ", cut at " << cut;
        }
    }
    // Fixes the reference itself, which the loop only compares with; at this level no blank is
    // appended yet.
    EXPECT_EQ(splitDisplayLines("A\r\nB"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(LoaderTest, CrLfSplitByTheReadBlockIsOneLineEnd) {
    // 65 lines of 1,002 bytes, then a line whose CR is the last byte of the
    // first 64 KiB read and whose LF is the first of the next.
    std::string bytes = lines(65, std::string(1000, 'x'));
    // 65 * 1002 = 65130 bytes are there already, so 405 more put the CR at index 65535.
    bytes += std::string(65535 - bytes.size(), 'y') + "\r\nEND\r\n";
    ASSERT_EQ(bytes[65535], '\r');
    useFile(bytes);
    loadDisplayFile(session);
    ASSERT_EQ(loader.lineCount, 67);
    EXPECT_EQ(fetchLine(session, 66), std::string(405, 'y') + " ");
    // If the CR were forgotten between reads, the LF would count as text and this line would be
    // "\nEND ".
    EXPECT_EQ(fetchLine(session, 67), "END ");
}

TEST_F(LoaderTest, ReaderOfDialectsIsGivenEveryByteAndTheSameLinesAreStored) {
    // Sizes about the 64 KiB reads and a file of several of them, each cut
    // from lines of 100 bytes: with a reader of dialects the file is read
    // whole first, without one block by block.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{65537},
                             std::size_t{200000}}) {
        std::string bytes = lines(2001, std::string(98, 'd')).substr(0, size);
        useFile(bytes);
        session.dialectReader = nullptr;
        loadDisplayFile(session);
        std::vector<std::string> blockByBlock = fetchedLines();
        std::string given;
        // An empty DialectRead makes the loader store the lines as it does without a reader. The
        // lambda refers to the loop's own string, so the reader must not be used after this pass.
        session.dialectReader = [&given](std::string_view, std::string_view whole) {
            given = whole;
            return DialectRead{};
        };
        loadDisplayFile(session);
        EXPECT_EQ(given, bytes) << size;
        EXPECT_EQ(fetchedLines(), blockByBlock) << size;
        // Rounded up, since a cut line still counts: 65535 bytes are 655 whole lines and 35 bytes
        // more, 656 lines.
        EXPECT_EQ(loader.lineCount, static_cast<int>((size + 99) / 100)) << size;
    }
    session.dialectReader = nullptr;
}

TEST_F(LoaderTest, FourThousandLinesLoadAndOneMoreIsRefused) {
    useFile(lines(4000));
    loadDisplayFile(session);
    EXPECT_EQ(loader.lineCount, 4000);
    EXPECT_EQ(fetchLine(session, 4000), "line ");

    useFile(lines(4001));
    std::string row = refusal();
    EXPECT_NE(row.find("ECode error: 8, Element: 4001"), std::string::npos) << row;
}

TEST_F(LoaderTest, LineTooLongForABlockIsRefusedWithItsNumber) {
    useFile("short\r\n" + std::string(70000, 'w') + "\r\nnever\r\n");
    std::string row = refusal();
    EXPECT_NE(row.find("ECode error: 10, Element: 2"), std::string::npos) << row;
}

TEST_F(LoaderTest, FullStoreIsRefusedAtTheLineThatDoesNotFit) {
    // Each full block takes one such line; the final block is too short.
    useFile(lines(16, std::string(65000, 'f')));
    // The 16 lines total 1,040,000 bytes, less than the store's 1,048,576, so it is the division
    // into blocks that refuses the last one.
    std::string row = refusal();
    EXPECT_NE(row.find("ECode error: 10, Element: 16"), std::string::npos) << row;
}

TEST_F(LoaderTest, LongestLineCarriesOverWithoutChangingTheLines) {
    const std::string shortFile = "ab\r\n  cd  \r\n\r\n";
    useFile(shortFile);
    loadDisplayFile(session);
    std::vector<std::string> alone = fetchedLines();
    EXPECT_EQ(alone, (std::vector<std::string>{"ab ", "  cd ", " "}));

    useFile(std::string(200, 'L') + "\r\n" + lines(10));
    loadDisplayFile(session);
    useFile(shortFile);
    loadDisplayFile(session);
    // The longest length is not reset by a load: 200 stays from the file before, while the line
    // count starts again.
    EXPECT_EQ(loader.longestLine, 200);
    EXPECT_EQ(loader.lineCount, 3);
    EXPECT_EQ(fetchedLines(), alone);
}

TEST_F(LoaderTest, FileThatCannotBeOpenedFailsAsARunTimeFailure) {
    currentFile = (directory / "MISSING.BBS").string();
    try {
        loadDisplayFile(session);
        FAIL() << "loaded a missing file";
    } catch (const RunTimeFailure& failure) {
        EXPECT_EQ(failure.errorNumber, 53);
    }
    // A directory exists but cannot be read as a display file, and it must fail the same way.
    currentFile = directory.string();
    EXPECT_THROW(loadDisplayFile(session), RunTimeFailure);
    EXPECT_EQ(openFileCount(session.files), 0);
}

TEST_F(LoaderTest, OpeningTheStoreAtStartUp) {
    EXPECT_EQ(errors.lineStoreNumber, 1);
    // Just after opening this is the store's capacity in lines; a load then overwrites it with its
    // own count.
    EXPECT_EQ(errors.elementNumber, 4000);
    EXPECT_EQ(lineStoreBytes(storeTable, 1).size(), 1048576u);
}

TEST_F(LoaderTest, StoreAreaThatCannotBeObtainedEndsTheProgram) {
    storeTable = StoreTable{};
    // Less than the 1,048,576 bytes the store asks for. The table is cleared first because SetUp
    // has already opened a store.
    storeTable.memoryAvailable = 500000;
    pc::setColour(session.host, 14, 1);
    EXPECT_THROW(openLineStore(session), ProgramEnd);
    std::string row = fake.screen().rowText(21);
    // Offset 29 in the row's text is column 30 on the screen, the cell checked next.
    EXPECT_EQ(row.substr(29, 20), "Unable to use Setmem");
    EXPECT_EQ(fake.screen().cell(21, 30).attr, makeAttribute(14, 1));
}

TEST_F(LoaderTest, FetchOutsideTheStoreEndsWithItsLineNumber) {
    useFile(lines(3));
    loadDisplayFile(session);
    // The limit is the store's 4000 elements, not the 3 lines loaded.
    EXPECT_THROW(fetchLine(session, 4001), ProgramEnd);
    EXPECT_NE(fake.screen().rowText(21).find("ECode error: 8, Element: 4001"), std::string::npos);
}
