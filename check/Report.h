// The forms of the findings: the compilers' FILE:LINE:COL: SEVERITY: ID:
// message; one JSON object a line; GitHub's workflow annotations; and a
// SARIF 2.1.0 log of the whole run, built as the files' findings come in.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "check/Finding.h"

namespace check {

// The version of the JSON lines' fields; raised when one changes meaning.
constexpr int jsonVersion = 2;

std::string textLine(const Finding& finding);
// The same at the end of `out`, without a string of its own.
void appendTextLine(std::string& out, const Finding& finding);
std::string jsonLine(const Finding& finding);
std::string githubLine(const Finding& finding);

// The rule table for --list-rules: one rule a line, ID SEVERITY description
// (with "[fix]" for rules that --fix mends), or one JSON object a line.
std::string ruleListing(bool json);

// A path as a relative URI reference: bytes other than unreserved ones and
// "/" percent-encoded.
std::string uriOf(std::string_view path);

class SarifLog {
public:
    explicit SarifLog(std::string_view toolVersion);
    ~SarifLog();
    // `uri` locates the finding's file (uriOf its path).
    void add(const Finding& finding, std::string_view uri);
    // The whole log, one line, ended by a line feed.
    std::string document() const;

private:
    struct Results;
    std::unique_ptr<Results> results_;
    std::string toolVersion_;
};

}  // namespace check
