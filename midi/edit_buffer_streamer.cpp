#include "midi/edit_buffer_streamer.h"

#include "midi/midi_transport.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// The streaming period in whole milliseconds for a stored update frequency. The configuration
// page keeps it within 1..10; a value stored from elsewhere below 1 counts as 1 (and no
// division by zero), one above 1000 as 1000, since its period would round down to 0 ms and the
// worker would spin holding the EditBuffer lock.
int StreamingPeriodMs(int frequency) {
    return 1000 / std::clamp(frequency, 1, 1000);
}

} // namespace

EditBufferStreamer::EditBufferStreamer(MidiTransport& transport) : m_transport(transport) {
    m_editBuffer.fill(kUnchanged);
    ApplyOptions(MidiOptions{});
}

EditBufferStreamer::~EditBufferStreamer() {
    RequestStop();
    Join();
}

void EditBufferStreamer::ApplyOptions(const MidiOptions& options) {
    m_periodMs = StreamingPeriodMs(options.updateFrequency);
}

void EditBufferStreamer::Start() {
    {
        std::lock_guard lock(m_editMutex);
        m_editBuffer.fill(kUnchanged);
    }
    {
        std::lock_guard lock(m_workerMutex);
        m_workerStop = false;
    }
    m_worker = std::thread(&EditBufferStreamer::WorkerLoop, this);
    m_running = true;
}

void EditBufferStreamer::RequestStop() {
    {
        std::lock_guard lock(m_workerMutex);
        m_workerStop = true;
    }
    m_workerCv.notify_all();
}

void EditBufferStreamer::Join() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_running = false;
}

void EditBufferStreamer::SuspendStreaming() {
    std::unique_lock lock(m_workerMutex);
    ++m_suspendCount;
    // A cycle under way sends what it scanned first: once this returns the worker sends
    // nothing, so a bank sent next finds no chain of the worker's running or joining it.
    m_workerCv.wait(lock, [this] { return !m_cycling && !m_flushing; });
}

void EditBufferStreamer::SendPendingNow() {
    {
        const std::lock_guard lock(m_workerMutex);
        if (m_suspendCount > 0 || m_workerStop || !m_running) {
            return;
        }
        m_flushing = true;
    }
    {
        const std::lock_guard edit(m_editMutex);
        StreamCycle();
    }
    {
        const std::lock_guard lock(m_workerMutex);
        m_flushing = false;
    }
    m_workerCv.notify_all();
}

void EditBufferStreamer::ResumeStreaming() {
    {
        std::lock_guard lock(m_workerMutex);
        if (m_suspendCount == 0) {
            return;
        }
        --m_suspendCount;
    }
    m_workerCv.notify_all();
}

int EditBufferStreamer::WriteEditBuffer(const std::uint8_t* bytes, std::size_t length,
                                        std::size_t offset) {
    if (offset > kPatchSize || length > kPatchSize - offset) {
        return 0;
    }
    std::lock_guard lock(m_editMutex);
    if (length > 0) {
        std::memcpy(m_editBuffer.data() + offset, bytes, length);
    }
    return 1;
}

void EditBufferStreamer::WorkerLoop() {
    std::unique_lock lock(m_workerMutex);
    for (;;) {
        // A suspension is waited out here, without the EditBuffer lock, so writers never block
        // behind an upload.
        m_workerCv.wait(lock, [this] { return m_workerStop || m_suspendCount == 0; });
        if (m_workerStop) {
            return;
        }
        m_cycling = true;
        lock.unlock();
        int period = 0;
        {
            std::lock_guard edit(m_editMutex);
            period = StreamCycle();
        }
        lock.lock();
        m_cycling = false;
        m_workerCv.notify_all();
        m_workerCv.wait_for(lock, std::chrono::milliseconds(period),
                            [this] { return m_workerStop; });
    }
}

int EditBufferStreamer::StreamCycle() {
    const int period = m_periodMs;
    std::size_t runStart = kPatchSize; // none
    for (std::size_t i = 0; i < kPatchSize; ++i) {
        if (m_editBuffer[i] != kUnchanged) {
            if (runStart == kPatchSize) {
                runStart = i;
            }
        } else if (runStart != kPatchSize) {
            m_transport.Send(kNoReceiver, m_editBuffer.data() + runStart, i - runStart,
                             static_cast<std::uint32_t>(runStart));
            runStart = kPatchSize;
        }
    }
    if (runStart != kPatchSize) {
        m_transport.Send(kNoReceiver, m_editBuffer.data() + runStart, kPatchSize - runStart,
                         static_cast<std::uint32_t>(runStart));
    }
    m_editBuffer.fill(kUnchanged);
    return period;
}

int EditBufferStreamer::SuspensionCount() const {
    std::lock_guard lock(m_workerMutex);
    return m_suspendCount;
}

bool EditBufferStreamer::IsRunning() const {
    return m_running;
}
