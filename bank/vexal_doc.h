#pragma once
// The document of a bank window: one PatchBank, read from and written to bank files (the
// D50's internal-memory bulk dump exactly as it travels over MIDI: 136 DT1 packets, 36048
// bytes, whatever the extension), and the Download and Upload commands that exchange a whole
// bank with the instrument.
//
// The bank changes only through the document's edits, and each announces itself with
// BankChanged, saying which rows it touched; the list connects to that and redraws only those
// rows. So a loader or a command never has to remember to tell the list.
//
// The Edit commands and drags of a bank window change it through the edit calls below, each one
// step on the undo stack (BankEditCommand), so the modified flag follows the stack. A step keeps
// the rows selected on each side: its undo and redo announce them with the rows they change, and
// the list selects them, so the D50 plays the first.

#include "framework/document.h"
#include "model/patch_bank.h"

#include "bank/bank_change.h"
#include "bank/bank_edit_command.h"
#include "bank/bank_services.h"

#include <QObject>

#include <vector>

class CVexalDoc : public QObject, public Document {
    Q_OBJECT

public:
    explicit CVexalDoc(const BankServices& services);

    const PatchBank& Bank() const { return m_bank; }

    // The whole bank, reverb data included, replaced: a download, an import, the factory
    // presets. Every row counts as changed.
    void ReplaceBank(const PatchBank& bank);
    // The bank's patches replaced by records (the reverb data stay), no step made; only the rows
    // that differ count as changed.
    void ReplaceRecords(std::vector<PatchRecord> records);

    // Inserts patches at row as the step stepText ("Paste", "Drop", "Move") whose undo gives back
    // before: the bank as it was (for a move within the window, before its rows were taken out)
    // and its selection. The edit itself leaves nothing selected; a redo selects the patches
    // where they landed. Returns those rows.
    std::vector<int> InsertPatches(const QString& stepText, int row,
                                   const std::vector<PatchRecord>& patches,
                                   BankEditCommand::Side before);
    // Takes rows (ascending) out as the step stepText ("Cut", "Delete", "Move"), whose undo
    // selects selectedBefore again. With focusAfter the edit and its redo select and focus the
    // row that took the first one's place; without, they leave nothing selected.
    void RemovePatches(const QString& stepText, const std::vector<int>& rows,
                       std::vector<int> selectedBefore, bool focusAfter);
    // Takes rows (ascending) out without a step, focusing the row that took the first one's
    // place: a move's rows while its drag runs, which the drop makes a step or which go back.
    void TakeOutPatches(const std::vector<int>& rows);
    // A copy of record into slot (0..Count() - 1) in place of what is there, as the step stepText
    // ("Store to Bank"); the edit leaves the selection alone, its undo and redo select the slot.
    // Nothing happens for a slot out of range.
    void StorePatch(const QString& stepText, int slot, const PatchRecord& record);
    // The bank's patches replaced by records as the step stepText ("Sort", "Rename"), selected
    // (the rows selected now) kept selected on both sides; no step when nothing differs.
    // Returns whether a step was made.
    bool RewriteRecords(const QString& stepText, std::vector<PatchRecord> records,
                        const std::vector<int>& selected);
    // Makes the bank as it is now the step stepText from before: the rows a move took out,
    // once another window accepted them. It leaves nothing selected.
    void RecordAsStep(const QString& stepText, BankEditCommand::Side before);

    // An empty bank: 64 empty slots with the factory reverb data.
    bool OnNewDocument() override;
    // The save step with the bank Save dialog (file_DefExt, file_LastDir), after asking whether
    // to go on when patches after slot 88 would be lost.
    bool DoSave(const QString& path, bool replace = true) override;

    // The factory bank, titled "Factory Presets", without a path and not modified.
    void LoadFactoryPresets();
    // A bank the library kept (a D50 memory), titled as it is kept there, without a path and
    // not modified: it is safe in the library already. One whose reverb part is the built-in
    // placeholder says in its window that it was kept without its own.
    void LoadKeptBank(const QString& title, const PatchBank& bank);

    // A bank read from the D50 leaves the D50 playing what it played before the read: the list
    // plays no row when it is shown, focused or comes to the front, until the user chooses one
    // (a click, a key, the D50's remote keys).
    void SetLeavesInstrumentAlone(bool alone) { m_leavesInstrumentAlone = alone; }
    bool LeavesInstrumentAlone() const { return m_leavesInstrumentAlone; }

    // The bank's Download and Upload commands; each runs only while its MIDI device is open.
    void OnDownload();
    void OnUpload();

signals:
    void BankChanged(const BankChange& change);

protected:
    bool ReadFromBytes(const QByteArray& bytes) override;
    QByteArray WriteToBytes() override;
    qint64 FileSizeLimit() const override;

private:
    friend class BankEditCommand;
    // Undo and redo: the records into the bank, then the notice with the rows to select.
    void StoreRecords(std::vector<PatchRecord> records, std::vector<int> selected);
    void PushEdit(const QString& stepText, BankEditCommand::Side before,
                  BankEditCommand::Side after, std::vector<int> selectedByEdit);

    BankServices m_services;
    PatchBank m_bank;
    bool m_leavesInstrumentAlone = false;
};
