#pragma once
// An envelope graph of a patch that is only looked at: it keeps its own copy of the bytes and
// takes no edits. UI thread only.

#include "codec/d50_memory.h"
#include "envelope/envelope_plot.h"

#include <array>

class EnvelopePicture : public EnvelopePlot {
    Q_OBJECT

public:
    EnvelopePicture(const ParamCatalogue& catalogue, EnvelopeKind kind, int block,
                    const QString& title, QWidget* parent = nullptr);

    // Draws these 448 bytes from now on.
    void SetPatch(std::span<const std::uint8_t, kPatchSize> patch);

protected:
    std::span<const std::uint8_t> ShownBytes() const override { return m_patch; }

private:
    d50::PatchData m_patch{};
};
