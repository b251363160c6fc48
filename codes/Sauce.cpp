// Reading the SAUCE record's title and author.
#include "codes/Sauce.h"

namespace codes {

namespace {
std::string_view field(std::string_view record, std::size_t offset, std::size_t length) {
    std::string_view text = record.substr(offset, length);
    std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
}  // namespace

std::optional<SauceRecord> readSauce(std::string_view fileBytes) {
    if (fileBytes.size() < sauceRecordSize) return std::nullopt;
    std::string_view record = fileBytes.substr(fileBytes.size() - sauceRecordSize);
    if (record.substr(0, 7) != "SAUCE00") return std::nullopt;
    SauceRecord sauce{field(record, 7, 35), field(record, 42, 20)};
    std::size_t comments = static_cast<unsigned char>(record[104]);
    std::size_t block = 5 + 64 * comments;
    if (comments > 0 && fileBytes.size() >= sauceRecordSize + block &&
        fileBytes.substr(fileBytes.size() - sauceRecordSize - block, 5) == "COMNT")
        sauce.size += block;
    return sauce;
}

}  // namespace codes
