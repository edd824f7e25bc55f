#pragma once
// The one object through which Vexal talks MIDI, made of four parts, each with its thread
// contract at the top of its header:
// - MidiTransport: the devices, the paced send queue and the receive buffers;
// - EditBufferStreamer: the EditBuffer and the worker that streams it to the D50;
// - NoteRouter: note capture, the remote control and following the D50's program changes;
// - ControllerRouter: the control changes of the controllers' port;
// - KeyboardThru: a keyboard's port passed through to the D50;
// - Audition: the test note, chord or phrase after a patch.
// - InstrumentDataInbox: the D50's DT1 packets that no request of Vexal's asked for.
// The engine opens and closes them in the right order and lends each caller the part it needs.
//
// Thread contract
// ---------------
// UI thread: Open, Close, ApplyOptions and everything the parts' contracts give the UI thread.
// ApplyOptions may also run on any thread that stores a setting. No engine thread reads the
// settings store: its options are the last ones applied (until then, the store's defaults).
//
// Results reach windows only as posted messages (MessagePoster), addressed by ReceiverHandle;
// a handle whose window has gone is dropped at delivery, so a closed window hears nothing.

#include "midi/audition.h"
#include "midi/backends/midi_backend.h"
#include "midi/controller_router.h"
#include "midi/edit_buffer_streamer.h"
#include "midi/edit_buffer_writer.h"
#include "midi/keyboard_thru.h"
#include "midi/instrument_data_inbox.h"
#include "midi/message_poster.h"
#include "midi/midi_options.h"
#include "midi/midi_transport.h"
#include "midi/note_capture.h"
#include "midi/note_router.h"
#include "model/patch_bank.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class MidiEngine : public EditBufferWriter, public NoteCapture {
public:
    static constexpr int kRingSize = MidiTransport::kRingSize;
    static constexpr std::uint8_t kUnchanged = EditBufferStreamer::kUnchanged;

    using ErrorHook = MidiTransport::ErrorHook;

    // The backend and the poster must outlive the engine.
    MidiEngine(MidiBackend& backend, MessagePoster& poster);
    ~MidiEngine() override; // closes
    MidiEngine(const MidiEngine&) = delete;
    MidiEngine& operator=(const MidiEngine&) = delete;

    // Where Open's failures go, each as UserSentence (midi_failure.h) says it (the GUI shows a
    // message box); the default writes to stderr.
    void SetErrorHook(ErrorHook hook);

    // Hands every part its share of the options. The devices apply at the next Open; the
    // device ID from the next send, the packet delay from the next packet, the streaming
    // period from the next period and the remote keys from the next note.
    void ApplyOptions(const MidiOptions& options);
    MidiOptions Options() const; // the last applied

    // Opens the output and input devices, starts input, clears the EditBuffer and starts the
    // streaming worker (only when the input opened). Closes first when already open.
    void Open();
    // Stops the worker and the output thread, closes both devices and releases both rings;
    // queued packets are dropped. Safe to call when closed.
    void Close();

    // Queues length bytes for the D50 at the linear address as DT1 packets (the D50's device
    // ID) and starts a chain. 0 when this call started a chain; -1 when a chain was already
    // running (the packets join it, without notifications to this target), when there is no
    // output device, or when length is 0 (nothing queued in those two cases). Waits for free
    // slots when the ring is full rather than overwrite a queued packet.
    int Send(ReceiverHandle target, const std::uint8_t* data, std::size_t length,
             std::uint32_t address);
    // A whole bank image (kBankImageSize bytes) to 02-00-00: 136 packets.
    int SendBank(ReceiverHandle target, const BankImage& image);
    // Queues a data request (RQ1, the D50's device ID) for size bytes from the linear address,
    // after any packets already queued; the D50 answers with DT1 packets, which a receive armed
    // beforehand takes. Nothing is posted for it (a chain it joins reports it to that chain's
    // target). 0, or -1 when there is no output device (nothing queued).
    int RequestData(std::uint32_t address, std::uint32_t size);
    // Queues one whole handshake message (WSD, DAT, ACK, ...) after any packets already
    // queued. It follows the packet before it without the packet delay: in a handshake the
    // D50's answer paces the packets. Nothing is posted for it. 0, or -1 when there is no
    // output device or the message is empty (nothing queued).
    int SendHandshake(std::span<const std::uint8_t> message);
    // Queues a program change (0..127) on the D50's channel after any packets already queued,
    // paced as a packet is. Nothing is posted for it. 0, or -1 when there is no output device or
    // the program is out of range (nothing queued).
    int SendProgramChange(int program);

    // A buffer count for a receive that runs until its owner ends it (AbandonReceive): other
    // messages may come before and between the awaited ones, and each takes a buffer.
    static constexpr int kReceiveUntilEnded = 1 << 24;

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
    // Where control changes go: those of the D50's input when the options make it the
    // controllers' port, and every event handed to TakeControllerEvent.
    void SetControllerTarget(ReceiverHandle target); // kNoReceiver clears
    ReceiverHandle ControllerTarget() const;
    // Where the D50's DT1 packets go that arrive while no receive is armed (an edit on the
    // instrument's side): WM_INSTRUMENT_DATA, then TakeInstrumentData. What arrives within
    // MidiTransport::kLateAnswerTime after a receive ended is a late answer and goes nowhere.
    void SetInstrumentDataTarget(ReceiverHandle target); // kNoReceiver clears
    ReceiverHandle InstrumentDataTarget() const;
    std::vector<std::vector<std::uint8_t>> TakeInstrumentData();
    // One input event of a controllers' port of its own (any thread: that port's input thread).
    void TakeControllerEvent(const std::uint8_t* bytes, std::size_t length);
    // One input event of the keyboard's port (its input thread): played on the D50 through the
    // keyboard thru, its note-ons also heard by the remote control and note capture.
    void TakeKeyboardEvent(const std::uint8_t* bytes, std::size_t length);
    // The controllers Learn Controller assigned, which the thru keeps to itself (any thread).
    void SetLearnedControllers(const std::vector<LearnedController>& controllers);

    // The test of a sound on the D50's channel. Close silences it first.
    Audition& Player() { return m_audition; }
    // Sends one short message to the D50 at once, between whole messages; false while a
    // transfer runs or without output.
    bool SendLive(std::span<const std::uint8_t> message);
    // A bank or patch transfer runs (a chain with a target, or an armed receive).
    bool IsTransferRunning() const;

    bool IsInputOpen() const;
    bool IsOutputOpen() const;

    // Raise and lower the worker's suspension count; lowering 0 has no effect.
    void SuspendStreaming();
    void ResumeStreaming();

    // Copies length bytes to the EditBuffer at offset: 1, or 0 (nothing written) when
    // offset + length passes 448.
    int WriteEditBuffer(const std::uint8_t* bytes, std::size_t length, std::size_t offset) override;
    // Sends the EditBuffer's changes now instead of at the end of the streaming period.
    void SendPendingEdits();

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
    // A channel message of the D50's input other than a note-on (input thread).
    void OnChannelMessage(std::span<const std::uint8_t> message);

    mutable std::mutex m_optionsMutex;
    MidiOptions m_options;
    MidiTransport m_transport;
    EditBufferStreamer m_streamer;
    NoteRouter m_router;
    ControllerRouter m_controllers;
    KeyboardThru m_thru;
    Audition m_audition;
    InstrumentDataInbox m_instrumentData;
    std::atomic<bool> m_controllersOnD50Input{false};
};
