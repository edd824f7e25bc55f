#pragma once
// The EditBuffer, a copy of the D50's temporary patch in which only changed bytes are set, and
// the worker that sends its changed runs to the instrument every streaming period.
//
// Thread contract
// ---------------
// UI thread: Start, RequestStop, Join, ApplyOptions, WriteEditBuffer, SuspendStreaming,
//   SendPendingNow (which runs a cycle's sends on the calling thread).
// Any thread: ResumeStreaming (the transport's output thread resumes at the end of an
//   upload), ApplyOptions (on the thread that stores a setting), the state accessors.
// Streaming worker (started by Start, joined by Join): every period it takes the EditBuffer
//   lock, sends each run of changed bytes through the transport (no target), resets the
//   buffer and releases the lock. It sleeps and waits out a suspension on a condition
//   variable, never holding the EditBuffer lock, so stopping it does not wait a period.
//
// Locks (acquired in this order when nested): m_editMutex, the EditBuffer lock, held by
// WriteEditBuffer while it copies and by the worker from the start of its scan to the end of
// its reset, sends included; then the transport's send lock inside those sends.
// m_workerMutex guards the suspension count, the cycling flag and the stop flag; it nests
// inside the transport's send lock when the output thread resumes streaming, and is never held
// while sending.

#include "codec/d50_memory.h"
#include "midi/edit_buffer_writer.h"
#include "midi/midi_options.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

class MidiTransport;

class EditBufferStreamer : public EditBufferWriter {
public:
    static constexpr std::uint8_t kUnchanged = 0xFF; // D50 data are 7-bit: never a real value

    // The transport must outlive the streamer.
    explicit EditBufferStreamer(MidiTransport& transport);
    ~EditBufferStreamer() override; // stops
    EditBufferStreamer(const EditBufferStreamer&) = delete;
    EditBufferStreamer& operator=(const EditBufferStreamer&) = delete;

    // The streaming period; takes effect at the next period.
    void ApplyOptions(const MidiOptions& options);

    // Clears the EditBuffer (nothing written before is sent) and starts the worker.
    void Start();
    // Asks the worker to stop; Join waits for it. A worker waiting for ring space in a send is
    // released only by the transport's StopSending, so the owner stops both before joining.
    void RequestStop();
    void Join();

    // Raise and lower the worker's suspension count; lowering 0 has no effect. Raising waits
    // for a cycle under way to finish its sends (at most a few packets' time).
    void SuspendStreaming();
    void ResumeStreaming();

    int WriteEditBuffer(const std::uint8_t* bytes, std::size_t length, std::size_t offset) override;
    // Sends the changes written so far now rather than at the end of the period, so that what
    // follows them (a test note) finds them queued. Nothing while suspended or not running.
    void SendPendingNow();

    int SuspensionCount() const;
    bool IsRunning() const;

private:
    void WorkerLoop();
    int StreamCycle(); // m_editMutex held; returns the period in ms

    MidiTransport& m_transport;
    std::atomic<int> m_periodMs{200};

    std::mutex m_editMutex;
    d50::PatchData m_editBuffer; // the D50's temporary patch, 00-00-00 on
    mutable std::mutex m_workerMutex;
    std::condition_variable m_workerCv;
    int m_suspendCount = 0;
    bool m_cycling = false;  // the worker is between its suspension check and its sleep
    bool m_flushing = false; // SendPendingNow is sending
    bool m_workerStop = false;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
};
