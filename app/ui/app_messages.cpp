#include "app/ui/app_messages.h"

#include <QMessageBox>

namespace {

const QString kApplicationName = QStringLiteral("Vexal");

AppMessages::Hooks& CurrentHooks() {
    static AppMessages::Hooks hooks;
    return hooks;
}

} // namespace

void AppMessages::Warning(QWidget* parent, const QString& text) {
    if (CurrentHooks().warning) {
        CurrentHooks().warning(parent, text);
        return;
    }
    QMessageBox::warning(parent, kApplicationName, text, QMessageBox::Ok);
}

SaveAnswer AppMessages::AskSaveChanges(QWidget* parent, const QString& documentTitle) {
    const QString question = QStringLiteral("Save changes to %1?").arg(documentTitle);
    if (CurrentHooks().saveQuestion) {
        return CurrentHooks().saveQuestion(parent, question);
    }
    const auto answer = QMessageBox::question(
        parent, kApplicationName, question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        return SaveAnswer::Yes;
    }
    return answer == QMessageBox::No ? SaveAnswer::No : SaveAnswer::Cancel;
}

void AppMessages::SetHooks(Hooks hooks) {
    CurrentHooks() = std::move(hooks);
}
