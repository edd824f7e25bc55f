#pragma once
// The drawing of one tone's structure: its two partials as blocks (a synthesizer or a PCM
// partial), the ring modulator between them where the structure has one, and a muted partial
// drawn hollow and greyed. Shared by every window that shows a structure; pure painting, no
// state. UI thread only.

#include "model/tone_structure.h"

#include <QRectF>

#include <array>

class QPainter;
class QPalette;

struct StructureGeometry {
    std::array<QRectF, 2> partials; // partial 1, partial 2
    QRectF ring;                    // empty without the ring modulator
    QRectF output;                  // where the partials (or the ring) meet
};

// Where the blocks of structure lie in area.
StructureGeometry LayOutStructure(const QRectF& area, const ToneStructure& structure);

// The block text: "Synth" or "PCM", over "Muted" when the partial is silent.
QString PartialBlockText(PartialKind kind, bool sounds);

void PaintStructure(QPainter& painter, const QRectF& area, const ToneStructure& structure,
                    int muteStored, const QPalette& palette);
