#include "midi/backends/loopback/loopback_backend.h"

LoopbackBackend::LoopbackBackend() = default;

LoopbackBackend::~LoopbackBackend() {
    std::unique_lock lock(m_mutex);
    StopInputThread(lock);
}

void LoopbackBackend::SetInputDevices(std::vector<std::string> names) {
    std::lock_guard lock(m_mutex);
    m_inputNames = std::move(names);
}

void LoopbackBackend::SetOutputDevices(std::vector<std::string> names) {
    std::lock_guard lock(m_mutex);
    m_outputNames = std::move(names);
}

void LoopbackBackend::SetFailOpenOutput(bool fail) {
    std::lock_guard lock(m_mutex);
    m_failOpenOutput = fail;
}

void LoopbackBackend::SetFailOpenInput(bool fail) {
    std::lock_guard lock(m_mutex);
    m_failOpenInput = fail;
}

void LoopbackBackend::SetFailStartInput(bool fail) {
    std::lock_guard lock(m_mutex);
    m_failStartInput = fail;
}

void LoopbackBackend::SetOutputPeer(OutputPeer peer) {
    std::lock_guard lock(m_mutex);
    m_peer = std::move(peer);
}

std::vector<std::string> LoopbackBackend::InputDevices() {
    std::lock_guard lock(m_mutex);
    return m_inputNames;
}

std::vector<std::string> LoopbackBackend::OutputDevices() {
    std::lock_guard lock(m_mutex);
    return m_outputNames;
}

bool LoopbackBackend::OpenOutput(int device) {
    std::lock_guard lock(m_mutex);
    if (m_failOpenOutput || device < 0 || device >= static_cast<int>(m_outputNames.size())) {
        return false;
    }
    m_outputDevice = device;
    return true;
}

bool LoopbackBackend::OpenInput(int device, InputHandler handler) {
    std::unique_lock lock(m_mutex);
    if (m_failOpenInput || device < 0 || device >= static_cast<int>(m_inputNames.size())) {
        return false;
    }
    StopInputThread(lock);
    m_inputDevice = device;
    m_handler = std::move(handler);
    m_inputStarted = false;
    m_inputStop = false;
    m_inputThread = std::thread(&LoopbackBackend::InputLoop, this);
    return true;
}

bool LoopbackBackend::StartInput() {
    std::lock_guard lock(m_mutex);
    if (m_failStartInput || m_inputDevice < 0) {
        return false;
    }
    m_inputStarted = true;
    return true;
}

void LoopbackBackend::CloseInput() {
    std::unique_lock lock(m_mutex);
    StopInputThread(lock);
}

// Joins the input thread, so that the handler is neither running nor called again afterwards.
void LoopbackBackend::StopInputThread(std::unique_lock<std::mutex>& lock) {
    m_inputStop = true;
    m_cv.notify_all();
    if (m_inputThread.joinable()) {
        std::thread thread = std::move(m_inputThread);
        lock.unlock();
        thread.join();
        lock.lock();
    }
    // A DeliverInput on another thread may still be inside the handler.
    m_cv.wait(lock, [this] { return !m_delivering; });
    m_pending.clear();
    m_inputDevice = -1;
    m_inputStarted = false;
    m_handler = nullptr;
    m_cv.notify_all();
}

void LoopbackBackend::CloseOutput() {
    std::lock_guard lock(m_mutex);
    m_outputDevice = -1;
}

void LoopbackBackend::SendMessage(const std::uint8_t* bytes, std::size_t length) {
    const Clock::time_point now = Clock::now();
    OutputPeer peer;
    {
        std::lock_guard lock(m_mutex);
        if (m_outputDevice < 0) {
            return;
        }
        m_sent.push_back({std::vector<std::uint8_t>(bytes, bytes + length), now});
        peer = m_peer;
    }
    m_cv.notify_all();
    if (peer) {
        peer(bytes, length);
    }
}

void LoopbackBackend::InjectInput(std::vector<std::uint8_t> message) {
    {
        std::lock_guard lock(m_mutex);
        if (m_inputDevice < 0 || !m_inputStarted) {
            return;
        }
        m_pending.push_back(std::move(message));
    }
    m_cv.notify_all();
}

void LoopbackBackend::InjectInput(const std::uint8_t* bytes, std::size_t length) {
    InjectInput(std::vector<std::uint8_t>(bytes, bytes + length));
}

void LoopbackBackend::DeliverInput(const std::uint8_t* bytes, std::size_t length) {
    std::unique_lock lock(m_mutex);
    // One delivery at a time, as from a single driver thread.
    m_cv.wait(lock, [this] { return !m_delivering; });
    if (m_inputDevice < 0 || !m_inputStarted || !m_handler) {
        return;
    }
    m_delivering = true;
    InputHandler handler = m_handler;
    lock.unlock();
    handler(bytes, length);
    lock.lock();
    m_delivering = false;
    m_cv.notify_all();
}

bool LoopbackBackend::WaitInputIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, timeout, [this] { return m_pending.empty() && !m_delivering; });
}

void LoopbackBackend::InputLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_inputStop || (!m_pending.empty() && !m_delivering); });
        if (m_inputStop) {
            return;
        }
        std::vector<std::uint8_t> message = std::move(m_pending.front());
        m_pending.pop_front();
        m_delivering = true;
        InputHandler handler = m_handler;
        lock.unlock();
        if (handler) {
            handler(message.data(), message.size());
        }
        lock.lock();
        m_delivering = false;
        m_cv.notify_all();
    }
}

std::vector<LoopbackBackend::SentMessage> LoopbackBackend::Sent() const {
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::size_t LoopbackBackend::SentCount() const {
    std::lock_guard lock(m_mutex);
    return m_sent.size();
}

void LoopbackBackend::ClearSent() {
    std::lock_guard lock(m_mutex);
    m_sent.clear();
}

bool LoopbackBackend::WaitForSent(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, timeout, [&] { return m_sent.size() >= count; });
}

bool LoopbackBackend::IsInputOpen() const {
    std::lock_guard lock(m_mutex);
    return m_inputDevice >= 0;
}

bool LoopbackBackend::IsInputStarted() const {
    std::lock_guard lock(m_mutex);
    return m_inputStarted;
}

bool LoopbackBackend::IsOutputOpen() const {
    std::lock_guard lock(m_mutex);
    return m_outputDevice >= 0;
}

int LoopbackBackend::OpenedInputDevice() const {
    std::lock_guard lock(m_mutex);
    return m_inputDevice;
}

int LoopbackBackend::OpenedOutputDevice() const {
    std::lock_guard lock(m_mutex);
    return m_outputDevice;
}
