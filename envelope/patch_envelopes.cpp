#include "envelope/patch_envelopes.h"

#include "model/patch_record.h"

namespace {

constexpr int kEnvelopePartialBlocks[2][2] = {
    {static_cast<int>(kUpperPartial1), static_cast<int>(kUpperPartial2)},
    {static_cast<int>(kLowerPartial1), static_cast<int>(kLowerPartial2)}};
constexpr int kEnvelopeCommonBlocks[2] = {static_cast<int>(kUpperCommon),
                                          static_cast<int>(kLowerCommon)};

} // namespace

int EnvelopeBlock(EnvelopeKind kind, int tone, int partial) {
    return kind == EnvelopeKind::Pitch ? kEnvelopeCommonBlocks[tone]
                                       : kEnvelopePartialBlocks[tone][partial];
}

QString EnvelopeTitle(EnvelopeKind kind, int tone, int partial) {
    const QString toneName = tone == 0 ? QStringLiteral("U-Tone") : QStringLiteral("L-Tone");
    switch (kind) {
    case EnvelopeKind::Pitch:
        return toneName + QStringLiteral(" P-ENV");
    case EnvelopeKind::Filter:
        return toneName + QStringLiteral(" Partial %1 TVF").arg(partial + 1);
    case EnvelopeKind::Amplifier:
        break;
    }
    return toneName + QStringLiteral(" Partial %1 TVA").arg(partial + 1);
}
