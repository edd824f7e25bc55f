/*
 * Apply writes an edit and pushes the marks on either side of it as one command. Undo and redo
 * then go through Put, which writes one of the two recorded sets back whole instead of running the
 * edit again. Both ways end in Changed with the ids concerned, and a failed Put ends in Failed
 * instead.
 */
#include "librarywin/marks_edits.h"

#include <QUndoCommand>

#include <exception>

class MarksCommand : public QUndoCommand {
public:
    MarksCommand(MarksEdits& edits, const QString& text, std::vector<SoundMarks> before,
                 std::vector<SoundMarks> after)
        : QUndoCommand(text), m_edits(edits), m_before(std::move(before)),
          m_after(std::move(after)) {}

    void undo() override { m_edits.Put(m_before); }
    void redo() override {
        // Pushed after the edit was written: the first redo has nothing to do.
        if (m_done) {
            m_edits.Put(m_after);
        }
        m_done = true;
    }

private:
    MarksEdits& m_edits;
    std::vector<SoundMarks> m_before;
    std::vector<SoundMarks> m_after;
    bool m_done = false;
};

MarksEdits::MarksEdits(Library& library, QObject* parent) : QObject(parent), m_library(library) {}

void MarksEdits::Apply(const std::vector<std::int64_t>& ids, const QString& text,
                       const std::function<void(SoundCatalogue&)>& edit) {
    SoundCatalogue catalogue(m_library);
    std::vector<SoundMarks> before = catalogue.MarksOf(ids);
    edit(catalogue);
    std::vector<SoundMarks> after = catalogue.MarksOf(ids);
    // An edit that leaves the marks as they were adds no step, so no Undo does nothing visible.
    // push takes ownership of the command and calls its redo at once.
    if (after != before) {
        m_stack.push(new MarksCommand(*this, text, std::move(before), std::move(after)));
    }
    emit Changed(ids);
}

void MarksEdits::Put(const std::vector<SoundMarks>& marks) {
    std::vector<std::int64_t> ids;
    for (const SoundMarks& mark : marks) {
        ids.push_back(mark.id);
    }
    // Undo and Redo are run by the stack, where nothing may be thrown.
    try {
        SoundCatalogue(m_library).Restore(marks);
    } catch (const std::exception&) {
        emit Failed(std::current_exception());
        return;
    }
    emit Changed(ids);
}
