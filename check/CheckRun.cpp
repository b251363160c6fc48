// The check run: files collected in command-line order, checked by a pool
// of threads that each take the next file, findings merged and sorted once
// all are done. A worker never ends the process: what goes wrong with one
// file, running out of memory among it, is that file's error.
#include "check/CheckRun.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "check/CheckFile.h"
#include "check/ConfigFile.h"
#include "check/FileReading.h"
#include "check/Mend.h"
#include "check/OtherDialect.h"
#include "check/Report.h"
#include "check/ReportStream.h"
#include "check/RuleSettings.h"
#include "art/ArtLoader.h"
#include "check/BinaryArt.h"
#include "text/SafeText.h"

namespace check {

namespace {
// What a worker made of one file: its findings sorted and written out.
struct FileResult {
    std::string name;     // as reported
    std::string report;   // the finding lines, or the diff
    std::string problem;  // the file could not be read or mended
    std::string mendNote;  // what --fix changed
    std::string mendProblem;  // why --fix could not change the file (its findings are still reported)
    std::vector<Finding> findings;  // kept for the SARIF log
    bool skipped = false;  // a binary file found by a walk
    bool failing = false;  // a finding at or above --fail-on
};

// A NUL byte in the first block of the text: a walk takes the file for a
// binary. What follows a Ctrl-Z (a SAUCE record is padded with NULs) is no
// text, so it does not count.
bool looksBinary(std::string_view bytes) {
    std::string_view block = bytes.substr(0, 4096);
    block = block.substr(0, block.find('\x1a'));
    return block.find('\0') != std::string_view::npos;
}

std::vector<Finding> findingsIn(std::string_view bytes, const CheckedFile& file, const std::string& name,
                                std::optional<codes::Dialect> told) {
    // Binary art has only a header and a SAUCE record to check.
    if (std::optional<art::ArtFormat> format = told ? std::nullopt : art::artFormatOf(file.path, bytes);
        format && art::isBinaryArt(*format))
        return checkBinaryArt(bytes, name, *format);
    codes::Dialect dialect = told.value_or(codes::dialectOfExtension(file.path).value_or(codes::Dialect::wildcat));
    if (dialect == codes::Dialect::wildcat) return checkDisplayBytes(bytes, name, file.hostName, file.named);
    if (codes::dialectRow(dialect).layout == codes::DialectLayout::lines)
        return checkLineDialectBytes(bytes, name, file.hostName, file.named, dialect);
    return checkOtherDialect(bytes, name, dialect);
}

// A path as the report names it: most are printable ASCII, which safeText
// keeps as it is.
std::string reportedName(const std::string& path) {
    bool plain = std::all_of(path.begin(), path.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    return plain ? path : safeText(path);
}

std::string byteCount(std::size_t bytes) { return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes"); }

bool changed(RuleSettings& settings, const std::vector<RuleChange>& changes, std::string& problem) {
    for (const RuleChange& change : changes) {
        bool good = change.kind == RuleChange::Kind::disable  ? settings.disable(change.value, problem)
                    : change.kind == RuleChange::Kind::enable ? settings.enable(change.value, problem)
                                                              : settings.setSeverity(change.value, problem);
        if (!good) return false;
    }
    return true;
}

// The config file that holds for a directory: the nearest one at or above it.
struct DirectoryConfig {
    std::string directory;  // the config file's own, absolute
    ConfigFile config;
};

class Run {
public:
    Run(const CheckOptions& options, std::FILE* err) : options_(options), err_(err) {}

    bool settingsValid() {
        std::string problem;
        if (changed(settings_, options_.ruleChanges, problem)) return true;
        std::fprintf(err_, "tintshow: %s\n", safeText(problem).c_str());
        return false;
    }
    bool configFailed() const { return configFailed_; }

    // The settings for one file: the rule table's, then what the config
    // file above it sets (for all its files, then for those its patterns
    // match), then the command line's.
    RuleSettings settingsFor(const std::string& path) {
        if (!options_.useConfig) return settings_;
        std::size_t slash = path.rfind('/');
        std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
        std::shared_ptr<const DirectoryConfig> found = configOfPathDirectory(directory);
        if (!found) return settings_;
        RuleSettings settings;
        std::string problem;
        changed(settings, found->config.changes, problem);
        if (!found->config.files.empty()) {
            std::string full = absolute(path);
            std::string relative = full.substr(std::min(full.size(), found->directory.size() + 1));
            std::string name = path.substr(slash + 1);
            for (const ConfigFile::FileRules& rules : found->config.files)
                if (::fnmatch(rules.pattern.c_str(), relative.c_str(), 0) == 0 ||
                    ::fnmatch(rules.pattern.c_str(), name.c_str(), 0) == 0)
                    changed(settings, rules.changes, problem);
        }
        changed(settings, options_.ruleChanges, problem);
        return settings;
    }

    // The patterns the config file that holds for a walked directory adds.
    bool walkPatternsIn(const std::string& directory, DirectoryPatterns& patterns) {
        if (!options_.useConfig) return false;
        std::shared_ptr<const DirectoryConfig> found = configOfPathDirectory(directory);
        if (!found || (found->config.excludes.empty() && found->config.includes.empty())) return false;
        std::string full = absolute(directory.empty() ? std::string(".") : directory);
        patterns.excludes = &found->config.excludes;
        patterns.includes = &found->config.includes;
        patterns.relative = full.substr(std::min(full.size(), found->directory.size() + 1));
        if (!patterns.relative.empty()) patterns.relative += '/';
        return true;
    }

    void checkOne(const CheckedFile& file, FileResult& result, std::string& bytes) {
        ReadFacts facts;
        if (!readRegularFile(file.path, bytes, facts, result.problem)) return;
        if (!file.named && looksBinary(bytes)) {
            result.skipped = true;
            return;
        }
        std::vector<Finding> findings = findingsIn(bytes, file, result.name, options_.dialect);
        if (facts.truncated)
            findings.push_back(findingAt(result.name, 1, 1, "too-large",
                                       "the file is " + byteCount(facts.fileSize) +
                                           ", more than any display file the viewer holds; only the first " +
                                           byteCount(bytes.size()) + " were checked"));
        // Without config files every file has the run's settings.
        std::optional<RuleSettings> own;
        const RuleSettings& settings = options_.useConfig ? own.emplace(settingsFor(file.path)) : settings_;
        settings.apply(findings);
        if (options_.fix || options_.diff) mend(file, facts, bytes, findings, result, settings);
        std::sort(findings.begin(), findings.end());
        if (options_.format == Format::text && !options_.diff) {
            // Room for the text lines at once: the numbers and the severity
            // take fewer than 32 bytes.
            std::size_t size = 0;
            for (const Finding& finding : findings)
                size += finding.file.view().size() + finding.id.size() + finding.message.size() + 32;
            result.report.reserve(size);
        }
        for (const Finding& finding : findings) {
            result.failing = result.failing || finding.severity >= options_.failOn;
            if (options_.diff) continue;
            switch (options_.format) {
                case Format::text:
                    appendTextLine(result.report, finding);
                    result.report += '\n';
                    break;
                case Format::json: result.report += jsonLine(finding) + '\n'; break;
                case Format::github: result.report += githubLine(finding) + '\n'; break;
                case Format::sarif: break;
            }
        }
        if (options_.format == Format::sarif) result.findings = std::move(findings);
    }

    // --diff puts the mends in the report; --fix writes them and leaves
    // the mended findings out of it.
    // A mend can make text that was shown as written part of a code, and
    // so reveal another mend behind it: the mends are made round after
    // round until none is left (each makes letters upper case, so the
    // rounds end), and the findings reported are the mended file's.
    void mend(const CheckedFile& file, const ReadFacts& facts, std::string_view bytes, std::vector<Finding>& findings,
              FileResult& result, const RuleSettings& settings) {
        constexpr int mostRounds = 100;
        std::string after(bytes);
        std::vector<Finding> left;  // the mended file's
        const std::vector<Finding>* current = &findings;
        std::size_t count = 0;
        for (int round = 0; round < mostRounds; ++round) {
            std::vector<std::size_t> applied;
            std::string next = mended(after, *current, applied);
            if (applied.empty()) break;
            count += applied.size();
            after = std::move(next);
            left = findingsIn(after, file, result.name, options_.dialect);
            settings.apply(left);
            current = &left;
        }
        if (count == 0) return;
        if (options_.diff) {
            result.report = unifiedDiff(bytes, after, result.name);
            return;
        }
        if ((facts.mode & 0222) == 0) {
            result.mendProblem = "read-only; " + std::to_string(count) + (count == 1 ? " mend" : " mends") + " not made";
            return;
        }
        if (!writeInPlace(file.path, after, facts.mode, result.mendProblem)) return;
        findings = std::move(left);
        result.mendNote = "mended " + std::to_string(count) + (count == 1 ? " finding" : " findings");
    }

    void guardedCheck(const CheckedFile& file, FileResult& result, std::string& bytes) {
        try {
            checkOne(file, result, bytes);
        } catch (const std::bad_alloc&) {
            result.problem = "out of memory while checking it";
        } catch (const std::exception& failure) {
            result.problem = std::string("the check failed: ") + failure.what();
        }
        if (!result.problem.empty()) {
            result.report.clear();
            result.findings.clear();
            bytes = std::string();  // the memory back for the next file
        }
    }

private:
    // A path made absolute against the directory the run began in, without
    // asking the system for it again each time.
    std::string absolute(const std::string& path) const {
        std::filesystem::path full = path.empty() || path[0] != '/' ? std::filesystem::path(start_) / path : std::filesystem::path(path);
        std::string text = full.lexically_normal().string();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        return text;
    }

    // The config of a directory as the path names it: most files of a run
    // share a few directories, so each is looked up once.
    std::shared_ptr<const DirectoryConfig> configOfPathDirectory(const std::string& directory) {
        {
            std::lock_guard<std::mutex> held(configLock_);
            if (auto known = pathDirectories_.find(directory); known != pathDirectories_.end()) return known->second;
        }
        std::shared_ptr<const DirectoryConfig> found = configAt(absolute(directory.empty() ? std::string(".") : directory));
        std::lock_guard<std::mutex> held(configLock_);
        return pathDirectories_.emplace(directory, found).first->second;
    }

    std::shared_ptr<const DirectoryConfig> configAt(const std::string& directory) {
        {
            std::lock_guard<std::mutex> held(configLock_);
            if (auto known = configs_.find(directory); known != configs_.end()) return known->second;
        }
        std::shared_ptr<const DirectoryConfig> found = readConfigIn(directory);
        if (!found) {
            std::size_t slash = directory.rfind('/');
            if (slash != std::string::npos && directory != "/")
                found = configAt(slash == 0 ? std::string("/") : directory.substr(0, slash));
        }
        std::lock_guard<std::mutex> held(configLock_);
        return configs_.emplace(directory, found).first->second;
    }

    // The config file in the directory itself, or nothing (also for one
    // that cannot be read: that is said once, and the run fails).
    std::shared_ptr<const DirectoryConfig> readConfigIn(const std::string& directory) {
        std::string path = (directory == "/" ? std::string() : directory) + "/" + std::string(configFileName);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return nullptr;
        auto config = std::make_shared<DirectoryConfig>();
        config->directory = directory;
        std::string text;
        ReadFacts facts;
        std::string problem;
        if (readRegularFile(path, text, facts, problem, 1 << 20) && parseConfig(text, config->config, problem)) {
            RuleSettings trial;
            bool good = changed(trial, config->config.changes, problem);
            for (const ConfigFile::FileRules& rules : config->config.files) good = good && changed(trial, rules.changes, problem);
            if (good) return config;
        }
        std::lock_guard<std::mutex> held(configLock_);
        if (!configs_.count(path)) {
            configs_.emplace(path, nullptr);
            bool numbered = !problem.empty() && problem[0] >= '0' && problem[0] <= '9';
            std::fprintf(err_, "tintshow: %s:%s%s\n", safeText(path).c_str(), numbered ? "" : " ", safeText(problem).c_str());
        }
        configFailed_ = true;
        return nullptr;
    }

    const CheckOptions& options_;
    std::FILE* err_;
    RuleSettings settings_;
    std::mutex configLock_;
    std::map<std::string, std::shared_ptr<const DirectoryConfig>> configs_;  // by absolute directory
    std::map<std::string, std::shared_ptr<const DirectoryConfig>> pathDirectories_;  // as paths name them
    std::string start_ = std::filesystem::current_path().string();
    std::atomic<bool> configFailed_ = false;
};

int jobsFor(const CheckOptions& options, std::FILE* err) {
    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (jobs > mostJobs) {
        std::fprintf(err, "tintshow: warning: -j asks for more than the %d threads a check starts; using %d\n",
                     mostJobs, mostJobs);
        jobs = mostJobs;
    }
    return jobs;
}

}  // namespace

int runCheck(const CheckOptions& options, std::FILE* out, std::FILE* err) {
    Run run(options, err);
    if (!run.settingsValid()) return statusFailure;
    // The walk comes first: workers that took files from a walk as it went
    // slowed it down at every file (a lock each, and a thread put aside
    // while it waited). This thread reads the directories named; those
    // right under them are walked by the threads at once, each one whole,
    // and their files taken in the places a walk on one thread gives them.
    struct Directory {
        std::string path;
        std::size_t command = 0;  // its command-line path
        std::size_t before = 0;   // files found before it
        std::vector<CheckedFile> files;
        std::vector<std::string> names;
        WalkCounts counts;
        std::string problem;
        bool read = true;
    };
    std::vector<CheckedFile> files;
    std::vector<FileResult> results;
    std::vector<Directory> directories;
    std::vector<std::string> problems(options.paths.size());
    std::atomic<bool> unreadable = false;
    WalkCounts counts;
    std::size_t command = 0;
    FileSink onFile = [&](CheckedFile file) {
        results.emplace_back().name = reportedName(file.path);
        files.push_back(std::move(file));
    };
    DirectorySink later = [&](std::string path) {
        directories.push_back(Directory{std::move(path), command, files.size(), {}, {}, {}, {}, true});
    };
    PatternsOf patternsOf = [&run](const std::string& directory, DirectoryPatterns& patterns) {
        return run.walkPatternsIn(directory, patterns);
    };
    for (; command < options.paths.size(); ++command)
        if (!collectFiles(options.paths[command], options.filter, onFile, counts, problems[command], patternsOf, later))
            unreadable = true;

    std::atomic<std::size_t> nextDirectory = 0;
    std::mutex phaseLock;
    std::condition_variable phase;
    std::size_t directoriesWalked = 0;
    bool checking = false;
    auto walk = [&] {
        for (std::size_t k; (k = nextDirectory.fetch_add(1, std::memory_order_relaxed)) < directories.size();) {
            Directory& directory = directories[k];
            FileSink found = [&directory](CheckedFile file) {
                directory.names.push_back(reportedName(file.path));
                directory.files.push_back(std::move(file));
            };
            // A worker never ends the process: a walk that runs out of
            // memory is that directory's problem.
            try {
                directory.read = walkDirectory(directory.path, options.filter, found, directory.counts, directory.problem,
                                               patternsOf);
            } catch (const std::bad_alloc&) {
                directory.files.clear();
                directory.names.clear();
                directory.read = false;
                directory.problem = directory.path + ": out of memory while walking it";
            }
            std::lock_guard<std::mutex> held(phaseLock);
            if (++directoriesWalked == directories.size()) phase.notify_all();
        }
    };

    // Findings sort by file first, so the files' reports in name order are
    // the whole report in order; the report goes out while files are still
    // being checked, a batch at a time, each file's part once those before
    // it are done, each file's messages on standard error before its
    // findings. The SARIF log is one document, written at the end.
    // Set up once the walk is done, before any check begins.
    std::size_t count = 0;
    std::vector<std::size_t> order;
    std::unique_ptr<std::atomic<bool>[]> done;
    bool streamed = options.format != Format::sarif || options.diff;
    ReportStream report(out);
    std::atomic<std::size_t> next = 0;
    // The one thread that holds `writing` writes; the rest is its own.
    std::atomic<bool> writing = false;
    std::size_t taken = 0;       // of `order`: handed to the report
    std::size_t ready = 0;       // of `order`: done, in an unbroken run from the first
    std::size_t readyBytes = 0;  // of the reports in [taken, ready)
    constexpr std::size_t batch = 256 * 1024;
    auto say = [&](const FileResult& result) {
        if (!result.problem.empty()) {
            std::fprintf(err, "tintshow: %s: %s\n", result.name.c_str(), safeText(result.problem).c_str());
            unreadable = true;
        }
        if (!result.mendNote.empty()) std::fprintf(err, "tintshow: %s: %s\n", result.name.c_str(), result.mendNote.c_str());
        if (!result.mendProblem.empty()) {
            std::fprintf(err, "tintshow: %s: %s\n", result.name.c_str(), safeText(result.mendProblem).c_str());
            unreadable = true;
        }
    };
    // Writes what is ready, unless another thread is at it; a file done
    // while that thread wrote is looked at again once it has let go.
    auto writeReady = [&] {
        std::size_t seen = 0;
        do {
            if (writing.exchange(true, std::memory_order_acquire)) return;
            for (;;) {
                while (ready < count && done[order[ready]].load(std::memory_order_acquire))
                    readyBytes += results[order[ready++]].report.size();
                if (taken == ready || (readyBytes < batch && ready < count)) break;
                for (; taken < ready; ++taken) {
                    FileResult& result = results[order[taken]];
                    if (!result.problem.empty() || !result.mendNote.empty() || !result.mendProblem.empty()) {
                        report.write();
                        say(result);
                    }
                    if (streamed) report.add(result.report);
                }
                readyBytes = 0;
                report.write();
            }
            seen = ready;
            writing.store(false, std::memory_order_release);
        } while (seen < count && done[order[seen]].load(std::memory_order_acquire));
    };
    auto work = [&] {
        std::string bytes;
        for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            run.guardedCheck(files[k], results[k], bytes);
            done[k].store(true, std::memory_order_release);
            writeReady();
        }
    };

    // Threads for the directories to walk, then one for every two files
    // beyond the first few, up to -j: a run of a few files starts none, and
    // a thread that cannot be started leaves the work to those there are.
    std::size_t most = static_cast<std::size_t>(jobsFor(options, err)) - 1;
    std::vector<std::thread> threads;
    bool startable = true;
    auto startUpTo = [&](std::size_t wanted) {
        try {
            while (startable && threads.size() < std::min(wanted, most)) threads.emplace_back([&] {
                walk();
                {
                    std::unique_lock<std::mutex> held(phaseLock);
                    phase.wait(held, [&] { return checking; });
                }
                work();
            });
        } catch (const std::system_error&) {
            startable = false;
        }
    };
    startUpTo(directories.size() > 1 ? directories.size() - 1 : 0);
    walk();
    {
        std::unique_lock<std::mutex> held(phaseLock);
        phase.wait(held, [&] { return directoriesWalked == directories.size(); });
    }
    // The walked directories' files in their places, their problems as
    // their command-line path's.
    if (!directories.empty()) {
        std::vector<CheckedFile> top = std::move(files);
        std::vector<FileResult> topResults = std::move(results);
        files.clear();
        results.clear();
        std::size_t moved = 0;
        auto takeTop = [&](std::size_t until) {
            for (; moved < until; ++moved) {
                files.push_back(std::move(top[moved]));
                results.push_back(std::move(topResults[moved]));
            }
        };
        for (Directory& directory : directories) {
            takeTop(directory.before);
            for (std::size_t k = 0; k < directory.files.size(); ++k) {
                files.push_back(std::move(directory.files[k]));
                results.emplace_back().name = std::move(directory.names[k]);
            }
            counts += directory.counts;
            if (!directory.read) {
                unreadable = true;
                if (problems[directory.command].empty()) problems[directory.command] = directory.problem;
            }
        }
        takeTop(top.size());
    }
    for (const std::string& problem : problems)
        if (!problem.empty()) std::fprintf(err, "tintshow: %s\n", safeText(problem).c_str());

    // Findings sort by file first, so the files' reports in name order are
    // the whole report in order.
    count = files.size();
    order.resize(count);
    for (std::size_t k = 0; k < count; ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return results[a].name < results[b].name; });
    done.reset(new std::atomic<bool>[count]);
    for (std::size_t k = 0; k < count; ++k) done[k].store(false, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> held(phaseLock);
        checking = true;
    }
    phase.notify_all();
    startUpTo(count / 2 > 1 ? count / 2 - 1 : 0);
    work();
    for (std::thread& thread : threads) thread.join();
    // What is left waits for no other thread now.
    writeReady();

    bool failing = false;
    std::size_t checked = 0;
    std::size_t binaries = 0;
    SarifLog sarif(options.toolVersion);
    for (std::size_t k : order) {
        const FileResult& result = results[k];
        failing = failing || result.failing;
        if (result.skipped) ++binaries;
        else if (result.problem.empty()) ++checked;
        for (const Finding& finding : result.findings) sarif.add(finding, uriOf(files[k].path));
    }
    std::string document;
    if (!streamed) {
        document = sarif.document();
        report.add(document);
    }
    if (options.verbose)
        std::fprintf(err,
                     "tintshow: checked %zu files; left out %zu with other names, %zu backups, %zu binaries, "
                     "%zu excluded, %zu dot-directories, %zu of other kinds\n",
                     checked, counts.otherNames, counts.backups, binaries, counts.excluded, counts.dotDirectories,
                     counts.otherKinds);
    if (!report.finish()) {
        std::fprintf(err, "tintshow: cannot write the report to %s: %s\n", options.outputName.c_str(),
                     report.error() != 0 ? std::generic_category().message(report.error()).c_str() : "the write failed");
        return statusFailure;
    }
    if (unreadable || run.configFailed()) return statusFailure;
    return failing ? statusFindings : statusClean;
}

std::vector<Finding> findingsOf(std::string_view bytes, const std::string& path, std::optional<codes::Dialect> dialect) {
    std::size_t slash = path.find_last_of('/');
    CheckedFile file{path, slash == std::string::npos ? path : path.substr(slash + 1), true};
    std::vector<Finding> findings = findingsIn(bytes, file, safeText(path), dialect);
    RuleSettings().apply(findings);
    std::sort(findings.begin(), findings.end());
    return findings;
}

}  // namespace check
