// The rules of the check: each one's id, the severity it has unless a
// setting changes it, a one-line description of why it matters, and
// whether its findings carry a safe mend for --fix.
#pragma once

#include <span>
#include <string_view>

#include "check/Finding.h"

namespace check {

struct Rule {
    std::string_view id;
    Severity severity;
    std::string_view description;
    bool fixable = false;
};

std::span<const Rule> ruleTable();
// The row of an id, or nullptr.
const Rule* findRule(std::string_view id);

}  // namespace check
