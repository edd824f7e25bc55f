#pragma once
// Writes patch bytes through the catalogue row each one lands in: a value is given as the user
// sees it (a shown number, a note name, a choice text, a name) and stored only if the row has
// that kind and the value is within its range. Anything else throws FactoryBankError naming
// the patch and the parameter path, so a bad table row fails the build instead of shipping.

#include "model/param_catalogue.h"
#include "model/patch_record.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class FactoryBankError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PatchWriter {
public:
    PatchWriter(const ParamCatalogue& catalogue, std::string patchName);

    void Number(std::size_t index, int shown);
    void Note(std::size_t index, std::string_view noteName);
    int Choice(std::size_t index, std::string_view text); // returns the stored value
    void BiasPoint(std::size_t index, int stored);
    // The whole field at index; only letters, digits, blank and '-' are accepted, since the
    // D50's name code would turn anything else into a blank without a word.
    void Name(std::size_t index, std::string_view text);

    const d50::PatchData& Bytes() const { return m_bytes; }

private:
    const ParamDescriptor& Row(std::size_t index, ParamKind kind) const;
    [[noreturn]] void Fail(std::size_t index, const std::string& problem) const;

    const ParamCatalogue& m_catalogue;
    std::string m_patchName;
    d50::PatchData m_bytes{};
};
