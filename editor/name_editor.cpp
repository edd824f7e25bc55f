#include "editor/name_editor.h"

#include "editor/edit_d50_doc.h"
#include "model/param_catalogue.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

NameEditor::NameEditor() : ValueEditor(kNameEditorDialog) {}

void NameEditor::OnInitDialog() {
    m_savedText = Document().GetText(Index(), Row().high);
    m_nameText = m_savedText;

    MakeButtons();
    // Filled before it is connected: showing the name is not a change and writes nothing.
    m_field = new QLineEdit(m_nameText, this);
    m_field->setObjectName(QStringLiteral("nameField"));
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_nameText = text;
        WriteText(m_nameText);
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(CancelButton(), 0, 0);
    layout->addWidget(m_field, 0, 1);
    layout->addWidget(OkButton(), 0, 2);
}

void NameEditor::ShowStoredValue() {
    const QSignalBlocker quiet(m_field);
    m_nameText = Document().GetText(Index(), Row().high);
    m_field->setText(m_nameText);
}

void NameEditor::OnOk() {
    m_nameText = m_field->text();
}

void NameEditor::OnCancel() {
    WriteText(m_savedText);
}
