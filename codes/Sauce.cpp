// Reading the SAUCE record; numbers are little-endian.
#include "codes/Sauce.h"

namespace codes {

namespace {
// Reads and changes the record at the end of a file's bytes. readSauce checks size and signature
// before it takes numbers at fixed offsets, and this helper cuts out a text field without its
// padding. The title and author are views into the caller's bytes, so those must outlive the
// record. setSauceWidth and ansiText both rely on readSauce to find the record.
std::string_view field(std::string_view record, std::size_t offset, std::size_t length) {
    std::string_view text = record.substr(offset, length);
    // The length 2 is given because a plain C string would end at the NUL.
    std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
}  // namespace

std::optional<SauceRecord> readSauce(std::string_view fileBytes) {
    if (fileBytes.size() < sauceRecordSize) return std::nullopt;
    std::string_view record = fileBytes.substr(fileBytes.size() - sauceRecordSize);
    if (record.substr(0, 7) != "SAUCE00") return std::nullopt;
    SauceRecord sauce{field(record, 7, 35), field(record, 42, 20)};
    auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(record[at])); };
    sauce.dataType = static_cast<std::uint8_t>(byte(94));
    sauce.fileType = static_cast<std::uint8_t>(byte(95));
    sauce.width = static_cast<std::uint16_t>(byte(96) | byte(97) << 8);
    sauce.height = static_cast<std::uint16_t>(byte(98) | byte(99) << 8);
    sauce.iceColours = (byte(105) & 1) != 0;
    std::size_t comments = static_cast<unsigned char>(record[104]);
    std::size_t block = 5 + 64 * comments;
    // The size test comes first so that the subtraction cannot wrap. Two comment lines make 5 +
    // 128 = 133 bytes, and size becomes 261.
    if (comments > 0 && fileBytes.size() >= sauceRecordSize + block &&
        fileBytes.substr(fileBytes.size() - sauceRecordSize - block, 5) == "COMNT")
        sauce.size += block;
    return sauce;
}

void setSauceWidth(std::string& fileBytes, std::uint16_t width) {
    std::optional<SauceRecord> sauce = readSauce(fileBytes);
    if (!sauce || sauce->dataType != 1 || sauce->width == 0) return;
    std::size_t at = fileBytes.size() - sauceRecordSize + 96;
    fileBytes[at] = static_cast<char>(width & 0xFF);
    fileBytes[at + 1] = static_cast<char>(width >> 8);
}

std::string_view ansiText(std::string_view fileBytes) {
    if (std::optional<SauceRecord> sauce = readSauce(fileBytes)) fileBytes.remove_suffix(sauce->size);
    // Without a Ctrl-Z, find gives npos and the whole rest is kept.
    return fileBytes.substr(0, fileBytes.find('\x1a'));
}

}  // namespace codes
