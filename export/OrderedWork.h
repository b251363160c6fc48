// Work on the files of a run spread over threads, its results taken in the
// files' order: each file is worked on by one thread at a time, and the
// calling thread takes the results one by one as the files come in the run,
// so that whatever it does with them (names, messages, writes) happens as a
// run on one thread would do it. At most a few files a thread are worked on
// ahead of the one taken next.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/PagesOf.h"

// One output of a page: its bytes, or why it could not be drawn.
struct RenderedPage {
    int number = 0;  // within its file, from 1
    std::string bytes;
    std::optional<std::string> drawError;
};

struct RenderedFile {
    std::vector<RenderedPage> pages;
    std::optional<PageFailure> failure;
    std::optional<std::string> note;  // said before its first output (art drawn as pages instead)
    bool capped = false;              // cut at the page limit
};

// `work(i)` runs on one of `jobs` threads (1: on one thread beside the
// caller); `take(i, result)` runs on the calling thread for i = 0, 1, ...
// in turn, and returns false to stop the run (no later result is taken).
void workInOrder(std::size_t count, int jobs, const std::function<RenderedFile(std::size_t)>& work,
                 const std::function<bool(std::size_t, RenderedFile&)>& take);
