// The display-code interpreter: the tokens of one display-file line applied
// to a screen model at its cursor. Text goes to the screen unchanged, so a
// control byte in a file shows as its CP437 glyph and never reaches the
// terminal as a command. What a code asks of the world outside the screen
// (a prompt, the bell, the time of day) goes through LineHost. Screen
// positions are rows and columns from 1.
#pragma once

#include <memory>
#include <string_view>

#include "codes/ColourState.h"
#include "codes/Dialect.h"
#include "codes/Token.h"
#include "codes/WildcatScanner.h"
#include "platform/host/Host.h"
#include "screen/LineRgb.h"
#include "viewer/LinePace.h"

// A display-file colour: foreground 0..31 (16..31 blinking), background 0..7.
struct TextColour {
    int foreground = 7;
    int background = 0;
    bool operator==(const TextColour&) const = default;
};

// What the codes of a line ask of the pager and the host.
class LineHost {
public:
    virtual ~LineHost() = default;
    // The pause, timed pause or Enter prompt at the cursor; returns once it
    // is answered (or, for the timed pause, once its time has run out):
    // true, or false when its wait was woken instead and the line ends there.
    virtual bool prompt(codes::Control which) = 0;
    virtual void bell() = 0;
    virtual LocalDateTime localNow() = 0;
};

// A LineHost for drawing with nobody watching: prompts go by unanswered, the
// bell is not heard, the clock stands at `now`.
class QuietLineHost final : public LineHost {
public:
    explicit QuietLineHost(LocalDateTime now = {}) : now_(now) {}
    bool prompt(codes::Control) override { return true; }
    void bell() override {}
    LocalDateTime localNow() override { return now_; }

private:
    LocalDateTime now_;
};

class Interpreter {
public:
    // The lines are scanned in `dialect`, a line dialect; substitution only
    // concerns this program's own variable codes.
    Interpreter(TextScreen& screen, LineHost& host, bool substitution, codes::Dialect dialect = codes::Dialect::wildcat);

    // Renders one line as fetchLine gives it; never writes the line end
    // after it, though with a pace it spends the line end's time. A prompt
    // whose wait was woken cuts the line short.
    void renderLine(std::string_view line);
    // False when the token was a prompt whose wait was woken.
    bool apply(std::string_view line, const codes::Token& token);

    // The exact colours of the glyphs of the line rendered or applied next
    // (nullptr: none, as for every file but ANSI with exact colours); its
    // text is then written in them, token by token with applyExact.
    void setLineRgb(const LineRgb* runs) {
        lineRgb_ = runs;
        nextRun_ = 0;
        glyph_ = 0;
    }
    bool applyExact(std::string_view line, const codes::Token& token);

    TextColour textColour;  // set by each valid colour code

    // Shows the text at a modem's pace (nullptr: at once), on the clock and
    // presenter of `host`, whose screen must be the one drawn on.
    void setPace(LinePace* pace, Host& host) {
        pace_ = pace;
        paceHost_ = &host;
    }

private:
    bool applyOther(std::string_view line);
    bool renderExact(std::string_view line);
    void writeExact(std::string_view text);
    void writeVariable(int row);
    void write(std::string_view text);
    // Bytes sent that show nothing themselves; returns once they have arrived.
    void arrive(int bytes);
    LinePace* pace_ = nullptr;
    Host* paceHost_ = nullptr;
    TextScreen& screen_;
    LineHost& host_;
    codes::WildcatScanner scanner_;
    // The scanner of another dialect; without one, scanner_ scans. Our own
    // codes keep a scanner the compiler sees through.
    std::unique_ptr<codes::LineScanner> otherScanner_;
    codes::ColourState colour_;  // for the attribute a save change remembered
    const LineRgb* lineRgb_ = nullptr;
    std::size_t nextRun_ = 0;  // of lineRgb_: the first not yet reached
    std::uint32_t glyph_ = 0;  // glyphs of the line written so far
};
