// The part of every writer that does not depend on its dialect: gathering
// colour changes and handing each token to the dialect's spelling.
#include "codes/Writer.h"

#include "codes/VariableTable.h"

namespace codes {

// Passes the last spelled attribute along with the new one, so a dialect can spell just the
// difference. With 0x1F and then 0x0E gathered, one call goes out with 0x0E as its target.
void DialectWriter::flushColour(Place at) {
    if (!colourPending_) return;
    colourPending_ = false;
    writeAttribute(written_, state_.attribute, at);
    written_ = state_.attribute;
}

void DialectWriter::put(const Token& token, std::string_view bytes, Place at) {
    switch (token.kind) {
        case TokenKind::colour: {
            using Op = ColourChange::Op;
            bool saveOrRestore = token.colour.op == Op::save || token.colour.op == Op::restore;
            // A dialect without its own save and restore falls through to the gathering below,
            // where applyColour turns the pair into a plain attribute.
            if (saveOrRestore && spellsSaveRestore()) {
                flushColour(at);
                writeSaveRestore(token.colour.op, at);
                state_ = applyColour(state_, token.colour);
                // A restore changes the reader's colour too, so the next writeAttribute must start
                // from the restored one.
                written_ = state_.attribute;
                return;
            }
            // The first change of a run sets the place, so a warning points at where the run
            // began.
            if (!colourPending_) pendingAt_ = at;
            colourPending_ = true;
            state_ = applyColour(state_, token.colour);
            return;
        }
        case TokenKind::text:
        case TokenKind::literal:
            // The gathered colour has to come out first, or this text would show in the old one.
            flushColour(pendingAt_);
            writeText(bytes, at);
            return;
        case TokenKind::control:
            flushColour(pendingAt_);
            writeControl(token.control, bytes, at);
            // Clearing leaves light grey on black, whatever was set before.
            if (token.control == Control::clearScreen) state_.attribute = written_ = defaultAttribute;
            return;
        case TokenKind::variable:
            flushColour(pendingAt_);
            writeVariable(token.variable, bytes, at);
            return;
    }
}

void DialectWriter::endLine(Place at) {
    // Changes at the end of a line are spelled on that line, not carried into the next.
    flushColour(pendingAt_);
    writeLineEnd(at);
}

std::string_view DialectWriter::variableCode(std::uint16_t row, std::string_view bytes) const {
    // The node number row's code is a pattern, not real digits, and a row past the table must not
    // index it.
    if (row >= variableRowCount || row == nodeNumberRow) return bytes;
    return variableTable[row].code;
}

void DialectWriter::keepVariableAsText(std::uint16_t row, std::string_view bytes, Place at, std::string_view dialect) {
    std::string_view code = variableCode(row, bytes);
    warn(at, "variable " + std::string(code) + " has no counterpart in " + std::string(dialect) + "; kept as text");
    writeText(code, at);
}

}  // namespace codes
