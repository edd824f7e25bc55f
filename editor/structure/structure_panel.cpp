#include "editor/structure/structure_panel.h"

#include "editor/edit_d50_doc.h"
#include "editor/structure/tone_structure_view.h"

#include <QLabel>
#include <QVBoxLayout>

StructurePanel::StructurePanel(CEditD50Doc& document, EditBufferWriter& editBuffer, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("structurePanel"));
    auto* layout = new QVBoxLayout(this);
    for (int tone = 0; tone < 2; ++tone) {
        layout->addWidget(
            new QLabel(tone == 0 ? QStringLiteral("U-Tone") : QStringLiteral("L-Tone"), this));
        auto* view = new ToneStructureView(document, editBuffer, tone, this);
        m_tones[static_cast<std::size_t>(tone)] = view;
        layout->addWidget(view, 1);
        connect(&document, &CEditD50Doc::PatchChanged, view,
                [view](const PatchChange& change) { view->OnPatchChanged(change); });
    }
    connect(&document, &CEditD50Doc::ComparingChanged, this,
            [this](bool comparing) { setEnabled(!comparing); });
    setEnabled(!document.IsComparing());
}

ToneStructureView* StructurePanel::Tone(int tone) const {
    return m_tones.at(static_cast<std::size_t>(tone));
}
