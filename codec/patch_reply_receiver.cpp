#include "codec/patch_reply_receiver.h"

#include "codec/sysex_messages.h"

#include <algorithm>

namespace d50 {

PatchReplyReceiver::State PatchReplyReceiver::Take(std::span<const std::uint8_t> bytes) {
    if (m_state != State::Waiting) {
        return m_state;
    }
    // Only the new bytes are searched: a long message arriving in many pieces is not searched
    // again for each.
    const auto lastEnd = std::find(bytes.rbegin(), bytes.rend(), midi_status::kSysExEnd);
    const auto endedCount = static_cast<std::size_t>(bytes.rend() - lastEnd);
    if (endedCount == 0) {
        m_unended.insert(m_unended.end(), bytes.begin(), bytes.end());
        return m_state;
    }
    std::vector<std::uint8_t> ended = std::move(m_unended);
    ended.insert(ended.end(), bytes.begin(),
                 bytes.begin() + static_cast<std::ptrdiff_t>(endedCount));
    m_unended.assign(bytes.begin() + static_cast<std::ptrdiff_t>(endedCount), bytes.end());
    sysex::SplitRaw(ended, [this](const sysex::Message& message) {
        if (m_state == State::Waiting && StartsInTemporaryArea(message.bytes)) {
            TakeTemporaryMessage(message.bytes);
        }
    });
    return m_state;
}

void PatchReplyReceiver::TakeTemporaryMessage(std::span<const std::uint8_t> message) {
    m_patchInProgress.insert(m_patchInProgress.end(), message.begin(), message.end());
    const Contents contents = Read(m_patchInProgress);
    if (!contents.wholeTemporaryPatches.empty()) {
        m_patch = contents.wholeTemporaryPatches.front().bytes;
        m_state = State::Whole;
    } else if (contents.damagedTemporaryCount > 0) {
        m_state = State::Damaged;
    } else if (contents.temporaryPatchCount > 1) {
        // This message began the next patch: what came before it is an unfinished one.
        m_patchInProgress.erase(m_patchInProgress.begin(),
                                m_patchInProgress.end() -
                                    static_cast<std::ptrdiff_t>(message.size()));
    }
}

} // namespace d50
