// Walking directories and matching DOS patterns for the check.
#include "check/Paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/DosWildcard.h"
#include "viewer/Driver.h"

namespace fs = std::filesystem;

namespace check {

namespace {
// What the viewer's listing would show of a name: one with an extension,
// not beginning with ".", neither CONFIGWC.BBS nor of a refused type.
bool viewerShows(const std::string& name) {
    std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0) return false;
    return listedNameShown(dosUpperCase(name), refusedTypeList);
}

std::string joined(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory == ".") return directory.empty() ? name : "./" + name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The entries of a directory in byte order of their names.
bool sortedEntries(const std::string& directory, std::vector<fs::directory_entry>& entries, std::string& problem) {
    std::error_code error;
    fs::directory_iterator it(directory.empty() ? "." : directory, error);
    if (error) {
        problem = (directory.empty() ? std::string(".") : directory) + ": " + error.message();
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        entries.push_back(*it);
    }
    if (error) {
        problem = (directory.empty() ? std::string(".") : directory) + ": " + error.message();
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path().filename() < b.path().filename(); });
    return true;
}

bool walk(const std::string& directory, const FileSink& onFile, std::string& problem) {
    std::vector<fs::directory_entry> entries;
    if (!sortedEntries(directory, entries, problem)) return false;
    bool allRead = true;
    for (const fs::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        std::string path = joined(directory, name);
        std::error_code error;
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            if (name[0] == '.') continue;
            std::string inner;
            if (!walk(path, onFile, inner)) {
                if (problem.empty()) problem = inner;
                allRead = false;
            }
        } else if (viewerShows(name) && entry.is_regular_file(error)) {
            onFile({path, name, false});
        }
    }
    return allRead;
}

bool isPattern(const std::string& name) { return name.find_first_of("?*") != std::string::npos; }
}  // namespace

bool collectFiles(const std::string& path, const FileSink& onFile, std::string& problem) {
    std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (isPattern(name)) {
        std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        std::replace(directory.begin(), directory.end(), '\\', '/');
        std::vector<fs::directory_entry> entries;
        if (!sortedEntries(directory, entries, problem)) return false;
        std::size_t matched = 0;
        for (const fs::directory_entry& entry : entries) {
            std::string entryName = entry.path().filename().string();
            std::error_code error;
            if (dosNameMatches(name, entryName) && viewerShows(entryName) && entry.is_regular_file(error))
            {
                onFile({directory + entryName, entryName, false});
                ++matched;
            }
        }
        if (matched == 0) {
            problem = path + ": no display file matches";
            return false;
        }
        return true;
    }
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error) {
        problem = path + ": " + error.message();
        return false;
    }
    if (fs::is_directory(status)) return walk(path, onFile, problem);
    onFile({path, name, true});
    return true;
}

}  // namespace check
