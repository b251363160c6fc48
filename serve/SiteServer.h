// tintshow --serve: the gallery's pages of a tree served live over HTTP,
// drawn when first asked for and kept by the file's hash, with an event
// stream that tells an open page its file changed.
#pragma once

#include <cstdio>
#include <string>

#include "gallery/RenderedFile.h"

namespace serve {

struct ServeRequest {
    std::string root = ".";
    std::string bind = "127.0.0.1";
    int port = 8437;  // 0: any free port
    bool follow = false;
    gallery::RenderSettings settings;
    std::string fontPath;  // empty: the fonts-pc VGA font
};

// Serves until SIGINT or SIGTERM; the address it serves at, a warning for
// an address others can reach, and one line a request go to `log`. The
// status is 0 after a signal, 2 when it could not start (named on `log`).
// Call it before any other thread is started: it blocks those signals in
// every thread and waits for them in one of its own.
int runServer(const ServeRequest& request, std::FILE* log);

// True for 127.0.0.0/8, ::1 and "localhost".
bool loopbackAddress(const std::string& address);

}  // namespace serve
