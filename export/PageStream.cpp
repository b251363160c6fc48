// The listed files, one pagesOf a file, their pages numbered within each.
#include "export/PageStream.h"

#include "export/DisplayListing.h"

// Lists the files of a source, runs each through pagesOf and hands its pages to the sink in
// listing order. A file's pages are all made before the first reaches the sink, and they are
// handed over even when the file failed after them. Failures and cut files gather in the
// PageRunEnd.
DisplayListing listSourceFiles(const PageSource& source) {
    if (source.pathArguments.empty()) return listDisplayFiles(source.argumentText, source.shellNames);
    return listArgumentFiles(source.argumentText, source.pathArguments);
}

PageRunEnd streamPages(const PageSource& source, const std::function<void(const PageOut&)>& sink) {
    PageRunEnd end;
    DisplayListing listing = listSourceFiles(source);
    end.unlisted = std::move(listing.unlisted);
    if (listing.failure) {
        end.viewerMessages = listing.failure->message;
        end.failure = std::move(listing.failure);
        return end;
    }
    for (const ListedFile& listed : listing.files) {
        PageSettings settings;
        settings.statusRow = source.statusRow;
        settings.whole = source.whole;
        settings.substitution = listing.substitution;
        settings.lastFile = listed.lastFile;
        settings.dialects = source.dialects;
        settings.maxPages = source.maxPages;
        settings.rows = source.rows;
        FilePages pages = pagesOf(listed.file, settings);
        end.file = listed.file.name;
        int number = 0;
        for (const FilePage& page : pages.pages) {
            ++end.pages;
            // The page and the listed paths go by reference, so a sink must copy what it keeps
            // after the call.
            sink(PageOut{listed.file.name, ++number, page.page, listed.file.hostPath, listing.listedHostPaths});
        }
        if (pages.capped) end.capped.push_back(listed.file.name);
        if (pages.failure) {
            end.viewerFailed = true;
            end.failures.push_back(*pages.failure);
            // Only the first failure sets the message and `failure`; later ones are just added to
            // the list, which is copied to before the move below.
            if (end.failure) continue;
            end.viewerMessages = pages.failure->message;
            end.failure = std::move(pages.failure);
            if (!source.pastFailures) return end;
        }
    }
    return end;
}
