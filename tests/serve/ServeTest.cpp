// tintshow --serve on a generated tree, over loopback: the pages and their
// headers, every link leading somewhere, hostile requests answered as the
// rules say with the server serving on, the event stream that tells a page
// its file changed, and 64 clients at once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <poll.h>
#include <regex>
#include <set>
#include <thread>

#include "tests/export/ExportSamples.h"
#include "tests/gallery/GalleryTree.h"
#include "tests/serve/ServerProcess.h"

namespace {

// "/art/piece.ans.html" and "../_assets/site.css" give "/_assets/site.css".
std::string resolved(const std::string& from, const std::string& link) {
    // The base is all up to the last slash: "/art/piece.ans.html" gives "/art/". The link is
    // always joined to it, even one that begins with a slash.
    std::string base = from.substr(0, from.rfind('/') + 1);
    std::vector<std::string> parts;
    std::string path = base + link;
    std::string part;
    // One step past the end, so that the last part is stored as well. In
    // "/art/../_assets/site.css", ".." takes "art" away again and "_assets" and "site.css" remain.
    for (std::size_t k = 1; k <= path.size(); ++k) {
        if (k == path.size() || path[k] == '/') {
            if (part == "..") {
                // At the root there is nothing to go up from, and the ".." is dropped.
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += path[k];
        }
    }
    // An index has two names; the one with the slash alone counts.
    if (!parts.empty() && parts.back() == "index.html") {
        parts.pop_back();
        // The added slash makes the return below treat this as a directory: "/art/index.html"
        // becomes "/art/", and "/index.html" becomes "/". Without it the crawl would count an
        // index twice.
        path += "/";
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    // The parts no longer tell whether the path ended in a slash, so the path is asked. With no
    // parts left, the answer is "/" either way.
    return path.back() == '/' ? out + "/" : (out.empty() ? "/" : out);
}

std::vector<std::string> linksOf(const std::string& html) {
    std::vector<std::string> links;
    // The first group takes attribute values, the second the url() of a style sheet. A value with
    // a # in it doesn't match at all, as the closing quote must follow directly. The delimiter
    // "re" is needed because the pattern itself contains a parenthesis followed by a quote, which
    // would end a plain raw string.
    std::regex link(R"re((?:href|src)="([^"#]+)"|url\(([^)]*)\))re");
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it)
        links.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return links;
}

}  // namespace

TEST(Serve, ServesTheTreeWithItsHeadersAndEveryLinkResolves) {
    TempDir dir;
    writeGalleryTree(dir);
    ServerProcess server(dir.at("tree"), dir.at("log"));
    ASSERT_NE(server.port(), 0) << server.log();
    std::set<std::string> seen{"/"};
    std::deque<std::string> todo{"/"};
    int pages = 0;
    while (!todo.empty()) {
        std::string target = todo.front();
        todo.pop_front();
        HttpReply reply = request(server.port(), target);
        ASSERT_EQ(reply.status, 200) << target;
        // Checked before the type is looked at, so images and other files are held to these
        // headers too.
        EXPECT_EQ(reply.headers["x-content-type-options"], "nosniff") << target;
        EXPECT_NE(reply.headers["content-security-policy"].find("default-src 'none'"), std::string::npos) << target;
        std::string type = reply.headers["content-type"];
        // Only pages and style sheets are searched for links and counted; for the rest it is
        // enough that they were served.
        if (type.find("text/html") == std::string::npos && type.find("text/css") == std::string::npos) continue;
        ++pages;
        for (const std::string& link : linksOf(reply.body)) {
            std::string next = resolved(target, link);
            if (seen.insert(next).second) todo.push_back(next);
        }
    }
    // Three indexes, ten file pages and the style sheet.
    EXPECT_EQ(pages, 14);
    EXPECT_TRUE(seen.count("/_3cb_3e_26_22it_27s_22_20_ff.bbs.html"));
    EXPECT_TRUE(seen.count("/art/more/deep.bbs.html"));

    HttpReply page = request(server.port(), "/art/piece.ans.html");
    EXPECT_NE(page.body.find("Golden Title"), std::string::npos);
    std::string tag = page.headers["etag"];
    ASSERT_FALSE(tag.empty());
    // The tag just received is sent back, and as the file hasn't changed the answer is 304 with no
    // body.
    HttpReply again = request(server.port(), "/art/piece.ans.html", "GET", "If-None-Match: " + tag + "\r\n");
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
    HttpReply head = request(server.port(), "/art/piece.ans.html", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    // From "/art" a browser would take the link "piece.ans.html" to mean "/piece.ans.html"; from
    // "/art/" it finds the right page.
    EXPECT_EQ(request(server.port(), "/art").status, 301) << "a directory's links need its slash";
    EXPECT_EQ(request(server.port(), "/art/nothing.html").status, 404);
    // A line a request on standard error, and a clean end.
    EXPECT_NE(server.log().find("127.0.0.1 \"HEAD /art/piece.ans.html\" 200"), std::string::npos);
    EXPECT_EQ(server.stop(), 0);
    EXPECT_EQ(connectLoopback(server.port()), -1) << "the socket is closed";
}

TEST(Serve, AnswersHostileRequestsByTheRulesAndServesOn) {
    TempDir dir;
    writeGalleryTree(dir);
    dir.file("secret.bbs", "@0C@outside the root\r\n");
    // One link leads out of the served root, the other stays inside it. With --follow only the
    // inner one may be served; without it, neither.
    std::filesystem::create_symlink(dir.at("secret.bbs"), dir.at("tree/outside.bbs"));
    std::filesystem::create_symlink(dir.at("tree/WELCOME.BBS"), dir.at("tree/inside.bbs"));
    for (bool follow : {false, true}) {
        ServerProcess server(dir.at("tree"), dir.at(follow ? "log-follow" : "log"),
                             follow ? std::vector<std::string>{"--follow"} : std::vector<std::string>{});
        ASSERT_NE(server.port(), 0) << server.log();
        struct Case {
            std::string request;
            int status;  // 0: the connection is closed without an answer
        };
        // Ends after the last header but without the blank line that closes the head, so a case
        // can add headers of its own before its final "\r\n".
        std::string end = " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        std::string manyHeaders;
        for (int k = 0; k < 100; ++k) manyHeaders += "X-H" + std::to_string(k) + ": x\r\n";
        // An encoded slash is refused even where the decoded path would name a real page, as with
        // "/art%2fpiece.ans.html". A hundred extra headers and a single header of 1 MiB are
        // expected to get different answers, 431 and 400.
        const Case cases[] = {
            {"GET /../secret.bbs" + end + "\r\n", 400},
            {"GET /%2e%2e/secret.bbs" + end + "\r\n", 400},
            {"GET /art%2fpiece.ans.html" + end + "\r\n", 400},
            {"GET /art%5Cpiece.ans.html" + end + "\r\n", 400},
            {"GET /welcome.bbs.html%00" + end + "\r\n", 400},
            {"POST /" + end + "Content-Length: 4\r\n\r\nabcd", 405},
            {"DELETE /welcome.bbs.html" + end + "\r\n", 405},
            {"OPTIONS /" + end + "\r\n", 405},
            {"GET /outside.bbs.html" + end + "\r\n", 404},
            {"GET /inside.bbs.html" + end + "\r\n", follow ? 200 : 404},
            {"GET /" + end + manyHeaders + "\r\n", 431},
            {"GET /" + end + "X-Big: " + std::string(1 << 20, 'x') + "\r\n\r\n", 400},
        };
        for (const Case& c : cases) {
            HttpReply reply = sendRaw(server.port(), c.request);
            // Only the first 40 characters are shown, since one of the requests is over a megabyte
            // long.
            EXPECT_EQ(reply.status, c.status) << c.request.substr(0, 40) << (follow ? " with --follow" : "");
            // Whatever the status, the text of the file outside the root must not turn up in a
            // body.
            EXPECT_EQ(reply.body.find("outside the root"), std::string::npos);
        }
        // Idle connections up to a good part of the limit, and a request
        // is still answered beside them.
        std::vector<int> idle;
        for (int k = 0; k < 100; ++k) idle.push_back(connectLoopback(server.port()));
        // connectLoopback gives -1 for a connection that failed; all 100 must stand for the
        // request below to mean anything.
        EXPECT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
        EXPECT_EQ(request(server.port(), "/welcome.bbs.html").status, 200);
        for (int fd : idle) ::close(fd);
        EXPECT_EQ(server.stop(), 0);
    }
}

TEST(Serve, TheEventStreamTellsAPageItsFileChangedWithinASecond) {
    TempDir dir;
    writeGalleryTree(dir);
    ServerProcess server(dir.at("tree"), dir.at("log"));
    ASSERT_NE(server.port(), 0) << server.log();
    HttpReply page = request(server.port(), "/art/more/deep.bbs.html");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page.body, m, std::regex("data-events=\"([^\"]+)\"")));
    // The address stands in an HTML attribute, where & is written as &amp;, and has to be turned
    // back before it is sent. Slashes within its query are split and joined again by resolved(),
    // so they come through unchanged.
    std::string events = resolved("/art/more/deep.bbs.html", std::regex_replace(m[1].str(), std::regex("&amp;"), "&"));
    int fd = connectLoopback(server.port());
    ASSERT_GE(fd, 0);
    std::string get = "GET " + events + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // MSG_NOSIGNAL turns a connection closed by the server into a failed send; otherwise SIGPIPE
    // would end the whole test program.
    ASSERT_EQ(::send(fd, get.data(), get.size(), MSG_NOSIGNAL), static_cast<ssize_t>(get.size()));
    std::string stream;
    // Waits at most 10 ms and reads once, so that waitFor gets control back and can keep its time
    // limit. A bare recv would block for as long as the stream is silent.
    auto readSome = [&] {
        char buffer[4096];
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) stream.append(buffer, static_cast<std::size_t>(n));
        }
    };
    // The file is rewritten only after the stream has begun. The search runs over all that was
    // received so far, so a word split between two reads is still found.
    ASSERT_TRUE(waitFor([&] { return readSome(), stream.find("retry:") != std::string::npos; })) << stream;
    auto written = std::chrono::steady_clock::now();
    dir.file("tree/art/more/DEEP.BBS", "@0E@the new text\r\n");
    ASSERT_TRUE(waitFor([&] { return readSome(), stream.find("event: change") != std::string::npos; })) << stream;
    auto told = std::chrono::steady_clock::now() - written;
    EXPECT_LT(told, std::chrono::seconds(1));
    ::close(fd);
    EXPECT_NE(request(server.port(), "/art/more/deep.bbs.html").body.find("the new text"), std::string::npos);
    // A page drawn from older bytes than the file holds is told at once.
    HttpReply stale = sendRaw(server.port(), "GET " + events + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                              std::chrono::seconds(5));
    // The address was taken from the page as it was before the rewrite, which is what makes it
    // stale here.
    EXPECT_NE(stale.body.find("event: change"), std::string::npos);
    EXPECT_EQ(server.stop(), 0);
}

TEST(Serve, SixtyFourClientsAtOnceAllGetTheRightAnswers) {
    TempDir dir;
    writeGalleryTree(dir);
    ServerProcess server(dir.at("tree"), dir.at("log"));
    ASSERT_NE(server.port(), 0) << server.log();
    const std::vector<std::string> targets = {"/", "/welcome.bbs.html", "/art/piece.ans.html",
                                              "/_files/board.pcb/screen-001.png", "/_assets/site.css"};
    std::vector<std::string> expected;
    // Fetched one at a time beforehand, these bodies are the measure for the answers given under
    // load.
    for (const std::string& target : targets) expected.push_back(request(server.port(), target).body);
    constexpr int clients = 64;
    constexpr int requestsEach = 40;
    std::atomic<int> wrong{0};
    // Sized for all clients before any thread starts; each thread appends only to its own member,
    // so no lock is needed.
    std::vector<std::vector<double>> times(clients);
    std::vector<std::thread> threads;
    // Limits the load on a slow machine: after 3 seconds no client starts a new request, though
    // one under way is finished. At most 64 * 40 = 2560 requests are made.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int c = 0; c < clients; ++c) {
        // The client's number is captured by value because the loop goes on changing it; the rest
        // is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, c] {
            for (int k = 0; k < requestsEach && std::chrono::steady_clock::now() < deadline; ++k) {
                // Clients start at different targets and go round the five: client 3 at its
                // request 4 asks for number 7 % 5 = 2, the art page.
                std::size_t t = static_cast<std::size_t>(c + k) % targets.size();
                auto start = std::chrono::steady_clock::now();
                HttpReply reply = request(server.port(), targets[t]);
                times[c].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                if (reply.status != 200 || reply.body != expected[t]) ++wrong;
            }
        });
    }
    // The times may be read only after every thread has ended.
    for (std::thread& thread : threads) thread.join();
    std::vector<double> all;
    for (const auto& each : times) all.insert(all.end(), each.begin(), each.end());
    std::sort(all.begin(), all.end());
    // The percentiles below index into the list, which must therefore hold at least one time.
    ASSERT_FALSE(all.empty());
    // Printed for the reader, with no limit set on them. Of 2560 sorted times, p50 is the one at
    // index 1280 and p99 the one at 2534.
    std::printf("%zu requests from %d clients: p50 %.2f ms, p99 %.2f ms\n", all.size(), clients,
                all[all.size() / 2], all[all.size() * 99 / 100]);
    EXPECT_EQ(wrong, 0);
    // After the load the server must still answer, and then end cleanly.
    EXPECT_EQ(request(server.port(), "/").status, 200);
    EXPECT_EQ(server.stop(), 0);
}
