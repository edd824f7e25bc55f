#pragma once
// An add of files and folders to the library on a thread of its own, with a Library object of
// its own (one per thread): WAL lets the window go on reading while batches are committed, and
// the rest of the program stays usable. Progress and the end are delivered on the UI thread
// through the callbacks; none is called once the job is destroyed.
//
// Threads: the constructor, Cancel and the destructor run on the UI thread; the add runs on the
// job's thread, which reads only the atomic cancel flag and posts everything else.

#include "library/library_adder.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class LibraryAddJob : public QObject {
public:
    struct Callbacks {
        std::function<void(const AddProgress& progress)> progress;
        // report.files is what was done; problem is not empty when the add itself failed (the
        // library could not be written).
        std::function<void(const AddReport& report, const QString& problem)> finished;
    };

    LibraryAddJob(std::string databasePath, std::vector<std::string> paths, Callbacks callbacks,
                  QObject* parent = nullptr);
    // Cancels and waits: a cancelled add commits what it read and stops after the file it reads.
    ~LibraryAddJob() override;

    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }

private:
    void Run(const std::string& databasePath, const std::vector<std::string>& paths);
    void PostProgress(const AddProgress& progress);

    Callbacks m_callbacks;
    std::atomic<bool> m_cancelled{false};
    // Job thread only: progress is posted at most this often, so thousands of small files do not
    // flood the UI thread's queue.
    std::chrono::steady_clock::time_point m_lastPosted{};
    std::thread m_thread;
};
