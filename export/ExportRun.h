// The export mode and the pipe mode of the command line: the pages of the
// viewer written as files (NAME-001.EXT, NAME-002.EXT, ... in a directory),
// or as one stream of ANSI or plain text to standard output. Art is written
// whole, one output a piece, as the art loader reads it.
#pragma once

#include <cstdio>
#include <string>

#include "export/ExportFormat.h"
#include "export/GlyphEncoding.h"
#include "export/PageStream.h"

struct ExportRequest {
    PageSource source;
    ExportFormat format = ExportFormat::ansi;
    std::string directory = ".";
    bool nineDot = false;
    std::string fontPath;  // empty: the fonts-pc VGA font
    GlyphEncoding glyphs = GlyphEncoding::utf8;  // of txt and ansi
    // Art files (art::artFormatOf) are written whole, one output a piece,
    // at their own width, unless pages are asked for.
    bool artPages = false;
    bool aspect = false;       // png: art drawn for a CRT stretched as it showed there
    int scale = 1;             // png: dots of N x N pixels
    bool trueColour = false;   // txt and ansi: exact colours as 24-bit SGR, not the nearest VGA colour
    std::string fontName;      // png: the font of art (namedFonts) instead of the one its SAUCE record names
    // Files drawn at once, each on a thread with a session of its own (0:
    // the number of cores). The outputs, their names, the messages and
    // the status are those of one thread whatever the number.
    int jobs = 0;
    // The pipe: CR LF line ends, as DOS wrote them; LF otherwise.
    bool crlfLineEnds = false;
};

// Writes the outputs; reports each problem as one line on `messages` and
// gives the exit status: 0 when every output was written, 2 when one could
// not be (that file is left there, with no half-written output, and the
// others are written), when a file could not be read or held, when one was
// cut at the source's page limit, or when nothing was there to export.
int runExport(const ExportRequest& request, std::FILE* messages);

// The pages one after the other in `format` (ansi or txt) on `out`, up to
// the first file that cannot be shown, as the viewer shows them (art whole
// at its own width, once a piece, unless pages are asked for); every
// write and the final flush checked (status 2 naming the reason).
int runPipe(const ExportRequest& request, std::FILE* out, std::FILE* messages);
