#pragma once
// The document of a patch window: the 448 bytes of one D50 patch, outside any bank, read from
// and written to patch files (the patch as the two DT1 packets that load it into the D50's
// temporary patch, 468 bytes, whatever the extension). Every edit also goes into the engine's
// EditBuffer, so the instrument plays what the window shows. UI thread only.

#include "app/framework/document.h"
#include "model/patch_record.h"

#include <QString>

#include <array>
#include <cstdint>

class EditBufferWriter;

class CEditD50Doc : public Document {
public:
    using PatchBytes = std::array<std::uint8_t, kPatchSize>;

    explicit CEditD50Doc(EditBufferWriter& editBuffer);

    // The byte at index 0..447 read as a signed 8-bit number.
    int GetByte(int index) const;
    // Stores the low 8 bits of value, marks the document modified and sends the byte to the
    // EditBuffer. Views are not refreshed: the caller relabels the leaf.
    void SetByte(int index, int value);
    // The name of length codes at index, trailing blanks removed.
    QString GetText(int index, int length) const;
    // The name code of text, cut or padded with blanks to length bytes, into the document and
    // the EditBuffer; marks the document modified. Views are not refreshed.
    void SetText(int index, int length, const QString& text);
    // A whole patch: every view shows it again. The modified flag and the EditBuffer are left
    // alone; callers that want the D50 to follow write the bytes themselves.
    void SetPatch(const std::uint8_t* bytes);

    const PatchBytes& Bytes() const { return m_bytes; }
    // The whole patch into the EditBuffer at offset 0: the D50 plays this document.
    void SendToEditBuffer() const;

    bool OnNewDocument() override;
    // The save step with the patch dialog (file_LastPatchDir).
    bool DoSave(const QString& path, bool replace = true) override;

protected:
    bool ReadFromBytes(const QByteArray& bytes) override;
    QByteArray WriteToBytes() override;
    qint64 FileSizeLimit() const override;

private:
    EditBufferWriter& m_editBuffer;
    PatchBytes m_bytes{};
};
