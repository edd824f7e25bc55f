#pragma once
// The document of a bank window: one PatchBank, read from and written to bank files (the
// D50's internal-memory bulk dump exactly as it travels over MIDI: 136 DT1 packets, 36048
// bytes, whatever the extension), and the Download and Upload commands that exchange a whole
// bank with the instrument.

#include "framework/document.h"
#include "model/patch_bank.h"

#include "bank/bank_services.h"

struct BankChange;

class CVexalDoc : public Document {
public:
    explicit CVexalDoc(const BankServices& services);

    PatchBank bank;

    // An empty bank: 64 empty slots with the factory reverb data.
    bool OnNewDocument() override;
    // The save step with the bank Save dialog (file_DefExt, file_LastDir), after asking whether
    // to go on when patches after slot 88 would be lost.
    bool DoSave(const QString& path, bool replace = true) override;

    // Tells the bank list which rows changed.
    void AnnounceChange(const BankChange& change);

    // The factory bank, titled "Factory Presets", without a path and not modified.
    void LoadFactoryPresets();

    // The bank's Download and Upload commands; each runs only while its MIDI device is open.
    void OnDownload();
    void OnUpload();

protected:
    bool ReadFromBytes(const QByteArray& bytes) override;
    QByteArray WriteToBytes() override;
    qint64 FileSizeLimit() const override;

private:
    BankServices m_services;
};
