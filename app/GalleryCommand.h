// Reading the options of --export=gallery.
#pragma once

#include "app/Options.h"

// True when --export names the gallery.
bool galleryExport(const ParsedOptions& options);
int runGalleryCommand(const ParsedOptions& options);
// --max-pages as a number of at least 1; `otherwise` when not given, -1
// when it is no such number.
int maxPagesOption(const ParsedOptions& options, int otherwise);
// --jobs as a number of at least 1; 0 when not given, -1 when it is no such number.
int jobsOption(const ParsedOptions& options);
