// The keyboard primitives over the host keyboard.
#include "console/Keyboard.h"

void readKey(Host& host, std::string& key, int& scanCode) {
    Key k = pc::takeKey(host);
    // Makes key[0] assignable when the string is empty; a longer string keeps its tail.
    if (key.empty()) key.resize(1);
    key[0] = static_cast<char>(k.ch);
    scanCode = k.scan;
}

void flushKeys(Host& host) { host.keyboard->discardWaiting(); }

std::string pollKey(Host& host) {
    if (!pc::keyWaiting(host)) return {};
    Key k = host.keyboard->takeKey();
    // The brace list keeps the leading NUL, so size 2 marks such a key: scan code 0x51 gives 00
    // 51.
    if (k.ch == 0) return std::string{'\0', static_cast<char>(k.scan)};
    return std::string(1, static_cast<char>(k.ch));
}
