// The generated tree and the site walker.
#include "tests/gallery/GalleryTree.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Pads with spaces or cuts to exactly `width` bytes, so that the SAUCE fields after it keep their
// offsets: "Ann Artist" becomes 10 characters and 10 spaces.
std::string field(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool validUtf8(const std::string& s) {
    for (std::size_t k = 0; k < s.size();) {
        auto c = static_cast<unsigned char>(s[k]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a continuation byte or the 0xFF in hostileName (0xFF >> 3 is 31, not 30).
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Checked before the loop, which would otherwise index past the end of a sequence cut
        // short.
        if (n == 0 || k + n > s.size()) return false;
        for (std::size_t j = 1; j < n; ++j)
            if ((static_cast<unsigned char>(s[k + j]) & 0xC0) != 0x80) return false;
        k += n;
    }
    return true;
}

}  // namespace

std::string sauceArt() {
    std::string art = "\x1b[1;33mYellow art\x1b[0m\r\n\x1b[44m  blue  \x1b[0m\r\n\x1a";
    // The parts add up to 7 + 35 + 20 + 20 + 8 + 4 + 2 + 4 + 4 + 2 + 22 = 128 bytes, the size of a
    // SAUCE record. Literals with zero bytes in them are given a length, since without it the
    // string would end at the first zero.
    std::string record = "SAUCE00" + field("Golden Title", 35) + field("Ann Artist", 20) + field("Tint Group", 20) +
                         "19960412" + std::string(4, '\0') + "\x01\x01" + std::string("\x50\x00\x02\x00", 4) +
                         std::string(4, '\0') + std::string("\x00\x00", 2) + field("", 22);
    record.resize(128, '\0');
    return art + record;
}

// Ten of these files are drawn; GalleryThreadsTest adds 40 and expects 50, so a drawable file
// added here changes that count.
void writeGalleryTree(const TempDir& dir) {
    dir.directory("tree");
    dir.directory("tree/art");
    dir.directory("tree/art/more");
    dir.file("tree/WELCOME.BBS", "@CLS@@0E@Welcome to the board\r\n@0B@Second line\r\n");
    dir.file("tree/board.pcb", "@X1EPCBoard yellow on blue\r\n@X07back\r\n");
    dir.file("tree/pipes.txt", "|14Pipe yellow |09and blue |07back\r\n|12red|07\r\n");
    // The literal is split after \x01 because B is a hex digit: "\x01Bmore" would read 01B as one
    // escape.
    dir.file("tree/ctrla.msg", "\x01" "YCtrl-A bright\x01n normal\r\n\x01" "Bmore\x01n\r\n");
    dir.file("tree/" + hostileName, "@0F@hostile <b>name</b> & text\r\n");
    dir.file("tree/" + controlName, "@0F@a name with controls\r\n");
    dir.file("tree/MISTAKE.BBS", "@cls@ lower case\r\n@HELLO@ unknown\r\nLF alone\n");
    dir.file("tree/art/PIECE.ANS", sauceArt());
    dir.file("tree/art/plain.ans", "\x1b[31mred\x1b[0m plain\r\n");
    dir.file("tree/art/more/DEEP.BBS", "@0A@deep green\r\n");
    // What the viewer never shows, the gallery leaves out too.
    dir.file("tree/CONFIGWC.BBS", "@0C@configuration\r\n");
    dir.file("tree/TOOL.EXE", "MZ");
    dir.file("tree/NOEXTENSION", "@0C@no extension\r\n");
}

std::string brokenLinks(const std::string& site) {
    std::string report;
    // Group 1 holds an href or src target, group 2 a url() target. The raw string needs its own
    // delimiter because the pattern itself contains )".
    std::regex link(R"re((?:href|src)="([^"#]*)"|url\(([^)]*)\))re");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".html" && ext != ".css") continue;
        std::string text = readAll(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            std::string target = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
            if (target.empty()) continue;
            // Reported even if the target exists, since the site must work from whatever directory
            // it lies in. A leading slash would also make the path join below drop the page's
            // directory.
            if (target.find("://") != std::string::npos || target[0] == '/') {
                report += entry.path().string() + ": not relative: " + target + "\n";
            } else if (!fs::is_regular_file(entry.path().parent_path() / target)) {
                report += entry.path().string() + ": " + target + "\n";
            }
        }
    }
    return report;
}

std::string notUtf8(const std::string& site) {
    std::string report;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site)) {
        std::string ext = entry.path().extension().string();
        if ((ext == ".html" || ext == ".css" || ext == ".json") && !validUtf8(readAll(entry.path())))
            report += entry.path().string() + "\n";
    }
    return report;
}
