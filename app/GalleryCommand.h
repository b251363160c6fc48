// Reading the options of --export=gallery.
#pragma once

#include "app/Options.h"

// True when --export names the gallery.
bool galleryExport(const ParsedOptions& options);
int runGalleryCommand(const ParsedOptions& options);
// --jobs as a number of at least 1; 0 when not given, -1 when it is no such number.
int jobsOption(const ParsedOptions& options);
