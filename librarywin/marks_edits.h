#pragma once
// The Library window's edits of what the musician says of its sounds, each one step of its undo
// stack: the marks of the sounds an edit reaches are read before and after it, and Undo and
// Redo put the one or the other back. UI thread only.

#include "library/sound_catalogue.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <vector>

class MarksEdits : public QObject {
    Q_OBJECT

public:
    MarksEdits(Library& library, QObject* parent = nullptr);

    // Runs edit on the sounds ids as the step named text ("Rate 4", "Add Tag choir"); throws
    // what the library throws, leaving the stack as it was.
    void Apply(const std::vector<std::int64_t>& ids, const QString& text,
               const std::function<void(SoundCatalogue&)>& edit);

    QUndoStack& Stack() { return m_stack; }

signals:
    // The marks of these sounds changed (an edit, an undo, a redo).
    void Changed(const std::vector<std::int64_t>& ids);
    // An undo or redo could not be written; the problem in the library's words.
    void Failed(const std::exception_ptr& failure);

private:
    friend class MarksCommand;
    void Put(const std::vector<SoundMarks>& marks);

    Library& m_library;
    QUndoStack m_stack;
};
