// The check run: files collected in command-line order, checked by a pool
// of threads that each take the next file, findings merged and sorted once
// all are done.
#include "check/CheckRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
    bytes.clear();
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char block[65536];
    for (;;) {
        ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::generic_category().message(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        bytes.append(block, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

struct FileResult {
    std::vector<Finding> findings;
    std::string problem;  // the file could not be read
};
}  // namespace

int runCheck(const CheckOptions& options, std::FILE* out, std::FILE* err) {
    bool unreadable = false;
    std::vector<CheckedFile> files;
    for (const std::string& path : options.paths) {
        std::string problem;
        if (!collectFiles(path, files, problem)) {
            std::fprintf(err, "tintshow: %s\n", quoted(problem).c_str());
            unreadable = true;
        }
    }

    std::vector<FileResult> results(files.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        std::string bytes;
        for (std::size_t k = next++; k < files.size(); k = next++) {
            const CheckedFile& file = files[k];
            if (!readWhole(file.path, bytes, results[k].problem)) continue;
            codes::Dialect dialect =
                options.dialect.value_or(codes::dialectOfExtension(file.path).value_or(codes::Dialect::wildcat));
            results[k].findings = dialect == codes::Dialect::wildcat
                                      ? checkDisplayBytes(bytes, quoted(file.path), file.hostName, file.named)
                                      : checkOtherDialect(bytes, quoted(file.path), dialect);
        }
    };
    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min<int>(jobs, static_cast<int>(std::max<std::size_t>(files.size(), 1)));
    std::vector<std::thread> threads;
    for (int t = 1; t < jobs; ++t) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();

    std::vector<Finding> all;
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (!results[k].problem.empty()) {
            std::fprintf(err, "tintshow: %s: %s\n", quoted(files[k].path).c_str(), results[k].problem.c_str());
            unreadable = true;
        }
        std::move(results[k].findings.begin(), results[k].findings.end(), std::back_inserter(all));
    }
    std::sort(all.begin(), all.end());
    bool errors = false;
    bool warnings = false;
    std::string text;
    for (const Finding& finding : all) {
        errors = errors || finding.severity == Severity::error;
        warnings = warnings || finding.severity == Severity::warning;
        text += options.format == Format::json ? jsonLine(finding) : textLine(finding);
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
    if (errors || unreadable) return statusErrors;
    if (warnings && options.strict) return statusWarnings;
    return statusClean;
}

}  // namespace check
