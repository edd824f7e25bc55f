#include "editor/panel/tone_area.h"

#include "editor/edit_d50_doc.h"
#include "editor/panel/panel_control.h"
#include "editor/panel/section_box.h"
#include "editor/structure/tone_structure_view.h"
#include "model/param_outline.h"
#include "model/patch_record.h"
#include "model/tone_structure.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The tone common sections, row by row, by their outline labels, each with the values it
// shows in a row: the rows stay about as wide as the two partials below them.
struct CommonSection {
    const char* label;
    int cellsPerRow;
};
constexpr CommonSection kCommonRows[][4] = {
    {{"P-ENV", 6}, {"P-Mod", 2}, {nullptr, 0}, {nullptr, 0}},
    {{"LFO-1", 2}, {"LFO-2", 2}, {"LFO-3", 2}, {nullptr, 0}},
    {{"Low-EQ", 2}, {"High-EQ", 3}, {"Chorus", 2}, {"Partial", 2}},
};

// Partial positions the instrument ignores for a PCM partial: the synthesizer's wave form and
// pulse width; the TVF (positions 13-34) as a whole.
constexpr int kWaveForm = 6;
constexpr int kPcmWave = 7;
constexpr int kFirstPulseWidth = 8;
constexpr int kLastPulseWidth = 12;
constexpr int kFirstFilter = 13;
constexpr int kLastFilter = 34;

constexpr int kPartialCellsPerRow = 4;

std::size_t GroupEntry(std::span<const OutlineEntry> outline, int depth, const char* label) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (outline[i].depth == depth && outline[i].position == kNoPosition &&
            std::strcmp(outline[i].label, label) == 0) {
            return i;
        }
    }
    return 0;
}

bool IgnoredFor(bool pcm, int position) {
    if (pcm) {
        return position == kWaveForm ||
               (position >= kFirstPulseWidth && position <= kLastPulseWidth) ||
               (position >= kFirstFilter && position <= kLastFilter);
    }
    return position == kPcmWave;
}

} // namespace

ToneArea::ToneArea(CEditD50Doc& document, const ParamCatalogue& catalogue,
                   EditBufferWriter& editBuffer, int tone, QWidget* parent)
    : QWidget(parent), m_document(document), m_catalogue(catalogue), m_tone(tone) {
    setObjectName(tone == 0 ? QStringLiteral("upperToneArea") : QStringLiteral("lowerToneArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    const int common = static_cast<int>(tone == 0 ? kUpperCommon : kLowerCommon);
    const std::span<const OutlineEntry> toneOutline = SectionOutline(ParamSection::Tone);
    auto* structureBox = new QGroupBox(QStringLiteral("Structure"), this);
    auto* structureLayout = new QVBoxLayout(structureBox);
    m_structure = new ToneStructureView(document, editBuffer, tone, structureBox);
    m_structure->setObjectName(QStringLiteral("panelStructure%1").arg(tone));
    structureLayout->addWidget(m_structure);
    // The structure heads the tone beside its pitch envelope; the rows below run the tone's
    // whole width.
    bool first = true;
    for (const auto& sections : kCommonRows) {
        auto* line = new QHBoxLayout;
        layout->addLayout(line);
        if (first) {
            line->addWidget(structureBox, 0, Qt::AlignTop);
            first = false;
        }
        for (const CommonSection& section : sections) {
            if (section.label) {
                line->addWidget(AddSection(GroupEntry(toneOutline, 2, section.label), common,
                                           QString::fromLatin1(section.label), this,
                                           section.cellsPerRow),
                                1, Qt::AlignTop);
            }
        }
    }

    auto* partials = new QHBoxLayout;
    layout->addLayout(partials);
    const std::span<const OutlineEntry> partialOutline = SectionOutline(ParamSection::Partial);
    for (int partial = 0; partial < 2; ++partial) {
        const int block = static_cast<int>(tone == 0 ? kUpperPartial1 : kLowerPartial1) +
                          partial * static_cast<int>(kBlockSize);
        auto* box = new QGroupBox(QStringLiteral("Partial %1").arg(partial + 1), this);
        box->setObjectName(QStringLiteral("partialBox%1%2").arg(tone).arg(partial));
        auto* column = new QVBoxLayout(box);
        // The sections are framed of their own: the partial needs no margin of its own too.
        column->setContentsMargins(2, column->contentsMargins().top(), 2, 2);
        for (const char* label : {"WG", "TVF", "TVA"}) {
            column->addWidget(AddSection(GroupEntry(partialOutline, 1, label), block,
                                         QString::fromLatin1(label), box, kPartialCellsPerRow));
        }
        column->addStretch(1);
        partials->addWidget(box, 1);
        m_partials[static_cast<std::size_t>(partial)] = box;
    }
    layout->addStretch(1);
    UpdateStates();
}

SectionBox* ToneArea::AddSection(std::size_t group, int byteBase, const QString& title,
                                 QWidget* parent, int cellsPerRow) {
    const ParamSection section =
        byteBase % static_cast<int>(3 * kBlockSize) == 2 * static_cast<int>(kBlockSize)
            ? ParamSection::Tone
            : ParamSection::Partial;
    auto* box = new SectionBox(m_document, m_catalogue, SectionOutline(section), group, byteBase,
                               title, cellsPerRow, parent);
    m_sections.push_back(box);
    return box;
}

QGroupBox* ToneArea::PartialBox(int partial) const {
    return m_partials.at(static_cast<std::size_t>(partial));
}

void ToneArea::OnPatchChanged(const PatchChange& change) {
    if (change.Covers(tone_structure::StructureIndex(m_tone)) ||
        change.Covers(tone_structure::MuteIndex(m_tone))) {
        UpdateStates();
    }
    m_structure->OnPatchChanged(change);
}

void ToneArea::UpdateStates() {
    const ToneStructure layout = tone_structure::Layout(
        tone_structure::NumberOfStored(m_document.GetByte(tone_structure::StructureIndex(m_tone))));
    const int mute = m_document.GetByte(tone_structure::MuteIndex(m_tone));
    const int firstPartial = static_cast<int>(m_tone == 0 ? kUpperPartial1 : kLowerPartial1);
    for (SectionBox* section : m_sections) {
        for (PanelControl* control : section->Controls()) {
            const int offset = control->Index() - firstPartial;
            if (offset < 0 || offset >= 2 * static_cast<int>(kBlockSize)) {
                continue; // a tone common value
            }
            const int partial = offset / static_cast<int>(kBlockSize);
            const bool pcm = (partial == 0 ? layout.first : layout.second) == PartialKind::Pcm;
            control->SetDimmed(!tone_structure::Sounds(mute, partial) ||
                               IgnoredFor(pcm, offset % static_cast<int>(kBlockSize)));
        }
    }
}
