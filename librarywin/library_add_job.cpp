#include "librarywin/library_add_job.h"

#include "library/library.h"
#include "library/library_sentence.h"

#include <QMetaObject>

#include <exception>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kProgressInterval{50};

} // namespace

LibraryAddJob::LibraryAddJob(std::string databasePath, std::vector<std::string> paths,
                             Callbacks callbacks, QObject* parent)
    : QObject(parent), m_callbacks(std::move(callbacks)) {
    m_thread = std::thread([this, databasePath = std::move(databasePath),
                            paths = std::move(paths)] { Run(databasePath, paths); });
}

LibraryAddJob::~LibraryAddJob() {
    m_cancelled = true;
    m_thread.join();
    // Calls the thread posted and nobody delivered yet go with this object: Qt drops the queued
    // calls of a context object that is destroyed.
}

void LibraryAddJob::PostProgress(const AddProgress& progress) {
    const auto now = std::chrono::steady_clock::now();
    if (progress.filesDone < progress.filesTotal && now - m_lastPosted < kProgressInterval) {
        return;
    }
    m_lastPosted = now;
    QMetaObject::invokeMethod(
        this,
        [this, progress] {
            if (m_callbacks.progress) {
                m_callbacks.progress(progress);
            }
        },
        Qt::QueuedConnection);
}

void LibraryAddJob::Run(const std::string& databasePath, const std::vector<std::string>& paths) {
    AddReport report;
    QString problem;
    try {
        Library library(databasePath);
        AddHooks hooks;
        hooks.progress = [this](const AddProgress& progress) { PostProgress(progress); };
        hooks.cancelled = [this] { return m_cancelled.load(); };
        report = AddToLibrary(library, paths, hooks);
    } catch (const std::exception& error) {
        problem = QString::fromStdString(UserSentence(databasePath, error));
    }
    report.cancelled = report.cancelled || m_cancelled;
    QMetaObject::invokeMethod(
        this,
        [this, report = std::move(report), problem] {
            if (m_callbacks.finished) {
                m_callbacks.finished(report, problem);
            }
        },
        Qt::QueuedConnection);
}
