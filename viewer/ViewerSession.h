// Everything one run of the viewer holds: the host it draws on and reads
// keys from, its open files, and the state of the console, the error trap,
// the listing, the line store, the loader, the pager and the driver. Each
// run makes its own: the DOS form one, a headless run one, each export
// worker one. A fresh session is the reset; two sessions share nothing but
// read-only tables.
#pragma once

#include <string>

#include "files/FileList.h"
#include "linestore/MemoryArray.h"
#include "viewer/Driver.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"
#include "viewer/Scrolling.h"

struct ViewerSession : ListingSession {
    explicit ViewerSession(Host& runHost, DialectReader reader = {})
        : ListingSession(runHost), dialectReader(std::move(reader)) {}
    DriverState driver;
    PagerState pager;
    LoaderState loader;
    ScrollState scrolling;
    StoreTable storeTable;
    // The file being shown, as the driver builds it (directory part of the
    // pattern and the listed name), and, when not empty, the host path that
    // opens it (the listed entry's own host name); otherwise currentFile is
    // opened as a DOS path.
    std::string currentFile;
    std::string currentHostFile;
    // The reader of display files of other dialects; without one every file
    // is read as this program's own.
    DialectReader dialectReader;
    // Set where other sessions run on other threads of the process (the
    // export's, the gallery's and the server's pages), which changes how a
    // file's bytes are held while it loads, never what is shown.
    bool besideOtherSessions = false;
};
