#pragma once
// Where the control changes of the controllers' port go: to the controller target (the
// window side that learns assignments and plays them), each as one posted WM_CONTROL_CHANGE.
// Which controllers are assigned is the UI thread's business; this side reads no settings.
//
// Thread contract
// ---------------
// Input threads (the D50 input's and the controller port's): OnControlChange, TakeEvent; they
//   only post.
// UI thread: SetTarget. Any thread: Target.

#include "midi/message_poster.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class ControllerRouter {
public:
    // The poster must outlive the router.
    explicit ControllerRouter(MessagePoster& poster);

    // One control change, channel 1..16.
    void OnControlChange(ControlChange change);
    // One input event of the controllers' own port: its control changes, everything else
    // ignored.
    void TakeEvent(const std::uint8_t* bytes, std::size_t length);

    void SetTarget(ReceiverHandle target); // kNoReceiver clears
    ReceiverHandle Target() const;

private:
    MessagePoster& m_poster;
    std::atomic<ReceiverHandle> m_target{kNoReceiver};
};
