// Walking directories and matching DOS patterns for the check.
#include "check/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "codes/DialectTable.h"
#include "displayfile/ShownNames.h"
#include "files/DosWildcard.h"

namespace fs = std::filesystem;

namespace check {

namespace {
// The tests of a walked file's name, made on its DOS upper-case form once.
// What the viewer's listing would show of a name: one with an extension,
// not beginning with ".", neither CONFIGWC.BBS nor of a refused type.
bool viewerShowsUpper(const std::string& upper) {
    // The first dot decides here, as in checkName, while hasDisplayExtension goes by the last one.
    std::size_t dot = upper.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    return listedNameShown(upper, refusedTypeList);
}
bool viewerShows(const std::string& name) { return viewerShowsUpper(dosUpperCase(name)); }

// Takes a name already in upper case, since the comparison with the table is exact. For A.B.C only
// .C is looked up, and a name whose only dot leads it has no extension.
bool hasDisplayExtension(std::string_view upper) {
    std::size_t dot = upper.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    std::string_view extension = upper.substr(dot);
    for (const codes::DialectExtension& known : codes::dialectExtensions)
        if (known.text == extension) return true;
    return false;
}

// What editors leave beside the file they save.
bool isBackup(const std::string& name, std::string_view upper) {
    // The name must not be empty; names read from a directory never are.
    if (name.back() == '~') return true;
    // The length test keeps "##", with nothing between the marks, from counting as a backup.
    if (name.size() > 2 && name.front() == '#' && name.back() == '#') return true;
    std::size_t dot = upper.rfind('.');
    if (dot == std::string::npos) return false;
    std::string_view extension = upper.substr(dot);
    return extension == ".BAK" || extension == ".ORIG" || extension == ".SWP";
}

// With no flags, fnmatch lets * match slashes and leading dots too, so *.txt matches the whole
// path a/b.txt as well as its last part.
bool matchesAny(const std::vector<std::string>& patterns, const std::string& path, const std::string& name) {
    for (const std::string& pattern : patterns)
        if (::fnmatch(pattern.c_str(), path.c_str(), 0) == 0 || ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

std::string joined(const std::string& directory, const std::string& name) {
    // An empty directory leaves the name bare, "." gives "./name", and a closing slash is not
    // doubled, so "/" gives "/name".
    if (directory.empty() || directory == ".") return directory.empty() ? name : "./" + name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// What the walk needs to know of a directory entry. A symbolic link counts
// as what it points to, except that a link to a directory is not followed.
enum class EntryKind { directory, regularFile, other };

struct NamedEntry {
    std::string name;
    EntryKind kind;
};

EntryKind kindOf(int directory, const char* name, unsigned char type) {
    struct stat st {};
    // Some file systems do not record the type in the entry, so it is looked up without following
    // links. A link then goes on to the DT_LNK case below.
    if (type == DT_UNKNOWN) {
        if (::fstatat(directory, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::other;
        if (S_ISDIR(st.st_mode)) return EntryKind::directory;
        if (S_ISREG(st.st_mode)) return EntryKind::regularFile;
        if (!S_ISLNK(st.st_mode)) return EntryKind::other;
        type = DT_LNK;
    }
    if (type == DT_DIR) return EntryKind::directory;
    if (type == DT_REG) return EntryKind::regularFile;
    // This lookup follows the link. A dangling one fails and counts as other, and so does a link
    // to a directory, which keeps the walk from going round in a loop of links.
    if (type != DT_LNK || ::fstatat(directory, name, &st, 0) != 0) return EntryKind::other;
    return S_ISREG(st.st_mode) ? EntryKind::regularFile : EntryKind::other;
}

// The entries of a directory in byte order of their names, read with the
// types the directory itself records: no stat an entry, most of the time.
bool sortedEntries(const std::string& directory, std::vector<NamedEntry>& entries, std::string& problem) {
    std::string shown = directory.empty() ? std::string(".") : directory;
    DIR* listing = ::opendir(shown.c_str());
    if (!listing) {
        problem = shown + ": " + std::generic_category().message(errno);
        return false;
    }
    // The descriptor belongs to `listing` and is good only until closedir; kindOf looks names up
    // relative to it.
    int fd = ::dirfd(listing);
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared on every pass because kindOf may have set it.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry) break;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        entries.push_back(NamedEntry{name, kindOf(fd, name, entry->d_type)});
    }
    // Saved before closedir can change errno.
    int failure = errno;
    ::closedir(listing);
    // Entries read before the failure stay in the vector, but the callers drop them on false.
    if (failure != 0) {
        problem = shown + ": " + std::generic_category().message(failure);
        return false;
    }
    std::sort(entries.begin(), entries.end(), [](const NamedEntry& a, const NamedEntry& b) { return a.name < b.name; });
    return true;
}

// One Walk serves a whole recursion and holds only references, so the filter, sinks and counts
// must outlive it. Counts are added to, never reset.
struct Walk {
    const WalkFilter& filter;
    const FileSink& onFile;
    WalkCounts& counts;
    const PatternsOf& patternsOf;
    // Hands on the directories under the first instead of entering them.
    const DirectorySink* later = nullptr;

    // A file the walk takes: one the viewer shows, with a display-file
    // extension or one an --include pattern names.
    void take(std::string path, const std::string& name, const DirectoryPatterns* own) {
        std::string upper = dosUpperCase(name);
        // Tested before the include patterns, so an --include match does not bring a backup in.
        if (isBackup(name, upper)) {
            // An include match is enough by itself: neither the extension nor the viewer's refusal
            // is then looked at. Without one, both tests must pass.
            ++counts.backups;
        } else if (matchesAny(filter.includes, path, name) || (own && matchesAny(*own->includes, own->relative + name, name)) ||
                   (hasDisplayExtension(upper) && viewerShowsUpper(upper))) {
            onFile({std::move(path), name, false});
        } else {
            ++counts.otherNames;
        }
    }

    // A directory that cannot be read does not stop the walk of its siblings; the result is false
    // if any failed, and `problem` keeps the first reason.
    bool directory(const std::string& directory, std::string& problem) {
        std::vector<NamedEntry> entries;
        if (!sortedEntries(directory, entries, problem)) return false;
        DirectoryPatterns patterns;
        // These patterns hold for this directory's entries only; each directory below asks again
        // for its own. An empty `patternsOf` adds none.
        const DirectoryPatterns* own = patternsOf && patternsOf(directory, patterns) ? &patterns : nullptr;
        bool allRead = true;
        for (const auto& [name, kind] : entries) {
            std::string path = joined(directory, name);
            // Exclusion comes before the entry's kind, so an excluded directory is neither entered
            // nor handed on, and it wins over an include.
            if (matchesAny(filter.excludes, path, name) || (own && matchesAny(*own->excludes, own->relative + name, name))) {
                ++counts.excluded;
            } else if (kind == EntryKind::directory) {
                // Only directories are dropped for a leading dot; a dot file still goes to `take`.
                if (name[0] == '.') {
                    ++counts.dotDirectories;
                    continue;
                }
                // A directory handed on does not affect this walk's result; its failures are the
                // caller's to gather.
                if (later) {
                    (*later)(std::move(path));
                    continue;
                }
                // A fresh string for each subdirectory keeps a later failure from overwriting the
                // first reason.
                std::string inner;
                if (!this->directory(path, inner)) {
                    if (problem.empty()) problem = inner;
                    allRead = false;
                }
            } else if (kind == EntryKind::regularFile) {
                take(std::move(path), name, own);
            } else {
                ++counts.otherKinds;
            }
        }
        return allRead;
    }
};

bool isPattern(const std::string& name) { return name.find_first_of("?*") != std::string::npos; }
}  // namespace

bool walkDirectory(const std::string& directory, const WalkFilter& filter, const FileSink& onFile, WalkCounts& counts,
                   std::string& problem, const PatternsOf& patternsOf) {
    // `later` stays null, so the whole tree below is walked here.
    return Walk{filter, onFile, counts, patternsOf}.directory(directory, problem);
}

// A wildcard in the last part makes the path a DOS pattern; otherwise a directory is walked and
// anything else is handed on as a named file.
bool collectFiles(const std::string& path, const WalkFilter& filter, const FileSink& onFile, WalkCounts& counts,
                  std::string& problem, const PatternsOf& patternsOf, const DirectorySink& later) {
    std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (isPattern(name)) {
        // The closing slash is kept, so a name can be appended directly. A bare pattern leaves
        // this empty, which sortedEntries reads as the current directory.
        std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        std::replace(directory.begin(), directory.end(), '\\', '/');
        std::vector<NamedEntry> entries;
        if (!sortedEntries(directory, entries, problem)) return false;
        std::size_t matched = 0;
        for (const auto& [entryName, kind] : entries) {
            // Patterns look at regular files of this one directory, without the filter, the backup
            // test or the counts.
            if (kind == EntryKind::regularFile && dosNameMatches(name, entryName) && viewerShows(entryName)) {
                onFile({directory + entryName, entryName, false});
                ++matched;
            }
        }
        // Unlike a walk that finds no files, a pattern without a match is a failure.
        if (matched == 0) {
            problem = path + ": no display file matches";
            return false;
        }
        return true;
    }
    std::error_code error;
    // status follows links, so a link to a directory named here is walked, while one met during a
    // walk is not.
    fs::file_status status = fs::status(path, error);
    if (error) {
        problem = path + ": " + error.message();
        return false;
    }
    // An empty `later` becomes a null pointer, and the walk then enters subdirectories itself.
    if (fs::is_directory(status)) return Walk{filter, onFile, counts, patternsOf, later ? &later : nullptr}.directory(path, problem);
    // A file named outright skips every name test, and `named` tells the sink so.
    onFile({path, name, true});
    return true;
}

}  // namespace check
