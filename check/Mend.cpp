// Applying mends, the diff of them, and the atomic write.
#include "check/Mend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace check {

// Indexes are appended to `applied` in order of file offset, not in the order of the findings, and
// what it already holds is kept.
std::string mended(std::string_view bytes, const std::vector<Finding>& findings, std::vector<std::size_t>& applied) {
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < findings.size(); ++k)
        if (findings[k].fix) order.push_back(k);
    // Indexes are sorted instead of the findings, so those put in `applied` still fit the caller's
    // vector.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return findings[a].fix->offset < findings[b].fix->offset; });
    std::string out;
    out.reserve(bytes.size());
    // Everything before `copied` has been written to `out` or replaced; it only moves forward.
    std::size_t copied = 0;
    for (std::size_t k : order) {
        const Fix& fix = *findings[k].fix;
        // A fix may begin right where the last one ended: after [4, 7) one at 7 is applied, one at
        // 6 is skipped. The tests of the end keep the substr below within the bytes.
        if (fix.offset < copied || fix.endOffset > bytes.size() || fix.endOffset < fix.offset) continue;
        std::string_view replaced = bytes.substr(fix.offset, fix.endOffset - fix.offset);
        auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
        // A line end on either side could change the number of lines, and unifiedDiff pairs old
        // and new lines by index.
        if (std::any_of(replaced.begin(), replaced.end(), lineEnd) ||
            std::any_of(fix.replacement.begin(), fix.replacement.end(), lineEnd))
            continue;
        out.append(bytes.substr(copied, fix.offset - copied)).append(fix.replacement);
        copied = fix.endOffset;
        applied.push_back(k);
    }
    // Without any applied fix this copies the whole input.
    out.append(bytes.substr(copied));
    return out;
}

namespace {
// The lines of a text, each with its LF.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t lf = text.find('\n', at);
        // A last line without LF runs to the end of the text: "a\nb" gives "a\n" and "b", and an
        // empty text gives no lines.
        std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

void appendLine(std::string& out, char mark, std::string_view line) {
    out.push_back(mark);
    out.append(line);
    // The marker line also supplies the missing LF; without it the next diff line would run on in
    // the same row.
    if (line.empty() || line.back() != '\n') out.append("\n\\ No newline at end of file\n");
}
}  // namespace

std::string unifiedDiff(std::string_view before, std::string_view after, std::string_view name) {
    std::vector<std::string_view> old = linesOf(before);
    std::vector<std::string_view> now = linesOf(after);
    // Line k is compared only with line k, so the result is a full diff only when both texts have
    // the same number of lines.
    std::size_t count = std::min(old.size(), now.size());
    constexpr std::size_t context = 3;
    std::string out;
    std::size_t k = 0;
    while (k < count) {
        if (old[k] == now[k]) {
            ++k;
            continue;
        }
        // A hunk from `first` to `last`, taking in changes closer than twice the context.
        std::size_t first = k >= context ? k - context : 0;
        std::size_t lastChange = k;
        // The bound moves on with each change found. With lines counted from 0, changes at 10 and
        // 16 share a hunk, while 10 and 17 give [7, 14) and [14, 21), which touch but do not
        // overlap.
        for (std::size_t j = k + 1; j < count && j <= lastChange + 2 * context; ++j)
            if (old[j] != now[j]) lastChange = j;
        std::size_t last = std::min(count, lastChange + context + 1);
        // The heading is written with the first hunk, so equal texts give an empty diff.
        if (out.empty()) out.append("--- ").append(name).append("\n+++ ").append(name).append("\n");
        // One range serves both sides because a hunk covers the same line numbers in each; `first`
        // counts from 0 and the diff from 1.
        std::string range = std::to_string(first + 1) + "," + std::to_string(last - first);
        out.append("@@ -").append(range).append(" +").append(range).append(" @@\n");
        for (std::size_t j = first; j < last; ++j) {
            if (old[j] == now[j]) {
                appendLine(out, ' ', old[j]);
            } else {
                appendLine(out, '-', old[j]);
                appendLine(out, '+', now[j]);
            }
        }
        k = last;
    }
    return out;
}

bool writeInPlace(const std::string& path, std::string_view bytes, mode_t mode, std::string& problem) {
    // The link's target is what gets mended, in its own directory.
    char resolved[PATH_MAX];
    // Renaming over the link's own name would replace the link by a plain file. If the path cannot
    // be resolved, it is used as given.
    std::string target = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    std::size_t slash = target.rfind('/');
    std::string directory = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    // The temporary file shares the target's directory because rename cannot cross file systems;
    // mkstemp fills in the six X in place.
    std::string temporary = directory + "/.tintshow-fix-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        problem = "cannot write beside it: " + std::generic_category().message(errno);
        return false;
    }
    // The reason is taken from errno first, since close and unlink may change it.
    auto fail = [&](const char* what) {
        problem = std::string(what) + ": " + std::generic_category().message(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    // mkstemp creates the file for its owner alone, so the old mode is put back; the mask drops
    // the file type bits that a stat mode carries.
    if (::fchmod(fd, mode & 07777) != 0) return fail("cannot keep its permissions");
    // write may take fewer bytes than asked, so the loop goes on from where it stopped, and an
    // interrupted call is repeated.
    for (std::size_t written = 0; written < bytes.size();) {
        ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return fail("cannot write the mended file");
        written += static_cast<std::size_t>(put);
    }
    // The bytes must reach the disk before the rename, or a crash could leave the file's name on
    // incomplete contents.
    if (::fsync(fd) != 0) return fail("cannot write the mended file");
    // `fail` is not used from here on, as it would close the descriptor a second time.
    if (::close(fd) != 0) {
        problem = "cannot write the mended file: " + std::generic_category().message(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Until this succeeds the target is untouched, and a failure removes only the temporary file.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        problem = "cannot replace it: " + std::generic_category().message(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace check
