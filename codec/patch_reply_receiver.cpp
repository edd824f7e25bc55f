#include "codec/patch_reply_receiver.h"

#include <algorithm>

namespace d50 {

PatchReplyReceiver::State PatchReplyReceiver::Take(std::span<const std::uint8_t> bytes) {
    if (m_state != State::Waiting)
        return m_state;
    m_stream.insert(m_stream.end(), bytes.begin(), bytes.end());
    // Only up to the last F7: a message whose rest is still on its way is not yet one that
    // broke off. The answer is two packets, so reading it all again each time costs nothing.
    const auto lastEnd = std::find(m_stream.rbegin(), m_stream.rend(), dt1::kSysExEnd);
    const std::span<const std::uint8_t> ended(m_stream.data(),
                                              static_cast<std::size_t>(m_stream.rend() - lastEnd));
    const Contents contents = Read(ended);
    if (!contents.wholeTemporaryPatches.empty()) {
        m_patch = contents.wholeTemporaryPatches.front().bytes;
        m_state = State::Whole;
    } else if (contents.damagedTemporaryCount > 0) {
        m_state = State::Damaged;
    }
    return m_state;
}

} // namespace d50
