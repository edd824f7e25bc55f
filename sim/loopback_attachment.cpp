#include "sim/loopback_attachment.h"

#include "midi/backends/loopback/loopback_backend.h"
#include "sim/simulated_d50.h"

void AttachToLoopback(SimulatedD50& d50, LoopbackBackend& backend) {
    backend.SetOutputPeer(
        [&d50](const std::uint8_t* bytes, std::size_t length) { d50.Receive(bytes, length); });
    d50.SetSender([&backend](const std::uint8_t* bytes, std::size_t length) {
        backend.InjectInput(bytes, length);
    });
}

void DetachFromLoopback(SimulatedD50& d50, LoopbackBackend& backend) {
    backend.SetOutputPeer(nullptr);
    d50.SetSender(nullptr);
}
