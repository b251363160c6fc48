// The writers of the line dialects: this program's @-codes, PCBoard, pipe
// and Ctrl-A codes. Each line of tokens becomes one line ended by CR LF.
#pragma once

#include "codes/Writer.h"

namespace codes {

// Spells tokens as the bytes of one line dialect, with a final class for each of four dialects.
// The classes add no fields and inherit the constructors of DialectWriter, so output and position
// are the base's business. Their overrides are protected: callers work through the base, which
// hands over colours, text, controls, variables and line ends one at a time.
class WildcatWriter final : public DialectWriter {
public:
    using DialectWriter::DialectWriter;

protected:
    void writeAttribute(std::uint8_t from, std::uint8_t to, Place at) override;
    void writeText(std::string_view bytes, Place at) override;
    void writeControl(Control control, std::string_view bytes, Place at) override;
    void writeVariable(std::uint16_t row, std::string_view bytes, Place at) override;
    void writeLineEnd(Place at) override;
};

// Differs from the other writers here in spelling save and restore directly, which takes two
// attribute values away from ordinary colours.
class PcboardWriter final : public DialectWriter {
public:
    using DialectWriter::DialectWriter;

protected:
    void writeAttribute(std::uint8_t from, std::uint8_t to, Place at) override;
    // Belongs together with writeSaveRestore: a writer that answers true must also spell both
    // operations.
    bool spellsSaveRestore() const override { return true; }
    void writeSaveRestore(ColourChange::Op op, Place at) override;
    void writeText(std::string_view bytes, Place at) override;
    void writeControl(Control control, std::string_view bytes, Place at) override;
    void writeVariable(std::uint16_t row, std::string_view bytes, Place at) override;
    void writeLineEnd(Place at) override;
};

class PipeWriter final : public DialectWriter {
public:
    using DialectWriter::DialectWriter;

protected:
    // Needs a correct `from`, since a half of the colour that seems unchanged is left out.
    void writeAttribute(std::uint8_t from, std::uint8_t to, Place at) override;
    void writeText(std::string_view bytes, Place at) override;
    void writeControl(Control control, std::string_view bytes, Place at) override;
    void writeVariable(std::uint16_t row, std::string_view bytes, Place at) override;
    void writeLineEnd(Place at) override;
};

class CtrlAWriter final : public DialectWriter {
public:
    using DialectWriter::DialectWriter;

protected:
    // Here `from` also decides whether a bright or blink bit has to be cleared through "normal"
    // first.
    void writeAttribute(std::uint8_t from, std::uint8_t to, Place at) override;
    void writeText(std::string_view bytes, Place at) override;
    void writeControl(Control control, std::string_view bytes, Place at) override;
    void writeVariable(std::uint16_t row, std::string_view bytes, Place at) override;
    void writeLineEnd(Place at) override;
};

// The name of a control in warnings ("pause", "enter prompt").
std::string_view controlName(Control control);

}  // namespace codes
