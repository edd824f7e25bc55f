/*
 * Shows a sound's category, rating, tags and note in four fields and reports what the user changes
 * in them. Each field has an m_shown value, the last one shown or reported; a handler emits only
 * when the field differs from it, and stores the new value first. ShowSound and Clear raise
 * m_showing while they fill the fields, so that signals set off by the filling are dropped.
 */
#include "librarywin/sound_marks_editor.h"

#include "library/library.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr int kNoteLines = 3;

} // namespace

SoundMarksEditor::SoundMarksEditor(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("soundMarks"));
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("soundCategory"));
    m_category->setEditable(true);
    // Without NoInsert, Enter on a new category would add it to the drop-down; the entries are to
    // come from ShowSound alone.
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_rating = new QSpinBox(this);
    m_rating->setObjectName(QStringLiteral("soundRating"));
    m_rating->setRange(0, kHighestRating);
    // The special text stands in for the minimum, so a rating of 0 reads "None".
    m_rating->setSpecialValueText(QStringLiteral("None"));
    m_tags = new QLineEdit(this);
    m_tags->setObjectName(QStringLiteral("soundTags"));
    m_tags->setPlaceholderText(QStringLiteral("choir, film"));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("soundNote"));
    m_note->setTabChangesFocus(true);
    // Room for three lines of the field's font and 12 pixels more: at a line height of 16 that is
    // 60.
    m_note->setMaximumHeight(m_note->fontMetrics().height() * kNoteLines + 12);
    m_note->installEventFilter(this);
    layout->addRow(QStringLiteral("Ca&tegory:"), m_category);
    layout->addRow(QStringLiteral("&Rating:"), m_rating);
    layout->addRow(QStringLiteral("Ta&gs:"), m_tags);
    layout->addRow(QStringLiteral("&Note:"), m_note);

    // Picking an entry can set off both activated and editingFinished. Since m_shownCategory is
    // updated before the emit, the second call finds no difference and one choice is reported
    // once.
    const auto categoryDone = [this] {
        const QString category = m_category->currentText().trimmed();
        if (!m_showing && category != m_shownCategory) {
            m_shownCategory = category;
            emit CategoryEdited(category);
        }
    };
    connect(m_category, &QComboBox::activated, this, categoryDone);
    connect(m_category->lineEdit(), &QLineEdit::editingFinished, this, categoryDone);
    // The spin box reports each step and not the leaving of the field: going from 2 to 4 with the
    // arrow emits 3 and then 4.
    connect(m_rating, &QSpinBox::valueChanged, this, [this](int rating) {
        if (!m_showing && rating != m_shownRating) {
            m_shownRating = rating;
            emit RatingEdited(rating);
        }
    });
    connect(m_tags, &QLineEdit::editingFinished, this, [this] {
        if (!m_showing && m_tags->text() != m_shownTags) {
            m_shownTags = m_tags->text();
            emit TagsEdited(m_shownTags);
        }
    });
    Clear();
}

bool SoundMarksEditor::eventFilter(QObject* watched, QEvent* event) {
    // The note is done when it loses the focus: Enter makes a new line in it.
    if (watched == m_note && event->type() == QEvent::FocusOut && !m_showing &&
        m_note->toPlainText() != m_shownNote) {
        m_shownNote = m_note->toPlainText();
        emit NoteEdited(m_shownNote);
    }
    // The event is passed on, so the note still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void SoundMarksEditor::ShowSound(const SoundRow& row, const QStringList& categories) {
    m_showing = true;
    m_shownCategory = QString::fromStdString(row.category);
    m_shownRating = row.rating;
    m_shownTags = QString::fromStdString(row.tags);
    m_shownNote = QString::fromStdString(row.note);
    // Adding items to an empty combo box selects the first of them, so the text is set afterwards.
    // As the box is editable, a category that is not in the list is shown too.
    m_category->clear();
    m_category->addItems(categories);
    m_category->setCurrentText(m_shownCategory);
    m_rating->setValue(m_shownRating);
    m_tags->setText(m_shownTags);
    m_note->setPlainText(m_shownNote);
    setEnabled(true);
    m_showing = false;
}

// Also called at the end of the constructor, so the editor starts empty and disabled. Disabling
// can take the focus from a field, which is why m_showing comes down only after it.
void SoundMarksEditor::Clear() {
    m_showing = true;
    m_shownCategory.clear();
    m_shownRating = 0;
    m_shownTags.clear();
    m_shownNote.clear();
    m_category->clear();
    m_rating->setValue(0);
    m_tags->clear();
    m_note->clear();
    setEnabled(false);
    m_showing = false;
}
