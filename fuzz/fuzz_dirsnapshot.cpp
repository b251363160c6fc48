// Fuzzes the listing of one directory snapshot: the input's first byte
// picks a pattern, the rest are host names (one a line; a leading 0x01
// makes the entry a directory). Every entry that the pattern and the skips
// let through is listed exactly once, by its own host name, under its DOS
// name, in non-decreasing key order after the one blank entry, and the
// directory is read only once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/DirSearch.h"
#include "files/DosWildcard.h"
#include "files/FileList.h"
#include "fuzz/FuzzHost.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static constexpr std::string_view patterns[] = {"*.*", "*.BBS", "?*.B*", "A*.*"};
    std::string_view pattern = patterns[data[0] % 4];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<HostEntry> host;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        HostEntry entry;
        entry.attribute = archiveAttribute;
        if (!line.empty() && line[0] == '\x01') {
            entry.attribute = directoryAttribute;
            line.remove_prefix(1);
        }
        // The host side leaves out names with control characters.
        bool control = std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
        if (line.empty() || line == "." || line == ".." || control) continue;
        entry.name = std::string(line);
        host.push_back(std::move(entry));
    }

    int reads = 0;
    fuzzing::FuzzHost fuzzHost;
    ListingSession session(fuzzHost.host);
    FileListState& fileList = session.fileList;
    session.dirSearchState.readDirectory = [&](std::string_view, const std::function<bool(std::string_view)>& wanted,
                                       std::vector<HostEntry>& entries) {
        ++reads;
        entries.clear();
        for (const HostEntry& e : host)
            if (wanted(e.name)) entries.push_back(e);
        return 0;
    };
    buildFileList(session, pattern);
    require(reads <= 1);

    std::multiset<std::string> expected;
    for (const HostEntry& e : host) {
        std::string dos = dosUpperCase(e.name);
        if (dos[0] == '.' || dos.find('.') == std::string::npos || !dosNameMatches(pattern, e.name)) continue;
        expected.insert(e.name);
    }
    require(fileList.matchCount == static_cast<int>(expected.size()));
    require(fileList.list.size() == fileList.hostNames.size());
    std::multiset<std::string> listed;
    auto width = static_cast<std::size_t>(fileList.entryWidth);
    for (int i = 0; i <= fileList.matchCount; ++i) {
        const std::string& entry = fileList.list[static_cast<std::size_t>(i)];
        const std::string& name = fileList.hostNames[static_cast<std::size_t>(i)];
        require(entry.size() == width);
        if (i > 0) {
            // string_view compares chars as unsigned bytes, as the keys are.
            std::string_view before(fileList.list[static_cast<std::size_t>(i) - 1]);
            require(before.substr(0, width - 1) <= std::string_view(entry).substr(0, width - 1));
        }
        if (name.empty()) {
            require(entry.find_first_not_of(' ') == std::string::npos);
            continue;
        }
        require(entry.compare(0, name.size(), dosUpperCase(name)) == 0);
        listed.insert(name);
    }
    require(listed == expected);
    require(fileList.hostNames[0].empty());
    return 0;
}
