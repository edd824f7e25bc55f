#include "midi/midi_engine.h"

#include "codec/dt1_codec.h"
#include "codec/rq1_request.h"
#include "midi/midi_event_splitter.h"
#include "settings/settings.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>

namespace {

using Clock = std::chrono::steady_clock;

// A MIDI cable carries 31250 baud and 10 bits a byte (start, 8 data, stop).
constexpr std::chrono::microseconds kWireTimePerByte{320};

constexpr std::uint8_t kNoteOnStatus = 0x90;
constexpr std::uint8_t kStatusMask = 0xF0;

// The streaming period in whole milliseconds for a stored midi_UpdateFrequency. The
// configuration page keeps it within 1..10; a value stored from elsewhere below 1 counts as 1
// (and no division by zero), one above 1000 as 1000, since its period would round down to 0 ms
// and the worker would spin holding the EditBuffer lock.
int StreamingPeriodMs(int frequency) {
    return 1000 / std::clamp(frequency, 1, 1000);
}

} // namespace

MidiEngine::MidiEngine(MidiBackend& backend, MessagePoster& poster)
    : m_backend(backend), m_poster(poster) {
    m_editBuffer.fill(kUnchanged);
}

MidiEngine::~MidiEngine() {
    Close();
}

void MidiEngine::SetErrorHook(ErrorHook hook) {
    m_errorHook = std::move(hook);
}

void MidiEngine::ReportError(const std::string& message) {
    if (m_errorHook)
        m_errorHook(message);
    else
        std::cerr << message << '\n';
}

void MidiEngine::Open() {
    Close();

    {
        std::lock_guard lock(m_sendMutex);
        m_sendHead = 0;
        m_sendTail = 0;
        m_sendBusy = false;
        m_handOverDue = false;
        m_sendTarget = kNoReceiver;
        for (SendSlot& slot : m_sendRing)
            slot.bytes = {};
    }
    {
        std::lock_guard lock(m_receiveMutex);
        m_receiveIndex = 0;
        m_receiveFill = 0;
        m_receiveBusy = false;
        m_receiveCountdown = 0;
        m_receiveTarget = kNoReceiver;
        m_toggleHeld = false;
        for (ReceiveSlot& slot : m_receiveRing)
            slot = {};
    }
    m_captureTarget = kNoReceiver;

    if (m_backend.OpenOutput(Settings::midi_OutDevice())) {
        {
            std::lock_guard lock(m_sendMutex);
            m_outputStop = false;
        }
        m_outputOpen = true;
        m_outputThread = std::thread(&MidiEngine::OutputLoop, this);
    } else {
        ReportError(kOutputOpenFailed);
    }

    if (!m_backend.OpenInput(
            Settings::midi_InDevice(),
            [this](const std::uint8_t* bytes, std::size_t length) { OnInput(bytes, length); })) {
        // Without an input the worker does not start either: edits only collect in the
        // EditBuffer until the next Open that finds an input.
        ReportError(kInputOpenFailed);
        return;
    }
    if (m_backend.StartInput()) {
        m_inputOpen = true;
    } else {
        m_backend.CloseInput();
        ReportError(kInputStartFailed);
    }

    {
        // Nothing written before this opening is sent.
        std::lock_guard lock(m_editMutex);
        m_editBuffer.fill(kUnchanged);
    }
    {
        std::lock_guard lock(m_workerMutex);
        m_workerStop = false;
    }
    m_worker = std::thread(&MidiEngine::WorkerLoop, this);
    m_workerRunning = true;
}

void MidiEngine::Close() {
    {
        std::lock_guard lock(m_workerMutex);
        m_workerStop = true;
    }
    m_workerCv.notify_all();
    {
        // Stopping the output thread first also releases a worker Send that waits for ring
        // space, so the join below cannot hang behind a long midi_IpDelay.
        std::lock_guard lock(m_sendMutex);
        m_outputStop = true;
    }
    m_sendCv.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    m_workerRunning = false;
    if (m_outputThread.joinable())
        m_outputThread.join();

    if (m_inputOpen) {
        m_backend.CloseInput();
        m_inputOpen = false;
    }
    if (m_outputOpen) {
        m_backend.CloseOutput();
        m_outputOpen = false;
    }

    {
        std::lock_guard lock(m_sendMutex);
        for (SendSlot& slot : m_sendRing)
            slot.bytes = {};
        m_sendHead = m_sendTail;
        m_sendBusy = false;
        m_handOverDue = false;
    }
    {
        std::lock_guard lock(m_receiveMutex);
        for (ReceiveSlot& slot : m_receiveRing)
            slot = {};
        m_receiveBusy = false;
        m_receiveFill = m_receiveIndex;
    }
}

bool MidiEngine::RingFull(int head, int tail) {
    return (tail + 1) % kRingSize == head;
}

int MidiEngine::Send(ReceiverHandle target, const std::uint8_t* data, std::size_t length,
                     std::uint32_t address) {
    // An empty send would start a chain with no packet in it, and the busy flag would never
    // clear again.
    if (length == 0 || !m_outputOpen)
        return -1;

    const std::uint8_t deviceId = dt1::DeviceIdForChannel(Settings::midi_D50Channel());
    const std::vector<std::uint8_t> stream = dt1::Packetize(data, length, deviceId, address);
    return QueueMessages(target, stream, dt1::kPacketSize) == Queued::Started ? 0 : -1;
}

int MidiEngine::RequestData(std::uint32_t address, std::uint32_t size) {
    if (!m_outputOpen)
        return -1;
    const rq1::Request request =
        rq1::BuildRequest(dt1::DeviceIdForChannel(Settings::midi_D50Channel()), address, size);
    return QueueMessages(kNoReceiver, request, request.size()) == Queued::Refused ? -1 : 0;
}

int MidiEngine::SendHandshake(std::span<const std::uint8_t> message) {
    if (message.empty() || !m_outputOpen)
        return -1;
    return QueueMessages(kNoReceiver, message, message.size(), false) == Queued::Refused ? -1 : 0;
}

MidiEngine::Queued MidiEngine::QueueMessages(ReceiverHandle target,
                                             std::span<const std::uint8_t> stream,
                                             std::size_t messageSize, bool paced) {
    std::unique_lock lock(m_sendMutex);
    if (m_outputStop)
        return Queued::Refused;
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
            m_sendCv.wait(lock);
        }
        if (m_outputStop)
            return Queued::Refused;
        const auto first = stream.begin() + static_cast<std::ptrdiff_t>(offset);
        SendSlot& slot = m_sendRing[static_cast<std::size_t>(m_sendTail)];
        slot.bytes.assign(first, first + static_cast<std::ptrdiff_t>(packetLength));
        slot.paced = paced;
        m_sendTail = (m_sendTail + 1) % kRingSize;
    }

    if (m_sendBusy)
        return started ? Queued::Started : Queued::Joined;
    m_sendTarget = target;
    m_sendBusy = true;
    m_handOverDue = true;
    m_sendCv.notify_all();
    return Queued::Started;
}

int MidiEngine::SendBank(ReceiverHandle target, const BankImage& image) {
    // Sending a shorter image would read past its end.
    if (image.size() < dt1::kBankImageSize)
        return -1;
    return Send(target, image.data(), dt1::kBankImageSize, dt1::kInternalMemoryAddress);
}

void MidiEngine::OutputLoop() {
    std::unique_lock lock(m_sendMutex);
    for (;;) {
        m_sendCv.wait(lock, [this] { return m_outputStop || m_handOverDue; });
        if (m_outputStop)
            return;
        m_handOverDue = false;

        // One chain: packets leave strictly one after the other.
        for (;;) {
            const int slot = m_sendHead;
            // The packet in flight leaves its slot; Send never writes there (the ring is never
            // allowed to fill up to the head).
            std::vector<std::uint8_t> packet =
                std::move(m_sendRing[static_cast<std::size_t>(slot)].bytes);
            m_sendRing[static_cast<std::size_t>(slot)].bytes = {};
            lock.unlock();

            const Clock::time_point handOver = Clock::now();
            m_backend.SendMessage(packet.data(), packet.size());
            const Clock::time_point transmitted =
                handOver + kWireTimePerByte * static_cast<long>(packet.size());

            lock.lock();
            if (m_sendCv.wait_until(lock, transmitted, [this] { return m_outputStop; }))
                return;

            // Completion.
            const ReceiverHandle target = m_sendTarget;
            if (target != kNoReceiver)
                m_poster.Post(target, WM_MIDI_PROGRESS, slot);
            packet = {};
            m_sendHead = (m_sendHead + 1) % kRingSize;
            m_sendCv.notify_all(); // a slot is free for a Send waiting on a full ring

            if (m_sendHead == m_sendTail) {
                m_sendBusy = false;
                if (target != kNoReceiver) {
                    // The Upload dialog suspended the worker for its bank; the edits made in
                    // the meantime go out now. Resumed before WM_MIDI_DONE is posted, so the
                    // dialog finds the worker resumed when it hears it, and resumed even when
                    // the dialog has gone. (The worker mutex nests inside this one.)
                    ResumeStreaming();
                    m_poster.Post(target, WM_MIDI_DONE, 0);
                }
                break;
            }

            if (!m_sendRing[static_cast<std::size_t>(m_sendHead)].paced)
                continue;
            lock.unlock();
            // Read for every packet, so a new "Packet Delay:" applies to a running chain.
            const int ipDelay = std::max(0, Settings::midi_IpDelay());
            lock.lock();
            if (m_sendCv.wait_for(lock, std::chrono::milliseconds(ipDelay + 1LL),
                                  [this] { return m_outputStop; }))
                return;
        }
    }
}

int MidiEngine::StartReceive(ReceiverHandle target, std::size_t bufferSize, int bufferCount) {
    // A buffer of 0 bytes would never fill and a count below 1 would never reach its end.
    if (bufferSize < 1 || bufferCount < 1)
        return -1;
    std::lock_guard lock(m_receiveMutex);
    if (!m_inputOpen || m_receiveBusy)
        return -1;
    m_receiveCountdown = bufferCount;
    m_receiveTarget = target;
    m_receiveBufferSize = bufferSize;
    m_receiveBusy = true;
    m_receiveFill = m_receiveIndex;
    // Two ahead: the driver always holds a spare buffer while one is being filled.
    QueueReceiveBuffer();
    QueueReceiveBuffer();
    return 0;
}

void MidiEngine::AbandonReceive() {
    std::lock_guard lock(m_receiveMutex);
    m_receiveBusy = false;
    m_receiveCountdown = 0;
    m_receiveTarget = kNoReceiver;
    // The queued buffers stay with their slots until reused; none is filled any more.
    m_receiveFill = m_receiveIndex;
}

void MidiEngine::QueueReceiveBuffer() {
    ReceiveSlot& slot = m_receiveRing[static_cast<std::size_t>(m_receiveIndex)];
    slot.bytes = std::vector<std::uint8_t>(m_receiveBufferSize);
    slot.recorded = 0;
    m_receiveIndex = (m_receiveIndex + 1) % kRingSize;
}

std::span<const std::uint8_t> MidiEngine::ReceivedBuffer(int slot) const {
    if (slot < 0 || slot >= kRingSize)
        return {};
    std::lock_guard lock(m_receiveMutex);
    const ReceiveSlot& found = m_receiveRing[static_cast<std::size_t>(slot)];
    return {found.bytes.data(), found.recorded};
}

void MidiEngine::OnInput(const std::uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr || length == 0)
        return;
    SplitMidiEvent(std::span<const std::uint8_t>(bytes, length),
                   [this](std::span<const std::uint8_t> message) { OnMessage(message); });
}

void MidiEngine::OnMessage(std::span<const std::uint8_t> message) {
    if (message[0] == dt1::kSysExStart) {
        OnSystemExclusive(message.data(), message.size());
        return;
    }
    // Note-on on any channel; everything else (note-off, controllers, ...) is ignored. The
    // splitter hands over only whole messages, so a note-on has its two data bytes.
    if ((message[0] & kStatusMask) == kNoteOnStatus)
        OnNoteOn(message[1], message[2]);
}

void MidiEngine::OnSystemExclusive(const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard lock(m_receiveMutex);
    std::size_t offset = 0;
    // As a driver does: the message fills the oldest queued buffer, a buffer goes back when the
    // message ends in it or when it is full, and the rest of a long message goes on in the
    // next buffer. What arrives after the last expected buffer is ignored.
    while (m_receiveBusy && offset < length) {
        ReceiveSlot& slot = m_receiveRing[static_cast<std::size_t>(m_receiveFill)];
        const std::size_t count = std::min(slot.bytes.size() - slot.recorded, length - offset);
        std::memcpy(slot.bytes.data() + slot.recorded, bytes + offset, count);
        slot.recorded += count;
        offset += count;
        if (offset < length && slot.recorded < slot.bytes.size())
            continue;

        const int filled = m_receiveFill;
        m_receiveFill = (m_receiveFill + 1) % kRingSize;
        if (m_receiveTarget != kNoReceiver)
            m_poster.Post(m_receiveTarget, WM_MIDI_PROGRESS, filled);
        if (--m_receiveCountdown == 0) {
            if (m_receiveTarget != kNoReceiver)
                m_poster.Post(m_receiveTarget, WM_MIDI_DONE, 0);
            m_receiveBusy = false;
        } else {
            QueueReceiveBuffer();
        }
    }
}

void MidiEngine::OnNoteOn(int note, int velocity) {
    // Read for every note, so keys stored on the Remote Control page apply to the next one.
    const int toggle = Settings::rctrl_Toggle();
    const int patchUp = Settings::rctrl_PatchUp();
    const int patchDown = Settings::rctrl_PatchDown();
    const int bankUp = Settings::rctrl_BankUp();
    const int bankDown = Settings::rctrl_BankDown();

    std::lock_guard lock(m_receiveMutex);
    if (velocity == 0) {
        // Keyboards send note-on with velocity 0 as the release; a real note-off does not
        // release the toggle key.
        if (note == toggle)
            m_toggleHeld = false;
        return;
    }

    const ReceiverHandle capture = m_captureTarget;
    if (capture != kNoReceiver)
        m_poster.Post(capture, WM_NOTE_CAPTURED, note);

    const ReceiverHandle remote = m_remoteTarget;
    if (note == toggle) {
        m_toggleHeld = true;
        if (remote != kNoReceiver)
            m_poster.Post(remote, WM_REMOTE_COMMAND, kRemoteToggle);
    }
    if (!m_toggleHeld || remote == kNoReceiver)
        return;
    // One note may hold several roles; each yields its code, in this order.
    if (note == patchUp)
        m_poster.Post(remote, WM_REMOTE_COMMAND, kRemotePatchUp);
    if (note == patchDown)
        m_poster.Post(remote, WM_REMOTE_COMMAND, kRemotePatchDown);
    if (note == bankUp)
        m_poster.Post(remote, WM_REMOTE_COMMAND, kRemoteBankUp);
    if (note == bankDown)
        m_poster.Post(remote, WM_REMOTE_COMMAND, kRemoteBankDown);
}

void MidiEngine::SetCaptureTarget(ReceiverHandle target) {
    m_captureTarget = target;
}
void MidiEngine::SetRemoteTarget(ReceiverHandle target) {
    m_remoteTarget = target;
}
ReceiverHandle MidiEngine::CaptureTarget() const {
    return m_captureTarget;
}
ReceiverHandle MidiEngine::RemoteTarget() const {
    return m_remoteTarget;
}

bool MidiEngine::IsInputOpen() const {
    return m_inputOpen;
}
bool MidiEngine::IsOutputOpen() const {
    return m_outputOpen;
}

void MidiEngine::SuspendStreaming() {
    std::lock_guard lock(m_workerMutex);
    ++m_suspendCount;
}

void MidiEngine::ResumeStreaming() {
    {
        std::lock_guard lock(m_workerMutex);
        if (m_suspendCount == 0)
            return;
        --m_suspendCount;
    }
    m_workerCv.notify_all();
}

int MidiEngine::WriteEditBuffer(const std::uint8_t* bytes, std::size_t length, std::size_t offset) {
    if (offset > kEditBufferSize || length > kEditBufferSize - offset)
        return 0;
    std::lock_guard lock(m_editMutex);
    if (length > 0)
        std::memcpy(m_editBuffer.data() + offset, bytes, length);
    return 1;
}

void MidiEngine::WorkerLoop() {
    std::unique_lock lock(m_workerMutex);
    for (;;) {
        // A suspension is waited out here, without the EditBuffer lock, so writers never block
        // behind an upload.
        m_workerCv.wait(lock, [this] { return m_workerStop || m_suspendCount == 0; });
        if (m_workerStop)
            return;
        lock.unlock();
        int period = 0;
        {
            std::lock_guard edit(m_editMutex);
            period = StreamCycle();
        }
        lock.lock();
        m_workerCv.wait_for(lock, std::chrono::milliseconds(period),
                            [this] { return m_workerStop; });
    }
}

int MidiEngine::StreamCycle() {
    const int period = StreamingPeriodMs(Settings::midi_UpdateFrequency());
    std::size_t runStart = kEditBufferSize; // none
    for (std::size_t i = 0; i < kEditBufferSize; ++i) {
        if (m_editBuffer[i] != kUnchanged) {
            if (runStart == kEditBufferSize)
                runStart = i;
        } else if (runStart != kEditBufferSize) {
            Send(kNoReceiver, m_editBuffer.data() + runStart, i - runStart,
                 static_cast<std::uint32_t>(runStart));
            runStart = kEditBufferSize;
        }
    }
    if (runStart != kEditBufferSize)
        Send(kNoReceiver, m_editBuffer.data() + runStart, kEditBufferSize - runStart,
             static_cast<std::uint32_t>(runStart));
    m_editBuffer.fill(kUnchanged);
    return period;
}

int MidiEngine::SendHead() const {
    std::lock_guard lock(m_sendMutex);
    return m_sendHead;
}

int MidiEngine::SendTail() const {
    std::lock_guard lock(m_sendMutex);
    return m_sendTail;
}

bool MidiEngine::IsSendBusy() const {
    std::lock_guard lock(m_sendMutex);
    return m_sendBusy;
}

int MidiEngine::ReceiveIndex() const {
    std::lock_guard lock(m_receiveMutex);
    return m_receiveIndex;
}

bool MidiEngine::IsReceiveArmed() const {
    std::lock_guard lock(m_receiveMutex);
    return m_receiveBusy;
}

bool MidiEngine::IsToggleHeld() const {
    std::lock_guard lock(m_receiveMutex);
    return m_toggleHeld;
}

int MidiEngine::SuspensionCount() const {
    std::lock_guard lock(m_workerMutex);
    return m_suspendCount;
}

bool MidiEngine::IsStreamingWorkerRunning() const {
    return m_workerRunning;
}
