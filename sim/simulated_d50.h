#pragma once
// A Roland D50 as far as Vexal relies on it, for tests and demonstrations: the 448-byte
// temporary (edit) patch, the 34688-byte internal memory, DT1 reception, bulk load and bulk
// dump, and notes played on its keyboard. It talks to anything that speaks DT1, not only to
// Vexal: foreign messages are ignored and counted, a packet with a bad checksum is counted and
// changes nothing, as the instrument rejects it.
//
// A program change 0..63 on its basic channel selects patch 11..88 as the panel does: that slot
// of internal memory becomes the temporary patch, and the program is remembered as the current
// one. Nothing is sent back for it.
//
// It answers a data request (RQ1) for its own device ID and any range it holds with DT1 packets
// of at most 256 data bytes from the requested address, as the instrument does; a request for
// anything else, or with a bad checksum, gets nothing.
//
// In its Bulk Load mode it also takes a bank by the handshake (WSD, DAT/ACK ..., EOD), and in
// its handshake Bulk Dump mode it answers RQD for its memory, or offers it with WSD when ENTER
// is pressed, sending each DAT once the one before was acknowledged. ERR from the other side is
// answered with RJC and ends the transfer, as is anything it cannot take; RJC ends it at once.
// For tests it can be told to answer one packet with ERR (a load) or send it with a broken
// checksum (a dump), or to stay silent at one packet.
//
// Threads: every method may be called on any thread; an internal lock guards the state. The
// sender is called outside that lock, on the thread of the call that sends (BulkDump, NoteOn,
// NoteOff, and Receive for the answer to a request), so a sender may pass the bytes on at once
// or queue them, but must not call Receive of the same D50 on that thread.

#include "codec/d50_memory.h"
#include "codec/handshake_messages.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class SimulatedD50 {
public:
    // Takes one complete outgoing message (a DT1 packet or a note message).
    using Sender = std::function<void(const std::uint8_t* bytes, std::size_t length)>;
    // Told of each note that arrives on the D50's basic channel (a velocity of 0 ends it; a
    // key of -1 with velocity 0 is All Notes Off), after the D50 took it and outside its lock,
    // so that a sound engine reads TemporaryPatch() for it.
    using NoteListener = std::function<void(int key, int velocity)>;

    enum class Mode { Play, BulkLoad, BulkDump };
    enum class Fault { None, Error, Silent };

    struct Counters {
        int messages = 0;         // everything that arrived
        int accepted = 0;         // DT1 packets for this device with a valid checksum
        int badChecksums = 0;     // DT1 packets for this device rejected for their checksum
        int otherDevice = 0;      // D50 DT1 packets carrying another device ID
        int foreign = 0;          // anything else: other makers, models, commands, notes
        int malformed = 0;        // D50 DT1 or RQ1 headers with a broken body (framing, size, ...)
        int patchBytes = 0;       // bytes written into the temporary patch
        int memoryBytes = 0;      // bytes written into internal memory during bulk loads
        int droppedBytes = 0;     // bytes of accepted packets at addresses not taken now
        int loadPackets = 0;      // accepted packets that wrote internal memory
        int completedLoads = 0;   // bulk loads that reached the end of internal memory
        int requests = 0;         // RQ1 messages for this device that were answered
        int refusedRequests = 0;  // RQ1 messages for this device with a bad checksum or a range
                                  // outside the temporary patch and internal memory
        int handshakes = 0;       // handshake dumps and loads that ended with the last ACK
        int errors = 0;           // ERR sent (a damaged DAT or a fault) or received
        int rejections = 0;       // RJC sent or received
        int ignoredExclusive = 0; // System Exclusive ignored while exclusive reception is off
        int cableLosses = 0;      // messages, either way, that lost a byte on a lossy cable
        int busyLosses = 0;       // DT1 packets lost while a slow D50 was still busy
        int programChanges = 0;   // program changes on its channel that selected a patch
    };

    explicit SimulatedD50(Sender sender = nullptr);

    // Replaces the sender; call before traffic flows.
    void SetSender(Sender sender);

    // The D50's device ID: its MIDI channel - 1. Packets for other IDs are ignored.
    void SetDeviceId(std::uint8_t deviceId); // 0..15, higher values are clamped
    std::uint8_t DeviceId() const;

    // Replaces the note listener; call before traffic flows.
    void SetNoteListener(NoteListener listener);

    // One complete incoming MIDI message.
    void Receive(const std::uint8_t* bytes, std::size_t length);

    // The D50's MIDI function can turn exclusive reception off: then every System Exclusive
    // message is ignored, requests and handshakes included, while notes still arrive.
    void SetExclusiveReception(bool on);
    bool ExclusiveReception() const;

    // The D50 sends Active Sensing (FEH) about every 300 ms while it is on. This class has no
    // clock: whoever drives the ports asks SendActiveSensing on that beat.
    static constexpr int kActiveSensingPeriodMs = 300;
    void SetActiveSensing(bool on);
    bool ActiveSensing() const;
    // Sends FEH when Active Sensing is on; false when it is off.
    bool SendActiveSensing();

    // A cheap interface cable: every message longer than limit bytes loses one byte from its
    // middle, both ways. 0 carries everything intact.
    void SetCableLimit(std::size_t limit);
    std::size_t CableLimit() const;

    // A slow (busy) D50: after each DT1 packet it took it needs `busy` before it can take the
    // next, counted from the end of that packet on the wire (its wire time after it arrived,
    // as a sender pacing like a cable hands it over). A DT1 packet arriving sooner is lost.
    // Zero takes packets back to back.
    void SetBusyTime(std::chrono::milliseconds busy);
    std::chrono::milliseconds BusyTime() const;
    // Now and then a D50 takes longer over a packet: after `percent` of the DT1 packets it
    // takes it is busy for `slow` instead of the busy time. Which ones follows a sequence
    // seeded by `seed`, so a run repeats. A percent of 0 ends it.
    void SetSlowPackets(std::chrono::milliseconds slow, int percent, std::uint32_t seed = 1);

    // DATA TRANSFER + SPLIT POINT, ENTER on the front panel: the next packets addressed to
    // internal memory are stored. The mode ends by itself once the last byte of memory arrived.
    void EnterBulkLoad();
    // Back to Play from either bulk mode; a handshake transfer under way is dropped.
    void LeaveBulkLoad();
    Mode CurrentMode() const;

    // DATA TRANSFER + KEY MODE in handshake mode: waits for RQD (and ENTER) until Play.
    void EnterBulkDump();
    // ENTER in the handshake Bulk Dump mode: offers the memory with WSD. False in other modes.
    bool OfferDump();
    // The next handshake transfer's packet (1..136) is answered with ERR (a load) or goes out
    // with a wrong checksum (a dump), or gets no answer / is never sent (Silent). Used once.
    void SetFault(Fault fault, int packet);

    // DATA TRANSFER + KEY MODE, ENTER: sends internal memory as 136 DT1 packets from 02-00-00
    // with this device's ID. Returns the number of packets sent. A cable fault for tests:
    // packet losePacket (1..136) loses one of its data bytes on the way.
    int BulkDump(int losePacket = 0);

    // A key played on the D50's keyboard, sent on its basic channel (device ID + 1).
    void NoteOn(int note, int velocity);
    void NoteOff(int note);
    // Any message, sent as it is (for tests of what a peer does with clock, foreign data, ...).
    void SendRaw(std::span<const std::uint8_t> message);

    // Choosing a patch on the panel: patch `slot` (0..63, 11..88 on the D50) of internal
    // memory becomes the temporary patch and the current program. False for a slot out of range.
    bool SelectPatch(int slot);
    // The slot chosen last, on the panel or by a program change (0, patch 11, at power-on).
    int CurrentProgram() const;
    // What the D50 sends on choosing patch `slot` on its panel: a program change with the slot
    // number (0..63) on its basic channel.
    void SendProgramChange(int slot);

    d50::PatchData TemporaryPatch() const;
    std::vector<std::uint8_t> Memory() const;
    void
    SetMemory(std::span<const std::uint8_t> image); // dt1::kBankImageSize bytes, else no effect

    // Internal memory as the 36048-byte stream of a bulk dump (the bank file format).
    std::vector<std::uint8_t> MemoryDump() const;
    // Loads a 36048-byte bank dump into internal memory; false (and no change) for any other
    // length. The packets are read at their fixed positions, as bank files are.
    bool LoadMemoryDump(std::span<const std::uint8_t> dump);

    Counters GetCounters() const;
    void ResetCounters();

    // A channel message that arrived (a note, a controller, a bend: what the instrument would
    // play), with the number of DT1 packets accepted before it.
    struct HeardMessage {
        std::vector<std::uint8_t> bytes;
        int packetsBefore = 0;

        bool operator==(const HeardMessage&) const = default;
    };
    static constexpr std::size_t kMostHeard = 4096;
    // The channel messages heard since the last ForgetHeard, the first kMostHeard of them.
    std::vector<HeardMessage> Heard() const;
    void ForgetHeard();

private:
    void Send(std::vector<std::uint8_t> message);
    // m_mutex held. Applies the lossy cable to one message; true when it lost a byte.
    bool ThroughCable(std::vector<std::uint8_t>& message);
    std::chrono::milliseconds NextBusyTime();
    // Sends a stream of DT1 packets (266 bytes each, the last possibly shorter) one by one;
    // packet losePacket (1-based) loses its first data byte. Returns the packet count.
    int SendStream(const std::vector<std::uint8_t>& stream, int losePacket = 0);
    // m_mutex held. Return the packets to send once the lock is released; none for most.
    std::vector<std::uint8_t> TakeMessage(const std::uint8_t* bytes, std::size_t length);
    std::vector<std::uint8_t> Answer(const std::uint8_t* bytes, std::size_t length);
    std::vector<std::uint8_t> TakeHandshake(const std::uint8_t* bytes, std::size_t length);
    std::vector<std::uint8_t> TakeLoadData(const std::uint8_t* bytes, std::size_t length);
    std::vector<std::uint8_t> DumpData(int packet); // 1-based; applies a dump fault
    std::vector<std::uint8_t> Signal(handshake::Command command) const;
    std::vector<std::uint8_t> Reject();    // ends the transfer
    bool FaultAt(Fault fault, int packet); // consumes the fault when it matches
    void ApplyPacket(std::uint32_t address, const std::uint8_t* data, std::size_t count);
    void LoadSlot(int slot); // m_mutex held, slot 0..63

    static constexpr std::size_t kLongestPlayedMessage = 3;

    mutable std::mutex m_mutex;
    Sender m_sender;
    std::vector<HeardMessage> m_heard;
    NoteListener m_noteListener;
    std::uint8_t m_deviceId = 0;
    bool m_exclusiveReception = true;
    bool m_activeSensing = false;
    std::size_t m_cableLimit = 0;
    std::chrono::milliseconds m_busyTime{0};
    std::chrono::steady_clock::time_point m_busyUntil{};
    std::chrono::milliseconds m_slowTime{0};
    int m_slowPercent = 0;
    std::uint32_t m_slowSequence = 1;
    Mode m_mode = Mode::Play;
    enum class Session { None, Loading, Offering, Dumping, Ending };
    Session m_session = Session::None;
    int m_sessionPackets = 0; // DAT packets taken (a load) or acknowledged (a dump)
    Fault m_fault = Fault::None;
    int m_faultPacket = 0;
    d50::PatchData m_temporaryPatch{}; // 00-00-00 .. 00-03-3F
    std::vector<std::uint8_t> m_memory;
    int m_program = 0;
    Counters m_counters;
};
