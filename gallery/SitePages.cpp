// Index and file pages. A file page puts the screens first, at the top
// left, with the facts beside them, so that its first screen sits where a
// screen of the viewer would.
#include "gallery/SitePages.h"

#include <cstdio>

#include "export/HtmlExport.h"
#include "gallery/Scripts.h"
#include "gallery/SiteText.h"
#include "screen/TextScreen.h"

namespace gallery {

// The failure goes through shownText because the manifest's JSON takes valid UTF-8 only.
FileSummary summaryOf(const RenderedFile& file) {
    return FileSummary{std::string(codes::dialectName(file.dialect)), file.sauce, file.counts(),
                       static_cast<int>(file.pages.size()), shownText(file.failure)};
}

// The policy wants script hashes in base64 while the constants hold hex, hence base64OfHex. With
// 'none' as the default, a new kind of resource is blocked until it gets a directive of its own
// here.
std::string contentSecurityPolicy() {
    return "default-src 'none'; style-src 'self'; img-src 'self'; font-src 'self'; connect-src 'self'; "
           "script-src 'sha256-" + base64OfHex(pagingScriptSha256) + "' 'sha256-" + base64OfHex(reloadScriptSha256) +
           "'; base-uri 'none'; form-action 'none'";
}

std::string filesFolder(const std::string& stem) { return "_files/" + stem + "/"; }

// Padded to three digits: 1 gives "screen-001.png", and 1000 simply grows to "screen-1000.png".
// The buffer has room for any int.
std::string screenImageName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "screen-%03d.png", number);
    return name;
}

std::string rawCopyName(const std::string& hostName) { return safeStem(hostName); }

namespace {

// Depth 2 gives "../../"; depth 0 gives an empty string, which leaves the link relative to the
// page's own folder.
std::string up(int depth) {
    std::string path;
    for (int k = 0; k < depth; ++k) path += "../";
    return path;
}

// The policy stands unescaped in a double-quoted attribute, which works because it holds single
// quotes only. It comes before the style sheet link so that it already governs that link.
std::string head(const std::string& title, const PagePlace& place) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"" + contentSecurityPolicy() + "\">\n"
           "<meta name=\"viewport\" content=\"width=device-width\">\n"
           "<title>" + htmlText(title) + "</title>\n"
           "<link rel=\"stylesheet\" href=\"" + up(place.depth) + "_assets/site.css\"></head>\n";
}

// The attribute is left out altogether on a page without an event address.
std::string bodyStart(const PagePlace& place) {
    if (place.events.empty()) return "<body>\n";
    return "<body data-events=\"" + escapeHtml(place.events) + "\">\n";
}

// The policy's hashes cover the exact text between the tags, so not even a line break may be added
// inside a script element.
std::string scripts() {
    return "<script>" + std::string(pagingScript) + "</script>\n<script>" + std::string(reloadScript) + "</script>\n";
}

// The root gives "/", and a directory "sub" gives "sub/".
std::string where(const PagePlace& place) { return place.directoryTitle.empty() ? "/" : place.directoryTitle + "/"; }

std::string countsText(const FindingCounts& counts) {
    return std::to_string(counts.errors) + " errors, " + std::to_string(counts.warnings) + " warnings, " +
           std::to_string(counts.notes) + " notes";
}

// An empty value writes nothing, so callers pass fields without testing them. `name` goes in
// unescaped and must be plain literal text.
void fact(std::string& out, const char* name, const std::string& value) {
    if (!value.empty()) out += "<dt>" + std::string(name) + "</dt><dd>" + htmlText(value) + "</dd>";
}

// An overload beside the sauceFacts that reads a file's bytes; this one writes the facts as list
// items. A file without a record adds nothing, since all its texts are empty.
std::string sauceFacts(const SauceFacts& sauce) {
    std::string out;
    fact(out, "Title", sauce.title);
    fact(out, "Author", sauce.author);
    fact(out, "Group", sauce.group);
    fact(out, "Date", sauce.date);
    return out;
}

// A null entry, at either end of the listing, gives no link. `arrow` is an HTML entity and must
// bypass htmlText, which would turn its "&" into visible text; the stem needs no escaping because
// of the bytes it is made of.
std::string neighbour(const ListedEntry* entry, const char* rel, const char* arrow) {
    if (entry == nullptr) return "";
    return "<a rel=\"" + std::string(rel) + "\" href=\"" + entry->stem + ".html\">" + arrow + " " +
           htmlText(entry->hostName) + "</a> ";
}

}  // namespace

std::string filePage(const RenderedFile& file, const std::string& stem, const ListedEntry* previous,
                     const ListedEntry* next, const PagePlace& place) {
    // Images and the raw copy are both linked through this folder, relative to the page, which
    // lies beside "_files/".
    std::string folder = filesFolder(stem);
    std::string out = head(file.hostName, place) + bodyStart(place) + "<div class=\"file\"><main class=\"screens\">\n";
    for (std::size_t k = 0; k < file.pages.size(); ++k) {
        int number = static_cast<int>(k) + 1;
        // The height of the image as drawn, 16 pixels a row: 25 rows give 400. Stated in the page,
        // it lets the browser keep the place before the image loads, so the layout does not jump.
        int height = static_cast<int>(file.pages[k].rows.size()) * 16;
        out += "<section id=\"screen-" + std::to_string(number) + "\">" + htmlScreen(file.pages[k]) +
               "\n<p class=\"label\">Screen " + std::to_string(number) + " as text above, as an image below</p>"
               "<img src=\"" + folder + screenImageName(number) + "\" width=\"640\" height=\"" +
               std::to_string(height) + "\" alt=\"Screen " + std::to_string(number) + "\"></section>\n";
    }
    // This stands in for the missing screens; the reason, where one is known, follows among the
    // facts.
    if (file.pages.empty()) out += "<p class=\"failure\">The viewer shows nothing of this file.</p>\n";
    out += "</main>\n<aside class=\"facts\">\n<nav><a href=\"index.html\">Up: " + htmlText(where(place)) + "</a><br>" +
           neighbour(previous, "prev", "&larr;") + neighbour(next, "next", "&rarr;") + "</nav>\n";
    out += "<h1>" + htmlText(file.hostName) + "</h1>\n<dl>";
    fact(out, "Dialect", std::string(codes::dialectName(file.dialect)));
    fact(out, "Screens", std::to_string(file.pages.size()));
    out += sauceFacts(file.sauce) + "</dl>\n";
    if (!file.failure.empty()) out += "<p class=\"failure\">" + htmlText(file.failure) + "</p>\n";
    // The link uses the copy's name in the site, while `download` offers the host name again:
    // "Menu File.BBS" is fetched as "menu_20file.bbs" but saved under its own name.
    out += "<p><a href=\"" + folder + rawCopyName(file.hostName) + "\" download=\"" + htmlText(file.hostName) +
           "\">Download the file</a></p>\n";
    out += "<h2>Findings: " + countsText(file.counts()) + "</h2>\n<ol class=\"findings\">\n";
    for (const check::Finding& finding : file.findings) {
        // The name serves both as the word shown and as the CSS class, so the colours in site.css
        // depend on what severityName returns.
        std::string severity(check::severityName(finding.severity));
        out += "<li class=\"" + severity + "\">line " + std::to_string(finding.line) + ", column " +
               std::to_string(finding.column) + ": " + severity + ": " + htmlText(finding.id) + ": " +
               htmlText(finding.message) + "</li>\n";
    }
    // The scripts come last in the body, so the elements above them exist when they run.
    out += "</ol>\n</aside></div>\n" + scripts() + "</body></html>\n";
    return out;
}

std::string indexPage(const Listing& listing, const std::vector<FileSummary>& summaries, const PagePlace& place) {
    std::string out = head(where(place), place) + bodyStart(place);
    out += "<nav>" + std::string(place.depth > 0 ? "<a href=\"../index.html\">Up</a>" : "") + "</nav>\n";
    out += "<h1>" + htmlText(where(place)) + "</h1>\n<ul class=\"grid\">\n";
    // Counts files only, as directories have no summary: with two directories and three files, the
    // third entry takes summary 0.
    std::size_t file = 0;
    for (const ListedEntry& entry : listing.entries) {
        if (entry.directory) {
            out += "<li class=\"directory\"><a href=\"" + entry.stem + "/index.html\">" + htmlText(entry.hostName) +
                   "/</a></li>\n";
            continue;
        }
        // Throws std::out_of_range when there are fewer summaries than files in the listing.
        const FileSummary& summary = summaries.at(file++);
        std::string folder = filesFolder(entry.stem);
        out += "<li><a href=\"" + entry.stem + ".html\">";
        // A file without screens has no first screen to make a thumbnail from. The alt text is
        // empty because the name follows in the same link.
        if (summary.pages > 0) out += "<img src=\"" + folder + thumbnailName + "\" alt=\"\">";
        out += "<span class=\"name\">" + htmlText(entry.hostName) + "</span></a>\n<dl>";
        fact(out, "Dialect", summary.dialect);
        out += sauceFacts(summary.sauce);
        fact(out, "Findings", countsText(summary.counts));
        out += "</dl></li>\n";
    }
    out += "</ul>\n" + scripts() + "</body></html>\n";
    return out;
}

}  // namespace gallery
