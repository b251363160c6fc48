// Which rules a run reports and at what severity: the rule table's defaults
// changed by --disable, --enable and --severity (and by a config file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/Finding.h"

namespace check {

class RuleSettings {
public:
    RuleSettings();
    // A list of ids separated by commas; false with `problem` set when one
    // is no rule's id ("all" stands for every rule).
    bool disable(std::string_view ids, std::string& problem) { return setEnabled(ids, false, problem); }
    bool enable(std::string_view ids, std::string& problem) { return setEnabled(ids, true, problem); }
    // "ID:LEVEL", LEVEL note, warning or error.
    bool setSeverity(std::string_view setting, std::string& problem);
    // Drops the findings of disabled rules and gives the rest their severity.
    void apply(std::vector<Finding>& findings) const;
    bool enabled(std::string_view id) const;

private:
    bool setEnabled(std::string_view ids, bool on, std::string& problem);
    std::vector<bool> enabled_;  // by row of the rule table
    std::vector<Severity> severity_;
};

// The words of a comma-separated list, empty ones left out.
std::vector<std::string_view> commaList(std::string_view list);

}  // namespace check
