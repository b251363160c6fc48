// Binary art (BIN, XBin, ADF, IDF, TND) checked as the art loader reads
// it: only its header and its SAUCE record, for its cells are not text.
#pragma once

#include <string_view>
#include <vector>

#include "art/ArtImage.h"
#include "check/Finding.h"

namespace check {

std::vector<Finding> checkBinaryArt(std::string_view bytes, std::string_view reportedName, art::ArtFormat format);

}  // namespace check
