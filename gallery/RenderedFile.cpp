// The facts of one file and the one place the gallery and the server take
// a file's pages from.
#include "gallery/RenderedFile.h"


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "check/CheckRun.h"
#include "codes/Sauce.h"
#include "convert/ViewerDialects.h"
#include "export/PagesOf.h"
#include "platform/host/LetterCase.h"
#include "gallery/SiteText.h"
#include "viewer/ProgramVersion.h"

namespace gallery {

// Forced settings and defaults both show: with no forced dialect, the status row on and the usual
// limit, the text after the version is ";dialect=;status=1;pages=1000". The version is part of it,
// so another version of the program changes the key as well.
std::string RenderSettings::key() const {
    return std::string(TINTSHOW_VERSION) + ";dialect=" + (dialect ? std::string(codes::dialectName(*dialect)) : "") +
           ";status=" + (statusRow ? "1" : "0") + ";pages=" + std::to_string(maxPages);
}

// Counted anew from `findings` at each call. The switch has no default, so a compiler that checks
// enum switches can point out a severity added later.
FindingCounts RenderedFile::counts() const {
    FindingCounts counts;
    for (const check::Finding& finding : findings) {
        switch (finding.severity) {
            case check::Severity::error: ++counts.errors; break;
            case check::Severity::warning: ++counts.warnings; break;
            case check::Severity::note: ++counts.notes; break;
        }
    }
    return counts;
}

namespace {

// The page source: the viewer's pages of this one file, named as the
// viewer lists it, in a session of its own (so on any thread).
void viewerPages(RenderedFile& file, const RenderSettings& settings) {
    PageSettings pageSettings;
    pageSettings.statusRow = settings.statusRow;
    pageSettings.dialects = viewerDialectReader(settings.dialect);
    pageSettings.maxPages = settings.maxPages;
    FilePages pages = pagesOf(DisplayFile{upperCaseLetters(file.hostName), file.hostPath, file.bytes}, pageSettings);
    // Pages are taken over before the failure is looked at, so a file can have both pages and a
    // failure text.
    for (FilePage& page : pages.pages) file.pages.push_back(std::move(page.page));
    // The first case that holds gives the text: a failure outranks the limit, and an empty result
    // is reported only when neither explains it.
    if (pages.failure) {
        file.failure = shownText(pages.failure->message);
    } else if (pages.capped) {
        file.failure = "only its first " + std::to_string(settings.maxPages) + " screens are shown";
    } else if (file.pages.empty()) {
        file.failure = "the viewer shows nothing of it";
    }
}

}  // namespace

// Without a record the facts stay at their defaults: `present` false and every text empty.
SauceFacts sauceFacts(const std::string& bytes) {
    SauceFacts facts;
    std::optional<codes::SauceRecord> record = codes::readSauce(bytes);
    if (!record) return facts;
    facts.present = true;
    facts.title = cp437Text(record->title);
    facts.author = cp437Text(record->author);
    facts.group = cp437Text(record->group);
    std::string date(record->date);
    // Only eight ASCII digits are split up: "19960214" becomes "1996-02-14".
    bool digits = date.size() == 8 && std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
    facts.date = digits ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) : date;
    return facts;
}

// The steps build on each other: the bytes give the hash, the dialect and the SAUCE facts, the
// findings need the dialect, and viewerPages needs the name, path and bytes already in the record.
RenderedFile renderFile(const std::string& hostPath, const RenderSettings& settings) {
    RenderedFile file;
    file.hostPath = hostPath;
    // "/art/menu.bbs" gives "menu.bbs". Without a slash rfind returns npos, and npos + 1 wraps to
    // 0, which keeps the whole path.
    file.hostName = hostPath.substr(hostPath.rfind('/') + 1);
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream bytes;
    if (!in || !(bytes << in.rdbuf())) {
        file.failure = "cannot be read: " + std::string(std::strerror(errno));
        return file;
    }
    file.bytes = bytes.str();
    file.hash = contentHash(file.bytes);
    // The argument of value_or is evaluated in either case, so detection runs even when its result
    // is dropped for a forced dialect.
    file.dialect = settings.dialect.value_or(codes::detectDialect(file.hostName, file.bytes).dialect);
    file.sauce = sauceFacts(file.bytes);
    // Checked in the dialect the pages are drawn in, so the two agree.
    file.findings = check::findingsOf(file.bytes, file.hostName, file.dialect);
    viewerPages(file, settings);
    return file;
}

}  // namespace gallery
