// Reading the SAUCE record; numbers are little-endian.
#include "codes/Sauce.h"

namespace codes {

namespace {
// Decodes the fixed-offset record at the end of a file and uses it to find or change what the file
// holds. The other public functions start from readSauce or its result; its size member tells
// beforeSauce and ansiText how much to cut. Texts end at the first NUL, then lose trailing blanks,
// and remain views, so the file's bytes must outlive the record.
std::string_view field(std::string_view record, std::size_t offset, std::size_t length) {
    std::string_view text = record.substr(offset, length);
    text = text.substr(0, text.find('\0'));
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
}  // namespace

std::optional<SauceRecord> readSauce(std::string_view fileBytes) {
    if (fileBytes.size() < sauceRecordSize) return std::nullopt;
    std::string_view record = fileBytes.substr(fileBytes.size() - sauceRecordSize);
    if (record.substr(0, 7) != "SAUCE00") return std::nullopt;
    SauceRecord sauce;
    sauce.title = field(record, 7, 35);
    sauce.author = field(record, 42, 20);
    sauce.group = field(record, 62, 20);
    sauce.date = field(record, 82, 8);
    // Going through unsigned char keeps bytes above 0x7F from sign-extending into the higher bits
    // of the sums below.
    auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(record[at])); };
    sauce.fileSize = byte(90) | byte(91) << 8 | byte(92) << 16 | static_cast<std::uint32_t>(byte(93)) << 24;
    sauce.dataType = static_cast<std::uint8_t>(byte(94));
    sauce.fileType = static_cast<std::uint8_t>(byte(95));
    sauce.width = static_cast<std::uint16_t>(byte(96) | byte(97) << 8);
    sauce.height = static_cast<std::uint16_t>(byte(98) | byte(99) << 8);
    unsigned flags = byte(105);
    sauce.iceColours = (flags & 1) != 0;
    // Flags 13 (binary 1101) give iCE colours, spacing 2, hence 9 dots, and aspect 1. The value 3
    // in either field counts as not given.
    unsigned spacing = (flags >> 1) & 3, aspect = (flags >> 3) & 3;
    sauce.letterSpacing = spacing == 1 ? 8 : spacing == 2 ? 9 : 0;
    sauce.aspect = aspect == 1 || aspect == 2 ? static_cast<int>(aspect) : 0;
    sauce.fontName = field(record, 106, 22);
    std::size_t comments = byte(104);
    std::size_t block = 5 + 64 * comments;
    // The length is tested first because the unsigned offset below would wrap in a short file. Two
    // comments need 5 + 128 = 133 bytes; without "COMNT" there, the count is ignored and size
    // stays 128.
    if (comments > 0 && fileBytes.size() >= sauceRecordSize + block &&
        fileBytes.substr(fileBytes.size() - sauceRecordSize - block, 5) == "COMNT") {
        sauce.size += block;
        std::string_view lines = fileBytes.substr(fileBytes.size() - sauceRecordSize - block + 5, 64 * comments);
        for (std::size_t i = 0; i < comments; ++i) sauce.comments.push_back(field(lines, 64 * i, 64));
    }
    return sauce;
}

int sauceColumns(const SauceRecord& sauce) {
    // Binary text of file type 80 is 160 columns wide.
    if (sauce.dataType == 5) return 2 * sauce.fileType;
    if (sauce.dataType == 1 || sauce.dataType == 6) return sauce.width;
    return 0;
}

void setSauceWidth(std::string& fileBytes, std::uint16_t width) {
    std::optional<SauceRecord> sauce = readSauce(fileBytes);
    // A width of 0 means not given and is left so.
    if (!sauce || sauce->dataType != 1 || sauce->width == 0) return;
    std::size_t at = fileBytes.size() - sauceRecordSize + 96;
    fileBytes[at] = static_cast<char>(width & 0xFF);
    fileBytes[at + 1] = static_cast<char>(width >> 8);
}

std::string_view beforeSauce(std::string_view fileBytes) {
    std::optional<SauceRecord> sauce = readSauce(fileBytes);
    if (!sauce) return fileBytes;
    fileBytes.remove_suffix(sauce->size);
    // Just one Ctrl-Z goes; earlier ones stay as content, whereas ansiText stops at the first.
    if (!fileBytes.empty() && fileBytes.back() == '\x1a') fileBytes.remove_suffix(1);
    return fileBytes;
}

std::string_view ansiText(std::string_view fileBytes) {
    // The record goes first, so that without a Ctrl-Z the search returns npos and substr keeps the
    // art alone.
    if (std::optional<SauceRecord> sauce = readSauce(fileBytes)) fileBytes.remove_suffix(sauce->size);
    return fileBytes.substr(0, fileBytes.find('\x1a'));
}

}  // namespace codes
