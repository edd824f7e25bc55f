#pragma once
// The one object through which Vexal talks MIDI: it owns the input and output devices of the
// MidiBackend, sends DT1 packet chains paced as a real MIDI cable and the D50 need them,
// receives bulk dumps into receive buffers, turns note-ons into capture and remote-control
// messages, and holds the EditBuffer with the streaming worker that drains it.
//
// Thread contract
// ---------------
// UI thread: Open, Close, Send, SendBank, RequestData, SendHandshake, StartReceive, AbandonReceive,
//   ReceivedBuffer, SetCaptureTarget, SetRemoteTarget, IsInputOpen, IsOutputOpen,
//   SuspendStreaming, ResumeStreaming, WriteEditBuffer, SetErrorHook. The error hook runs on
//   the UI thread, inside Open. The accessors for tests (SendHead, ...) may be called on any
//   thread.
// Streaming worker (started by Open when the input opened, joined by Close): every period it
//   takes the EditBuffer lock, calls Send (no target) for each run of changed bytes, resets the
//   buffer and releases the lock. It sleeps and waits out a suspension on a condition
//   variable, never holding the EditBuffer lock, so Close returns without waiting a period.
// Output thread (started by Open when the output opened, joined by Close): hands the packet
//   at the send head to the backend, waits its wire time (320 us a byte at 31250 baud,
//   measured from the hand-over), runs the completion (WM_MIDI_PROGRESS, release, advance the
//   head; at the end of a chain WM_MIDI_DONE and one ResumeStreaming), then waits midi_IpDelay
//   + 1 ms (read for every packet) before the next hand-over. Only this thread calls
//   MidiBackend::SendMessage, so exactly one packet is ever in the output.
// Input callbacks (the backend's thread): split each event into its messages (a pure function,
//   no state shared with other threads), copy System Exclusive bytes into the armed receive
//   buffers and post; dispatch note-ons (the five rctrl_ settings read for every message) and
//   post. They never call window code.
//
// Locks (acquired in this order when nested, never the other way round):
//   m_editMutex    the EditBuffer (the EditBuffer lock): WriteEditBuffer while it copies, the
//                  worker from the start of its scan to the end of its reset, Sends included.
//   m_sendMutex    the send ring, head, tail, busy flag, send target and the output thread's
//                  stop flag; Send and the output completion update them under it, so a Send
//                  that appends while the completion finds the ring empty strands nothing.
//   m_receiveMutex the receive ring, index, busy flag, countdown, size, target and the toggle
//                  held flag; StartReceive, AbandonReceive, ReceivedBuffer and the input
//                  callback.
//   m_workerMutex  the suspension count and the worker's stop flag.
// The capture and remote targets are atomics. Messages are posted with locks held; the poster
// only queues.
//
// Results reach windows only as posted messages (MessagePoster), addressed by ReceiverHandle;
// a handle whose window has gone is dropped at delivery, so a closed window hears nothing.

#include "midi/backends/midi_backend.h"
#include "midi/edit_buffer_writer.h"
#include "midi/message_poster.h"
#include "midi/note_capture.h"
#include "model/patch_bank.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

class MidiEngine : public EditBufferWriter, public NoteCapture {
public:
    static constexpr int kRingSize = 256;
    static constexpr std::size_t kEditBufferSize = 448; // the D50's temporary patch, 00-00-00 on
    static constexpr std::uint8_t kUnchanged = 0xFF;    // D50 data are 7-bit: never a real value

    // Failure texts of Open, passed to the error hook.
    static constexpr const char* kOutputOpenFailed = "Could not open MIDI for output";
    static constexpr const char* kInputOpenFailed = "Could not open MIDI for input";
    static constexpr const char* kInputStartFailed = "Could not start MIDI input";

    using ErrorHook = std::function<void(const std::string& message)>;

    // The backend and the poster must outlive the engine.
    MidiEngine(MidiBackend& backend, MessagePoster& poster);
    ~MidiEngine() override; // closes
    MidiEngine(const MidiEngine&) = delete;
    MidiEngine& operator=(const MidiEngine&) = delete;

    // Where Open's failure texts go (the GUI shows a message box); the default writes to stderr.
    void SetErrorHook(ErrorHook hook);

    // Opens midi_OutDevice and midi_InDevice, starts input, clears the EditBuffer and starts
    // the streaming worker (only when the input opened). Closes first when already open.
    void Open();
    // Stops the worker and the output thread, closes both devices and releases both rings;
    // queued packets are dropped. Safe to call when closed.
    void Close();

    // Queues length bytes for the D50 at the linear address as DT1 packets (device ID
    // midi_D50Channel - 1) and starts a chain. 0 when this call started a chain; -1 when a
    // chain was already running (the packets join it, without notifications to this target),
    // when there is no output device, or when length is 0 (nothing queued in those two cases).
    // Waits for free slots when the ring is full rather than overwrite a queued packet.
    int Send(ReceiverHandle target, const std::uint8_t* data, std::size_t length,
             std::uint32_t address);
    // A whole bank image (kBankImageSize bytes) to 02-00-00: 136 packets.
    int SendBank(ReceiverHandle target, const BankImage& image);
    // Queues a data request (RQ1, device ID midi_D50Channel - 1) for size bytes from the linear
    // address, after any packets already queued; the D50 answers with DT1 packets, which a
    // receive armed beforehand takes. Nothing is posted for it (a chain it joins reports it to
    // that chain's target). 0, or -1 when there is no output device (nothing queued).
    int RequestData(std::uint32_t address, std::uint32_t size);
    // Queues one whole handshake message (WSD, DAT, ACK, ...) after any packets already
    // queued. It follows the packet before it without the midi_IpDelay pause: in a handshake the
    // D50's answer paces the packets. Nothing is posted for it. 0, or -1 when there is no
    // output device or the message is empty (nothing queued).
    int SendHandshake(std::span<const std::uint8_t> message);

    // Arms a receive of bufferCount buffers of bufferSize bytes. 0, or -1 when there is no
    // input device, a receive is armed, or the size or count is below 1.
    int StartReceive(ReceiverHandle target, std::size_t bufferSize, int bufferCount);
    // Ends an armed receive without notifications (its target is going away), so that the
    // next StartReceive is accepted without reopening MIDI. No effect when none is armed.
    void AbandonReceive();
    // The bytes recorded in a reported receive buffer (WM_MIDI_PROGRESS's wParam); valid while
    // handling that message. Empty for a slot that holds no buffer or an index out of range.
    std::span<const std::uint8_t> ReceivedBuffer(int slot) const;

    void SetCaptureTarget(ReceiverHandle target) override; // kNoReceiver clears
    void SetRemoteTarget(ReceiverHandle target);           // kNoReceiver clears
    ReceiverHandle CaptureTarget() const;
    ReceiverHandle RemoteTarget() const;

    bool IsInputOpen() const;
    bool IsOutputOpen() const;

    // Raise and lower the worker's suspension count; lowering 0 has no effect.
    void SuspendStreaming();
    void ResumeStreaming();

    // Copies length bytes to the EditBuffer at offset: 1, or 0 (nothing written) when
    // offset + length passes 448.
    int WriteEditBuffer(const std::uint8_t* bytes, std::size_t length, std::size_t offset) override;

    // State for tests and diagnostics; any thread.
    int SendHead() const;
    int SendTail() const;
    bool IsSendBusy() const;
    int ReceiveIndex() const;
    bool IsReceiveArmed() const;
    bool IsToggleHeld() const;
    int SuspensionCount() const;
    bool IsStreamingWorkerRunning() const;

private:
    struct SendSlot {
        std::vector<std::uint8_t> bytes; // one packet, empty when the slot holds none
        bool paced = true;               // waits midi_IpDelay + 1 ms after the packet before
    };
    struct ReceiveSlot {
        std::vector<std::uint8_t> bytes; // the buffer, empty when the slot holds none
        std::size_t recorded = 0;
    };

    enum class Queued { Started, Joined, Refused };
    // Appends the messages of stream (each messageSize bytes, the last possibly shorter) to the
    // send ring and starts a chain for target unless one is running.
    Queued QueueMessages(ReceiverHandle target, std::span<const std::uint8_t> stream,
                         std::size_t messageSize, bool paced = true);
    void ReportError(const std::string& message);
    void OnInput(const std::uint8_t* bytes, std::size_t length);
    void OnMessage(std::span<const std::uint8_t> message); // one message of an input event
    void OnSystemExclusive(const std::uint8_t* bytes, std::size_t length);
    void OnNoteOn(int note, int velocity);
    void QueueReceiveBuffer(); // m_receiveMutex held
    void OutputLoop();
    void WorkerLoop();
    int StreamCycle(); // m_editMutex held; returns the period in ms
    static bool RingFull(int head, int tail);

    MidiBackend& m_backend;
    MessagePoster& m_poster;
    ErrorHook m_errorHook;

    // Devices (written by Open and Close on the UI thread only).
    std::atomic<bool> m_outputOpen{false};
    std::atomic<bool> m_inputOpen{false};

    // Send side.
    mutable std::mutex m_sendMutex;
    std::condition_variable m_sendCv; // hand-over due, space freed, output stop
    std::array<SendSlot, kRingSize> m_sendRing;
    int m_sendHead = 0;
    int m_sendTail = 0;
    bool m_sendBusy = false;
    bool m_handOverDue = false;
    bool m_outputStop = false;
    ReceiverHandle m_sendTarget = kNoReceiver;
    std::thread m_outputThread;

    // Receive side and note-on state.
    mutable std::mutex m_receiveMutex;
    std::array<ReceiveSlot, kRingSize> m_receiveRing;
    int m_receiveIndex = 0; // the slot the next queued buffer uses
    int m_receiveFill = 0;  // the oldest queued buffer not yet reported
    bool m_receiveBusy = false;
    int m_receiveCountdown = 0;
    std::size_t m_receiveBufferSize = 0;
    ReceiverHandle m_receiveTarget = kNoReceiver;
    bool m_toggleHeld = false;
    std::atomic<ReceiverHandle> m_captureTarget{kNoReceiver};
    std::atomic<ReceiverHandle> m_remoteTarget{kNoReceiver};

    // EditBuffer and the streaming worker.
    std::mutex m_editMutex;
    std::array<std::uint8_t, kEditBufferSize> m_editBuffer;
    mutable std::mutex m_workerMutex;
    std::condition_variable m_workerCv;
    int m_suspendCount = 0;
    bool m_workerStop = false;
    std::thread m_worker;
    std::atomic<bool> m_workerRunning{false};
};
