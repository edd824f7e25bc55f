#pragma once
// Takes the D50's answer to a request for its temporary patch (RQ1 for 00-00-00, 448 bytes):
// DT1 packets placed by their addresses, whatever else arrives between them. The patch is
// offered only once every byte of it arrived in good packets; a damaged packet for the
// temporary area refuses the answer, so a byte lost on the cable never shifts into a patch.
//
// Each byte that arrives is looked at a bounded number of times: other instruments' System
// Exclusive, however much of it floods the input while the answer is on its way, is passed
// over as it ends and never read again.

#include "codec/d50_reader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace d50 {

// What the user is told when no whole answer came in time (each front end adds its hint).
inline constexpr const char* kNoAnswerText = "No answer from the D50.";
inline constexpr const char* kDamagedAnswerText =
    "The patch from the D50 arrived damaged. Please try again.";

class PatchReplyReceiver {
public:
    enum class State { Waiting, Whole, Damaged };

    // Received bytes as they came: whole messages or the pieces of one, in order. After Whole
    // or Damaged nothing changes any more.
    State Take(std::span<const std::uint8_t> bytes);

    State Current() const { return m_state; }
    // The temporary patch once Whole; zero before.
    const PatchData& Patch() const { return m_patch; }

private:
    void TakeTemporaryMessage(std::span<const std::uint8_t> message);

    // What came after the last F7: a message whose rest is still on its way is not yet one
    // that broke off.
    std::vector<std::uint8_t> m_unended;
    // The messages of the temporary patch in progress, back to back; a patch that another
    // began after it can never be whole, so its messages are let go.
    std::vector<std::uint8_t> m_patchInProgress;
    State m_state = State::Waiting;
    PatchData m_patch{};
};

} // namespace d50
