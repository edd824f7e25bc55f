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
    const auto whole =
        std::find_if(contents.temporaryPatches.begin(), contents.temporaryPatches.end(),
                     [](const TemporaryPatch& patch) { return patch.whole; });
    if (whole != contents.temporaryPatches.end()) {
        m_patch = whole->bytes;
        m_state = State::Whole;
    } else if (std::any_of(
                   contents.damaged.begin(), contents.damaged.end(),
                   [](const DamagedPacket& packet) { return !packet.temporaryPatches.empty(); })) {
        m_state = State::Damaged;
    }
    return m_state;
}

} // namespace d50
