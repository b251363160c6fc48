// Rule settings kept by row of the rule table.
#include "check/RuleSettings.h"

#include <algorithm>

#include "check/RuleTable.h"

namespace check {

namespace {
// Keeps an on/off flag and a severity for each rule, in two vectors indexed by the rule's row in
// the rule table. The setters change them from option text, stopping with a message at the first
// id they do not know, and apply() then filters and regrades a list of findings. rowOf() ties the
// ids to both vectors, so settings have to be made before the findings pass through apply().
int rowOf(std::string_view id) {
    const Rule* rule = findRule(id);
    return rule ? static_cast<int>(rule - ruleTable().data()) : -1;
}

std::string unknownRule(std::string_view id) {
    return "no rule is called \"" + std::string(id) + "\" (tintshow --check --list-rules lists them)";
}
}  // namespace

// The words are views into `list`, valid only while its text lives. "a,,b," gives "a" and "b".
std::vector<std::string_view> commaList(std::string_view list) {
    std::vector<std::string_view> words;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view word = list.substr(0, comma);
        if (!word.empty()) words.push_back(word);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return words;
}

RuleSettings::RuleSettings() : enabled_(ruleTable().size(), true) {
    for (const Rule& rule : ruleTable()) severity_.push_back(rule.severity);
}

bool RuleSettings::setEnabled(std::string_view ids, bool on, std::string& problem) {
    // Ids take effect from left to right, so disabling "all" and then enabling one id leaves just
    // that rule on. Ids before an unknown one stay changed when this returns false.
    for (std::string_view id : commaList(ids)) {
        if (id == "all") {
            std::fill(enabled_.begin(), enabled_.end(), on);
            continue;
        }
        int row = rowOf(id);
        if (row < 0) {
            problem = unknownRule(id);
            return false;
        }
        enabled_[static_cast<std::size_t>(row)] = on;
    }
    return true;
}

bool RuleSettings::setSeverity(std::string_view setting, std::string& problem) {
    std::size_t colon = setting.rfind(':');
    std::optional<Severity> level;
    if (colon != std::string_view::npos) level = severityNamed(setting.substr(colon + 1));
    if (!level) {
        problem = "\"" + std::string(setting) + "\" is not ID:LEVEL with LEVEL note, warning or error";
        return false;
    }
    // Reached only with a valid level, and the severity is stored only once the id is known too,
    // so a failed call changes nothing.
    int row = rowOf(setting.substr(0, colon));
    if (row < 0) {
        problem = unknownRule(setting.substr(0, colon));
        return false;
    }
    severity_[static_cast<std::size_t>(row)] = *level;
    return true;
}

bool RuleSettings::enabled(std::string_view id) const {
    int row = rowOf(id);
    return row < 0 || enabled_[static_cast<std::size_t>(row)];
}

void RuleSettings::apply(std::vector<Finding>& findings) const {
    // Findings of one rule come in runs, their ids the same literal, so
    // the row of the last id is asked for again first.
    std::string_view lastId;
    int row = -1;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < findings.size(); ++k) {
        Finding& f = findings[k];
        if (f.id.data() != lastId.data() || f.id.size() != lastId.size()) {
            lastId = f.id;
            row = rowOf(f.id);
        }
        // A finding whose id is not in the table is kept with the severity it came with.
        if (row >= 0) {
            if (!enabled_[static_cast<std::size_t>(row)]) continue;
            f.severity = severity_[static_cast<std::size_t>(row)];
        }
        // Closes the gaps in place and in order: if the second of three is dropped, the third
        // moves to index 1 and `kept` ends at 2. The test avoids moving a finding onto itself.
        if (kept != k) findings[kept] = std::move(f);
        ++kept;
    }
    findings.erase(findings.begin() + static_cast<std::ptrdiff_t>(kept), findings.end());
}

}  // namespace check
