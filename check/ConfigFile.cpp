// A reader of the TOML subset of the config file, one line at a time (an
// array may go on over lines), and what its tables and keys set.
#include "check/ConfigFile.h"

#include <optional>

namespace check {

namespace {
// What valueAt hands to apply. The kind says which member holds the value: list for strings, text
// for the others. Booleans and integers are recognised although no table takes one, so that apply
// can refuse them with a message about the key.
struct Value {
    enum class Kind { string, strings, boolean, integer } kind = Kind::string;
    std::string text;
    std::vector<std::string> list;
};

// A single forward pass: at_ only grows, and each step leaves it just past what it took. A step
// that fails returns false through wrong(), which keeps the reason in why_, and read() stops
// there.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Entries go into config as they are read, so after a failure it still holds those from before
    // the bad line.
    bool read(ConfigFile& config, std::string& problem) {
        while (at_ < text_.size()) {
            skipBlanks();
            if (at_ >= text_.size()) break;
            char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (c == '#') {
                skipComment();
            } else if (c == '[') {
                if (!header(config)) return fail(problem);
            } else {
                std::vector<std::string> key;
                Value value;
                // The chain stops at the first failure, so why_ names the earliest problem.
                // keyPath stops in front of the "=" and expect takes it.
                if (!keyPath(key, '=') || !expect('=') || !valueAt(value) || !lineEnd()) return fail(problem);
                if (!apply(config, key, value)) return fail(problem);
            }
        }
        return true;
    }

private:
    // For an array over several lines, line_ is the line reached, not the one with the key.
    bool fail(std::string& problem) const {
        problem = std::to_string(line_) + ": " + why_;
        return false;
    }
    bool wrong(std::string why) {
        why_ = std::move(why);
        return false;
    }
    // A carriage return counts as a blank, which lets files with CR LF line ends through.
    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) ++at_;
    }
    // Stops in front of the line feed, so that the caller's loop counts the line.
    void skipComment() {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    }
    // Blanks, comments and line ends, inside an array.
    void skipSpace() {
        // Each turn takes the rest of one line. It returns at the first byte that is not a blank,
        // comment or line feed, or at the end of the text.
        for (;;) {
            skipBlanks();
            if (at_ < text_.size() && text_[at_] == '#') skipComment();
            if (at_ >= text_.size() || text_[at_] != '\n') return;
            ++line_;
            ++at_;
        }
    }
    bool expect(char c) {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != c) return wrong(std::string("expected \"") + c + "\"");
        ++at_;
        return true;
    }
    // Leaves the line feed for read(), which counts it; taking it here would put later messages
    // one line off.
    bool lineEnd() {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == '#') skipComment();
        if (at_ < text_.size() && text_[at_] != '\n') return wrong("more after the value");
        return true;
    }
    static bool bare(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    }
    // Needs at_ on the opening quote, which also decides the closing one. Appends to out, so
    // callers pass an empty string.
    bool stringAt(std::string& out) {
        char quote = text_[at_++];
        while (at_ < text_.size() && text_[at_] != quote) {
            char c = text_[at_++];
            // line_ is not raised for this line feed, so the message names the line the string is
            // on.
            if (c == '\n') return wrong("a string ends at the line's end");
            // Only double-quoted strings have escapes; in single quotes a backslash is an ordinary
            // byte.
            if (c == '\\' && quote == '"') {
                if (at_ >= text_.size()) break;
                char e = text_[at_++];
                switch (e) {
                    case '"': out.push_back('"'); break;
                    case '\\': out.push_back('\\'); break;
                    case 'n': out.push_back('\n'); break;
                    case 't': out.push_back('\t'); break;
                    default: return wrong(std::string("unknown escape \\") + (e >= 0x20 && e < 0x7f ? e : '?'));
                }
                continue;
            }
            out.push_back(c);
        }
        if (at_ >= text_.size()) return wrong("a string is not closed");
        ++at_;
        return true;
    }
    // Splits at dots outside quotes: files."OLD*.BBS" gives the two parts files and OLD*.BBS. The
    // end character is checked but left for the caller to take.
    bool keyPath(std::vector<std::string>& key, char end) {
        for (;;) {
            skipBlanks();
            if (at_ >= text_.size()) return wrong("a key is missing");
            std::string part;
            if (text_[at_] == '"' || text_[at_] == '\'') {
                if (!stringAt(part)) return false;
            } else {
                while (at_ < text_.size() && bare(text_[at_])) part.push_back(text_[at_++]);
                if (part.empty()) return wrong("a key is missing");
            }
            key.push_back(std::move(part));
            skipBlanks();
            if (at_ < text_.size() && text_[at_] == '.') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == end) return true;
            return wrong(std::string("expected \"") + end + "\" after the key");
        }
    }
    bool header(ConfigFile& config) {
        ++at_;
        table_.clear();
        if (!keyPath(table_, ']')) return false;
        ++at_;
        // Each such header adds an entry, even for a pattern seen before. apply relies on this:
        // while table_ is a files table, config.files.back() is its entry.
        if (table_.size() == 2 && table_[0] == "files") config.files.push_back({table_[1], {}});
        return lineEnd();
    }
    bool valueAt(Value& value) {
        skipBlanks();
        if (at_ >= text_.size()) return wrong("a value is missing");
        char c = text_[at_];
        if (c == '"' || c == '\'') return stringAt(value.text);
        if (c == '[') {
            ++at_;
            value.kind = Value::Kind::strings;
            for (;;) {
                skipSpace();
                if (at_ >= text_.size()) return wrong("an array is not closed");
                // Tested at the top of each turn, so both an empty array and a comma before the
                // closing bracket are taken.
                if (text_[at_] == ']') break;
                if (text_[at_] != '"' && text_[at_] != '\'') return wrong("an array here holds strings only");
                std::string item;
                if (!stringAt(item)) return false;
                value.list.push_back(std::move(item));
                skipSpace();
                if (at_ >= text_.size()) return wrong("an array is not closed");
                if (text_[at_] == ',') ++at_;
                else if (text_[at_] != ']') return wrong("expected \",\" or \"]\" in an array");
            }
            ++at_;
            return true;
        }
        std::string word;
        while (at_ < text_.size() && (bare(text_[at_]) || text_[at_] == '+')) word.push_back(text_[at_++]);
        if (word == "true" || word == "false") {
            value.kind = Value::Kind::boolean;
            value.text = word;
            return true;
        }
        // The number stays text, since nothing here computes with it.
        if (!word.empty() && word.find_first_not_of("+-0123456789_") == std::string::npos) {
            value.kind = Value::Kind::integer;
            value.text = word;
            return true;
        }
        return wrong("a value must be a string, an array of strings, true, false or a number");
    }

    // What the tables and keys mean for the check.
    bool apply(ConfigFile& config, const std::vector<std::string>& key, const Value& value) {
        // A quoted key with a dot inside is still one part and passes.
        if (key.size() != 1) return wrong("a dotted key has no meaning here");
        const std::string& name = key[0];
        // Stays null unless the current table is one that takes disable and enable.
        std::vector<RuleChange>* changes = nullptr;
        if (table_.size() == 1 && table_[0] == "rules") changes = &config.changes;
        if (table_.size() == 2 && table_[0] == "files") changes = &config.files.back().changes;
        if (table_.size() == 1 && table_[0] == "severity") {
            if (value.kind != Value::Kind::string) return wrong("a severity is a string: note, warning or error");
            // Rule and level travel as one string, such as wide-line:warning. Neither is checked
            // against the known names here.
            config.changes.push_back({RuleChange::Kind::severity, name + ":" + value.text});
            return true;
        }
        if (table_.size() == 1 && table_[0] == "walk") {
            if (name != "exclude" && name != "include") return wrong("the key \"" + name + "\" has no meaning here");
            if (value.kind != Value::Kind::strings) return wrong(name + " takes an array of shell patterns");
            std::vector<std::string>& patterns = name == "exclude" ? config.excludes : config.includes;
            // Appended, so a repeated key adds patterns and does not replace the earlier ones.
            patterns.insert(patterns.end(), value.list.begin(), value.list.end());
            return true;
        }
        // An unknown table is refused only when a key is set in it; its header alone passes.
        if (!changes) return wrong(table_.empty() ? "a key before any table" : "no table [" + table_[0] + "] is known");
        if (name != "disable" && name != "enable") return wrong("the key \"" + name + "\" has no meaning here");
        if (value.kind != Value::Kind::strings) return wrong(name + " takes an array of rule ids");
        // Order is kept, as the ids are written and as the tables follow each other.
        for (const std::string& id : value.list)
            changes->push_back({name == "disable" ? RuleChange::Kind::disable : RuleChange::Kind::enable, id});
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    // Raised only in read() and skipSpace(), the two places that step over a line feed.
    int line_ = 1;
    std::string why_;
    // Parts of the last header; empty until the first one.
    std::vector<std::string> table_;
};
}  // namespace

bool parseConfig(std::string_view text, ConfigFile& config, std::string& problem) {
    return Reader(text).read(config, problem);
}

}  // namespace check
