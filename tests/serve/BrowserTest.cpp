// Headless Chromium shows the gallery's pages from disk and from the
// server: the first screen of a file page looks cell for cell like its PNG,
// no page logs a console message (a Content-Security-Policy violation
// would be one), and a served page reloads when its file is rewritten.
// Each test skips when Chromium is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/export/ExportSamples.h"
#include "tests/gallery/GalleryTree.h"
#include "tests/serve/ServerProcess.h"

namespace {

// A fresh profile each run, no network but the loopback page, and the
// sandbox off only where Chromium refuses it: as root.
std::vector<std::string> chromiumWords(const std::string& chromium, const TempDir& dir, const std::string& profile) {
    // The list serves two callers: screenshot() turns it into a shell line, and the reload test
    // hands it to execv, so the program itself must stay the first word. A 640 by 400 window at
    // scale factor 1 gives pictures that can be held to a screen's PNG pixel for pixel, and
    // logging to standard error is what lets console messages be read back from a file.
    std::vector<std::string> words = {chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                      "--disable-background-networking", "--disable-component-update",
                                      "--disable-sync", "--no-proxy-server", "--hide-scrollbars",
                                      "--force-device-scale-factor=1", "--force-prefers-reduced-motion",
                                      "--window-size=640,400", "--enable-logging=stderr", "--v=0",
                                      "--user-data-dir=" + dir.at(profile)};
    if (::geteuid() == 0) words.push_back("--no-sandbox");
    return words;
}

// Single quotes keep the shell from splitting or expanding a word, so a word must hold no single
// quote itself. The space after each word matters at the end too: screenshot() appends "2>", and
// without the space the 2 would join the last word.
std::string shellWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += "'" + word + "' ";
    return line;
}

// A screenshot of `url`; its console messages, one a line, into `messages`.
RgbImage screenshot(const std::string& chromium, const TempDir& dir, const std::string& name, const std::string& url,
                    std::string& messages) {
    // The name keeps profile, picture and log of each call apart, so one test can take several
    // screenshots in the same directory.
    std::vector<std::string> words = chromiumWords(chromium, dir, "profile-" + name);
    words.push_back("--screenshot=" + dir.at(name + ".png"));
    words.push_back(url);
    // A browser that hangs is ended after 60 seconds, which gives a status other than 0.
    int status = runCommand("timeout 60 " + shellWords(words) + "2>" + dir.at(name + ".log") + " >/dev/null");
    // Not an ASSERT, which can only be used in a function returning void.
    EXPECT_EQ(status, 0) << url;
    std::ifstream log(dir.at(name + ".log"));
    // Messages are appended, never cleared, so a test can pass one string through several calls
    // and check it once at the end.
    for (std::string line; std::getline(log, line);)
        if (line.find(":CONSOLE") != std::string::npos) messages += line + "\n";
    return decodePng(readFile(dir.at(name + ".png")));
}

void writeArtTree(const TempDir& dir) {
    writeGalleryTree(dir);
    // The example takes the place of the tree's own piece; without overwrite_existing, copy_file
    // throws when the target is already there.
    std::filesystem::copy_file(std::string(TINTSHOW_SOURCE_DIR) + "/examples/WELCOME.BBS", dir.at("tree/WELCOME.BBS"),
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

TEST(Browser, ShowsTheGalleryFromDiskAsItsImages) {
    auto chromium = findProgram("chromium");
    if (!chromium) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    TempDir dir;
    writeArtTree(dir);
    ASSERT_EQ(runCommand(std::string(TINTSHOW_BINARY) + " --export=gallery -o " + dir.at("site") + " " + dir.at("tree")),
              0);
    std::string messages;
    // Page and PNG come from the same export, so a difference lies in how the browser shows the
    // page.
    RgbImage shot = screenshot(*chromium, dir, "file", "file://" + dir.at("site/welcome.bbs.html"), messages);
    RgbImage png = decodePng(readFile(dir.at("site/_files/welcome.bbs/screen-001.png")));
    // Sizes are settled before cells are compared: 400 pixels over the 25 rows asked for below
    // make 16 pixels a row.
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 400);
    EXPECT_EQ(cellDifferences(png, shot, 25, [](int, int) { return Compare::everything; }), "");
    // The pictures of these two pages are dropped; they are loaded for their console messages.
    screenshot(*chromium, dir, "index", "file://" + dir.at("site/index.html"), messages);
    screenshot(*chromium, dir, "hostile", "file://" + dir.at("site/_3cb_3e_26_22it_27s_22_20_ff.bbs.html"), messages);
    EXPECT_EQ(messages, "");
}

TEST(Browser, ShowsTheServedPagesAsTheirImages) {
    auto chromium = findProgram("chromium");
    if (!chromium) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    TempDir dir;
    writeArtTree(dir);
    // The server is given the tree itself, with no export before it, and the PNG below is fetched
    // over HTTP as well.
    ServerProcess server(dir.at("tree"), dir.at("server.log"));
    ASSERT_NE(server.port(), 0) << server.log();
    std::string site = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    std::string messages;
    RgbImage shot = screenshot(*chromium, dir, "file", site + "welcome.bbs.html", messages);
    RgbImage png = decodePng(request(server.port(), "/_files/welcome.bbs/screen-001.png").body);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 400);
    EXPECT_EQ(cellDifferences(png, shot, 25, [](int, int) { return Compare::everything; }), "");
    screenshot(*chromium, dir, "index", site + "art/", messages);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(server.stop(), 0);
}

TEST(Browser, AServedPageReloadsWithinASecondOfItsFileBeingRewritten) {
    auto chromium = findProgram("chromium");
    if (!chromium) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    TempDir dir;
    writeGalleryTree(dir);
    ServerProcess server(dir.at("tree"), dir.at("server.log"));
    ASSERT_NE(server.port(), 0) << server.log();
    // No --screenshot here: the browser has to stay open on the page until the test ends it.
    std::vector<std::string> words = chromiumWords(*chromium, dir, "profile");
    words.push_back("http://127.0.0.1:" + std::to_string(server.port()) + "/art/more/deep.bbs.html");
    pid_t browser = ::fork();
    // The child becomes the browser. Should execv fail, it leaves by _exit, so that it neither
    // runs the test program's exit handlers nor goes on with the test as a second copy.
    if (browser == 0) {
        std::freopen(dir.at("chromium.log").c_str(), "w", stderr);
        std::vector<char*> argv;
        // Taken by reference, since the pointers must lead into the strings of words, which live
        // until execv.
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The browser is watched through the server's log, read afresh at each call. The quote that
    // opens each searched text ties it to the start of a logged request.
    auto count = [&](const std::string& text) {
        std::string log = server.log();
        std::size_t n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    // The page is open once it listens for changes.
    EXPECT_TRUE(waitFor([&] { return count("\"GET /_events?page=art/more/deep.bbs.html") == 1; }, std::chrono::seconds(60)))
        << server.log();
    // The clock starts before the write, so the second allowed covers writing, noticing, telling
    // the page and loading it again.
    auto written = std::chrono::steady_clock::now();
    dir.file("tree/art/more/DEEP.BBS", "@0E@the rewritten text\r\n");
    // The first such line was the page's opening, the second is the reload.
    EXPECT_TRUE(waitFor([&] { return count("\"GET /art/more/deep.bbs.html\" 200") == 2; })) << server.log();
    auto reloaded = std::chrono::steady_clock::now() - written;
    EXPECT_LT(reloaded, std::chrono::seconds(1));
    // And what it loaded was the new text, which its new stream hears of no change to.
    EXPECT_TRUE(waitFor([&] { return count("\"GET /_events?page=art/more/deep.bbs.html") == 2; })) << server.log();
    EXPECT_NE(request(server.port(), "/art/more/deep.bbs.html").body.find("the rewritten text"), std::string::npos);
    ::kill(browser, SIGTERM);
    int status = 0;
    // Polled with WNOHANG so that a browser deaf to SIGTERM can't hold up the test; it is then
    // killed, and the blocking waitpid reaps it.
    if (!waitFor([&] { return ::waitpid(browser, &status, WNOHANG) == browser; })) {
        ::kill(browser, SIGKILL);
        ::waitpid(browser, &status, 0);
    }
    EXPECT_EQ(server.stop(), 0);
}
