#include "librarywin/library_counter.h"

#include "library/library_sentence.h"

#include <QMetaObject>

#include <exception>
#include <memory>
#include <utility>

LibraryCounter::LibraryCounter(std::string databasePath, Delivered delivered, QObject* parent)
    : QObject(parent), m_databasePath(std::move(databasePath)), m_delivered(std::move(delivered)) {
    m_thread = std::thread([this] { Run(); });
}

LibraryCounter::~LibraryCounter() {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        InterruptLocked();
    }
    m_asked.notify_one();
    m_thread.join();
    // Answers the thread posted and nobody delivered yet go with this object: Qt drops the
    // queued calls of a context object that is destroyed.
}

void LibraryCounter::Count(SearchQuery query) {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_request = std::move(query);
        m_wanted = ++m_requestSerial;
        InterruptLocked();
    }
    m_counting = true;
    m_asked.notify_one();
}

void LibraryCounter::Forget() {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_request.reset();
    m_wanted = ++m_requestSerial;
    m_counting = false;
    InterruptLocked();
}

void LibraryCounter::InterruptLocked() {
    // A statement not begun yet when this is called is not stopped; its answer is refused when
    // it arrives, as it is not the one wanted.
    if (m_library != nullptr && m_runningSerial != 0) {
        m_library->Interrupt();
    }
}

void LibraryCounter::Run() {
    std::unique_ptr<Library> library;
    for (;;) {
        SearchQuery query;
        std::uint64_t serial = 0;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_asked.wait(lock, [this] { return m_stopping || m_request; });
            if (m_stopping) {
                break;
            }
            query = *std::move(m_request);
            m_request.reset();
            serial = m_runningSerial = m_requestSerial;
        }
        std::int64_t count = 0;
        QString problem;
        try {
            if (!library) {
                library = std::make_unique<Library>(m_databasePath);
                const std::lock_guard<std::mutex> lock(m_lock);
                m_library = library.get();
            }
            count = library->Count(query);
        } catch (const std::exception& error) {
            problem = QString::fromStdString(UserSentence(m_databasePath, error));
        }
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_runningSerial = 0;
        }
        QMetaObject::invokeMethod(
            this,
            [this, serial, count, problem] {
                if (serial != m_wanted) {
                    return;
                }
                m_counting = false;
                if (m_delivered) {
                    m_delivered(count, problem);
                }
            },
            Qt::QueuedConnection);
    }
    const std::lock_guard<std::mutex> lock(m_lock);
    m_library = nullptr;
}
