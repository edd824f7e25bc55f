/*
 * Moves MIDI between the backend and the rest of the engine through two rings of 256 slots.
 * Senders cut their data into packets at the tail of the send ring; the output thread takes them
 * from the head, waits out each one's time on the cable and posts progress to the chain's target.
 * Input events are split into messages: System Exclusive fills the buffers armed by StartReceive,
 * the rest goes to the handlers. Open must come before any send or receive, and Close ends both.
 */
#include "midi/midi_transport.h"

#include "codec/dt1_codec.h"
#include "codec/midi_status.h"
#include "codec/midi_wire.h"
#include "codec/rq1_request.h"
#include "midi/midi_event_splitter.h"
#include "midi/midi_failure.h"
#include "midi/port_choice.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// Opens no device; the default options only give the atomics usable values, such as a device ID
// derived from channel 1, before the first real ApplyOptions.
MidiTransport::MidiTransport(MidiBackend& backend, MessagePoster& poster)
    : m_backend(backend), m_poster(poster) {
    ApplyOptions(MidiOptions{});
}

// The output thread runs on this object and the input callback holds this, so both must end before
// the members go; destroying a joinable std::thread would also terminate the program.
MidiTransport::~MidiTransport() {
    Close();
}

// The hooks and handlers are stored without a lock, so they have to be in place before Open starts
// the threads that call them.
void MidiTransport::SetErrorHook(ErrorHook hook) {
    m_errorHook = std::move(hook);
}

void MidiTransport::SetNoteHandler(NoteHandler handler) {
    m_noteHandler = std::move(handler);
}

void MidiTransport::SetChannelHandler(ChannelHandler handler) {
    m_channelHandler = std::move(handler);
}

void MidiTransport::SetChainEndHook(ChainEndHook hook) {
    m_chainEndHook = std::move(hook);
}

// Called on the backend's input thread and stored without a lock, like the others: set it before
// Open.
void MidiTransport::SetUnaskedHandler(UnaskedHandler handler) {
    m_unaskedHandler = std::move(handler);
}

void MidiTransport::ApplyOptions(const MidiOptions& options) {
    m_inputDevice = options.inputDevice;
    m_outputDevice = options.outputDevice;
    {
        // Strings cannot be atomics like the other options, and Open may be copying the names on
        // another thread.
        const std::lock_guard lock(m_deviceNamesMutex);
        m_inputDeviceName = options.inputDeviceName;
        m_outputDeviceName = options.outputDeviceName;
    }
    m_openInput = options.openInput;
    m_deviceId = dt1::DeviceIdForChannel(options.d50Channel);
    // A negative delay counts as 0, so the pause in OutputLoop never falls below 1 ms.
    m_packetDelayMs = std::max(0, options.packetDelayMs);
}

void MidiTransport::ReportError(const std::string& message) {
    if (m_errorHook) {
        m_errorHook(message);
    } else {
        std::cerr << message << '\n';
    }
}

bool MidiTransport::Open() {
    m_playedLive = false;
    {
        std::lock_guard lock(m_sendMutex);
        // Close leaves head and tail equal but wherever they stood; here both rings start again at
        // slot 0.
        m_sendHead = 0;
        m_sendTail = 0;
        m_sendBusy = false;
        m_handOverDue = false;
        m_sendTarget = kNoReceiver;
        for (SendSlot& slot : m_sendRing) {
            slot.bytes = {};
        }
    }
    {
        std::lock_guard lock(m_receiveMutex);
        m_receiveIndex = 0;
        m_receiveFill = 0;
        m_receiveBusy = false;
        m_receiveCountdown = 0;
        m_receiveTarget = kNoReceiver;
        for (ReceiveSlot& slot : m_receiveRing) {
            slot = {};
        }
    }

    std::string inputName;
    std::string outputName;
    {
        // Copied out so that the slow port listing and opening below run without the lock, and
        // ApplyOptions never waits for them.
        const std::lock_guard lock(m_deviceNamesMutex);
        inputName = m_inputDeviceName;
        outputName = m_outputDeviceName;
    }
    // Listing the ports costs a round trip to each MIDI system: only for a name to look up.
    const int outputDevice = outputName.empty()
                                 ? m_outputDevice.load()
                                 : FindPort(m_backend.OutputDevices(), m_outputDevice, outputName);
    if (m_backend.OpenOutput(outputDevice)) {
        {
            std::lock_guard lock(m_sendMutex);
            // A Close before this left the flag set, and the new thread would return at once if it
            // still were.
            m_outputStop = false;
        }
        m_outputOpen = true;
        // A packet queued before the thread first waits is not lost: m_handOverDue stays set, and
        // the thread checks it before it sleeps.
        m_outputThread = std::thread(&MidiTransport::OutputLoop, this);
    } else {
        ReportError(UserSentence(MidiFailure::OutputOpen));
    }

    // The output stays open here; only the input is left out.
    if (!m_openInput) {
        return false;
    }
    const int inputDevice = inputName.empty()
                                ? m_inputDevice.load()
                                : FindPort(m_backend.InputDevices(), m_inputDevice, inputName);
    if (!m_backend.OpenInput(inputDevice, [this](const std::uint8_t* bytes, std::size_t length) {
            OnInput(bytes, length);
        })) {
        ReportError(UserSentence(MidiFailure::InputOpen));
        return false;
    }
    if (m_backend.StartInput()) {
        m_inputOpen = true;
    } else {
        // Close closes the input only when m_inputOpen is set, so an input that opened but did not
        // start has to be closed here.
        m_backend.CloseInput();
        ReportError(UserSentence(MidiFailure::InputStart));
    }
    return true;
}

void MidiTransport::StopSending() {
    {
        // Set under the lock, so a waiter that has just checked the flag and is about to sleep
        // cannot miss the wake-up.
        std::lock_guard lock(m_sendMutex);
        m_outputStop = true;
    }
    m_sendCv.notify_all();
}

void MidiTransport::Close() {
    StopSending();
    if (m_outputThread.joinable()) {
        // Joined without m_sendMutex held, since the thread needs that lock to see the stop. After
        // this no queued packet can reach the output that is closed below.
        m_outputThread.join();
    }

    if (m_inputOpen) {
        m_backend.CloseInput();
        m_inputOpen = false;
    }
    {
        // SendLive checks m_outputOpen under the same lock, so no live message can be on its way
        // into the backend while the output closes.
        const std::lock_guard wire(m_wireMutex);
        if (m_outputOpen) {
            m_outputOpen = false;
            m_backend.CloseOutput();
        }
    }

    {
        std::lock_guard lock(m_sendMutex);
        for (SendSlot& slot : m_sendRing) {
            slot.bytes = {};
        }
        // Equal head and tail mean an empty ring; this drops whatever was still queued.
        m_sendHead = m_sendTail;
        m_sendBusy = false;
        m_handOverDue = false;
    }
    {
        std::lock_guard lock(m_receiveMutex);
        for (ReceiveSlot& slot : m_receiveRing) {
            slot = {};
        }
        m_receiveBusy = false;
        m_receiveFill = m_receiveIndex;
    }
}

// One slot always stays free, because a full ring would otherwise look like an empty one. With
// head 0 and tail 255, (255 + 1) % 256 is 0: full, with 255 packets queued.
bool MidiTransport::RingFull(int head, int tail) {
    return (tail + 1) % kRingSize == head;
}

int MidiTransport::Send(ReceiverHandle target, const std::uint8_t* data, std::size_t length,
                        std::uint32_t address) {
    // An empty send would start a chain with no packet in it, and the busy flag would never
    // clear again.
    if (length == 0 || !m_outputOpen) {
        return -1;
    }
    const std::vector<std::uint8_t> stream = dt1::Packetize(data, length, m_deviceId, address);
    // Gives 0 only when this call started the chain. Packets that join a running chain are sent
    // too, but the messages go to that chain's target, not to this one.
    return QueueMessages(target, stream, dt1::kPacketSize) == Queued::Started ? 0 : -1;
}

// Queues only the question. The answer comes in as System Exclusive and needs a receive armed by
// StartReceive to take it. Joining a running chain counts as success, as there is no target to
// notify.
int MidiTransport::RequestData(std::uint32_t address, std::uint32_t size) {
    if (!m_outputOpen) {
        return -1;
    }
    const rq1::Request request = rq1::BuildRequest(m_deviceId, address, size);
    return QueueMessages(kNoReceiver, request, request.size()) == Queued::Refused ? -1 : 0;
}

int MidiTransport::SendProgramChange(int program) {
    if (program < 0 || program > 0x7F || !m_outputOpen) {
        return -1;
    }
    // The channel sits in the low four bits of the status byte: with device ID 1 (channel 2) and
    // program 5 the message is C1 05.
    const std::uint8_t message[] = {
        static_cast<std::uint8_t>(midi_status::kProgramChange | m_deviceId),
        static_cast<std::uint8_t>(program)};
    return QueueMessages(kNoReceiver, message, sizeof message) == Queued::Refused ? -1 : 0;
}

int MidiTransport::SendHandshake(std::span<const std::uint8_t> message) {
    if (message.empty() || !m_outputOpen) {
        return -1;
    }
    // The message goes into the ring whole, as a single unpaced packet with nothing added, so the
    // caller must pass it complete.
    return QueueMessages(kNoReceiver, message, message.size(), false) == Queued::Refused ? -1 : 0;
}

// Callers must pass a non-empty stream and a messageSize above 0, or the loop would not advance. A
// stream of 600 bytes with a messageSize of 256 becomes packets of 256, 256 and 88 bytes.
MidiTransport::Queued MidiTransport::QueueMessages(ReceiverHandle target,
                                                   std::span<const std::uint8_t> stream,
                                                   std::size_t messageSize, bool paced) {
    std::unique_lock lock(m_sendMutex);
    if (m_outputStop) {
        return Queued::Refused;
    }
    bool started = false;
    for (std::size_t offset = 0; offset < stream.size(); offset += messageSize) {
        const std::size_t packetLength = std::min(messageSize, stream.size() - offset);
        // A full ring means the slot at the tail is the packet in flight: wait for the output
        // to free one rather than overwrite it. Only a send of more than 255 packets can find
        // the ring full with no chain running, and then it must start its own chain to drain.
        while (RingFull(m_sendHead, m_sendTail) && !m_outputStop) {
            if (!m_sendBusy) {
                m_sendTarget = target;
                m_sendBusy = true;
                m_handOverDue = true;
                started = true;
                m_sendCv.notify_all();
            }
            // Releases m_sendMutex while it waits, which lets the output thread advance the head
            // and StopSending set the flag.
            m_sendCv.wait(lock);
        }
        // Packets of this stream that are already in the ring stay there until Close or the next
        // Open drops them.
        if (m_outputStop) {
            return Queued::Refused;
        }
        const auto first = stream.begin() + static_cast<std::ptrdiff_t>(offset);
        SendSlot& slot = m_sendRing[static_cast<std::size_t>(m_sendTail)];
        slot.bytes.assign(first, first + static_cast<std::ptrdiff_t>(packetLength));
        slot.paced = paced;
        m_sendTail = (m_sendTail + 1) % kRingSize;
    }

    if (m_sendBusy) {
        // The chain may be one this call had to start while the ring was full; it then still
        // counts as started here.
        return started ? Queued::Started : Queued::Joined;
    }
    m_sendTarget = target;
    m_sendBusy = true;
    m_handOverDue = true;
    m_sendCv.notify_all();
    return Queued::Started;
}

bool MidiTransport::SendLive(std::span<const std::uint8_t> message) {
    // IsReceiveArmed takes and releases m_receiveMutex before m_sendMutex is locked, which keeps
    // the two from nesting.
    if (message.empty() || IsReceiveArmed()) {
        return false;
    }
    const std::lock_guard lock(m_sendMutex);
    // A chain without a target, such as a request or a program change, does not hold a live
    // message back; only one with a target does.
    if (m_outputStop || (m_sendBusy && m_sendTarget != kNoReceiver)) {
        return false;
    }
    const std::lock_guard wire(m_wireMutex);
    if (!m_outputOpen) {
        return false;
    }
    m_backend.SendMessage(message.data(), message.size());
    m_playedLive = true;
    return true;
}

bool MidiTransport::TakePlayedLive() {
    // Reads and clears in one step, so a live message sent at the same moment is either reported
    // now or left for the next call.
    return m_playedLive.exchange(false);
}

bool MidiTransport::IsTransferRunning() const {
    if (IsReceiveArmed()) {
        return true;
    }
    const std::lock_guard lock(m_sendMutex);
    return m_sendBusy && m_sendTarget != kNoReceiver;
}

bool MidiTransport::WaitUntilIdle(Clock::time_point deadline) {
    std::unique_lock lock(m_sendMutex);
    // The busy flag clears only after the last packet's wire time, so idle means transmitted, not
    // merely handed over.
    m_sendCv.wait_until(lock, deadline, [this] { return m_outputStop || !m_sendBusy; });
    return !m_outputStop && !m_sendBusy;
}

int MidiTransport::SendBank(ReceiverHandle target, const BankImage& image) {
    // Sending a shorter image would read past its end.
    if (image.size() < dt1::kBankImageSize) {
        return -1;
    }
    // Only the first kBankImageSize bytes go out; whatever a longer image holds beyond them is
    // ignored.
    return Send(target, image.data(), dt1::kBankImageSize, dt1::kInternalMemoryAddress);
}

void MidiTransport::OutputLoop() {
    std::unique_lock lock(m_sendMutex);
    for (;;) {
        m_sendCv.wait(lock, [this] { return m_outputStop || m_handOverDue; });
        if (m_outputStop) {
            return;
        }
        m_handOverDue = false;

        // One chain: packets leave strictly one after the other.
        for (;;) {
            const int slot = m_sendHead;
            // The packet in flight leaves its slot; Send never writes there (the ring is never
            // allowed to fill up to the head).
            std::vector<std::uint8_t> packet =
                std::move(m_sendRing[static_cast<std::size_t>(slot)].bytes);
            m_sendRing[static_cast<std::size_t>(slot)].bytes = {};
            // Sending can block, so the lock is released: other threads can go on queueing packets
            // meanwhile.
            lock.unlock();

            // Taken before the call, so time the backend spends inside SendMessage counts towards
            // the wire time. At 320 us a byte, a 100-byte packet is done 32 ms after this point.
            const Clock::time_point handOver = Clock::now();
            {
                const std::lock_guard wire(m_wireMutex);
                m_backend.SendMessage(packet.data(), packet.size());
            }
            const Clock::time_point transmitted = handOver + midi_wire::WireTime(packet.size());

            lock.lock();
            if (m_sendCv.wait_until(lock, transmitted, [this] { return m_outputStop; })) {
                return;
            }

            // Completion.
            const ReceiverHandle target = m_sendTarget;
            if (target != kNoReceiver) {
                m_poster.Post(target, WM_MIDI_PROGRESS, slot);
            }
            packet = {};
            // The head moves only now, after the wire time, so until then the slot counts as taken
            // and RingFull keeps senders out of it.
            m_sendHead = (m_sendHead + 1) % kRingSize;
            m_sendCv.notify_all(); // a slot is free for a Send waiting on a full ring

            if (m_sendHead == m_sendTail) {
                m_sendBusy = false;
                if (target != kNoReceiver) {
                    // Before WM_MIDI_DONE is posted, so that what the hook does (the engine
                    // resumes streaming after an upload) is done when the target hears it,
                    // and done even when the target has gone.
                    if (m_chainEndHook) {
                        // Runs with m_sendMutex held: a hook that called Send, IsSendBusy or
                        // another method taking that lock would block forever.
                        m_chainEndHook();
                    }
                    m_poster.Post(target, WM_MIDI_DONE, 0);
                }
                break;
            }

            if (!m_sendRing[static_cast<std::size_t>(m_sendHead)].paced) {
                continue;
            }
            // Read for every packet, so a new "Packet Delay:" applies to a running chain.
            const int packetDelay = m_packetDelayMs;
            // A delay of 20 waits 21 ms. The long long 1 keeps the sum from overflowing at the
            // largest int, and a stop ends the pause early.
            if (m_sendCv.wait_for(lock, std::chrono::milliseconds(packetDelay + 1LL),
                                  [this] { return m_outputStop; })) {
                return;
            }
        }
    }
}

int MidiTransport::StartReceive(ReceiverHandle target, std::size_t bufferSize, int bufferCount) {
    // A buffer of 0 bytes would never fill and a count below 1 would never reach its end.
    if (bufferSize < 1 || bufferCount < 1) {
        return -1;
    }
    std::lock_guard lock(m_receiveMutex);
    if (!m_inputOpen || m_receiveBusy) {
        return -1;
    }
    m_receiveCountdown = bufferCount;
    m_receiveTarget = target;
    m_receiveBufferSize = bufferSize;
    m_receiveBusy = true;
    // Fill and index start level, then the index runs ahead. From slot 10, buffers go into 10 and
    // 11, fill stays at 10 and the index becomes 12.
    m_receiveFill = m_receiveIndex;
    // Two ahead: the driver always holds a spare buffer while one is being filled.
    QueueReceiveBuffer();
    QueueReceiveBuffer();
    return 0;
}

void MidiTransport::AbandonReceive() {
    std::lock_guard lock(m_receiveMutex);
    // Stamped only when a receive was running, so abandoning again does not prolong the time in
    // which late answers are dropped.
    if (m_receiveBusy) {
        m_receiveEnded = Clock::now();
    }
    m_receiveBusy = false;
    m_receiveCountdown = 0;
    m_receiveTarget = kNoReceiver;
    // The queued buffers stay with their slots until reused; none is filled any more.
    m_receiveFill = m_receiveIndex;
}

void MidiTransport::QueueReceiveBuffer() {
    ReceiveSlot& slot = m_receiveRing[static_cast<std::size_t>(m_receiveIndex)];
    // Replaces what the slot held before, so received data lasts only until the ring comes round
    // to its slot again.
    slot.bytes = std::vector<std::uint8_t>(m_receiveBufferSize);
    slot.recorded = 0;
    m_receiveIndex = (m_receiveIndex + 1) % kRingSize;
}

// The span points into the slot itself and covers only the recorded bytes. It must not be used
// once the slot is queued again, or after Close or Open has emptied the ring.
std::span<const std::uint8_t> MidiTransport::ReceivedBuffer(int slot) const {
    if (slot < 0 || slot >= kRingSize) {
        return {};
    }
    std::lock_guard lock(m_receiveMutex);
    const ReceiveSlot& found = m_receiveRing[static_cast<std::size_t>(slot)];
    return {found.bytes.data(), found.recorded};
}

void MidiTransport::OnInput(const std::uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr || length == 0) {
        return;
    }
    SplitMidiEvent(std::span<const std::uint8_t>(bytes, length),
                   [this](std::span<const std::uint8_t> message) { OnMessage(message); });
}

void MidiTransport::OnMessage(std::span<const std::uint8_t> message) {
    if (message[0] == midi_status::kSysExStart) {
        OnSystemExclusive(message.data(), message.size());
        return;
    }
    // The splitter hands over only whole messages, so a note-on has its two data bytes.
    if (midi_status::KindOf(message[0]) == midi_status::kNoteOn) {
        if (m_noteHandler) {
            m_noteHandler(message[1], message[2]);
        }
    } else if (message[0] < midi_status::kFirstSystem && m_channelHandler) {
        // System common messages go to no one. The span points into the splitter's own local
        // array, so a handler must copy what it wants to keep.
        m_channelHandler(message);
    }
}

void MidiTransport::OnSystemExclusive(const std::uint8_t* bytes, std::size_t length) {
    std::unique_lock lock(m_receiveMutex);
    if (!m_receiveBusy) {
        // With a receive that ended at 1000 ms, a message at 1300 ms is dropped and one at 1500 ms
        // or later goes to the handler.
        const bool late = Clock::now() - m_receiveEnded < kLateAnswerTime;
        // Released before the handler runs, so the handler may itself call methods that take
        // m_receiveMutex, such as StartReceive.
        lock.unlock();
        if (!late && m_unaskedHandler) {
            m_unaskedHandler(std::span<const std::uint8_t>(bytes, length));
        }
        return;
    }
    std::size_t offset = 0;
    // As a driver does: the message fills the oldest queued buffer, a buffer goes back when the
    // message ends in it or when it is full, and the rest of a long message goes on in the
    // next buffer. What arrives after the last expected buffer is ignored.
    while (m_receiveBusy && offset < length) {
        // With 256-byte buffers, a message of 300 bytes fills one and leaves 44 in the next, which
        // is then reported part full. The next message therefore starts in a fresh buffer.
        ReceiveSlot& slot = m_receiveRing[static_cast<std::size_t>(m_receiveFill)];
        const std::size_t count = std::min(slot.bytes.size() - slot.recorded, length - offset);
        std::memcpy(slot.bytes.data() + slot.recorded, bytes + offset, count);
        slot.recorded += count;
        offset += count;
        if (offset < length && slot.recorded < slot.bytes.size()) {
            continue;
        }

        const int filled = m_receiveFill;
        m_receiveFill = (m_receiveFill + 1) % kRingSize;
        if (m_receiveTarget != kNoReceiver) {
            m_poster.Post(m_receiveTarget, WM_MIDI_PROGRESS, filled);
        }
        // Counts buffers, not messages or bytes. The last one posts WM_MIDI_DONE after its own
        // progress message, and clearing the busy flag ends the loop.
        if (--m_receiveCountdown == 0) {
            if (m_receiveTarget != kNoReceiver) {
                m_poster.Post(m_receiveTarget, WM_MIDI_DONE, 0);
            }
            m_receiveBusy = false;
            m_receiveEnded = Clock::now();
        } else {
            // One buffer is queued for each one reported, so two stay queued until the receive
            // ends.
            QueueReceiveBuffer();
        }
    }
}

// True only once the input has also started, which StartReceive requires.
bool MidiTransport::IsInputOpen() const {
    return m_inputOpen;
}

bool MidiTransport::IsOutputOpen() const {
    return m_outputOpen;
}

int MidiTransport::SendHead() const {
    std::lock_guard lock(m_sendMutex);
    return m_sendHead;
}

int MidiTransport::SendTail() const {
    std::lock_guard lock(m_sendMutex);
    return m_sendTail;
}

bool MidiTransport::IsSendBusy() const {
    std::lock_guard lock(m_sendMutex);
    return m_sendBusy;
}

// The next slot to be queued, not the one being filled: right after StartReceive on a fresh ring
// this is 2, while the data goes into slot 0.
int MidiTransport::ReceiveIndex() const {
    std::lock_guard lock(m_receiveMutex);
    return m_receiveIndex;
}

bool MidiTransport::IsReceiveArmed() const {
    std::lock_guard lock(m_receiveMutex);
    return m_receiveBusy;
}
