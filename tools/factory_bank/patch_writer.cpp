#include "tools/factory_bank/patch_writer.h"

#include "model/name_code.h"
#include "model/param_outline.h"

namespace {

// Appended, not "\"" + text: GCC 12 at -O3 warns falsely of an overlapping copy in that sum.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

} // namespace

PatchWriter::PatchWriter(const ParamCatalogue& catalogue, std::string patchName)
    : m_catalogue(catalogue), m_patchName(std::move(patchName)) {}

const ParamDescriptor& PatchWriter::Row(std::size_t index, ParamKind kind) const {
    if (index >= kPatchSize) {
        Fail(index, "byte index past the patch");
    }
    const ParamDescriptor& row = m_catalogue[static_cast<int>(index)];
    if (row.kind != kind) {
        Fail(index, "written as the wrong kind of value");
    }
    return row;
}

void PatchWriter::Fail(std::size_t index, const std::string& problem) const {
    const std::string path = index < kPatchSize ? ParamPath(static_cast<int>(index)) : "";
    throw FactoryBankError(m_patchName + ": " +
                           (path.empty() ? "byte " + std::to_string(index) : path) + ": " +
                           problem);
}

void PatchWriter::Number(std::size_t index, int shown) {
    const ParamDescriptor& row = Row(index, ParamKind::Number);
    if (shown < row.low || shown > row.high) {
        Fail(index, std::to_string(shown) + " outside " + std::to_string(row.low) + ".." +
                        std::to_string(row.high));
    }
    m_bytes[index] = static_cast<std::uint8_t>(shown - row.low);
}

void PatchWriter::Note(std::size_t index, std::string_view noteName) {
    const ParamDescriptor& row = Row(index, ParamKind::Note);
    const int note = NoteName::ToNumber(noteName);
    if (NoteName::FromNumber(note) != noteName || note < row.low || note > row.high) {
        Fail(index, "note " + std::string(noteName) + " outside " + NoteName::FromNumber(row.low) +
                        ".." + NoteName::FromNumber(row.high));
    }
    m_bytes[index] = static_cast<std::uint8_t>(note - row.low);
}

int PatchWriter::Choice(std::size_t index, std::string_view text) {
    const ParamDescriptor& row = Row(index, ParamKind::Choice);
    for (int stored = 0; stored < row.ChoiceCount(); ++stored) {
        if (text == row.choices[stored]) {
            m_bytes[index] = static_cast<std::uint8_t>(stored);
            return stored;
        }
    }
    Fail(index, Quoted(text) + " is not one of its choices");
}

void PatchWriter::BiasPoint(std::size_t index, int stored) {
    const ParamDescriptor& row = Row(index, ParamKind::BiasPoint);
    if (stored < row.low || stored > row.high) {
        Fail(index, "bias point " + std::to_string(stored) + " outside 0..127");
    }
    m_bytes[index] = static_cast<std::uint8_t>(stored);
}

void PatchWriter::Name(std::size_t index, std::string_view text) {
    const ParamDescriptor& row = Row(index, ParamKind::Name);
    const auto length = static_cast<std::size_t>(row.high);
    if (text.size() > length) {
        Fail(index, Quoted(text) + " is longer than " + std::to_string(length));
    }
    EncodeName(text, length, m_bytes.data() + index);
    if (DecodeName(m_bytes.data() + index, text.size()) != text) {
        Fail(index, Quoted(text) + " has characters the D50 cannot show");
    }
}
