#pragma once
// An edit that came from the instrument's side (its panel, a hardware programmer on its input)
// as one undo step of a patch document. The document takes the D50's bytes without sending
// them back: the D50 has them already, and an echo would fight a knob still turning. Undo and
// redo are the user's own steps in Vexal and go to the D50 as any edit does, so the instrument
// keeps playing what the window shows.
//
// The edits of one burst (a session key, as a value editor's writes have) merge into one step,
// whatever bytes each touched: a knob turned on a programmer, or the two packets of a patch the
// D50 sends when one is chosen on its panel.

#include "model/patch_record.h"

#include <QUndoCommand>

#include <array>
#include <cstdint>

class CEditD50Doc;

class InstrumentEditCommand : public QUndoCommand {
public:

    InstrumentEditCommand(CEditD50Doc& document, const QString& text, const d50::PatchData& before,
                          const d50::PatchData& after, int session);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Store(const d50::PatchData& bytes, bool toEditBuffer);

    CEditD50Doc& m_document;
    d50::PatchData m_before;
    d50::PatchData m_after;
    int m_session;
    bool m_arrived = false; // the first redo stores what the D50 already plays
};
