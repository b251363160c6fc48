// Queued report parts written with writev, a few hundred to the call.
#include "check/ReportStream.h"

#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace check {

void ReportStream::add(std::string& text) {
    if (text.empty()) return;
    queued_.push_back(&text);
    waiting_ += text.size();
}

void ReportStream::fail() {
    failed_ = true;
    if (error_ == 0) error_ = errno;
}

void ReportStream::write() {
    if (!failed_ && !flushed_) {
        errno = 0;
        if (std::fflush(out_) != 0 || std::ferror(out_)) fail();
        flushed_ = true;
    }
    int fd = failed_ ? -1 : ::fileno(out_);
    std::vector<iovec> parts;
    parts.reserve(queued_.size());
    for (std::string* text : queued_) parts.push_back(iovec{text->data(), text->size()});
    for (std::size_t first = 0; fd >= 0 && first < parts.size();) {
        errno = 0;
        int count = static_cast<int>(std::min<std::size_t>(parts.size() - first, IOV_MAX));
        ssize_t sent = ::writev(fd, parts.data() + first, count);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            fail();
            break;
        }
        // Past the parts written whole, then into the one written in part.
        auto left = static_cast<std::size_t>(sent);
        while (first < parts.size() && left >= parts[first].iov_len) left -= parts[first++].iov_len;
        if (left > 0) {
            parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
    // A stream with no descriptor of its own (a memory stream) takes the
    // bytes through the FILE.
    if (!failed_ && fd < 0)
        for (const std::string* text : queued_)
            if (std::fwrite(text->data(), 1, text->size(), out_) != text->size()) {
                fail();
                break;
            }
    for (std::string* text : queued_) std::string().swap(*text);
    queued_.clear();
    waiting_ = 0;
}

bool ReportStream::finish() {
    write();
    errno = 0;
    if (!failed_ && (std::fflush(out_) != 0 || std::ferror(out_))) fail();
    if (int fd = failed_ ? -1 : ::fileno(out_); fd >= 0) {
        int second = ::dup(fd);
        if (second < 0 || ::close(second) != 0) fail();
    }
    return !failed_;
}

}  // namespace check
