/*
 * Offers to send back the D50 patch that an interrupted transfer test left on disk.
 * OfferKeptOriginal() loads it, finds its ports again by name, asks, and writes through a
 * TransferCheck. The kept copy is released on two paths only, a confirmed write and Discard; the
 * other answers leave it alone, so the offer can be made again. UserKeptOriginal() names the
 * folder for both the test and this offer.
 */
#include "config/kept_original_offer.h"

#include "midi/finder/transfer_check.h"
#include "settings/settings.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

QString Shown(const KeptOriginal& kept) {
    return QString::fromStdString(kept.PatchPath().string());
}

// A port list that moved since the check (another client came or went) still has the port by
// its name; the number stands when the name is gone or was never kept.
int PortByName(const std::vector<std::string>& names, const std::string& name, int number) {
    if (name.empty()) {
        return number;
    }
    // With the names {"A", "B"}, a port kept as "B" with number 0 becomes 1. Of two ports with the
    // same name the first is taken.
    const auto at = std::find(names.begin(), names.end(), name);
    return at == names.end() ? number : static_cast<int>(at - names.begin());
}

void Say(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

// The folder depends on the application name, which has to be set before the call, or a patch kept
// earlier is looked for in another place.
KeptOriginal UserKeptOriginal() {
    return KeptOriginal(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .toStdString());
}

KeptOriginalAnswer OfferKeptOriginal(QWidget* parent, const D50Finder::BackendFactory& factory,
                                     KeptOriginal& kept) {
    if (!kept.Exists()) {
        return KeptOriginalAnswer::NoneKept;
    }
    const std::optional<KeptOriginal::Kept> patch = kept.Load();
    if (!patch || !factory) {
        Say(parent, QMessageBox::Warning,
            QStringLiteral("An interrupted Test Transfers left the file %1, which holds no patch "
                           "that Vexal can send. Open it as a patch, or move it away.")
                .arg(Shown(kept)));
        return KeptOriginalAnswer::Later;
    }
    FoundD50 target = patch->d50;
    {
        // Scoped so that this backend, needed only for its port names, is gone before the check
        // below is given the factory.
        const auto backend = factory();
        target.output = PortByName(backend->OutputDevices(), target.outputName, target.output);
        target.input = PortByName(backend->InputDevices(), target.inputName, target.input);
    }
    const QString where = target.outputName.empty()
                              ? QStringLiteral("MIDI channel %1").arg(target.Channel())
                              : QStringLiteral("\"%1\", MIDI channel %2")
                                    .arg(QString::fromStdString(target.outputName))
                                    .arg(target.Channel());

    QMessageBox box(QMessageBox::Question, QApplication::applicationName(),
                    QStringLiteral("Test Transfers ended before it could write the D50's patch "
                                   "back. The patch as it was is kept in %1.\n\nWrite it back to "
                                   "the D50 on %2 now?")
                        .arg(Shown(kept), where),
                    QMessageBox::NoButton, parent);
    QPushButton* writeBack = box.addButton(QStringLiteral("Write Back"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(writeBack);
    box.exec();
    if (box.clickedButton() == discard) {
        kept.Release();
        return KeptOriginalAnswer::Discarded;
    }
    // Later and closing the box both end here; only an explicit Write Back sends anything.
    if (box.clickedButton() != writeBack) {
        return KeptOriginalAnswer::Later;
    }

    TransferCheck check(factory, target, Settings::midi_IpDelay());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // WriteBack() runs on the UI thread, so the windows do not respond until it returns; hence the
    // wait cursor.
    const bool back = check.WriteBack(patch->patch);
    QApplication::restoreOverrideCursor();
    if (!back) {
        Say(parent, QMessageBox::Warning,
            QStringLiteral("The D50 did not read back the kept patch as it was. It stays kept "
                           "in %1: Vexal asks again at its next start, or open it as a patch to "
                           "send it.")
                .arg(Shown(kept)));
        return KeptOriginalAnswer::NotWrittenBack;
    }
    // Released only now that the write is confirmed: after a failure the kept copy is what the
    // next offer needs.
    kept.Release();
    Say(parent, QMessageBox::Information,
        QStringLiteral("The D50's patch is back as it was before Test Transfers."));
    return KeptOriginalAnswer::WrittenBack;
}
