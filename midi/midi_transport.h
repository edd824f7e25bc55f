#pragma once
// The engine's wire: it owns the input and output devices of the MidiBackend, sends packets
// paced as a real MIDI cable and the D50 need them, receives System Exclusive into armed
// receive buffers, and hands every note-on to a note handler.
//
// Thread contract
// ---------------
// UI thread: Open, StopSending, Close, ApplyOptions, StartReceive, AbandonReceive,
//   ReceivedBuffer, SetErrorHook, SetNoteHandler, SetChannelHandler, SetChainEndHook (the
//   last four before Open). The error hook runs on the UI thread, inside Open.
// Any thread: Send, SendBank, RequestData, SendHandshake (the streaming worker sends too),
//   SendLive (a keyboard's input thread, the audition's player), WaitUntilIdle, the state
//   accessors, and ApplyOptions (on the thread that stores a setting).
// Output thread (started by Open when the output opened, joined by Close): hands the packet
//   at the send head to the backend, waits its wire time (320 us a byte at 31250 baud,
//   measured from the hand-over), runs the completion (WM_MIDI_PROGRESS, release, advance the
//   head; at the end of a chain with a target the chain-end hook, then WM_MIDI_DONE), then
//   waits the packet delay + 1 ms before the next hand-over. Only this thread calls
//   MidiBackend::SendMessage, so exactly one packet is ever in the output.
// Input callbacks (the backend's thread): split each event into its messages (a pure function,
//   no state shared with other threads), copy System Exclusive bytes into the armed receive
//   buffers and post; hand note-ons to the note handler and other channel messages to the
//   channel handler, and System Exclusive that no receive takes to the unasked handler. They
//   never call window code.
//
// Locks: m_sendMutex guards the send ring, head, tail, busy flag, send target and the output
// thread's stop flag; m_receiveMutex the receive ring, index, busy flag, countdown, size and
// target. They never nest. m_wireMutex is held for every hand-over to the backend, so a live
// message goes between two whole messages, never into one; SendLive takes it inside
// m_sendMutex, the output thread and Close alone. The chain-end hook runs with m_sendMutex held.
// The options are atomics, read where they are used, so a new packet delay applies to a running
// chain. Messages are posted with locks held; the poster only queues.

#include "midi/backends/midi_backend.h"
#include "midi/message_poster.h"
#include "midi/midi_options.h"
#include "model/patch_bank.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

class MidiTransport {
public:
    static constexpr int kRingSize = 256;

    using ErrorHook = std::function<void(const std::string& message)>;
    using NoteHandler = std::function<void(int note, int velocity)>;
    // A whole channel message other than a note-on (program change, control change, ...).
    using ChannelHandler = std::function<void(std::span<const std::uint8_t> message)>;
    using ChainEndHook = std::function<void()>;
    // A System Exclusive message that no armed receive took.
    using UnaskedHandler = std::function<void(std::span<const std::uint8_t> message)>;

    // After a receive ends, what still arrives is most likely the rest of an answer that came
    // too late (a request that timed out, a dump that was cancelled), not something new the
    // instrument sends: it goes to no one for this long.
    static constexpr std::chrono::milliseconds kLateAnswerTime{500};

    // The backend and the poster must outlive the transport.
    MidiTransport(MidiBackend& backend, MessagePoster& poster);
    ~MidiTransport(); // closes
    MidiTransport(const MidiTransport&) = delete;
    MidiTransport& operator=(const MidiTransport&) = delete;

    // Open's failures, each as UserSentence (midi_failure.h) says it; the default writes to stderr.
    void SetErrorHook(ErrorHook hook);
    void SetNoteHandler(NoteHandler handler); // every note-on, velocity 0 included
    void SetChannelHandler(ChannelHandler handler);
    void SetChainEndHook(ChainEndHook hook); // the end of a chain that had a target
    void SetUnaskedHandler(UnaskedHandler handler);

    // Devices, device ID and packet delay; the devices take effect at the next Open.
    void ApplyOptions(const MidiOptions& options);

    // Empties both rings, opens the output device and then the input device and starts the
    // input; reports each failure. True when the input device opened, even if it would not
    // start. Call Close first when open.
    bool Open();
    // Stops the output thread, and with it a Send waiting for ring space; later sends are
    // refused until the next Open. Safe to call more than once.
    void StopSending();
    // Stops sending, joins the output thread, closes both devices and releases both rings;
    // queued packets are dropped. Safe to call when closed.
    void Close();

    int Send(ReceiverHandle target, const std::uint8_t* data, std::size_t length,
             std::uint32_t address);
    int SendBank(ReceiverHandle target, const BankImage& image);
    int RequestData(std::uint32_t address, std::uint32_t size);
    int SendHandshake(std::span<const std::uint8_t> message);
    // Hands one short message to the output at once, past the packets waiting in the ring but
    // never inside one, for what is played live (a keyboard, a test note). False, and nothing
    // sent, when the output is closed or a transfer runs.
    bool SendLive(std::span<const std::uint8_t> message);
    // Whether a live message went out since the last call (or since Open), and forgets it: only
    // then can something of ours be sounding.
    bool TakePlayedLive();
    // A bank or a patch travelling: a chain with a target runs or a receive is armed. Nothing
    // live may reach the D50 then.
    bool IsTransferRunning() const;
    // Waits until the ring has sent everything queued (true) or the deadline passed, or
    // sending stopped (false).
    bool WaitUntilIdle(std::chrono::steady_clock::time_point deadline);
    int SendProgramChange(int program);

    int StartReceive(ReceiverHandle target, std::size_t bufferSize, int bufferCount);
    void AbandonReceive();
    std::span<const std::uint8_t> ReceivedBuffer(int slot) const;

    bool IsInputOpen() const;
    bool IsOutputOpen() const;
    int SendHead() const;
    int SendTail() const;
    bool IsSendBusy() const;
    int ReceiveIndex() const;
    bool IsReceiveArmed() const;

private:
    struct SendSlot {
        std::vector<std::uint8_t> bytes; // one packet, empty when the slot holds none
        bool paced = true;               // waits the packet delay + 1 ms after the packet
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
    void QueueReceiveBuffer(); // m_receiveMutex held
    void OutputLoop();
    static bool RingFull(int head, int tail);

    MidiBackend& m_backend;
    MessagePoster& m_poster;
    ErrorHook m_errorHook;
    NoteHandler m_noteHandler;
    ChannelHandler m_channelHandler;
    ChainEndHook m_chainEndHook;
    UnaskedHandler m_unaskedHandler;

    // Options.
    std::atomic<int> m_inputDevice{0};
    std::atomic<int> m_outputDevice{0};
    mutable std::mutex m_deviceNamesMutex; // guards the two names
    std::string m_inputDeviceName;
    std::string m_outputDeviceName;
    std::atomic<bool> m_openInput{true};
    std::atomic<std::uint8_t> m_deviceId{0};
    std::atomic<int> m_packetDelayMs{0};

    // Devices (written by Open and Close on the UI thread only; the output's state under
    // m_wireMutex as well).
    std::atomic<bool> m_outputOpen{false};
    std::atomic<bool> m_inputOpen{false};

    std::mutex m_wireMutex;
    std::atomic<bool> m_playedLive{false};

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

    // Receive side.
    mutable std::mutex m_receiveMutex;
    std::array<ReceiveSlot, kRingSize> m_receiveRing;
    int m_receiveIndex = 0; // the slot the next queued buffer uses
    int m_receiveFill = 0;  // the oldest queued buffer not yet reported
    bool m_receiveBusy = false;
    int m_receiveCountdown = 0;
    std::size_t m_receiveBufferSize = 0;
    ReceiverHandle m_receiveTarget = kNoReceiver;
    std::chrono::steady_clock::time_point m_receiveEnded{};
};
