#include "bank/bank_import.h"

#include "bank/vexal_doc.h"
#include "codec/count_text.h"
#include "files/bounded_file.h"
#include "framework/app_messages.h"
#include "model/imported_bank.h"
#include "model/slot_number.h"
#include "opener/document_opener.h"

#include <QFileInfo>
#include <QStringList>

#include <new>
#include <string>

namespace {

QString Plural(int count, const char* one, const char* many) {
    return QString::fromStdString(CountText(count, one, many));
}

} // namespace

D50FileRead ReadD50File(const QString& path) {
    D50FileRead result;
    try {
        const FileReadResult read = ReadBoundedFile(path, kLargestImportFile);
        if (read.status != FileReadStatus::Ok) {
            return result;
        }
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(read.bytes.constData()),
            static_cast<std::size_t>(read.bytes.size()));
        result.layout = dt1::LayoutOf(bytes);
        d50::Contents contents = d50::Read(bytes);
        if (contents.PatchCount() > 0) {
            result.contents = std::move(contents);
        }
    } catch (const std::bad_alloc&) {
        result.contents.reset();
        result.problem = QStringLiteral("There is not enough memory to read %1.")
                             .arg(QFileInfo(path).fileName());
    }
    return result;
}

QString ImportQuestion(const QString& path, int patches) {
    // A dump from another program is still D50 data; only its layout differs from a bank file's.
    return QStringLiteral("%1 holds %2 in another layout. Import %3 into a new bank?")
        .arg(QFileInfo(path).fileName(), Plural(patches, "D50 patch", "D50 patches"),
             QLatin1String(patches == 1 ? "it" : "them"));
}

Document* ImportIntoNewBank(DocumentOpener& opener, QWidget* parent, const QString& path,
                            const d50::Contents& contents) {
    auto* document = opener.OpenBank();
    if (!document) {
        return nullptr;
    }
    const ImportedBank imported = ImportBank(contents);
    document->ReplaceBank(imported.bank);
    document->SetTitle(QFileInfo(path).completeBaseName());
    // Not saved anywhere yet: closing asks, and Save asks for a name.
    document->SetModifiedFlag();

    QStringList notes;
    if (!imported.damagedSlots.empty()) {
        const QString labels = QString::fromStdString(SlotLabels(imported.damagedSlots));
        notes.append(imported.damagedSlots.size() == 1
                         ? QStringLiteral("Patch %1 did not arrive whole in the file; its slot "
                                          "is empty.")
                               .arg(labels)
                         : QStringLiteral("Patches %1 did not arrive whole in the file; their "
                                          "slots are empty.")
                               .arg(labels));
    }
    if (imported.factoryReverb) {
        notes.append(QStringLiteral(
            "The file holds no complete reverb part; the bank has the factory one."));
    }
    if (imported.memoryDumps > 1) {
        notes.append(QStringLiteral("The file dumps the D50's memory %1 times; the first dump's "
                                    "patches keep their slots, the later ones' fill the free "
                                    "slots.")
                         .arg(imported.memoryDumps));
    }
    const std::string reverbWarning = ReverbWarningOnMove(
        ReverbSourceOf(contents, QFileInfo(path).fileName().toStdString()), imported.bank.reverb,
        PatchesAt(imported.bank, imported.placedSlots), "here");
    if (!reverbWarning.empty()) {
        notes.append(QString::fromStdString(reverbWarning));
    }
    if (imported.leftOver > 0) {
        notes.append(QStringLiteral("%1 found no free slot and were left out.")
                         .arg(Plural(imported.leftOver, "patch", "patches")));
    }
    if (!notes.isEmpty()) {
        notes.prepend(
            QStringLiteral("Imported %1 from %2.")
                .arg(Plural(imported.patches, "patch", "patches"), QFileInfo(path).fileName()));
        // Only a patch that stayed behind is a fault; the rest is news of an import that went
        // as asked.
        // A patch left behind, or one that will sound different here, is a warning; an import
        // that only reports what it found is not.
        const bool lost = !imported.damagedSlots.empty() || imported.leftOver > 0;
        (lost || !reverbWarning.empty() ? AppMessages::Warning : AppMessages::Information)(
            parent, notes.join(QLatin1Char('\n')));
    }
    return document;
}
