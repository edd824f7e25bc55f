#pragma once
// The count of every sound a search finds, made on a thread of its own with a Library object of
// its own (one per thread): a search that matches most of a large library is counted in tens of
// milliseconds, which the window's first page does not wait for. Only the latest count asked
// for is delivered, on the UI thread, through the callback; one asked for again before the
// last arrived stops the last where it stands. None is delivered once the counter is destroyed.
//
// Threads: the constructor, Count, Forget and the destructor run on the UI thread; the counts
// run on the counter's thread, which takes each request under the lock and posts its answer.

#include "library/library.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class LibraryCounter : public QObject {
public:
    // count is the sounds found; problem is not empty when the library failed instead.
    using Delivered = std::function<void(std::int64_t count, const QString& problem)>;

    LibraryCounter(std::string databasePath, Delivered delivered, QObject* parent = nullptr);
    // Stops the count running and waits for the thread.
    ~LibraryCounter() override;

    // Counts query, in place of any count asked for before and not yet delivered.
    void Count(SearchQuery query);
    // No count asked for before is delivered.
    void Forget();
    // A count was asked for and is not delivered yet.
    bool IsCounting() const { return m_counting; }

private:
    void Run();
    // Under m_lock: the count running, if any, is stopped.
    void InterruptLocked();

    const std::string m_databasePath;
    Delivered m_delivered;
    // UI thread only: the serial of the count whose answer is wanted.
    std::uint64_t m_wanted = 0;
    bool m_counting = false;

    std::mutex m_lock; // guards everything below
    std::condition_variable m_asked;
    std::optional<SearchQuery> m_request;
    std::uint64_t m_requestSerial = 0;
    std::uint64_t m_runningSerial = 0;
    Library* m_library = nullptr; // the thread's own, while it is open
    bool m_stopping = false;
    std::thread m_thread;
};
