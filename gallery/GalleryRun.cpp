// The gallery run: the tree walked into one listing a directory, the files
// that changed drawn on a pool of threads, then the index pages, the shared
// files and the manifest written, and what is gone removed.
#include "gallery/GalleryRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "export/AtomicFile.h"
#include "export/PngExport.h"
#include "gallery/Listing.h"
#include "gallery/Manifest.h"
#include "gallery/SiteAssets.h"
#include "gallery/SiteImages.h"
#include "gallery/SitePages.h"
#include "gallery/SiteText.h"
#include "text/SafeText.h"

namespace gallery {

namespace {

namespace fs = std::filesystem;

// Brings a gallery site up to date with its sources. runGallery lists the top, walk turns it into
// a flat vector of directories, and each listed file becomes a job whose record is compared with
// the last manifest. drawAll draws the jobs that differ on several threads; the directories are
// only read meanwhile, and each job belongs to one thread. Back on one thread, messages and
// summaries are gathered, index pages and assets written and vanished pages removed. The manifest
// comes last, after a sync of what was written before it.
struct DirectoryJob {
    std::string rel;    // below the site's root: "" or "sub/dir/"
    std::string title;  // the same without the last "/", in the host's bytes
    // The number of "/" in rel: 0 for "", 2 for "sub/dir/".
    int depth = 0;
    Listing listing;
};

// One listed file and what became of it. The thread drawing it writes only here, so message,
// failed and record need no lock; they are read after the threads are joined.
struct FileJob {
    std::size_t directory = 0;
    std::size_t entry = 0;   // in the directory's listing
    std::string page;        // below the site's root
    ManifestEntry record;
    bool draw = true;
    std::string message;     // a problem, for the run's messages
    bool failed = false;
};

using Seen = std::set<std::pair<dev_t, ino_t>>;

// Asks and records in one call: the first call for a directory gives false, later ones true.
// Device and inode identify it, so two paths to one directory count as the same. A path that
// cannot be read counts as seen, and walk passes over it.
bool seenBefore(const std::string& path, Seen& seen) {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second;
}

// Every directory below `job`, depth first; a directory met twice (a
// followed link's loop) or the site itself is left out.
void walk(DirectoryJob job, bool follow, Seen& seen, std::vector<DirectoryJob>& out) {
    // An index, not a reference: the recursion below pushes to `out`, which may move its elements.
    // The entry is copied in the loop for the same reason.
    std::size_t at = out.size();
    out.push_back(std::move(job));
    for (std::size_t k = 0; k < out[at].listing.entries.size(); ++k) {
        ListedEntry entry = out[at].listing.entries[k];
        if (!entry.directory) continue;
        if (seenBefore(entry.hostPath, seen)) continue;
        DirectoryJob sub;
        // rel is built from stems, the names used in the site, and title from the host's names: a
        // directory "Old Art" under the root gives rel "_" style stems such as "old_20art/" but
        // the title "Old Art".
        sub.rel = out[at].rel + entry.stem + "/";
        sub.title = out[at].title + (out[at].title.empty() ? "" : "/") + entry.hostName;
        sub.depth = out[at].depth + 1;
        std::string problem;
        listDirectory(entry.hostPath, follow, sub.listing, problem);
        walk(std::move(sub), follow, seen, out);
    }
}

// Written only when the bytes differ from what is there, so a run that
// changes nothing touches nothing.
void writeIfChanged(const std::string& path, const std::string& bytes, FlushToDisk flush = FlushToDisk::later) {
    // A file that cannot be opened, such as one not there yet, counts as different and is written.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream there;
        there << in.rdbuf();
        if (there.str() == bytes) return;
    }
    writeFileAtomically(path, bytes, 0666, flush);
}

// A site's file: whole under its name at once, on the disk by the time
// the manifest records it (see syncSite).
void writeSiteFile(const std::string& path, std::string_view bytes) {
    writeFileAtomically(path, bytes, 0666, FlushToDisk::later);
}

// Everything written so far goes to the disk in one go, before the
// manifest says it is there: one sync instead of one a file.
void syncSite(const std::string& root) {
    // The descriptor only tells syncfs which file system to flush; files in the directories below
    // need no sync of their own.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) throw WriteError{root + ": " + std::strerror(errno)};
    ::close(fd);
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// What the drawing threads share. It holds references, so the request, directories, root and font
// must outlive drawAll and stay unchanged while it runs.
struct Drawing {
    const GalleryRequest& request;
    const std::vector<DirectoryJob>& directories;
    const std::string& root;  // the site's directory, with its "/"
    const PcFont& font;

    // A file that fails to render is marked failed but still goes on to get its page. Write and
    // drawing errors are caught here and kept in the job, since an exception leaving a thread
    // would end the program.
    void draw(FileJob& job) const {
        const DirectoryJob& directory = directories[job.directory];
        const ListedEntry& entry = directory.listing.entries[job.entry];
        RenderedFile file = renderFile(entry.hostPath, request.settings);
        if (!file.failure.empty()) {
            job.message = entry.hostPath + ": " + file.failure;
            job.failed = true;
        }
        std::string folder = root + directory.rel + filesFolder(entry.stem);
        try {
            // The folder is emptied first: a file that had five screens and now has three would
            // otherwise keep images four and five.
            fs::remove_all(folder);
            fs::create_directories(folder);
            for (std::size_t k = 0; k < file.pages.size(); ++k)
                writeSiteFile(folder + screenImageName(static_cast<int>(k) + 1), screenPng(file.pages[k], font));
            if (!file.pages.empty()) writeSiteFile(folder + thumbnailName, thumbnailPng(file.pages[0], font));
            writeSiteFile(folder + rawCopyName(entry.hostName), file.bytes);
            const ListedEntry* previous = neighbour(directory, job.entry, -1);
            const ListedEntry* next = neighbour(directory, job.entry, +1);
            PagePlace place{shownText(directory.title), directory.depth, {}};
            writeSiteFile(root + job.page, filePage(file, entry.stem, previous, next, place));
            job.record.summary = summaryOf(file);
        } catch (const WriteError& e) {
            job.message = "cannot write " + e.message, job.failed = true;
        } catch (const PngError& e) {
            job.message = "cannot draw " + entry.hostPath + ": " + e.message, job.failed = true;
        } catch (const fs::filesystem_error& e) {
            job.message = "cannot write " + folder + ": " + e.code().message(), job.failed = true;
        }
    }

    // The file before or after entry `at` in its directory's files.
    static const ListedEntry* neighbour(const DirectoryJob& directory, std::size_t at, int step) {
        // `files` holds indexes into `entries`, so directories are stepped over. `at` must be one
        // of them; the first file has no previous and the last no next, given as null.
        const std::vector<std::size_t>& files = directory.listing.files;
        auto here = std::find(files.begin(), files.end(), at);
        if (step < 0) return here == files.begin() ? nullptr : &directory.listing.entries[*(here - 1)];
        return here + 1 == files.end() ? nullptr : &directory.listing.entries[*(here + 1)];
    }
};

void drawAll(const Drawing& drawing, std::vector<FileJob>& jobs, int threads) {
    std::vector<FileJob*> todo;
    for (FileJob& job : jobs)
        if (job.draw) todo.push_back(&job);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each fetch of the counter gives a different index, so no job is drawn twice, and a
        // thread held up by a large file does not hold up the others.
        for (std::size_t k; (k = next++) < todo.size();) drawing.draw(*todo[k]);
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 4 threads and 10 files start 3
    // more, 4 threads and 2 files start 1, and a single file starts none.
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < todo.size(); ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
}

// What the last run wrote and this one does not: file pages and their
// folders, then index pages and the directories left empty, deepest first.
int removeGone(const std::string& root, const Manifest& before, const Manifest& now) {
    int removed = 0;
    std::error_code ignored;
    for (const auto& [page, entry] : before.files) {
        if (now.files.count(page)) continue;
        // Without a "/" rfind gives npos, and adding 1 wraps to 0, the start of the name. The 5 is
        // the length of ".html": "sub/a.ans.html" has 14 characters, slash is 4, and the 5 left
        // are "a.ans".
        std::size_t slash = page.rfind('/') + 1;
        std::string stem = page.substr(slash, page.size() - slash - 5);
        fs::remove(root + page, ignored);
        fs::remove_all(root + page.substr(0, slash) + filesFolder(stem), ignored);
        ++removed;
    }
    // In the set's order "sub/" comes before "sub/deep/", so going backwards empties the inner
    // directory first. fs::remove takes a directory only when it is empty, so one that holds other
    // files stays. The root, "", is not removed.
    for (auto it = before.directories.rbegin(); it != before.directories.rend(); ++it) {
        if (now.directories.count(*it)) continue;
        fs::remove(root + *it + "index.html", ignored);
        fs::remove(root + *it + "_files", ignored);
        if (!it->empty()) fs::remove(root + *it, ignored);
    }
    return removed;
}

}  // namespace

int runGallery(const GalleryRequest& request, std::FILE* messages) {
    GalleryCounts counts;
    return runGallery(request, messages, counts);
}

// `drawn` and `kept` are added to while `removed` is set, so pass fresh counts for each run. A run
// that stops early may leave them untouched.
int runGallery(const GalleryRequest& request, std::FILE* messages, GalleryCounts& counts) {
    auto report = [&](const std::string& text) { std::fprintf(messages, "tintshow: %s\n", safeText(text).c_str()); };
    std::string root = absolutePath(request.output.empty() ? "." : request.output);
    // Later paths are made by appending to root, so it must end in "/". "." already becomes
    // "/dir/" when made absolute, while "out" becomes "/dir/out".
    if (root.back() != '/') root += '/';
    std::error_code error;
    fs::create_directories(root, error);
    if (error) {
        report("cannot make " + root + ": " + error.message());
        return 2;
    }
    std::optional<PcFont> font;
    std::vector<Asset> assets;
    // Loaded before any page is touched, so a bad font or asset leaves the pages of the last run
    // as they were.
    try {
        font = PcFont::load(request.fontPath.empty() ? defaultPcFontPath : request.fontPath);
        assets = siteAssets(request.fontPath.empty() ? defaultPcFontPath : request.fontPath);
    } catch (const FontError& e) {
        report(e.message);
        return 2;
    } catch (const AssetError& e) {
        report(e.message);
        return 2;
    }

    // The listings: one directory named alone is the root; otherwise the
    // paths named are.
    bool failed = false;
    DirectoryJob top;
    struct stat st {};
    if (request.paths.size() == 1 && ::stat(request.paths[0].c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::string problem;
        if (!listDirectory(request.paths[0], request.follow, top.listing, problem)) {
            report(problem);
            return 2;
        }
    } else {
        for (const std::string& path : request.paths) {
            // A missing path does not stop the run: the others are still shown, and the status at
            // the end is 2.
            if (::stat(path.c_str(), &st) != 0) report(path + ": no such file or directory"), failed = true;
        }
        top.listing = listPaths(request.paths, request.follow);
    }
    Seen seen;
    // The site may lie inside the tree it shows; marking it seen keeps walk out of its own output.
    // This works only once the directory exists, hence after create_directories.
    seenBefore(root, seen);
    for (const std::string& path : request.paths) seenBefore(path, seen);
    std::vector<DirectoryJob> directories;
    walk(std::move(top), request.follow, seen, directories);

    Manifest before = readManifest(root + manifestName);
    // Other settings change how every file is drawn, so the old records are dropped and no file is
    // kept.
    if (before.settings != request.settings.key()) before.files.clear();
    Manifest now;
    now.settings = request.settings.key();
    std::vector<FileJob> jobs;
    for (std::size_t d = 0; d < directories.size(); ++d) {
        const Listing& listing = directories[d].listing;
        now.directories.insert(directories[d].rel);
        for (std::size_t f = 0; f < listing.files.size(); ++f) {
            const ListedEntry& entry = listing.entries[listing.files[f]];
            FileJob job;
            job.directory = d;
            job.entry = listing.files[f];
            job.page = directories[d].rel + entry.stem + ".html";
            std::ifstream in(entry.hostPath, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            job.record.hash = contentHash(bytes.str());
            job.record.nameHash = contentHash(entry.hostName);
            // The page is built with its neighbours, so the record names them: when b appears
            // between a and c, the next of a turns from c to b.
            job.record.previous = f > 0 ? listing.entries[listing.files[f - 1]].stem : "";
            job.record.next = f + 1 < listing.files.size() ? listing.entries[listing.files[f + 1]].stem : "";
            auto old = before.files.find(job.page);
            // The page must still be there as well: one deleted since the last run is drawn again
            // though its source is the same.
            if (old != before.files.end() && old->second == job.record && fs::exists(root + job.page)) {
                // A kept file is not rendered, yet the index page needs its summary, so the old
                // one is carried over.
                job.record.summary = old->second.summary;
                job.draw = false;
            }
            jobs.push_back(std::move(job));
        }
    }

    // hardware_concurrency may give 0 when the number is unknown; max makes that one thread.
    int threads = request.jobs > 0 ? request.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    drawAll(Drawing{request, directories, root, *font}, jobs, threads);

    try {
        std::vector<std::vector<FileSummary>> summaries(directories.size());
        // Jobs were made directory by directory in listing order, so messages come out in that
        // order whichever thread finished first, and each directory's summaries line up with its
        // listing's files. A failed job adds its summary too, which keeps the places aligned.
        for (FileJob& job : jobs) {
            if (!job.message.empty()) report(job.message);
            failed = failed || job.failed;
            (job.draw ? counts.drawn : counts.kept) += 1;
            summaries[job.directory].push_back(job.record.summary);
            now.files[job.page] = job.record;
        }
        for (std::size_t d = 0; d < directories.size(); ++d) {
            const DirectoryJob& directory = directories[d];
            // A directory with no files of its own had nothing drawn in it, so it may not exist
            // yet.
            fs::create_directories(root + directory.rel);
            PagePlace place{shownText(directory.title), directory.depth, {}};
            writeIfChanged(root + directory.rel + "index.html", indexPage(directory.listing, summaries[d], place));
        }
        fs::create_directories(root + "_assets");
        for (const Asset& asset : assets) writeIfChanged(root + "_assets/" + asset.name, asset.bytes);
        counts.removed = removeGone(root, before, now);
        // The order matters: if the run stops before the manifest is replaced, the old one stays,
        // and the next run compares against that.
        syncSite(root);
        writeIfChanged(root + manifestName, manifestText(now), FlushToDisk::now);
    } catch (const WriteError& e) {
        report("cannot write " + e.message);
        return 2;
    } catch (const fs::filesystem_error& e) {
        report("cannot write in " + root + ": " + e.code().message());
        return 2;
    }
    return failed ? 2 : 0;
}

}  // namespace gallery
