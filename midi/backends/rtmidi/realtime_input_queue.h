#pragma once
// Carries incoming MIDI messages from a real-time thread (JACK's process callback) to a thread
// of its own that runs the handler, which may take its time.
//
// A JACK client whose callback overruns its period, or waits for a lock that an ordinary
// thread holds while the scheduler has put that thread aside, makes the server skip cycles,
// and the MIDI events of a skipped cycle are lost. So the real-time side only copies the
// message into a ring of bytes allocated up front and wakes the delivery thread: no lock, no
// allocation, no system call but the wake-up. A message that finds the ring full is dropped
// and counted; the ring holds many bulk dumps, so only a handler that stops reading fills it.
//
// Threads: Push from one producer thread at a time (RtMidi calls it from one callback); Start,
// Stop and the destructor from one controlling thread. The handler runs only on the delivery
// thread, between Start and the return of Stop.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <semaphore>
#include <thread>
#include <vector>

class RealTimeInputQueue {
public:
    using Handler = std::function<void(const std::uint8_t* bytes, std::size_t length)>;

    // Room for 256 KiB of messages: seven bulk dumps of the D50's whole memory.
    static constexpr std::size_t kDefaultCapacity = std::size_t{1} << 18;

    // capacity: bytes of the ring, rounded up to a power of two; each message takes its
    // length plus a 4-byte header.
    explicit RealTimeInputQueue(std::size_t capacity = kDefaultCapacity);
    ~RealTimeInputQueue();
    RealTimeInputQueue(const RealTimeInputQueue&) = delete;
    RealTimeInputQueue& operator=(const RealTimeInputQueue&) = delete;

    // Starts the delivery thread with the handler (after Stop when it runs); messages pushed
    // while none ran are delivered first.
    void Start(Handler handler);
    // Ends the delivery thread: once it returns the handler is not running and is never called
    // again. Messages not delivered yet are dropped, as a driver drops input at close.
    void Stop();

    // Real-time safe. Queues a copy of the message (an empty one is no message); false when the
    // ring has no room for it.
    bool Push(const std::uint8_t* bytes, std::size_t length);

    // Messages Push dropped for want of room since construction.
    std::uint64_t Dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    using Header = std::uint32_t;

    void DeliveryLoop();
    void CopyIn(std::size_t at, const void* bytes, std::size_t length);
    void CopyOut(std::size_t at, void* bytes, std::size_t length) const;
    void Discard();

    std::vector<std::uint8_t> m_ring;
    std::size_t m_mask;
    // Bytes ever written and ever read; their difference is what the ring holds.
    std::atomic<std::size_t> m_written{0};
    std::atomic<std::size_t> m_read{0};
    std::atomic<std::uint64_t> m_dropped{0};
    std::counting_semaphore<> m_ready{0}; // one release per message, and one to stop
    std::atomic<bool> m_stop{false};
    Handler m_handler;
    std::thread m_delivery;
};
