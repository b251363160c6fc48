// The facts of one file and the one place the gallery and the server take
// a file's pages from.
#include "gallery/RenderedFile.h"


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "check/CheckFile.h"
#include "check/OtherDialect.h"
#include "codes/Sauce.h"
#include "convert/ViewerDialects.h"
#include "export/PagesOf.h"
#include "platform/host/LetterCase.h"
#include "gallery/SiteText.h"
#include "viewer/ProgramVersion.h"

namespace gallery {

std::string RenderSettings::key() const {
    return std::string(TINTSHOW_VERSION) + ";dialect=" + (dialect ? std::string(codes::dialectName(*dialect)) : "") +
           ";status=" + (statusRow ? "1" : "0");
}

FindingCounts RenderedFile::counts() const {
    FindingCounts counts;
    for (const check::Finding& finding : findings) {
        switch (finding.severity) {
            case check::Severity::error: ++counts.errors; break;
            case check::Severity::warning: ++counts.warnings; break;
            case check::Severity::note: ++counts.infos; break;
        }
    }
    return counts;
}

namespace {

std::string trimmedField(const std::string& record, std::size_t offset, std::size_t length) {
    std::string text = record.substr(offset, length);
    std::size_t end = text.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string{} : text.substr(0, end + 1);
}

std::vector<check::Finding> findingsOf(const RenderedFile& file) {
    if (file.dialect == codes::Dialect::wildcat) return check::checkDisplayBytes(file.bytes, file.hostName, file.hostName, false);
    if (codes::dialectRow(file.dialect).layout == codes::DialectLayout::lines)
        return check::checkLineDialectBytes(file.bytes, file.hostName, file.hostName, false, file.dialect);
    return check::checkOtherDialect(file.bytes, file.hostName, file.dialect);
}

// The page source: the viewer's pages of this one file, named as the
// viewer lists it, in a session of its own (so on any thread).
void viewerPages(RenderedFile& file, const RenderSettings& settings) {
    PageSettings pageSettings;
    pageSettings.statusRow = settings.statusRow;
    pageSettings.dialects = viewerDialectReader(settings.dialect);
    FilePages pages = pagesOf(DisplayFile{upperCaseLetters(file.hostName), file.hostPath, file.bytes}, pageSettings);
    for (FilePage& page : pages.pages) file.pages.push_back(std::move(page.page));
    if (pages.failure) {
        file.failure = shownText(pages.failure->message);
    } else if (file.pages.empty()) {
        file.failure = "the viewer shows nothing of it";
    }
}

}  // namespace

SauceFacts sauceFacts(const std::string& bytes) {
    SauceFacts facts;
    std::optional<codes::SauceRecord> record = codes::readSauce(bytes);
    if (!record) return facts;
    std::string raw = bytes.substr(bytes.size() - codes::sauceRecordSize);
    facts.present = true;
    facts.title = cp437Text(record->title);
    facts.author = cp437Text(record->author);
    facts.group = cp437Text(trimmedField(raw, 62, 20));
    std::string date = trimmedField(raw, 82, 8);
    bool digits = date.size() == 8 && std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
    facts.date = digits ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2) : date;
    return facts;
}

RenderedFile renderFile(const std::string& hostPath, const RenderSettings& settings) {
    RenderedFile file;
    file.hostPath = hostPath;
    file.hostName = hostPath.substr(hostPath.rfind('/') + 1);
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream bytes;
    if (!in || !(bytes << in.rdbuf())) {
        file.failure = "cannot be read: " + std::string(std::strerror(errno));
        return file;
    }
    file.bytes = bytes.str();
    file.hash = contentHash(file.bytes);
    file.dialect = settings.dialect.value_or(codes::detectDialect(file.hostName, file.bytes).dialect);
    file.sauce = sauceFacts(file.bytes);
    file.findings = findingsOf(file);
    std::sort(file.findings.begin(), file.findings.end());
    viewerPages(file, settings);
    return file;
}

}  // namespace gallery
