// The server: cpp-httplib from Debian (its own thread pool, read and write
// timeouts and limits on a request line and header line) parses HTTP;
// everything a request may name is found through the gallery's listings.
// libmicrohttpd would do as well, but its C API leaves the pool, the
// routing and the string handling to us, where cpp-httplib's C++ API gives
// them ready.
#include "serve/SiteServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <climits>
#include <cstdlib>
#include <optional>

#include "export/PcFont.h"
#include "gallery/SiteAssets.h"
#include "gallery/SitePages.h"
#include "gallery/SiteText.h"
#include "serve/ChangeWatch.h"
#include "serve/ConnectionPool.h"
#include "serve/RenderCache.h"
#include "serve/SitePath.h"
#include "text/SafeText.h"

namespace serve {

namespace {

// Limits: workers (each serves one connection at a time, an event stream
// included), accepted connections waiting for one, event streams at once,
// headers in a request, and the seconds a request may take to arrive or
// its answer to leave.
constexpr std::size_t workers = 128;
constexpr std::size_t waitingConnections = 512;
constexpr int streamsAtMost = 64;
constexpr std::size_t headersAtMost = 64;
constexpr time_t requestSeconds = 5;
constexpr std::chrono::seconds streamPing{15};

std::string up(int depth) {
    std::string path;
    for (int k = 0; k < depth; ++k) path += "../";
    return path;
}

// The value of `name` in a query string "a=1&b=2".
std::string queryValue(const std::string& target, const std::string& name) {
    std::size_t start = target.find('?');
    while (start != std::string::npos) {
        ++start;
        std::size_t end = target.find('&', start);
        std::string pair = target.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
        start = end;
    }
    return {};
}

class Site {
public:
    Site(const ServeRequest& request, SiteRoot root, const PcFont& font, std::vector<gallery::Asset> assets, std::FILE* log)
        : root_(std::move(root)), font_(font), assets_(std::move(assets)), cache_(request.settings), log_(log) {}

    // One line a request, once it is answered; an event stream's when it
    // opens, as it may stay open for as long as its page.
    void logLine(const httplib::Request& req, int status, const std::string& size) const {
        std::fprintf(log_, "%s \"%s %s\" %d %s\n", req.remote_addr.c_str(), safeText(req.method).c_str(),
                     safeText(req.target).c_str(), status, size.c_str());
        std::fflush(log_);
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        SiteTarget target = resolveTarget(root_, req.target);
        switch (target.resource) {
            case Resource::badPath: return plain(res, 400, "a path with \"..\", \".\" or an encoded separator");
            case Resource::notFound: return plain(res, 404, "nothing here");
            case Resource::asset: return asset(req, res, target.asset);
            case Resource::events: return events(req, res);
            case Resource::index: return index(req, res, target);
            default: return fileResource(req, res, target);
        }
    }

    ChangeWatch& watch() { return watch_; }

private:
    static void plain(httplib::Response& res, int status, const std::string& text) {
        res.status = status;
        res.set_content(text + "\n", "text/plain; charset=utf-8");
    }

    // The answer with its ETag, or 304 when the client has those bytes.
    static void send(const httplib::Request& req, httplib::Response& res, const std::string& body, const char* type) {
        std::string tag = "\"" + gallery::contentHash(body) + "\"";
        res.set_header("ETag", tag);
        std::string known = req.get_header_value("If-None-Match");
        if (!known.empty() && (known == "*" || known.find(tag) != std::string::npos)) {
            res.status = 304;
            return;
        }
        res.set_content(body, type);
    }

    void asset(const httplib::Request& req, httplib::Response& res, const std::string& name) {
        for (const gallery::Asset& a : assets_)
            if (a.name == name) return send(req, res, a.bytes, a.type.c_str());
        plain(res, 404, "nothing here");
    }

    gallery::PagePlace place(const SiteTarget& target, const std::string& page, const std::string& seen) const {
        std::string events = up(target.directory.depth) + "_events?page=" + page;
        if (!seen.empty()) events += "&seen=" + seen;
        return gallery::PagePlace{gallery::shownText(target.directory.title), target.directory.depth, events};
    }

    // The request's directory part: "/art/more/x.html" gives "art/more/".
    static std::string directoryPart(const httplib::Request& req, int depth) {
        std::string path = req.target.substr(1, req.target.find_first_of("?#") - 1);
        std::string out;
        std::size_t at = 0;
        for (int k = 0; k < depth; ++k) {
            std::size_t slash = path.find('/', at);
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        out = path.substr(0, at);
        return out;
    }

    void index(const httplib::Request& req, httplib::Response& res, const SiteTarget& target) {
        if (target.addSlash) {
            res.status = 301;
            res.set_header("Location", req.target.substr(0, req.target.find('?')) + "/");
            return;
        }
        // The files not drawn yet are drawn on every core at once: the
        // first look at a large directory waits for them all.
        const gallery::Listing& listing = target.directory.listing;
        std::vector<gallery::FileSummary> summaries(listing.files.size());
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t k; (k = next++) < summaries.size();)
                summaries[k] = gallery::summaryOf(cache_.get(listing.entries[listing.files[k]].hostPath)->file());
        };
        std::vector<std::thread> helpers;
        std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        for (std::size_t t = 1; t < cores && t < summaries.size(); ++t) helpers.emplace_back(work);
        work();
        for (std::thread& helper : helpers) helper.join();
        std::string page = directoryPart(req, target.directory.depth);
        send(req, res, gallery::indexPage(target.directory.listing, summaries, place(target, page, "")),
             "text/html; charset=utf-8");
    }

    void fileResource(const httplib::Request& req, httplib::Response& res, const SiteTarget& target) {
        const gallery::Listing& listing = target.directory.listing;
        const gallery::ListedEntry& entry = listing.entries[target.entry];
        std::shared_ptr<DrawnFile> drawn = cache_.get(entry.hostPath);
        switch (target.resource) {
            case Resource::filePage: {
                auto here = std::find(listing.files.begin(), listing.files.end(), target.entry);
                const gallery::ListedEntry* previous = here == listing.files.begin() ? nullptr : &listing.entries[*(here - 1)];
                const gallery::ListedEntry* next = here + 1 == listing.files.end() ? nullptr : &listing.entries[*(here + 1)];
                std::string page = directoryPart(req, target.directory.depth) + entry.stem + ".html";
                return send(req, res,
                            gallery::filePage(drawn->file(), entry.stem, previous, next,
                                              place(target, page, drawn->file().hash)),
                            "text/html; charset=utf-8");
            }
            case Resource::screen:
            case Resource::thumbnail: {
                std::string png = drawn->image(target.resource == Resource::thumbnail ? 0 : target.screen, font_);
                if (png.empty()) return plain(res, 404, "no such screen");
                return send(req, res, png, "image/png");
            }
            default:
                res.set_header("Content-Disposition", "attachment; filename=\"" + gallery::rawCopyName(entry.hostName) + "\"");
                return send(req, res, drawn->file().bytes, "application/octet-stream");
        }
    }

    // An event stream for a page: one "change" event when its file (or,
    // for an index, its directory) changes, or at once when the page was
    // drawn from other bytes than the file holds now.
    void events(const httplib::Request& req, httplib::Response& res) {
        std::string page = queryValue(req.target, "page");
        SiteTarget target = resolveTarget(root_, "/" + page);
        std::string key;
        bool directory = target.resource == Resource::index;
        if (directory) {
            key = target.directory.hostPath;
        } else if (target.resource == Resource::filePage) {
            key = target.directory.listing.entries[target.entry].hostPath;
        } else {
            return plain(res, 404, "no such page");
        }
        if (streams_.fetch_add(1) >= streamsAtMost) {
            --streams_;
            res.set_header("Retry-After", "5");
            return plain(res, 503, "too many open pages");
        }
        std::uint64_t seen = watch_.watch(key, directory);
        std::string hash = queryValue(req.target, "seen");
        bool stale = !directory && !hash.empty() && cache_.get(key)->file().hash != hash;
        res.set_header("Cache-Control", "no-store");
        logLine(req, 200, "event stream");
        res.set_chunked_content_provider(
            "text/event-stream",
            [this, key, seen, stale](std::size_t offset, httplib::DataSink& sink) {
                if (offset == 0 && !stale) {
                    static constexpr std::string_view hello = "retry: 500\n\n";
                    return sink.write(hello.data(), hello.size());
                }
                if (stale || watch_.waitForChange(key, seen, streamPing)) {
                    static constexpr std::string_view change = "event: change\ndata: changed\n\n";
                    sink.write(change.data(), change.size());
                    sink.done();
                    return true;
                }
                if (stopping_) {
                    sink.done();
                    return true;
                }
                static constexpr std::string_view ping = ": still here\n\n";
                return sink.write(ping.data(), ping.size());
            },
            [this](bool) { --streams_; });
    }

public:
    std::atomic<bool> stopping_{false};

private:
    SiteRoot root_;
    const PcFont& font_;
    std::vector<gallery::Asset> assets_;
    RenderCache cache_;
    ChangeWatch watch_;
    std::atomic<int> streams_{0};
    std::FILE* log_;
};

// cpp-httplib 0.11 listens with a backlog of 5: a burst of connections
// past it (a page asking for its images while other clients are about)
// waits a second for the client to send its SYN again. Listening again on
// the bound socket raises the backlog; the socket is found by its port.
void widenBacklog(int port) {
    for (int fd = 3; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t length = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || !listening) continue;
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) continue;
        int bound = address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                                  : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        if (bound == port) ::listen(fd, SOMAXCONN);
    }
}

}  // namespace

bool loopbackAddress(const std::string& address) {
    if (address == "localhost" || address == "::1") return true;
    in_addr v4{};
    return ::inet_pton(AF_INET, address.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

int runServer(const ServeRequest& request, std::FILE* log) {
    auto report = [&](const std::string& text) {
        std::fprintf(log, "tintshow: %s\n", safeText(text).c_str());
        std::fflush(log);
    };
    // Every thread started from here on inherits the blocked signals; one
    // of ours waits for them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    char resolved[PATH_MAX];
    if (::realpath(request.root.c_str(), resolved) == nullptr) {
        report(request.root + ": " + std::strerror(errno));
        return 2;
    }
    struct stat st {};
    if (::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) {
        report(request.root + ": not a directory; --serve serves a directory");
        return 2;
    }
    std::optional<PcFont> font;
    std::vector<gallery::Asset> assets;
    std::string fontPath = request.fontPath.empty() ? defaultPcFontPath : request.fontPath;
    try {
        font = PcFont::load(fontPath);
        assets = gallery::siteAssets(fontPath);
    } catch (const FontError& e) {
        report(e.message);
        return 2;
    } catch (const gallery::AssetError& e) {
        report(e.message);
        return 2;
    }
    SiteRoot root{resolved, request.follow};
    if (root.hostPath.size() > 1 && root.hostPath.back() == '/') root.hostPath.pop_back();
    Site site(request, root, *font, std::move(assets), log);

    ConnectionPool pool(workers, waitingConnections);
    httplib::Server server;
    server.new_task_queue = [&] { return new PoolHandle(pool); };
    // An answer goes out as soon as it is written, not after the client's
    // delayed acknowledgement of its first part.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(requestSeconds);
    server.set_write_timeout(requestSeconds);
    server.set_keep_alive_timeout(2);
    server.set_keep_alive_max_count(100);
    server.set_payload_max_length(4096);
    server.set_default_headers({{"Content-Security-Policy", gallery::contentSecurityPolicy()},
                                {"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"Cache-Control", "no-cache"}});
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" && req.method != "HEAD") {
            res.status = 405;
            res.set_header("Allow", "GET, HEAD");
            res.set_content("only GET and HEAD\n", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.headers.size() > headersAtMost) {
            res.status = 431;
            res.set_content("too many headers\n", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) { site.handle(req, res); });
    server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
        if (res.get_header_value("Content-Type") != "text/event-stream")
            site.logLine(req, res.status, std::to_string(res.body.size()));
    });

    int port = request.port;
    bool bound = port == 0 ? (port = server.bind_to_any_port(request.bind)) > 0 : server.bind_to_port(request.bind, port);
    if (!bound) {
        report("cannot listen on " + request.bind + " port " + std::to_string(request.port) + ": " + std::strerror(errno));
        return 2;
    }
    widenBacklog(port);
    if (!loopbackAddress(request.bind))
        report("warning: " + request.bind + " is not a loopback address: other machines can read every file under " +
               root.hostPath);
    report("serving " + root.hostPath + " at http://" + (request.bind.find(':') != std::string::npos ? "[" + request.bind + "]" : request.bind) +
           ":" + std::to_string(port) + "/ (Ctrl-C ends)");

    std::atomic<bool> ended{false};
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        if (ended) return;
        site.stopping_ = true;
        site.watch().stop();
        pool.stopWaiting();
        server.stop();
    });
    bool served = server.listen_after_bind();
    if (!site.stopping_) {
        // The server ended by itself: the waiter goes without touching it.
        ended = true;
        pthread_kill(waiter.native_handle(), SIGTERM);
    }
    waiter.join();
    std::fflush(log);
    return served || site.stopping_ ? 0 : 2;
}

}  // namespace serve
