#pragma once
// The document of a patch window: the 448 bytes of one D50 patch, outside any bank, read from
// and written to patch files (the patch as the two DT1 packets that load it into the D50's
// temporary patch, 468 bytes, whatever the extension). UI thread only.
//
// Every edit is a step on the undo stack (PatchEditCommand), so the modified flag follows the
// stack. Whatever an edit, an undo or a redo changes also goes into the engine's EditBuffer (the
// bytes that change, not the unchanged ones around them), so the instrument plays what the
// window shows, and is announced with PatchChanged: the views
// relabel only those bytes, open value editors show their byte again.
//
// Compare plays the patch as it was last opened or saved (a new patch: as it was made) while it
// is on; edits are refused meanwhile, and turning it off plays the edited patch again.

#include "editor/patch_change.h"
#include "framework/document.h"
#include "model/patch_record.h"
#include "model/reverb_names.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

class EditBufferWriter;

class CEditD50Doc : public QObject, public Document {
    Q_OBJECT

public:
    // Writes that make a step of their own.
    static constexpr int kNoSession = 0;

    explicit CEditD50Doc(EditBufferWriter& editBuffer);

    // The byte at index 0..447 read as a signed 8-bit number.
    int GetByte(int index) const;
    // Stores the low 8 bits of value: a step named by the parameter ("Cutoff Frequency"). The
    // writes of one editor session (a key from PatchEditCommand::NewSession) merge into one
    // step. A value equal to the stored one makes no step but still goes to the EditBuffer.
    void SetByte(int index, int value, int session = kNoSession);
    // The name of length codes at index, trailing blanks removed.
    QString GetText(int index, int length) const;
    // The name code of text, cut or padded with blanks to length bytes, as SetByte does.
    void SetText(int index, int length, const QString& text, int session = kNoSession);
    // A step named stepText ("Paste", "Randomize") that stores bytes from first on; writes of
    // one session to the same run merge as SetByte's do.
    void EditBytes(const QString& stepText, int first, std::span<const std::uint8_t> bytes,
                   int session = kNoSession);
    // Bytes from first on as the D50 reports them changed on its side (its panel, a programmer
    // on its input): a step named stepText that is not sent back; the edits of one session
    // merge into one step, whatever bytes each touched. Refused, as any edit, while comparing.
    void TakeInstrumentEdit(const QString& stepText, int first, std::span<const std::uint8_t> bytes,
                            int session);
    // The patch the document starts from (a bank slot opened in a window): no step, the
    // modified flag and the EditBuffer left alone; Compare compares with it.
    void SetPatch(const std::uint8_t* bytes);
    // The bank slot the patch was opened from, for Store to Bank's first choice: the bank by
    // its identity (its PatchBank's address, never read through) and the slot; none for a patch
    // of no bank. A copy: the window never writes to the bank by itself.
    struct BankOrigin {
        const void* bank = nullptr;
        int slot = -1;
    };
    void SetBankOrigin(BankOrigin origin) { m_bankOrigin = origin; }
    BankOrigin Origin() const { return m_bankOrigin; }
    // The reverb part of the bank the patch was opened from: the tree names the reverb types
    // 17-32 as that bank plays them. Until then, as a new bank would (ReverbNamesOutsideAnyBank).
    void SetBankReverb(ReverbPart reverb);
    const ReverbNames& Reverbs() const { return m_reverbNames; }

    // text in the D50's name code, one byte per character, cut or padded to length.
    static void EncodeText(const QString& text, int length, std::uint8_t* out);

    const d50::PatchData& Bytes() const { return m_bytes; }
    // The whole patch into the EditBuffer at offset 0: the D50 plays this document.
    void SendToEditBuffer() const;

    bool IsComparing() const { return m_comparing; }
    // On: the D50 plays the saved patch; off: the edited one again.
    void SetComparing(bool comparing);
    const d50::PatchData& SavedBytes() const { return m_savedBytes; }

    bool OnNewDocument() override;
    bool OnSaveDocument(const QString& path) override;
    // The save step with the patch dialog (file_LastPatchDir).
    bool DoSave(const QString& path, bool replace = true) override;

signals:
    void PatchChanged(const PatchChange& change);
    void ComparingChanged(bool comparing);

protected:
    bool ReadFromBytes(const QByteArray& bytes) override;
    QByteArray WriteToBytes() override;
    qint64 FileSizeLimit() const override;

private:
    friend class PatchEditCommand;
    friend class InstrumentEditCommand;
    // Undo and redo: the bytes into the document and (unless the D50 has them already) the
    // EditBuffer, then the notice.
    void StoreBytes(int first, std::span<const std::uint8_t> bytes, bool toEditBuffer = true);
    void PushEdit(const QString& stepText, int first, std::span<const std::uint8_t> bytes,
                  int session);
    void MakeSavedState();

    EditBufferWriter& m_editBuffer;
    d50::PatchData m_bytes{};
    d50::PatchData m_savedBytes{};
    bool m_comparing = false;
    ReverbNames m_reverbNames;
    BankOrigin m_bankOrigin;
};
