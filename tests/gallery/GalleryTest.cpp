// --export=gallery on a generated tree, run as the program: what it
// writes, that every link leads somewhere, that names and texts are
// escaped, and that a second run draws again only what changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/export/ExportSamples.h"
#include "tests/gallery/GalleryTree.h"

namespace {

// Standard error goes to a file beside the site and the tree, so the tests can search the messages
// without adding to either. Each run overwrites it. The extra options are appended as they are, so
// they must bring their own leading blank.
std::string gallery(const TempDir& dir, const std::string& more = "") {
    return std::string(TINTSHOW_BINARY) + " --export=gallery -o " + dir.at("site") + " " + dir.at("tree") + more +
           " 2>" + dir.at("messages");
}

// Tells a replaced file from one left alone without relying on the clock: two runs may fall in the
// same timestamp tick. Gives 0 when the path cannot be read.
ino_t inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

TEST(Gallery, WritesATreeWhoseLinksAllResolve) {
    TempDir dir;
    writeGalleryTree(dir);
    ASSERT_EQ(runCommand(gallery(dir)), 0) << readFile(dir.at("messages"));
    // One sample of each kind of output. Pages and their directories under _files carry the
    // lower-cased source name.
    for (const char* written :
         {"index.html", "art/index.html", "art/more/index.html", "welcome.bbs.html", "art/piece.ans.html",
          "art/more/deep.bbs.html", "_files/welcome.bbs/screen-001.png", "_files/welcome.bbs/thumb.png",
          "_files/welcome.bbs/welcome.bbs", "_assets/site.css", "_assets/vga8.ttf", "_assets/vga8-LICENCE.txt",
          "manifest.json"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.at("site/") + written)) << written;
    }
    for (const char* leftOut : {"configwc.bbs.html", "tool.exe.html", "noextension.html"})
        EXPECT_FALSE(std::filesystem::exists(dir.at("site/") + leftOut)) << leftOut;
    // Compared with an empty string rather than tested as a flag, so that a failure prints what
    // was returned.
    EXPECT_EQ(brokenLinks(dir.at("site")), "");
    EXPECT_EQ(notUtf8(dir.at("site")), "");
    // The copy for download is the file's bytes.
    EXPECT_EQ(readFile(dir.at("site/art/_files/piece.ans/piece.ans")), sauceArt());
}

TEST(Gallery, IndexShowsTheListingOrderDialectsSauceAndFindings) {
    TempDir dir;
    writeGalleryTree(dir);
    ASSERT_EQ(runCommand(gallery(dir)), 0) << readFile(dir.at("messages"));
    std::string index = readFile(dir.at("site/index.html"));
    // The subdirectory first; then the files by their upper-cased names.
    std::vector<std::string> order = {"art/index.html", "_1b_5b2j_0anew.bbs.html", "_3cb_3e_26_22it_27s_22_20_ff.bbs.html", "board.pcb.html",
                                      "ctrla.msg.html", "mistake.bbs.html", "pipes.txt.html", "welcome.bbs.html"};
    // Each link must be found strictly after the one before it, which checks the order as well as
    // the presence.
    std::size_t at = 0;
    // In links, bytes outside the plain set become "_" and two hex digits: ESC, "[2J", line feed,
    // "new.bbs" gives _1b_5b2j_0anew.bbs.html. That name sorts first among the files because ESC,
    // 1b, is below "<", 3c, which is below the letters.
    for (const std::string& link : order) {
        std::size_t found = index.find("href=\"" + link + "\"");
        ASSERT_NE(found, std::string::npos) << link;
        EXPECT_GT(found, at) << link;
        at = found;
    }
    // Matched with its tags, so that "pipe" is not satisfied by the file name pipes.txt.
    for (const char* dialect : {"wildcat", "pcboard", "pipe", "ctrl-a"})
        EXPECT_NE(index.find("<dd>" + std::string(dialect) + "</dd>"), std::string::npos) << dialect;
    // The tree has a file name containing "<b>", so a raw one here means a name went out
    // unescaped. The page's own markup must therefore do without that tag.
    EXPECT_EQ(index.find("<b>"), std::string::npos);
    EXPECT_NE(index.find("&lt;b&gt;&amp;&quot;it&#39;s&quot; \u00a0.bbs"), std::string::npos);
    // Control bytes show as the PC's glyphs for them, never as themselves.
    EXPECT_EQ(index.find('\x1b'), std::string::npos);
    // Byte 1b is shown as the left arrow and 0a as the inverse circle, while the link to the same
    // file uses the hex form.
    EXPECT_NE(index.find("\u2190[2J\u25d9new.bbs"), std::string::npos);
    std::string art = readFile(dir.at("site/art/index.html"));
    for (const char* fact : {"Golden Title", "Ann Artist", "Tint Group", "1996-04-12", "<dd>ansi</dd>"})
        EXPECT_NE(art.find(fact), std::string::npos) << fact;
    std::string mistakes = readFile(dir.at("site/mistake.bbs.html"));
    EXPECT_NE(mistakes.find("line 1, column 1: warning: code-case"), std::string::npos);
    EXPECT_NE(index.find("0 errors, 4 warnings, 0 notes"), std::string::npos) << "MISTAKE.BBS's counts";
    // Previous and next within the directory, none past its ends.
    EXPECT_NE(mistakes.find("rel=\"prev\" href=\"ctrla.msg.html\""), std::string::npos);
    // The neighbours follow the index order checked above: ctrla.msg, mistake.bbs, pipes.txt.
    // welcome.bbs comes last there, so it has no next link.
    EXPECT_NE(mistakes.find("rel=\"next\" href=\"pipes.txt.html\""), std::string::npos);
    EXPECT_EQ(readFile(dir.at("site/welcome.bbs.html")).find("rel=\"next\""), std::string::npos);
}

TEST(Gallery, ASecondRunDrawsOnlyTheChangedFileAndRemovesTheGoneOne) {
    TempDir dir;
    writeGalleryTree(dir);
    ASSERT_EQ(runCommand(gallery(dir)), 0) << readFile(dir.at("messages"));
    std::string site = dir.at("site/");
    // Taken between the two runs, as the state that the second one is compared with.
    ino_t welcome = inode(site + "welcome.bbs.html"), deep = inode(site + "art/more/deep.bbs.html");
    ino_t board = inode(site + "_files/board.pcb/screen-001.png");
    ino_t index = inode(site + "index.html");
    // Only the contents change, two directories down, so the top index has nothing new to show.
    dir.file("tree/art/more/DEEP.BBS", "@0C@now red\r\n");
    // PIECE.ANS, its neighbour, is drawn again for its link to the next file.
    std::filesystem::remove(dir.at("tree/art/plain.ans"));
    ASSERT_EQ(runCommand(gallery(dir)), 0) << readFile(dir.at("messages"));
    EXPECT_EQ(inode(site + "welcome.bbs.html"), welcome);
    EXPECT_EQ(inode(site + "_files/board.pcb/screen-001.png"), board);
    EXPECT_EQ(inode(site + "index.html"), index) << "an index that did not change is not written";
    EXPECT_NE(inode(site + "art/more/deep.bbs.html"), deep);
    EXPECT_NE(readFile(site + "art/more/deep.bbs.html").find("now red"), std::string::npos);
    // Both the page and the directory of pictures and download copy must go with the source file.
    EXPECT_FALSE(std::filesystem::exists(site + "art/plain.ans.html"));
    EXPECT_FALSE(std::filesystem::exists(site + "art/_files/plain.ans"));
    EXPECT_EQ(brokenLinks(dir.at("site")), "");
    // Other settings draw everything again.
    ASSERT_EQ(runCommand(gallery(dir, " --no-status")), 0) << readFile(dir.at("messages"));
    // The number still dates from the first run, and the second was seen to keep it, so this
    // change comes from the new option alone.
    EXPECT_NE(inode(site + "welcome.bbs.html"), welcome);
}

TEST(Gallery, RefusesAMissingOutputAndNamesAPathThatIsNot) {
    TempDir dir;
    writeGalleryTree(dir);
    EXPECT_EQ(runCommand(std::string(TINTSHOW_BINARY) + " --export=gallery " + dir.at("tree") + " 2>" +
                         dir.at("messages")),
              2);
    EXPECT_NE(readFile(dir.at("messages")).find("needs -o DIR"), std::string::npos);
    // A file named directly gets its page at the top of the site. The missing path makes the exit
    // status 2 but does not stop the good one from being drawn.
    EXPECT_EQ(runCommand(std::string(TINTSHOW_BINARY) + " --export=gallery -o " + dir.at("site") + " " +
                         dir.at("tree/WELCOME.BBS") + " " + dir.at("nothing") + " 2>" + dir.at("messages")),
              2);
    EXPECT_NE(readFile(dir.at("messages")).find("nothing: no such file or directory"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.at("site/welcome.bbs.html")));
}

TEST(Gallery, AFileOfEndlessPausesIsCutAtTheScreenLimitAndSaysSo) {
    TempDir dir;
    dir.directory("tree");
    std::string pauses;
    // Two pauses a line over 40 lines make 80, far beyond the limit of 3 given below.
    for (int line = 0; line < 40; ++line) pauses += "@PAUSE@x@PAUSE@y\r\n";
    dir.file("tree/PAUSES.BBS", pauses);
    // Cutting a file short counts in the exit status, although the pages are still written.
    EXPECT_EQ(runCommand(gallery(dir, " --max-pages=3")), 2);
    EXPECT_NE(readFile(dir.at("messages")).find("PAUSES.BBS: only its first 3 screens are shown"), std::string::npos)
        << readFile(dir.at("messages"));
    EXPECT_TRUE(std::filesystem::exists(dir.at("site/_files/pauses.bbs/screen-003.png")));
    // The limit is inclusive: screen 3 is drawn and screen 4 is not.
    EXPECT_FALSE(std::filesystem::exists(dir.at("site/_files/pauses.bbs/screen-004.png")));
    EXPECT_NE(readFile(dir.at("site/pauses.bbs.html")).find("only its first 3 screens are shown"), std::string::npos);
}
