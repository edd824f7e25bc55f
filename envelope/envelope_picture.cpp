#include "envelope/envelope_picture.h"

#include <algorithm>

EnvelopePicture::EnvelopePicture(const ParamCatalogue& catalogue, EnvelopeKind kind, int block,
                                 const QString& title, QWidget* parent)
    : EnvelopePlot(catalogue, kind, block, title, parent) {
    setFocusPolicy(Qt::NoFocus);
}

void EnvelopePicture::SetPatch(std::span<const std::uint8_t, kPatchSize> patch) {
    std::copy(patch.begin(), patch.end(), m_patch.begin());
    update();
}
