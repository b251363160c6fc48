// Starting and stopping the server, and the loopback client.
#include "tests/serve/ServerProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

// Forks a child that runs the server with stderr sent to a log file, learns its port by polling
// that log, and on the client side opens one connection per request and parses the bytes that come
// back. Both the start and the stop go through waitFor, which tests the predicate before the
// clock, so done() runs at least once even with a zero limit, then sleeps 10 ms between tries.
// pid_ ties the lifetime together: it is positive while a child is still to be reaped and -1
// afterwards, so stop() and the destructor do not signal a process id that has been given up.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::ServerProcess(const std::string& root, const std::string& logPath, const std::vector<std::string>& more)
    : logPath_(logPath) {
    pid_ = ::fork();
    if (pid_ == 0) {
        int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(log, STDERR_FILENO);
        int none = ::open("/dev/null", O_RDWR);
        ::dup2(none, STDIN_FILENO);
        ::dup2(none, STDOUT_FILENO);
        std::vector<std::string> words{TINTSHOW_BINARY, "--serve", root, "--port=0"};
        words.insert(words.end(), more.begin(), more.end());
        // execv takes an array of char pointers ended by a null. The pointers lead into the
        // strings of `words`, so `words` must not change once this loop has run.
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    std::regex serving(R"(serving .* at http://[^ ]*:([0-9]+)/)");
    waitFor([&] {
        std::smatch m;
        std::string text = log();
        if (std::regex_search(text, m, serving)) {
            port_ = std::stoi(m[1].str());
            return true;
        }
        int status = 0;
        // WNOHANG returns 0 while the child runs, and polling goes on. A child that exited without
        // announcing a port is reaped here, which ends the wait early with port_ still 0.
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    });
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop();
}

std::string ServerProcess::log() const {
    std::ifstream in(logPath_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGINT);
    int status = -1;
    // The predicate reaps the child as well as testing for it, so `status` is filled in by the try
    // that succeeds.
    bool ended = waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, std::chrono::seconds(20));
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    // A child that had to be killed, or that died of a signal, gives -1; only a normal exit within
    // the limit gives its own status.
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int connectLoopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace {

HttpReply parsed(const std::string& bytes) {
    HttpReply reply;
    std::size_t end = bytes.find("\r\n\r\n");
    // Until the blank line that ends the head is in, the status stays 0, which callers read as no
    // reply.
    if (end == std::string::npos || bytes.compare(0, 5, "HTTP/") != 0) return reply;
    std::istringstream head(bytes.substr(0, end));
    std::string line;
    std::getline(head, line);
    // For "HTTP/1.1 200 OK" the text after the first blank is "200 OK", and atoi stops at the next
    // blank, giving 200.
    reply.status = std::atoi(line.substr(line.find(' ') + 1).c_str());
    while (std::getline(head, line)) {
        // getline splits at the line feed and leaves the carriage return, which would otherwise
        // end up in the header's value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reply.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    reply.body = bytes.substr(end + 4);
    return reply;
}

// A reply whose head and Content-Length bytes of body are in: the server
// may keep the connection open after it, as after a request it refused
// while the client was still sending.
bool complete(const std::string& bytes) {
    HttpReply reply = parsed(bytes);
    auto length = reply.headers.find("content-length");
    // Without a Content-Length the end of the body cannot be told from the bytes, so such a reply
    // is read until the server closes or time runs out.
    return reply.status != 0 && length != reply.headers.end() &&
           reply.body.size() >= static_cast<std::size_t>(std::atoll(length->second.c_str()));
}

}  // namespace

HttpReply sendRaw(int port, const std::string& request, std::chrono::milliseconds limit) {
    int fd = connectLoopback(port);
    if (fd < 0) return {};
    for (std::size_t sent = 0; sent < request.size();) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        // A failed send still goes on to the reading, since the server may have answered before
        // taking the whole request.
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string bytes;
    auto end = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    for (;;) {
        // The time left is worked out anew on each turn, so a server sending a few bytes at a time
        // cannot stretch the limit.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (complete(bytes)) break;
    }
    ::close(fd);
    return parsed(bytes);
}

// `moreHeaders` is put in as it is, directly before the blank line that ends the head, so each
// header in it must bring its own CRLF.
HttpReply request(int port, const std::string& target, const std::string& method, const std::string& moreHeaders) {
    return sendRaw(port, method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + moreHeaders +
                             "\r\n");
}
