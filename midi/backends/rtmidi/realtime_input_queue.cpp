/*
 * Each message lies in the ring as its length followed by its bytes, and two ever-growing counters
 * mark where the next write and the next read begin. Push copies the data in first and only then
 * publishes it by advancing m_written; DeliveryLoop copies it out and gives the space back by
 * advancing m_read. The semaphore merely wakes the reader: the counters decide whether there is
 * anything to read.
 */
#include "midi/backends/rtmidi/realtime_input_queue.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

// A power-of-two size lets a mask turn a counter into a ring position: capacity 1000 gives 1024
// bytes and mask 1023.
RealTimeInputQueue::RealTimeInputQueue(std::size_t capacity)
    : m_ring(std::bit_ceil(std::max(capacity, sizeof(Header) * 2))), m_mask(m_ring.size() - 1) {}

RealTimeInputQueue::~RealTimeInputQueue() {
    Stop();
}

void RealTimeInputQueue::Start(Handler handler) {
    if (m_delivery.joinable()) {
        Stop();
    }
    m_handler = std::move(handler);
    m_stop.store(false, std::memory_order_relaxed);
    m_delivery = std::thread(&RealTimeInputQueue::DeliveryLoop, this);
}

void RealTimeInputQueue::Stop() {
    if (m_delivery.joinable()) {
        m_stop.store(true, std::memory_order_release);
        // The delivery thread may be asleep in acquire; without this wake-up the join would never
        // return.
        m_ready.release();
        m_delivery.join();
    }
    m_handler = nullptr;
    Discard();
}

// Only the controlling thread reads while no delivery thread runs; a producer may still push.
void RealTimeInputQueue::Discard() {
    m_read.store(m_written.load(std::memory_order_acquire), std::memory_order_release);
    while (m_ready.try_acquire()) {
    }
}

bool RealTimeInputQueue::Push(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0) {
        return true;
    }
    const std::size_t written = m_written.load(std::memory_order_relaxed);
    const std::size_t held = written - m_read.load(std::memory_order_acquire);
    // The first test keeps a huge length from overflowing the sum in the second. With 16 bytes and
    // 7 held, a 5-byte message just fits (7 + 4 + 5).
    if (length > m_ring.size() - sizeof(Header) || held + sizeof(Header) + length > m_ring.size()) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const auto header = static_cast<Header>(length);
    CopyIn(written, &header, sizeof header);
    CopyIn(written + sizeof header, bytes, length);
    m_written.store(written + sizeof header + length, std::memory_order_release);
    m_ready.release();
    return true;
}

void RealTimeInputQueue::DeliveryLoop() {
    std::vector<std::uint8_t> message;
    for (;;) {
        m_ready.acquire();
        // Everything the ring holds, whatever the count of wake-ups: one left over from
        // messages Stop discarded then finds nothing.
        for (;;) {
            if (m_stop.load(std::memory_order_acquire)) {
                return;
            }
            const std::size_t read = m_read.load(std::memory_order_relaxed);
            if (read == m_written.load(std::memory_order_acquire)) {
                break;
            }
            Header length = 0;
            CopyOut(read, &length, sizeof length);
            message.resize(length);
            CopyOut(read + sizeof length, message.data(), length);
            // Only after the copy, since the producer may overwrite the space at once, and before
            // the handler, so a slow one doesn't keep it occupied.
            m_read.store(read + sizeof length + length, std::memory_order_release);
            m_handler(message.data(), message.size());
        }
    }
}

void RealTimeInputQueue::CopyIn(std::size_t at, const void* bytes, std::size_t length) {
    const std::size_t start = at & m_mask;
    // In a 16-byte ring, 4 bytes at 30 start at 14: two go there, two to the front.
    const std::size_t first = std::min(length, m_ring.size() - start);
    std::memcpy(m_ring.data() + start, bytes, first);
    std::memcpy(m_ring.data(), static_cast<const std::uint8_t*>(bytes) + first, length - first);
}

void RealTimeInputQueue::CopyOut(std::size_t at, void* bytes, std::size_t length) const {
    const std::size_t start = at & m_mask;
    const std::size_t first = std::min(length, m_ring.size() - start);
    std::memcpy(bytes, m_ring.data() + start, first);
    std::memcpy(static_cast<std::uint8_t*>(bytes) + first, m_ring.data(), length - first);
}
