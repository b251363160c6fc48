// Rendering a line with the interpreter and placing its tokens with the
// check's layout. Prompts write nothing here, as the layout leaves them out.
#include "tests/check/AgreementModel.h"

#include "check/LineLayout.h"
#include "codes/DialectCodecs.h"
#include "screen/TextScreen.h"
#include "viewer/Interpreter.h"

namespace agreement {

namespace {

constexpr const char* fragments[] = {
    "@", "@", "@@", "CLS", "@CLS@", "@cls@", "@PAUSE@", "@ENTER@", "@NOPAUSE@", "@USER@", "@User@", "@ID@", "@NODE",
    "001", "5@", "@NODE@", "@CONNECT@", "@MODEM@", "@BELL@", "@TIME@", "@DATE@", "@1F@", "@1f@", "@9E@", "@XY@", "1F",
    "@X1F", "|07", "x", "text ", "  ", "\x01", "\x1b[", "USER", "@IFSEC 5@", "A",
    "@X8f", "@MORE@", "@BOARDNAME@", "@HOMEPHONE@", "|", "|45", "|CL", "|PA", "|CR", "|1", "\x01R", "\x01Z", "\x01L",
};

// The byte every code of the dialect begins with; sample values hold none.
char leadByte(codes::Dialect dialect) {
    switch (dialect) {
        case codes::Dialect::pipe: return '|';
        case codes::Dialect::ctrlA: return '\x01';
        default: return '@';
    }
}
}  // namespace

std::string randomLine(std::mt19937& random) {
    std::string line;
    int pieces = static_cast<int>(random() % 14);
    for (int k = 0; k < pieces; ++k) line += fragments[random() % std::size(fragments)];
    return line + " ";
}

std::string disagreement(const std::string& line, codes::Dialect dialect) {
    TextScreen screen(25);
    screen.setWindow(1, 24);
    QuietLineHost host({1995, 2, 3, 9, 5, 33});
    Interpreter interpreter(screen, host, true, dialect);
    interpreter.renderLine(line);

    std::unique_ptr<codes::LineScanner> scanner = codes::makeScanner(dialect, true);
    scanner->reset(line);
    char lead = leadByte(dialect);
    check::LineLayout layout;
    codes::Token token;
    // The cells of the last clear on: earlier text is gone from the screen.
    std::string expected(24 * screenColumns, ' ');
    std::vector<bool> placed(expected.size(), false);
    while (scanner->next(token)) {
        check::Spot at = layout.place(line, token);
        if (token.kind == codes::TokenKind::control && token.control == codes::Control::clearScreen) {
            expected.assign(expected.size(), ' ');
            placed.assign(placed.size(), false);
        }
        if (token.kind != codes::TokenKind::text && token.kind != codes::TokenKind::literal) continue;
        for (std::size_t k = 0; k < token.length; ++k) {
            long cell = (at.row * screenColumns + at.column) + static_cast<long>(k);
            if (cell >= static_cast<long>(expected.size())) return offWindow;
            expected[static_cast<std::size_t>(cell)] = line[token.offset + k];
            placed[static_cast<std::size_t>(cell)] = true;
        }
    }
    for (std::size_t cell = 0; cell < expected.size(); ++cell) {
        char shown = static_cast<char>(screen.cell(static_cast<int>(cell / screenColumns) + 1,
                                                    static_cast<int>(cell % screenColumns) + 1).ch);
        if (placed[cell] && shown != expected[cell])
            return "cell " + std::to_string(cell) + " shows '" + shown + "', the check placed '" + expected[cell] + "'";
        // Sample values hold no lead byte: any other on the screen is one
        // the check took for part of a code.
        if (!placed[cell] && shown == lead)
            return "cell " + std::to_string(cell) + " shows a lead byte the check read as a code";
    }
    return "";
}

}  // namespace agreement
