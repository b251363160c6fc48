// The writer of one dialect: tokens of any dialect in, that dialect's bytes
// out, line by line, with a warning for everything it cannot spell exactly.
// Places are 1-based lines and byte columns of the file being converted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codes/ColourState.h"
#include "codes/Token.h"

namespace codes {

struct Place {
    int line = 1;
    int column = 1;
    bool operator==(const Place&) const = default;
};

struct Warning {
    Place at;
    std::string message;
    bool operator==(const Warning&) const = default;
};

// Where a writer's bytes and warnings go.
struct WriterOutput {
    std::string& bytes;
    std::vector<Warning>& warnings;
};

// Colour changes are gathered until something is shown, so a run of them
// becomes one code of the attribute they end at (a code is written even when
// that attribute is the current one, so no code is lost).
class DialectWriter {
public:
    explicit DialectWriter(WriterOutput output) : out_(output) {}
    virtual ~DialectWriter() = default;

    // One token of a line; `bytes` are the bytes it covers in its line.
    void put(const Token& token, std::string_view bytes, Place at);
    // The end of a line of the file (the line's own bytes are all put).
    void endLine(Place at);
    // After the last line.
    virtual void finish(Place) {}

protected:
    // The attribute `to` spelled, the last spelled one being `from`.
    virtual void writeAttribute(std::uint8_t from, std::uint8_t to, Place at) = 0;
    // True when the dialect spells save and restore itself.
    virtual bool spellsSaveRestore() const { return false; }
    virtual void writeSaveRestore(ColourChange::Op, Place) {}
    virtual void writeText(std::string_view bytes, Place at) = 0;
    virtual void writeControl(Control control, std::string_view bytes, Place at) = 0;
    virtual void writeVariable(std::uint16_t row, std::string_view bytes, Place at) = 0;
    virtual void writeLineEnd(Place at) = 0;

    void warn(Place at, std::string message) { out_.warnings.push_back({at, std::move(message)}); }
    // The code of a variable row as this program writes it ("@USER@"), the
    // source's own bytes when the row has no fixed text.
    std::string_view variableCode(std::uint16_t row, std::string_view bytes) const;
    // A variable with no counterpart: its code kept as text, with a warning.
    void keepVariableAsText(std::uint16_t row, std::string_view bytes, Place at, std::string_view dialect);
    void flushColour(Place at);

    WriterOutput out_;
    ColourState state_;                    // the attribute the reader will be at
    std::uint8_t written_ = defaultAttribute;  // the last attribute spelled
    bool colourPending_ = false;
    Place pendingAt_;
};

}  // namespace codes
