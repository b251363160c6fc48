// The three keyboard primitives on top of a run's host keyboard.
#pragma once

#include <string>

#include "platform/host/Host.h"

// Waits for a key; its character code replaces key[0] (key must hold one
// character) and its scan code goes to scanCode.
void readKey(Host& host, std::string& key, int& scanCode);
// Drops every key waiting; never waits.
void flushKeys(Host& host);
// Empty when no key waits; otherwise the key's character, or for a key
// without one the two characters 0 and its scan code.
std::string pollKey(Host& host);
