// The manifest in JSON. Its texts are shown text already (valid UTF-8).
#include "gallery/Manifest.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace gallery {

namespace {

using nlohmann::json;

// The SAUCE fields and counts are laid flat beside the others, and summaryFrom reads the same keys
// back, so a key added or renamed here must change there too.
json summaryJson(const FileSummary& s) {
    return {{"dialect", s.dialect},   {"sauce", s.sauce.present}, {"title", s.sauce.title},
            {"author", s.sauce.author}, {"group", s.sauce.group}, {"date", s.sauce.date},
            {"errors", s.counts.errors}, {"warnings", s.counts.warnings}, {"notes", s.counts.notes},
            {"pages", s.pages},       {"failure", s.failure}};
}

// A missing key or a value of the wrong type throws a json::exception, which readManifest catches;
// one bad entry therefore voids the whole record.
FileSummary summaryFrom(const json& j) {
    FileSummary s;
    s.dialect = j.at("dialect").get<std::string>();
    // Filled by position: the order must stay that of the members of SauceFacts, as four of them
    // are strings and a swap would still compile.
    s.sauce = {j.at("sauce").get<bool>(), j.at("title").get<std::string>(), j.at("author").get<std::string>(),
               j.at("group").get<std::string>(), j.at("date").get<std::string>()};
    s.counts = {j.at("errors").get<int>(), j.at("warnings").get<int>(), j.at("notes").get<int>()};
    s.pages = j.at("pages").get<int>();
    s.failure = j.at("failure").get<std::string>();
    return s;
}

}  // namespace

Manifest readManifest(const std::string& path) {
    Manifest manifest;
    std::ifstream in(path);
    if (!in) return manifest;
    try {
        json j = json::parse(in);
        manifest.settings = j.at("settings").get<std::string>();
        for (const auto& [page, entry] : j.at("files").items()) {
            manifest.files[page] = ManifestEntry{entry.at("hash").get<std::string>(), entry.at("name").get<std::string>(),
                                                 entry.at("previous").get<std::string>(),
                                                 entry.at("next").get<std::string>(), summaryFrom(entry.at("summary"))};
        }
        for (const json& directory : j.at("directories")) manifest.directories.insert(directory.get<std::string>());
    } catch (const json::exception&) {
        // Entries read before the error may already be in `manifest`, so a fresh one is returned
        // instead of a half-filled one.
        return Manifest{};
    }
    return manifest;
}

// Maps and sets are written in key order, so equal manifests give equal text. The strings must be
// valid UTF-8, because dump throws on any other bytes.
std::string manifestText(const Manifest& manifest) {
    // Made an object at once, so that a site without files writes {} and not null.
    json files = json::object();
    for (const auto& [page, entry] : manifest.files) {
        files[page] = {{"hash", entry.hash}, {"name", entry.nameHash}, {"previous", entry.previous},
                       {"next", entry.next}, {"summary", summaryJson(entry.summary)}};
    }
    json j = {{"settings", manifest.settings}, {"files", files}, {"directories", manifest.directories}};
    return j.dump(1) + "\n";
}

}  // namespace gallery
