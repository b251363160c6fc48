// The ANSI writer: lines of tokens as the viewer would show them, spelled
// as text, SGR colours and CR LF, so that the ANSI grid of the result holds
// the cells the viewer draws. Column counts follow the grid: 1 to 80.
#pragma once

#include "codes/LineWriters.h"
#include "codes/Writer.h"

namespace codes {

class AnsiWriter final : public DialectWriter {
public:
    using DialectWriter::DialectWriter;

protected:
    void writeAttribute(std::uint8_t from, std::uint8_t to, Place at) override;
    void writeText(std::string_view bytes, Place at) override;
    void writeControl(Control control, std::string_view bytes, Place at) override;
    void writeVariable(std::uint16_t row, std::string_view bytes, Place at) override;
    void writeLineEnd(Place at) override;

private:
    void glyph(char ch);
    void flushBlanks();
    void newRow();

    int column_ = 1;           // where the next glyph lands
    bool wrapped_ = false;     // the last glyph filled column 80 and the grid wrapped
    bool shownAny_ = false;    // a glyph has been written
    std::size_t blanks_ = 0;   // trailing blanks held back: the viewer drops them at the line's end
};

}  // namespace codes
