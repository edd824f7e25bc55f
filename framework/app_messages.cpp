#include "framework/app_messages.h"

#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kApplicationName = QStringLiteral("Vexal");

AppMessages::Hooks& CurrentHooks() {
    static AppMessages::Hooks hooks;
    return hooks;
}

// The problem box shown now and the different texts that wait for it. UI thread only.
struct ProblemBoxes {
    std::optional<QString> shown;
    QList<std::pair<QString, AppMessages::WayOut>> waiting;
};

ProblemBoxes& Problems() {
    static ProblemBoxes problems;
    return problems;
}

void ShowProblem(const QString& text, const AppMessages::WayOut& way) {
    ProblemBoxes& problems = Problems();
    const bool waiting = std::any_of(problems.waiting.cbegin(), problems.waiting.cend(),
                                     [&text](const auto& entry) { return entry.first == text; });
    if (problems.shown == text || waiting) {
        return;
    }
    if (problems.shown) {
        // Called from inside the shown box's event loop: its turn comes when that box closes.
        problems.waiting.append({text, way});
        return;
    }
    problems.shown = text;
    AppMessages::WarningWithWayOut(nullptr, text, way);
    while (!problems.waiting.isEmpty()) {
        const auto next = problems.waiting.takeFirst();
        problems.shown = next.first;
        AppMessages::WarningWithWayOut(nullptr, next.first, next.second);
    }
    problems.shown.reset();
}

} // namespace

void AppMessages::Warning(QWidget* parent, const QString& text) {
    if (CurrentHooks().warning) {
        CurrentHooks().warning(parent, text);
        return;
    }
    QMessageBox::warning(parent, kApplicationName, text, QMessageBox::Ok);
}

void AppMessages::Information(QWidget* parent, const QString& text) {
    if (CurrentHooks().information) {
        CurrentHooks().information(parent, text);
        return;
    }
    if (CurrentHooks().warning) {
        CurrentHooks().warning(parent, text);
        return;
    }
    QMessageBox::information(parent, kApplicationName, text, QMessageBox::Ok);
}

bool AppMessages::WarningOffering(QWidget* parent, const QString& text, const QString& action) {
    if (CurrentHooks().warningOffering) {
        return CurrentHooks().warningOffering(parent, text, action);
    }
    if (CurrentHooks().warning) {
        CurrentHooks().warning(parent, text);
        return false;
    }
    QMessageBox box(QMessageBox::Warning, kApplicationName, text, QMessageBox::Ok, parent);
    QPushButton* way = box.addButton(action, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == way;
}

bool AppMessages::WarningWithWayOut(QWidget* parent, const QString& text, const WayOut& way) {
    if (way.action.isEmpty()) {
        Warning(parent, text);
        return false;
    }
    if (!WarningOffering(parent, text, way.action)) {
        return false;
    }
    if (way.chosen) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), way.chosen, Qt::QueuedConnection);
    }
    return true;
}

void AppMessages::ReportProblem(const QString& text, const WayOut& way) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        return;
    }
    if (QThread::currentThread() == application->thread()) {
        ShowProblem(text, way);
        return;
    }
    QMetaObject::invokeMethod(
        application, [text, way] { ShowProblem(text, way); }, Qt::QueuedConnection);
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

bool AppMessages::Confirm(QWidget* parent, const QString& question) {
    if (CurrentHooks().confirm) {
        return CurrentHooks().confirm(parent, question);
    }
    return QMessageBox::warning(parent, kApplicationName, question,
                                QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Ok;
}

bool AppMessages::Offer(QWidget* parent, const QString& question) {
    if (CurrentHooks().offer) {
        return CurrentHooks().offer(parent, question);
    }
    return QMessageBox::question(parent, kApplicationName, question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void AppMessages::SetHooks(Hooks hooks) {
    CurrentHooks() = std::move(hooks);
}
