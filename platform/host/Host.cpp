// The one host of the run and the console functions that reach it.
#include "platform/host/Host.h"

#include <memory>

namespace {
std::unique_ptr<Host>& theHost() {
    static std::unique_ptr<Host> h = std::make_unique<Host>();
    return h;
}
}  // namespace

Host& host() { return *theHost(); }

void installHost(int rows, Presenter* presenter, Keyboard* keyboard, Clock* clock) {
    auto h = std::make_unique<Host>(Host{TextScreen(rows), presenter, keyboard, clock});
    theHost() = std::move(h);
}

namespace pc {
void present() {
    if (host().presenter) host().presenter->present(host().screen);
}
void showNow() {
    if (host().presenter) host().presenter->flush(host().screen);
}
void setBrightBackgrounds(bool on) {
    if (host().presenter) host().presenter->setBrightBackgrounds(on);
}
bool brightBackgrounds() { return host().presenter && host().presenter->brightBackgrounds(); }
namespace {
// The screen as it stands before a key, a bell or a tone: presented, and
// sent at once.
void presentAndShow() {
    present();
    showNow();
}
}  // namespace
void bell() {
    presentAndShow();
    if (host().presenter) host().presenter->bell();
}
void tone(int hertz, std::chrono::milliseconds length) {
    presentAndShow();
    if (host().presenter) host().presenter->tone(hertz, length);
}
bool keyWaiting() { return host().keyboard->keyWaiting(); }
Key takeKey() {
    presentAndShow();
    return host().keyboard->takeKey();
}
std::chrono::nanoseconds monotonic() { return host().clock->monotonic(); }
LocalDateTime localNow() { return host().clock->localNow(); }
void sleepFor(std::chrono::nanoseconds length) {
    showNow();
    host().clock->sleepFor(length);
}
}  // namespace pc
