// The check run: files collected in command-line order, checked by a pool
// of threads that each take the next file, findings merged and sorted once
// all are done.
#include "check/CheckRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <cerrno>
#include <system_error>
#include <thread>

#include "check/CheckFile.h"
#include "check/OtherDialect.h"
#include "check/Paths.h"
#include "check/Quote.h"
#include "check/Report.h"

namespace check {

namespace {
// The whole file into `bytes`; false with the reason in `problem`.
bool readWhole(const std::string& path, std::string& bytes, std::string& problem) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::generic_category().message(errno);
        return false;
    }
    struct stat st {};
    // Read straight into the string, sized for the whole file (one more byte
    // shows whether it grew meanwhile); a file that grows is read on.
    std::size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536;
    bytes.resize(expected);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::generic_category().message(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    ::close(fd);
    return true;
}

// What a worker made of one file: its findings sorted and written out.
struct FileResult {
    std::string name;     // as reported
    std::string report;   // the finding lines
    std::string problem;  // the file could not be read
    bool errors = false;
    bool warnings = false;
};
}  // namespace

int runCheck(const CheckOptions& options, std::FILE* out, std::FILE* err) {
    // The walk hands files to the workers as it finds them; references into
    // the deques stay valid while it appends.
    std::deque<CheckedFile> files;
    std::deque<FileResult> results;
    std::mutex lock;
    std::condition_variable found;
    bool walked = false;
    std::size_t next = 0;

    auto checkOne = [&](const CheckedFile& file, FileResult& result, std::string& bytes) {
        result.name = quoted(file.path);
        if (!readWhole(file.path, bytes, result.problem)) return;
        codes::Dialect dialect =
            options.dialect.value_or(codes::dialectOfExtension(file.path).value_or(codes::Dialect::wildcat));
        std::vector<Finding> findings;
        switch (dialect) {
            case codes::Dialect::wildcat: findings = checkDisplayBytes(bytes, result.name, file.hostName, file.named); break;
            case codes::Dialect::pcboard:
            case codes::Dialect::pipe:
            case codes::Dialect::ctrlA:
                findings = checkLineDialectBytes(bytes, result.name, file.hostName, file.named, dialect);
                break;
            default: findings = checkOtherDialect(bytes, result.name, dialect); break;
        }
        std::sort(findings.begin(), findings.end());
        for (const Finding& finding : findings) {
            result.errors = result.errors || finding.severity == Severity::error;
            result.warnings = result.warnings || finding.severity == Severity::warning;
            result.report += options.format == Format::json ? jsonLine(finding) : textLine(finding);
            result.report += '\n';
        }
    };
    auto work = [&] {
        std::string bytes;
        for (;;) {
            std::unique_lock<std::mutex> held(lock);
            found.wait(held, [&] { return next < files.size() || walked; });
            if (next >= files.size()) return;
            std::size_t k = next++;
            // Looked up under the lock: an append may move the deques' maps,
            // though never their elements.
            const CheckedFile& file = files[k];
            FileResult& result = results[k];
            held.unlock();
            checkOne(file, result, bytes);
        }
    };

    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (int t = 1; t < jobs; ++t) threads.emplace_back(work);
    bool unreadable = false;
    FileSink onFile = [&](CheckedFile file) {
        std::size_t count;
        {
            std::lock_guard<std::mutex> held(lock);
            files.push_back(std::move(file));
            results.emplace_back();
            count = files.size();
        }
        // Woken a few files at a time, a worker has something to do.
        if (count % 4 == 0) found.notify_one();
    };
    for (const std::string& path : options.paths) {
        std::string problem;
        if (!collectFiles(path, onFile, problem)) {
            std::fprintf(err, "tintshow: %s\n", quoted(problem).c_str());
            unreadable = true;
        }
    }
    {
        std::lock_guard<std::mutex> held(lock);
        walked = true;
    }
    found.notify_all();
    work();
    for (std::thread& thread : threads) thread.join();

    // Findings sort by file first, so the files' reports in name order are
    // the whole report in order.
    std::vector<std::size_t> order(files.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return results[a].name < results[b].name; });
    bool errors = false;
    bool warnings = false;
    std::string text;
    std::size_t size = 0;
    for (const FileResult& result : results) size += result.report.size();
    text.reserve(size);
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (!results[k].problem.empty()) {
            std::fprintf(err, "tintshow: %s: %s\n", results[k].name.c_str(), results[k].problem.c_str());
            unreadable = true;
        }
    }
    for (std::size_t k : order) {
        errors = errors || results[k].errors;
        warnings = warnings || results[k].warnings;
        text += results[k].report;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
    if (errors || unreadable) return statusErrors;
    if (warnings && options.strict) return statusWarnings;
    return statusClean;
}

}  // namespace check
