#include "editor/envelope/envelope_panel.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
#include "editor/envelope/envelope_graph.h"
#include "envelope/patch_envelopes.h"
#include "model/patch_record.h"
#include "model/tone_structure.h"

#include <QResizeEvent>
#include <QTreeWidgetItem>

namespace {

constexpr int kGap = 4;
constexpr int kRows = 3; // pitch, TVF, TVA

} // namespace

EnvelopePanel::EnvelopePanel(CEditD50Doc& document, const ParamCatalogue& catalogue,
                             ControllerDesk* controllers, QWidget* parent)
    : QWidget(parent), m_document(document) {
    setObjectName(QStringLiteral("envelopePanel"));
    const auto makeGraph = [&](EnvelopeKind kind, int tone, int partial) {
        auto* graph =
            new EnvelopeGraph(document, catalogue, kind, EnvelopeBlock(kind, tone, partial),
                              EnvelopeTitle(kind, tone, partial), this);
        graph->SetControllers(controllers);
        return graph;
    };
    for (int tone = 0; tone < 2; ++tone) {
        m_pitch[static_cast<std::size_t>(tone)] = makeGraph(EnvelopeKind::Pitch, tone, 0);
        for (int partial = 0; partial < 2; ++partial) {
            const auto slot = static_cast<std::size_t>(tone * 2 + partial);
            m_filter[slot] = makeGraph(EnvelopeKind::Filter, tone, partial);
            m_amplifier[slot] = makeGraph(EnvelopeKind::Amplifier, tone, partial);
        }
    }
    // Tab goes through the graphs in patch order; hidden ones are passed over.
    EnvelopeGraph* previous = nullptr;
    for (int tone = 0; tone < 2; ++tone) {
        for (EnvelopeGraph* graph :
             {PitchGraph(tone), FilterGraph(tone, 0), AmplifierGraph(tone, 0), FilterGraph(tone, 1),
              AmplifierGraph(tone, 1)}) {
            if (previous) {
                setTabOrder(previous, graph);
            }
            previous = graph;
        }
    }
    connect(&document, &CEditD50Doc::PatchChanged, this,
            [this](const PatchChange& change) { OnPatchChanged(change); });
    connect(&document, &CEditD50Doc::ComparingChanged, this,
            [this](bool comparing) { setEnabled(!comparing); });
    setEnabled(!document.IsComparing());
    MarkFocus();
}

EnvelopeGraph* EnvelopePanel::PitchGraph(int tone) const {
    return m_pitch.at(static_cast<std::size_t>(tone));
}

EnvelopeGraph* EnvelopePanel::FilterGraph(int tone, int partial) const {
    return m_filter.at(static_cast<std::size_t>(tone * 2 + partial));
}

EnvelopeGraph* EnvelopePanel::AmplifierGraph(int tone, int partial) const {
    return m_amplifier.at(static_cast<std::size_t>(tone * 2 + partial));
}

QSize EnvelopePanel::sizeHint() const {
    return {240, 360};
}

QSize EnvelopePanel::minimumSizeHint() const {
    return {140, 3 * 80 + 2 * kGap};
}

int EnvelopePanel::ColumnCount() const {
    if (width() >= 4 * kMinColumnWidth + 3 * kGap) {
        return 4;
    }
    return width() >= 2 * kMinColumnWidth + kGap ? 2 : 1;
}

void EnvelopePanel::FollowItem(const QTreeWidgetItem* item) {
    if (!item) {
        return;
    }
    while (item->childCount() > 0) {
        item = item->child(0);
    }
    FollowByte(CEditD50View::ItemByteIndex(item));
}

void EnvelopePanel::FollowByte(int index) {
    const int block = index / static_cast<int>(kBlockSize);
    // Blocks in patch order: U partial 1, U partial 2, U common, L partial 1, L partial 2,
    // L common, patch common.
    if (index < 0 || block >= 6) {
        return;
    }
    m_tone = block / 3;
    m_toneOnly = block % 3 == 2;
    if (!m_toneOnly) {
        m_partial = block % 3;
    }
    for (EnvelopeGraph* graph :
         {PitchGraph(m_tone), FilterGraph(m_tone, m_partial), AmplifierGraph(m_tone, m_partial)}) {
        const int point = graph->PointOfByte(index);
        if (point != EnvelopeGraph::kNoPoint) {
            graph->SelectPoint(point);
        }
    }
    MarkFocus();
    Arrange();
}

void EnvelopePanel::MarkFocus() {
    for (int tone = 0; tone < 2; ++tone) {
        PitchGraph(tone)->SetHighlighted(tone == m_tone);
        for (int partial = 0; partial < 2; ++partial) {
            const bool focused = !m_toneOnly && tone == m_tone && partial == m_partial;
            FilterGraph(tone, partial)->SetHighlighted(focused);
            AmplifierGraph(tone, partial)->SetHighlighted(focused);
        }
    }
}

void EnvelopePanel::OnPatchChanged(const PatchChange& change) {
    for (EnvelopeGraph* graph : findChildren<EnvelopeGraph*>(Qt::FindDirectChildrenOnly)) {
        graph->OnPatchChanged(change);
    }
    if (change.Covers(tone_structure::StructureIndex(0)) ||
        change.Covers(tone_structure::StructureIndex(1))) {
        Arrange();
    }
}

bool EnvelopePanel::PlaysPcm(int tone, int partial) const {
    const ToneStructure layout = tone_structure::Layout(
        tone_structure::NumberOfStored(m_document.GetByte(tone_structure::StructureIndex(tone))));
    return (partial == 0 ? layout.first : layout.second) == PartialKind::Pcm;
}

void EnvelopePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void EnvelopePanel::Arrange() {
    const int columns = ColumnCount();
    const int rowHeight = (height() - (kRows - 1) * kGap) / kRows;
    const int columnWidth = (width() - (columns - 1) * kGap) / columns;
    const auto place = [&](QWidget* graph, int row, int column, int span) {
        graph->setGeometry(column * (columnWidth + kGap), row * (rowHeight + kGap),
                           span * columnWidth + (span - 1) * kGap, rowHeight);
        graph->show();
    };
    for (EnvelopeGraph* graph : findChildren<EnvelopeGraph*>(Qt::FindDirectChildrenOnly)) {
        graph->hide();
    }
    // Four columns: every partial, each tone's pitch envelope over its two partials. Two: the
    // selected partial of both tones. One: the selected partial and its tone.
    for (int tone = 0; tone < 2; ++tone) {
        for (int partial = 0; partial < 2; ++partial) {
            int column = 0;
            if (columns == 4) {
                column = tone * 2 + partial;
            } else if (columns == 2 && partial == m_partial) {
                column = tone;
            } else if (columns != 1 || tone != m_tone || partial != m_partial) {
                continue;
            }
            if (columns != 4 || partial == 0) {
                place(PitchGraph(tone), 0, column, columns == 4 ? 2 : 1);
            }
            // A PCM partial does not pass the TVF: its filter envelope shapes nothing.
            if (!PlaysPcm(tone, partial)) {
                place(FilterGraph(tone, partial), 1, column, 1);
            }
            place(AmplifierGraph(tone, partial), 2, column, 1);
        }
    }
}
