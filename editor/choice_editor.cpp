#include "editor/choice_editor.h"

#include "editor/edit_d50_doc.h"
#include "model/param_catalogue.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

ChoiceEditor::ChoiceEditor() : ValueEditor(kChoiceEditorDialog) {}

void ChoiceEditor::OnInitDialog() {
    const ParamDescriptor& row = Row();
    m_savedValue = Document().GetByte(Index());

    MakeButtons();
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("choiceList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list ends at the end mark; the row's high is not consulted.
    const int count = row.ChoiceCount();
    for (int i = 0; i < count; ++i) {
        m_list->addItem(QString::fromLatin1(row.choices[i]));
    }
    ShowStoredValue();
    // The selection, not the current row: a list without a current row makes its first entry
    // current (unselected) when it gets the keyboard focus, which is no choice of the user's.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        if (!selected.isEmpty()) {
            WriteValue(m_list->row(selected.front()));
        }
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(CancelButton(), 0, 0);
    layout->setColumnStretch(1, 1);
    layout->addWidget(OkButton(), 0, 2);
    layout->addWidget(m_list, 1, 0, 1, 3);
}

void ChoiceEditor::ShowStoredValue() {
    // A stored value that names no entry leaves the list without a selection.
    const int stored = Document().GetByte(Index());
    const QSignalBlocker quiet(m_list);
    if (stored >= 0 && stored < m_list->count()) {
        m_list->setCurrentRow(stored);
    } else {
        m_list->clearSelection();
    }
}
