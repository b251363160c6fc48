// The server as its tests run it: tintshow --serve on a free loopback port,
// its log read back, ended by SIGINT; and a small HTTP client over a
// loopback socket that sends exactly the bytes a test gives. Waits are
// bounded waits on a predicate.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Polls `done` until it holds or `limit` passes; whether it held.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));

class ServerProcess {
public:
    // Starts tintshow --serve ROOT --port=0 and more arguments, logging
    // into `logPath`; port() is 0 when it did not come up.
    ServerProcess(const std::string& root, const std::string& logPath, const std::vector<std::string>& more = {});
    ~ServerProcess();
    int port() const { return port_; }
    std::string log() const;
    // Sends SIGINT and gives the exit status, or -1 when it did not end in time.
    int stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string logPath_;
};

struct HttpReply {
    int status = 0;  // 0: no reply (the connection closed or timed out)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// Sends `request` as it is to 127.0.0.1:port and reads the reply until
// the server closes or `limit` passes.
HttpReply sendRaw(int port, const std::string& request, std::chrono::milliseconds limit = std::chrono::seconds(10));
// GET (or another method) of `target` with Connection: close.
HttpReply request(int port, const std::string& target, const std::string& method = "GET",
                  const std::string& moreHeaders = "");

// A connected socket to 127.0.0.1:port, or -1.
int connectLoopback(int port);
