// Output names of an export run, and the guard against replacing what the
// run reads or wrote before.
#include "export/OutputNames.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>

namespace {

// Turns host paths into output names and remembers which files an output must not replace. The
// stem is cut from the path, fitted to the length limit and then claimed by stemFor, which answers
// a repeated path with the stem it had before. The guard knows a file only by what stat finds, so
// an output has to exist before it is recorded.
std::string nameOnly(const std::string& hostFile) { return hostFile.substr(hostFile.find_last_of('/') + 1); }

std::string folded(std::string text) {
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

std::optional<std::pair<dev_t, ino_t>> identity(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

// 32-bit FNV-1a, written from the top four bits down. The cast keeps bytes from 0x80 up from being
// sign-extended into the hash.
std::string hash8(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    static constexpr char hex[] = "0123456789abcdef";
    std::string digits;
    for (int shift = 28; shift >= 0; shift -= 4) digits += hex[(h >> shift) & 15];
    return digits;
}

}  // namespace

std::string fittedStem(const std::string& stem) {
    if (stem.size() <= longestStem) return stem;
    // The 9 are "~" and eight digits: of the 239 bytes allowed, at most 230 are kept.
    std::size_t keep = longestStem - 9;
    // Not inside a UTF-8 sequence, so the name stays as valid as it was.
    while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
    return stem.substr(0, keep) + "~" + hash8(stem);
}

std::string outputStem(const std::string& hostFile) {
    std::string name = nameOnly(hostFile);
    std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".bbs" stays whole, while "a.b.c" gives "a.b".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string outputName(const std::string& stem, int number, std::string_view extension) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return stem + "-" + digits + "." + std::string(extension);
}

const std::string& OutputNames::stemFor(const std::string& hostFile) {
    auto known = stems_.find(hostFile);
    if (known != stems_.end()) return known->second;
    std::string stem = fittedStem(outputStem(hostFile));
    if (taken_.contains(folded(stem))) {
        std::string whole = nameOnly(hostFile);
        stem = fittedStem(whole);
        // The number goes on before the fitting: should the cut drop it, the hash still covers it.
        for (int n = 2; taken_.contains(folded(stem)); ++n) stem = fittedStem(whole + "~" + std::to_string(n));
    }
    taken_.insert(folded(stem));
    return stems_[hostFile] = stem;
}

void OutputGuard::protectInputs(const std::vector<std::string>& hostFiles) {
    // Two listed names of one file keep the first one's text.
    for (const std::string& file : hostFiles)
        if (auto id = identity(file)) kept_.emplace(*id, file + ", which this run reads");
}

std::string OutputGuard::clash(const std::string& path) const {
    auto id = identity(path);
    if (!id) return {};
    auto kept = kept_.find(*id);
    return kept == kept_.end() ? std::string{} : kept->second;
}

void OutputGuard::wrote(const std::string& path, const std::string& hostFile) {
    if (auto id = identity(path)) kept_[*id] = path + ", written for " + hostFile;
}
