// The findings of binary art: what the loader reads of its header, or why
// it cannot, and the facts of the SAUCE record that change how it is drawn.
#include "check/BinaryArt.h"

#include <string>

#include "art/ArtLoader.h"
#include "check/Quote.h"
#include "codes/Sauce.h"

namespace check {

std::vector<Finding> checkBinaryArt(std::string_view bytes, std::string_view reportedName, art::ArtFormat format) {
    std::vector<Finding> findings;
    std::string name(reportedName);
    std::string kind(art::artFormatName(format));
    try {
        art::ArtImage image = art::loadArt(bytes, format);
        findings.push_back(findingAt(name, 1, 1, "art",
                                     "read as " + kind + " art: " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                         " cells" + (image.font ? " in its own font" : "") + "; only its header and SAUCE record are checked"));
    } catch (const art::ArtError& e) {
        findings.push_back(findingAt(name, 1, 1, "art-header", "not readable as " + kind + " art: " + e.message));
    }
    if (std::optional<codes::SauceRecord> sauce = codes::readSauce(bytes)) {
        findings.push_back(findingAt(name, 1, 1, "sauce",
                                     "SAUCE record: title \"" + quoted(sauce->title) + "\", author \"" + quoted(sauce->author) + "\""));
        int columns = codes::sauceColumns(*sauce);
        if (columns > art::maxArtWidth)
            findings.push_back(findingAt(name, 1, 1, "art-header",
                                         "the SAUCE record gives " + std::to_string(columns) + " columns, more than 1,024; its width is not used"));
    }
    return findings;
}

}  // namespace check
