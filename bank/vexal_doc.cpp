#include "bank/vexal_doc.h"

#include "bank/bank_filters.h"
#include "bank/bank_folder.h"
#include "bank/bank_loss_questions.h"
#include "bank/download_dialog.h"
#include "bank/read_memory_command.h"
#include "bank/upload_dialog.h"
#include "codec/dt1_codec.h"
#include "codec/file_layout.h"
#include "framework/document_frame.h"
#include "framework/file_dialogs.h"
#include "midi/midi_engine.h"
#include "model/factory_dump.h"
#include "model/patch_exchange.h"
#include "opener/document_opener.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <algorithm>
#include <vector>

namespace {

// The row that the focus moves to when rows from first on have been taken out of a bank of
// count rows; none for an empty bank.
std::vector<int> RowsAfterRemoval(int first, int count) {
    if (first < 0 || count == 0) {
        return {};
    }
    return {std::min(first, count - 1)};
}

} // namespace

CVexalDoc::CVexalDoc(const BankServices& services) : m_services(services) {
    OnCommand(cmd::kFileSave, [this] { DoFileSave(); });
    OnCommand(cmd::kFileSaveAs, [this] { DoSave(QString()); });
    OnCommand(
        cmd::kDownload, [this] { OnDownload(); },
        [this] { return m_services.engine.IsInputOpen(); });
    OnCommand(
        cmd::kUpload, [this] { OnUpload(); }, [this] { return m_services.engine.IsOutputOpen(); });
    OnCommand(
        cmd::kReadMemory, [this] { ReadMemoryIntoNewBank(m_services, Frame()); },
        [this] { return m_services.engine.IsInputOpen() && m_services.engine.IsOutputOpen(); });
}

bool CVexalDoc::OnNewDocument() {
    // No BankChanged here: the list reads the whole bank in its view's OnInitialUpdate.
    m_bank.InitEmpty();
    return Document::OnNewDocument();
}

bool CVexalDoc::ReadFromBytes(const QByteArray& bytes) {
    // A file of exactly a bulk dump's length is a bank, read at the dump's fixed positions, so
    // dumps recorded by other System Exclusive tools open as they are. One whose D50 packets
    // would read shifted there (a packet cut short, then the rest) goes to the import question
    // instead, which places every packet by its address and keeps the file as it is.
    const std::span<const std::uint8_t> dump(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()),
        static_cast<std::size_t>(bytes.size()));
    if (!dt1::ReadsAsBankFile(dump)) {
        return false;
    }
    m_bank.LoadDump(dump.data());
    return true;
}

qint64 CVexalDoc::FileSizeLimit() const {
    return static_cast<qint64>(dt1::kBankDumpSize);
}

QByteArray CVexalDoc::WriteToBytes() {
    const BankImage image = m_bank.MakeImage();
    // The device id follows the current channel setting, so one bank saved under two channels can
    // give different bytes.
    const std::vector<std::uint8_t> dump = dt1::Packetize(
        image.data(), image.size(), dt1::DeviceIdForChannel(Settings::midi_D50Channel()),
        dt1::kInternalMemoryAddress);
    return QByteArray(reinterpret_cast<const char*>(dump.data()),
                      static_cast<qsizetype>(dump.size()));
}

bool CVexalDoc::DoSave(const QString& path, bool replace) {
    // Asked before the file dialog, so that a user who cancels has chosen no file in vain.
    if (!ConfirmSaveLosingPatches(Frame(), m_bank)) {
        return false;
    }
    // A known path skips the file dialog but not the question above.
    if (!path.isEmpty()) {
        return Document::DoSave(path, replace);
    }
    FileDialogRequest request;
    request.parent = Frame();
    request.filter = BuildSaveFilter();
    request.defaultExtension = Settings::file_DefExt();
    request.initialFileName = Title();
    const auto chosen = FileDialogs::SaveIn(kBankFolder, request);
    if (!chosen) {
        return false;
    }
    // The write goes to a temporary file renamed into place, so a failure leaves any file of
    // that name as it was; there is no partial file to remove.
    return Document::DoSave(*chosen, replace);
}

void CVexalDoc::ReplaceBank(const PatchBank& bank) {
    // Read before the assignment overwrites it; going from 70 patches to 64 reports AllRows(70,
    // 64).
    const int oldCount = m_bank.Count();
    m_bank = bank;
    emit BankChanged(BankChange::AllRows(oldCount, m_bank.Count()));
}

void CVexalDoc::ReplaceRecords(std::vector<PatchRecord> records) {
    // Compared before the move, while both lists are still intact.
    const BankChange change = BankChange::Between(m_bank.records, records);
    m_bank.records = std::move(records);
    emit BankChanged(change);
}

void CVexalDoc::StoreRecords(std::vector<PatchRecord> records, std::vector<int> selected) {
    BankChange change = BankChange::Between(m_bank.records, records);
    change.selected = std::move(selected);
    m_bank.records = std::move(records);
    emit BankChanged(change);
}

void CVexalDoc::PushEdit(const QString& stepText, BankEditCommand::Side before,
                         BankEditCommand::Side after, std::vector<int> selectedByEdit) {
    UndoStack().push(new BankEditCommand(*this, stepText, std::move(before), std::move(after),
                                         std::move(selectedByEdit)));
}

std::vector<int> CVexalDoc::InsertPatches(const QString& stepText, int row,
                                          const std::vector<PatchRecord>& patches,
                                          BankEditCommand::Side before) {
    PatchBank edited = m_bank;
    exchange::InsertPatches(edited, row, patches);
    std::vector<int> landed;
    for (std::size_t j = 0; j < patches.size(); ++j) {
        landed.push_back(row + static_cast<int>(j));
    }
    PushEdit(stepText, std::move(before), {std::move(edited.records), landed}, {});
    return landed;
}

void CVexalDoc::StorePatch(const QString& stepText, int slot, const PatchRecord& record) {
    if (slot < 0 || slot >= m_bank.Count()) {
        return;
    }
    std::vector<PatchRecord> edited = m_bank.records;
    edited[static_cast<std::size_t>(slot)] = record;
    PushEdit(stepText, {m_bank.records, {slot}}, {std::move(edited), {slot}}, {});
}

void CVexalDoc::RemovePatches(const QString& stepText, const std::vector<int>& rows,
                              std::vector<int> selectedBefore, bool focusAfter) {
    PatchBank edited = m_bank;
    const int first = exchange::RemoveRows(edited, rows);
    std::vector<int> selectedAfter =
        focusAfter ? RowsAfterRemoval(first, edited.Count()) : std::vector<int>{};
    PushEdit(stepText, {m_bank.records, std::move(selectedBefore)},
             {std::move(edited.records), selectedAfter}, selectedAfter);
}

void CVexalDoc::TakeOutPatches(const std::vector<int>& rows) {
    PatchBank edited = m_bank;
    const int first = exchange::RemoveRows(edited, rows);
    StoreRecords(std::move(edited.records), RowsAfterRemoval(first, edited.Count()));
}

bool CVexalDoc::RewriteRecords(const QString& stepText, std::vector<PatchRecord> records,
                               const std::vector<int>& selected) {
    const BankChange change = BankChange::Between(m_bank.records, records);
    if (change.removed == 0 && change.inserted == 0) {
        return false;
    }
    PushEdit(stepText, {m_bank.records, selected}, {std::move(records), selected}, selected);
    return true;
}

void CVexalDoc::RecordAsStep(const QString& stepText, BankEditCommand::Side before) {
    PushEdit(stepText, std::move(before), {m_bank.records, {}}, {});
}

void CVexalDoc::LoadFactoryPresets() {
    PatchBank factory;
    factory.LoadFactory();
    SetTitle(QStringLiteral("Factory Presets"));
    ReplaceBank(factory);
}

void CVexalDoc::LoadKeptBank(const QString& title, const PatchBank& bank) {
    SetTitle(title);
    ReplaceBank(bank);
    // A memory the library kept carries the D50's own reverb part; the placeholder stands in
    // only for one kept before the library kept reverb parts, which the window says while open.
    if (IsPlaceholderReverb(m_bank.reverb) && Frame()) {
        const QString note = QStringLiteral(
            "Kept without its reverb part: the built-in placeholder stands in its place, and "
            "Upload asks before it overwrites the D50's reverb types 17-32.");
        Frame()->SetIdleMessage(note);
        Frame()->SetMessageText(note);
    }
}

void CVexalDoc::OnDownload() {
    std::vector<std::uint8_t> received(dt1::kBankDumpSize);
    DownloadDialog dialog(m_services.engine, m_services.receivers, received, Frame());
    dialog.SetNoAnswerWayOut(m_services.findD50);
    dialog.SetStandInPanel(m_services.standInPanel);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    auto* downloaded = m_services.opener.OpenBank();
    if (!downloaded) {
        return;
    }
    PatchBank bank = downloaded->Bank();
    bank.LoadDump(received.data());
    downloaded->ReplaceBank(bank);
    if (m_services.keepDownload) {
        m_services.keepDownload(downloaded->Bank(), downloaded->Frame());
    }
}

void CVexalDoc::OnUpload() {
    UploadDialog dialog(m_services.engine, m_services.receivers, m_bank, Frame());
    dialog.SetNoAnswerWayOut(m_services.findD50);
    dialog.SetStandInPanel(m_services.standInPanel);
    dialog.exec();
}
