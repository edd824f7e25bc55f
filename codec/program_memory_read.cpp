#include "codec/program_memory_read.h"

#include <algorithm>

namespace d50 {

namespace {

// Slot 0..63 as the D50's display names it: bank and number, 11..88.
std::string PatchNumber(int slot) {
    return std::to_string((slot / 8 + 1) * 10 + slot % 8 + 1);
}

} // namespace

ProgramMemoryRead::ProgramMemoryRead(std::chrono::milliseconds answerTime)
    : m_answerTime(answerTime), m_patches(static_cast<std::size_t>(kBankSlots) * kPatchSize) {}

bool ProgramMemoryRead::IsRunning() const {
    return m_state == State::ReadingOriginal || m_state == State::ReadingSlots;
}

ProgramMemoryRead::Step ProgramMemoryRead::Start(Clock::time_point now) {
    if (m_state != State::Idle) {
        return {};
    }
    m_state = State::ReadingOriginal;
    return AskCurrent(now);
}

ProgramMemoryRead::Step ProgramMemoryRead::AskCurrent(Clock::time_point now) {
    m_reply = PatchReplyReceiver();
    m_deadline = now + m_answerTime;
    Step step;
    if (m_state == State::ReadingSlots) {
        step.programChange = m_slotsRead;
    }
    step.request = true;
    return step;
}

ProgramMemoryRead::Step ProgramMemoryRead::Take(std::span<const std::uint8_t> bytes,
                                                Clock::time_point now) {
    if (!IsRunning()) {
        return {};
    }
    switch (m_reply.Take(bytes)) {
    case PatchReplyReceiver::State::Waiting:
        return {};
    case PatchReplyReceiver::State::Damaged:
        m_answered = true;
        return Failed(now, "arrived damaged");
    case PatchReplyReceiver::State::Whole:
        break;
    }
    m_answered = true;
    m_attempt = 0;
    if (m_state == State::ReadingOriginal) {
        m_original = m_reply.Patch();
        m_originalRead = true;
        m_state = State::ReadingSlots;
        return AskCurrent(now);
    }
    const PatchData& patch = m_reply.Patch();
    std::copy(patch.begin(), patch.end(),
              m_patches.begin() + static_cast<std::ptrdiff_t>(m_slotsRead) *
                                      static_cast<std::ptrdiff_t>(kPatchSize));
    if (++m_slotsRead < kBankSlots) {
        return AskCurrent(now);
    }
    m_state = State::Complete;
    return PutBack();
}

ProgramMemoryRead::Step ProgramMemoryRead::Tick(Clock::time_point now) {
    if (!IsRunning() || now < m_deadline) {
        return {};
    }
    return Failed(now, "did not arrive");
}

ProgramMemoryRead::Step ProgramMemoryRead::Failed(Clock::time_point now, const char* what) {
    if (++m_attempt < kAttempts) {
        return AskCurrent(now);
    }
    m_stopReason = m_originalRead ? "Patch " + PatchNumber(m_slotsRead) + " " + what + " twice."
                                  : std::string("The D50's current patch ") + what + " twice.";
    m_state = State::Stopped;
    return PutBack();
}

ProgramMemoryRead::Step ProgramMemoryRead::Cancel() {
    if (!IsRunning()) {
        return {};
    }
    m_state = State::Cancelled;
    return PutBack();
}

ProgramMemoryRead::Step ProgramMemoryRead::PutBack() {
    if (!m_originalRead) {
        return {};
    }
    Step step;
    for (int slot = 0; slot < m_slotsRead; ++slot) {
        const auto first = m_patches.begin() + static_cast<std::ptrdiff_t>(slot) *
                                                   static_cast<std::ptrdiff_t>(kPatchSize);
        if (std::equal(m_original.begin(), m_original.end(), first)) {
            step.programChange = slot;
            break;
        }
    }
    m_restoredProgram = step.programChange;
    // The program change loads the slot as it is stored; the original goes over it, so an
    // edit made on the instrument and not yet written stays what it plays.
    step.writeBack = m_original;
    return step;
}

} // namespace d50
