#pragma once
// The part of the Library window's details pane where the musician says what the current sound
// is to them: a category of their own (from the list, or a new one), a rating, tags ("choir,
// film") and a note. Each field reports its edit when it is done (Enter or leaving it); showing
// a sound reports nothing. UI thread only.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
struct SoundRow;

class SoundMarksEditor : public QWidget {
    Q_OBJECT

public:
    explicit SoundMarksEditor(QWidget* parent = nullptr);

    void ShowSound(const SoundRow& row, const QStringList& categories);
    void Clear();

    QComboBox* CategoryField() const { return m_category; }
    QSpinBox* RatingField() const { return m_rating; }
    QLineEdit* TagsField() const { return m_tags; }
    QPlainTextEdit* NoteField() const { return m_note; }

signals:
    void CategoryEdited(const QString& category);
    void RatingEdited(int rating);
    void TagsEdited(const QString& tags);
    void NoteEdited(const QString& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_category = nullptr;
    QSpinBox* m_rating = nullptr;
    QLineEdit* m_tags = nullptr;
    QPlainTextEdit* m_note = nullptr;
    // What each field showed, so that leaving one unchanged reports nothing.
    QString m_shownCategory;
    int m_shownRating = 0;
    QString m_shownTags;
    QString m_shownNote;
    bool m_showing = false;
};
