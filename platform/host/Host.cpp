// The console functions that reach a run's host.
#include "platform/host/Host.h"

namespace pc {
void present(Host& host) {
    if (host.presenter) host.presenter->present(host.screen);
}
void showNow(Host& host) {
    if (host.presenter) host.presenter->flush(host.screen);
}
void setBrightBackgrounds(Host& host, bool on) {
    if (host.presenter) host.presenter->setBrightBackgrounds(on);
}
bool brightBackgrounds(const Host& host) { return host.presenter && host.presenter->brightBackgrounds(); }
bool showsArt(const Host& host) { return host.presenter && host.presenter->showsArt(); }
void showArt(Host& host, ArtFrames* frames) {
    if (host.presenter) host.presenter->showArt(frames);
}
namespace {
// The screen as it stands before a key, a bell or a tone: presented, and
// sent at once.
void presentAndShow(Host& host) {
    present(host);
    showNow(host);
}
}  // namespace
void bell(Host& host) {
    presentAndShow(host);
    if (host.presenter) host.presenter->bell();
}
void tone(Host& host, int hertz, std::chrono::milliseconds length) {
    presentAndShow(host);
    if (host.presenter) host.presenter->tone(hertz, length);
}
bool keyWaiting(Host& host) { return host.keyboard->keyWaiting(); }
Key takeKey(Host& host) {
    presentAndShow(host);
    return host.keyboard->takeKey();
}
std::chrono::nanoseconds monotonic(Host& host) { return host.clock->monotonic(); }
LocalDateTime localNow(Host& host) { return host.clock->localNow(); }
void sleepFor(Host& host, std::chrono::nanoseconds length) {
    showNow(host);
    host.clock->sleepFor(length);
}
}  // namespace pc
