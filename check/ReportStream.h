// The report as it goes out: the files' parts of it queued in report order
// and written a batch at a time, so that a run of thousands of findings
// needs neither a system call a file nor one copy of the whole report.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace check {

class ReportStream {
public:
    explicit ReportStream(std::FILE* out) : out_(out) {}
    ReportStream(const ReportStream&) = delete;
    ReportStream& operator=(const ReportStream&) = delete;

    // Queues `text` after what is queued; it must stay as it is until the
    // next write, which empties it (its memory back for the files to come).
    void add(std::string& text);
    std::size_t waiting() const { return waiting_; }
    // Writes what is queued. After a failure nothing more is written.
    void write();
    // Writes what is queued, then checks that the bytes went out: the
    // close among the steps, as a file system may say only then that they
    // did not reach the disk. `out` itself stays open for its owner, so the
    // close is of a second descriptor of the same open file.
    bool finish();
    bool failed() const { return failed_; }
    // The errno of the failure, or 0 if none was set.
    int error() const { return error_; }

private:
    void fail();
    std::FILE* out_;
    std::vector<std::string*> queued_;
    std::size_t waiting_ = 0;
    bool flushed_ = false;  // what the FILE buffered before the first write is out
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace check
