#include "editor/structure/tone_structure_view.h"

#include "editor/edit_d50_doc.h"
#include "envelope/structure_drawing.h"
#include "midi/edit_buffer_writer.h"
#include "model/tone_structure.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <cstdint>

ToneStructureView::ToneStructureView(CEditD50Doc& document, EditBufferWriter& editBuffer, int tone,
                                     QWidget* parent)
    : QWidget(parent), m_document(document), m_editBuffer(editBuffer), m_tone(tone),
      m_choice(new QComboBox(this)) {
    setObjectName(tone == 0 ? QStringLiteral("upperStructure") : QStringLiteral("lowerStructure"));
    for (int number = 1; number <= tone_structure::kCount; ++number) {
        m_choice->addItem(QStringLiteral("%1: ").arg(number) +
                          QString::fromStdString(tone_structure::Name(number)));
    }
    ShowStructure();
    connect(m_choice, &QComboBox::activated, this, [this](int row) { OnStructureChosen(row); });
}

QSize ToneStructureView::sizeHint() const {
    return {220, 150};
}

QSize ToneStructureView::minimumSizeHint() const {
    return {140, m_choice->sizeHint().height() + 70};
}

QRect ToneStructureView::DrawingArea() const {
    const int top = m_choice->sizeHint().height();
    return QRect(0, top, width(), height() - top);
}

int ToneStructureView::StoredStructure() const {
    return m_document.GetByte(tone_structure::StructureIndex(m_tone));
}

int ToneStructureView::StoredMute() const {
    return m_document.GetByte(tone_structure::MuteIndex(m_tone));
}

int ToneStructureView::PartialAt(const QPointF& position) const {
    const StructureGeometry geometry = LayOutStructure(
        DrawingArea(), tone_structure::Layout(tone_structure::NumberOfStored(StoredStructure())));
    for (int partial = 0; partial < 2; ++partial) {
        if (geometry.partials[static_cast<std::size_t>(partial)].contains(position)) {
            return partial;
        }
    }
    return -1;
}

void ToneStructureView::ShowStructure() {
    const QSignalBlocker blocker(m_choice);
    m_choice->setCurrentIndex(tone_structure::NumberOfStored(StoredStructure()) - 1);
    update();
}

void ToneStructureView::OnStructureChosen(int row) {
    m_document.SetByte(tone_structure::StructureIndex(m_tone), row);
}

void ToneStructureView::OnPatchChanged(const PatchChange& change) {
    if (change.Covers(tone_structure::StructureIndex(m_tone)) ||
        change.Covers(tone_structure::MuteIndex(m_tone))) {
        ShowStructure();
    }
}

void ToneStructureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_choice->setGeometry(0, 0, width(), m_choice->sizeHint().height());
}

void ToneStructureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int shownMute = m_soloed < 0 ? StoredMute() : tone_structure::Solo(m_soloed);
    PaintStructure(painter, DrawingArea(),
                   tone_structure::Layout(tone_structure::NumberOfStored(StoredStructure())),
                   shownMute, palette());
}

void ToneStructureView::mousePressEvent(QMouseEvent* event) {
    const int partial = PartialAt(event->position());
    if (event->button() != Qt::LeftButton || partial < 0 || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = tone_structure::MuteIndex(m_tone);
    if (event->modifiers() & Qt::ShiftModifier) {
        m_soloed = partial;
        const auto solo = static_cast<std::uint8_t>(tone_structure::Solo(partial));
        m_editBuffer.WriteEditBuffer(&solo, 1, static_cast<std::size_t>(index));
        // In Dual and Split the other tone plays along; the audition is of this partial alone.
        const std::uint8_t silent = 0;
        m_editBuffer.WriteEditBuffer(
            &silent, 1, static_cast<std::size_t>(tone_structure::MuteIndex(OtherTone())));
        update();
        return;
    }
    m_document.SetByte(index, tone_structure::Toggled(StoredMute(), partial));
}

void ToneStructureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        EndSolo();
    }
    QWidget::mouseReleaseEvent(event);
}

void ToneStructureView::hideEvent(QHideEvent* event) {
    EndSolo();
    QWidget::hideEvent(event);
}

void ToneStructureView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        EndSolo();
    }
    QWidget::changeEvent(event);
}

void ToneStructureView::EndSolo() {
    if (m_soloed < 0) {
        return;
    }
    m_soloed = -1;
    // The instrument plays the document's mute bytes of both tones again, whatever happened
    // meanwhile.
    for (const int tone : {m_tone, OtherTone()}) {
        const int index = tone_structure::MuteIndex(tone);
        const auto stored = static_cast<std::uint8_t>(m_document.GetByte(index));
        m_editBuffer.WriteEditBuffer(&stored, 1, static_cast<std::size_t>(index));
    }
    update();
}
