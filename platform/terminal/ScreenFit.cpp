// FittingPresenter: a size check after each resize, and a wait on the
// wake-up pipe that the resize and interrupt signals write to.
#include "platform/terminal/ScreenFit.h"

#include <poll.h>
#include <unistd.h>

#include <string>

#include "platform/host/Interrupts.h"

std::string tooSmallNotice(int rows, int terminalColumns) {
    // The size wanted must stay readable on a terminal made narrower too:
    // the long form where it fits, else the short one, cut only as a last resort.
    std::string size = std::to_string(screenColumns) + "x" + std::to_string(rows);
    std::string text = "Terminal too small: make it at least " + size + " to go on (Ctrl-C ends)";
    auto width = static_cast<std::size_t>(terminalColumns);
    if (terminalColumns > 0 && text.size() > width) text = "Needs " + size + " (Ctrl-C ends)";
    if (terminalColumns > 0 && text.size() > width) text.resize(width);
    return text;
}

void FittingPresenter::present(const TextScreen& screen) {
    checkInterrupt();
    if (resizePending()) waitUntilFits(screen);
    inner_.present(screen);
}

void FittingPresenter::flush(const TextScreen& screen) {
    checkInterrupt();
    if (resizePending()) waitUntilFits(screen);
    inner_.flush(screen);
}

void FittingPresenter::waitUntilFits(const TextScreen& screen) {
    for (;;) {
        std::optional<TerminalSize> size = terminalSizeOf(fd_);
        if (!size || (size->rows >= screen.rows() && size->columns >= screenColumns)) return;
        // The resize stays pending, so the presenter repaints everything
        // once the terminal fits again.
        std::string out = std::string(regionReset(inner_.capabilities())) + "\x1b[0m\x1b[H\x1b[2J\x1b[" +
                          std::to_string(size->rows) + ";1H" +
                          tooSmallNotice(screen.rows(), size->columns);
        [[maybe_unused]] ssize_t written = ::write(fd_, out.data(), out.size());
        pollfd wake{wakeFd(), POLLIN, 0};
        ::poll(&wake, wake.fd >= 0 ? 1 : 0, wake.fd >= 0 ? -1 : 100);
        drainWakePipe();
        checkInterrupt();
    }
}
