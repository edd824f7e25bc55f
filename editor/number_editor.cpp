#include "editor/number_editor.h"

#include "editor/edit_d50_doc.h"
#include "model/param_catalogue.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

NumberEditor::NumberEditor() : ValueEditor(kNumberEditorDialog) {}

void NumberEditor::OnInitDialog() {
    const ParamDescriptor& row = Row();
    m_savedValue = Document().GetByte(Index());

    MakeButtons();
    m_field = new QLineEdit(QString::number(m_savedValue + row.low), this);
    m_field->setObjectName(QStringLiteral("valueField"));
    m_slider = MakeSlider(row.low, row.high, m_savedValue + row.low);
    connect(m_field, &QLineEdit::editingFinished, this, [this] { TakeTypedNumber(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(CancelButton(), 0, 0);
    layout->addWidget(m_field, 0, 1);
    layout->addWidget(OkButton(), 0, 2);
    layout->addWidget(m_slider, 1, 0, 1, 3);
}

void NumberEditor::ShowStoredValue() {
    const int shown = Document().GetByte(Index()) + Row().low;
    m_field->setText(QString::number(shown));
    PlaceSlider(m_slider, shown);
}

void NumberEditor::OnSliderMoved(int position) {
    m_field->setText(QString::number(position));
    WriteValue(position - Row().low);
}

void NumberEditor::TakeTypedNumber() {
    // Qt reports the end of editing also when the field merely loses the focus or the window
    // is deactivated; the number in it is then what the editor last showed, and the byte may
    // have been changed elsewhere since. Only typing (which setText undoes) makes it an edit.
    if (IsClosing() || !m_field->isModified()) {
        return;
    }
    const ParamDescriptor& row = Row();
    bool isNumber = false;
    const int typed = m_field->text().trimmed().toInt(&isNumber);
    if (!isNumber || typed < row.low || typed > row.high) {
        m_field->setText(QString::number(m_slider->value()));
        return;
    }
    m_field->setText(QString::number(typed));
    PlaceSlider(m_slider, typed);
    WriteValue(typed - row.low);
}
