#include "editor/value_editor.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
#include "model/param_catalogue.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

ValueEditor::ValueEditor(int dialogNumber) : m_dialogNumber(dialogNumber) {
    setAttribute(Qt::WA_DeleteOnClose);
}

ValueEditor::~ValueEditor() {
    // The controls outlive this part of the object; nothing they signal from now on may reach
    // the editor, its document or its view.
    for (QObject* child : findChildren<QObject*>()) {
        child->blockSignals(true);
    }
}

void ValueEditor::Create(const QString& caption, const ParamCatalogue& catalogue, int index,
                         CEditD50View& view) {
    m_catalogue = &catalogue;
    m_index = index;
    m_view = &view;
    // A title bar without a close box: the window closes through OK or Cancel (or Esc).
    setParent(&view, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("dialog%1").arg(m_dialogNumber));
    OnInitDialog();
    setWindowTitle(caption);
    CEditD50Doc& document = Document();
    connect(&document, &CEditD50Doc::PatchChanged, this,
            [this](const PatchChange& change) { OnPatchChanged(change); });
    connect(&document, &CEditD50Doc::ComparingChanged, this,
            [this](bool comparing) { setEnabled(!comparing); });
    setEnabled(!document.IsComparing());
}

int ValueEditor::FieldLength() const {
    return Row().kind == ParamKind::Name ? Row().high : 1;
}

void ValueEditor::OnPatchChanged(const PatchChange& change) {
    if (!m_session.IsOwnEcho() && !m_closing && change.Covers(m_index, FieldLength())) {
        ShowStoredValue();
    }
}

const ParamDescriptor& ValueEditor::Row() const {
    return (*m_catalogue)[m_index];
}

CEditD50Doc& ValueEditor::Document() const {
    return m_view->GetDocument();
}

void ValueEditor::WriteValue(int value) {
    m_session.Write([&](int session) { Document().SetByte(m_index, value, session); });
}

void ValueEditor::WriteText(const QString& text) {
    m_session.Write([&](int session) { Document().SetText(m_index, Row().high, text, session); });
}

void ValueEditor::OnCancel() {
    WriteValue(m_savedValue);
}

void ValueEditor::accept() {
    if (!m_closing) {
        OnOk();
    }
    QDialog::accept();
}

void ValueEditor::reject() {
    if (!m_closing) {
        OnCancel();
    }
    QDialog::reject();
}

void ValueEditor::done(int result) {
    m_closing = true;
    QDialog::done(result);
}

void ValueEditor::MakeButtons() {
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &ValueEditor::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &ValueEditor::reject);
}

int ValueEditor::TickFrequency(int low, int high) {
    return (high - low) / 25 + 1;
}

QSlider* ValueEditor::MakeSlider(int low, int high, int position) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setRange(low, high);
    slider->setTickPosition(QSlider::TicksAbove);
    slider->setTickInterval(TickFrequency(low, high));
    PlaceSlider(slider, position);
    connect(slider, &QSlider::valueChanged, this, [this](int value) { OnSliderMoved(value); });
    return slider;
}

void ValueEditor::PlaceSlider(QSlider* slider, int position) {
    // A stored value outside the range puts the thumb at the nearer end.
    const QSignalBlocker quiet(slider);
    slider->setValue(std::clamp(position, slider->minimum(), slider->maximum()));
}
