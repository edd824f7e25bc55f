#include "midi/midi_engine.h"

#include "codec/midi_status.h"

MidiEngine::MidiEngine(MidiBackend& backend, MessagePoster& poster)
    : m_transport(backend, poster), m_streamer(m_transport), m_router(poster),
      m_controllers(poster),
      m_thru(
          [this](std::span<const std::uint8_t> message) { return m_transport.SendLive(message); },
          [this](int note, int velocity) { return m_router.OnNoteOn(note, velocity); }),
      m_audition(m_transport, m_streamer), m_instrumentData(poster) {
    m_transport.SetNoteHandler(
        [this](int note, int velocity) { m_router.OnNoteOn(note, velocity); });
    m_transport.SetChannelHandler(
        [this](std::span<const std::uint8_t> message) { OnChannelMessage(message); });
    // The Upload dialog suspended the worker for its bank; the edits made in the meantime go
    // out when its chain ends, even when the dialog has gone.
    m_transport.SetChainEndHook([this] { m_streamer.ResumeStreaming(); });
    m_transport.SetUnaskedHandler(
        [this](std::span<const std::uint8_t> message) { m_instrumentData.Offer(message); });
}

MidiEngine::~MidiEngine() {
    Close();
}

void MidiEngine::SetErrorHook(ErrorHook hook) {
    m_transport.SetErrorHook(std::move(hook));
}

void MidiEngine::ApplyOptions(const MidiOptions& options) {
    {
        std::lock_guard lock(m_optionsMutex);
        m_options = options;
    }
    m_transport.ApplyOptions(options);
    m_streamer.ApplyOptions(options);
    m_router.ApplyOptions(options);
    m_thru.ApplyOptions(options);
    m_audition.ApplyOptions(options);
    m_instrumentData.ApplyOptions(options);
    m_controllersOnD50Input = options.controllersOnD50Input;
}

void MidiEngine::OnChannelMessage(std::span<const std::uint8_t> message) {
    const std::uint8_t kind = midi_status::KindOf(message[0]);
    const int channel = (message[0] & midi_status::kChannelMask) + 1;
    if (kind == midi_status::kProgramChange) {
        m_router.OnProgramChange(channel, message[1]);
    } else if (kind == midi_status::kControlChange && m_controllersOnD50Input) {
        m_controllers.OnControlChange({channel, message[1], message[2]});
    }
}

void MidiEngine::SetControllerTarget(ReceiverHandle target) {
    m_controllers.SetTarget(target);
}

ReceiverHandle MidiEngine::ControllerTarget() const {
    return m_controllers.Target();
}

void MidiEngine::TakeControllerEvent(const std::uint8_t* bytes, std::size_t length) {
    m_controllers.TakeEvent(bytes, length);
}

void MidiEngine::TakeKeyboardEvent(const std::uint8_t* bytes, std::size_t length) {
    m_thru.TakeEvent(bytes, length);
}

void MidiEngine::SetLearnedControllers(const std::vector<LearnedController>& controllers) {
    m_thru.SetLearnedControllers(controllers);
}

bool MidiEngine::SendLive(std::span<const std::uint8_t> message) {
    return m_transport.SendLive(message);
}

bool MidiEngine::IsTransferRunning() const {
    return m_transport.IsTransferRunning();
}

void MidiEngine::SendPendingEdits() {
    m_streamer.SendPendingNow();
}

MidiOptions MidiEngine::Options() const {
    std::lock_guard lock(m_optionsMutex);
    return m_options;
}

void MidiEngine::Open() {
    Close();
    m_router.Reset();
    // Without an input device the worker does not start either: edits only collect in the
    // EditBuffer until the next Open that finds one.
    if (m_transport.Open()) {
        m_streamer.Start();
    }
}

void MidiEngine::Close() {
    // While the output is still open: nothing the test played is left sounding.
    m_audition.Silence();
    m_streamer.RequestStop();
    // Stopping the output first also releases a worker send that waits for ring space, so the
    // join cannot hang behind a long packet delay.
    m_transport.StopSending();
    m_streamer.Join();
    m_transport.Close();
}

int MidiEngine::Send(ReceiverHandle target, const std::uint8_t* data, std::size_t length,
                     std::uint32_t address) {
    return m_transport.Send(target, data, length, address);
}

int MidiEngine::SendBank(ReceiverHandle target, const BankImage& image) {
    return m_transport.SendBank(target, image);
}

int MidiEngine::RequestData(std::uint32_t address, std::uint32_t size) {
    return m_transport.RequestData(address, size);
}

int MidiEngine::SendHandshake(std::span<const std::uint8_t> message) {
    return m_transport.SendHandshake(message);
}

int MidiEngine::SendProgramChange(int program) {
    return m_transport.SendProgramChange(program);
}

void MidiEngine::SetInstrumentDataTarget(ReceiverHandle target) {
    m_instrumentData.SetTarget(target);
}

ReceiverHandle MidiEngine::InstrumentDataTarget() const {
    return m_instrumentData.Target();
}

std::vector<std::vector<std::uint8_t>> MidiEngine::TakeInstrumentData() {
    return m_instrumentData.TakeAll();
}

int MidiEngine::StartReceive(ReceiverHandle target, std::size_t bufferSize, int bufferCount) {
    return m_transport.StartReceive(target, bufferSize, bufferCount);
}

void MidiEngine::AbandonReceive() {
    m_transport.AbandonReceive();
}

std::span<const std::uint8_t> MidiEngine::ReceivedBuffer(int slot) const {
    return m_transport.ReceivedBuffer(slot);
}

void MidiEngine::SetCaptureTarget(ReceiverHandle target) {
    m_router.SetCaptureTarget(target);
}

void MidiEngine::SetRemoteTarget(ReceiverHandle target) {
    m_router.SetRemoteTarget(target);
}

ReceiverHandle MidiEngine::CaptureTarget() const {
    return m_router.CaptureTarget();
}

ReceiverHandle MidiEngine::RemoteTarget() const {
    return m_router.RemoteTarget();
}

bool MidiEngine::IsInputOpen() const {
    return m_transport.IsInputOpen();
}

bool MidiEngine::IsOutputOpen() const {
    return m_transport.IsOutputOpen();
}

void MidiEngine::SuspendStreaming() {
    m_streamer.SuspendStreaming();
}

void MidiEngine::ResumeStreaming() {
    m_streamer.ResumeStreaming();
}

int MidiEngine::WriteEditBuffer(const std::uint8_t* bytes, std::size_t length, std::size_t offset) {
    return m_streamer.WriteEditBuffer(bytes, length, offset);
}

int MidiEngine::SendHead() const {
    return m_transport.SendHead();
}

int MidiEngine::SendTail() const {
    return m_transport.SendTail();
}

bool MidiEngine::IsSendBusy() const {
    return m_transport.IsSendBusy();
}

int MidiEngine::ReceiveIndex() const {
    return m_transport.ReceiveIndex();
}

bool MidiEngine::IsReceiveArmed() const {
    return m_transport.IsReceiveArmed();
}

bool MidiEngine::IsToggleHeld() const {
    return m_router.IsToggleHeld();
}

int MidiEngine::SuspensionCount() const {
    return m_streamer.SuspensionCount();
}

bool MidiEngine::IsStreamingWorkerRunning() const {
    return m_streamer.IsRunning();
}
