// One display file as the gallery shows it: its pages as the viewer draws
// them, the dialect it was read in, its SAUCE record and the findings of
// the check in that same dialect. Lines and columns of findings count
// from 1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/Finding.h"
#include "codes/Dialect.h"
#include "export/Page.h"

namespace gallery {

struct RenderSettings {
    std::optional<codes::Dialect> dialect;  // forced; otherwise detected as the viewer detects it
    bool statusRow = true;
    int maxPages = 1000;  // screens of one file at most (0: no limit), as --max-pages says
    // Part of every manifest: a change of any setting draws every file again.
    std::string key() const;
};

struct SauceFacts {
    bool present = false;
    std::string title, author, group, date;  // date as YYYY-MM-DD where the record's digits allow
};

struct FindingCounts {
    int errors = 0, warnings = 0, notes = 0;
};

struct RenderedFile {
    std::string hostPath;  // absolute
    std::string hostName;
    std::string bytes;
    std::string hash;      // contentHash of the bytes
    codes::Dialect dialect = codes::Dialect::wildcat;
    SauceFacts sauce;
    std::vector<check::Finding> findings;
    std::vector<Page> pages;
    std::string failure;   // why the viewer showed nothing or stopped, in words; empty when it did not
    FindingCounts counts() const;
};

// Reads and draws the file at the absolute `hostPath`, on any thread; a
// file that cannot be read gives a record with `failure` set and no pages.
RenderedFile renderFile(const std::string& hostPath, const RenderSettings& settings);

// The SAUCE record's fields, when the bytes end in one.
SauceFacts sauceFacts(const std::string& bytes);

}  // namespace gallery
