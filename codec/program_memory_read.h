#pragma once
// Reads the D50's 64 patches without its front panel, as a state machine driven by the bytes
// that arrive and by a clock; it never touches MIDI itself. Each call returns what to send
// next, and the caller sends it at once, in the order the Step lists it.
//
// The D50 has no request for its memory other than the bulk dump started on its panel, and no
// request for its current program number. But a program change 0..63 on its channel loads
// patch 11..88 into its temporary patch, which it answers an RQ1 for (00-00-00, 448 bytes). So:
//   1. read the temporary patch as it is (the original: perhaps an edit not yet written);
//   2. for each slot, a program change, then an RQ1; each answer is taken by a
//      PatchReplyReceiver, so only a whole, undamaged patch counts;
//   3. put the D50 back: a program change to the first slot that equals the original (the
//      patch that was selected, unless it was edited), then the original written back with DT1,
//      so an unsaved edit on the instrument survives too.
// A damaged answer, or none in time, is asked for once more (the program change again, then
// the request); a second failure stops the read, and so does Cancel. A stop after the original
// arrived puts the D50 back the same way, as far as the slots read tell the program. A stop
// before it sends nothing back: nothing was changed.
//
// The reverb part (the user reverb types 17-32) lives outside the patches and cannot be read
// this way.

#include "codec/d50_memory.h"
#include "codec/d50_reader.h"
#include "codec/patch_reply_receiver.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace d50 {

class ProgramMemoryRead {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kAttempts = 2;
    // 448 bytes take about 150 ms on a cable; the D50 answers within milliseconds.
    static constexpr std::chrono::milliseconds kDefaultAnswerTime{1000};

    enum class State {
        Idle,
        ReadingOriginal,
        ReadingSlots,
        Complete,  // every slot read, the D50 put back
        Stopped,   // a slot or the original never arrived whole
        Cancelled, // by the user
    };

    // What to send, in this order: the program change, the request for the temporary patch,
    // then the patch to write back to it.
    struct Step {
        int programChange = -1; // 0..63, -1 for none
        bool request = false;
        std::optional<PatchData> writeBack;

        bool Empty() const { return programChange < 0 && !request && !writeBack; }
    };

    explicit ProgramMemoryRead(std::chrono::milliseconds answerTime = kDefaultAnswerTime);

    // Only while Idle (an empty step otherwise).
    Step Start(Clock::time_point now);
    // Received bytes, as they came (whole messages or pieces of one).
    Step Take(std::span<const std::uint8_t> bytes, Clock::time_point now);
    // An answer overdue: asked once more, or the read stops.
    Step Tick(Clock::time_point now);
    Step Cancel();

    State Current() const { return m_state; }
    bool IsRunning() const;
    // Slots read whole so far (0..64); the progress.
    int SlotsRead() const { return m_slotsRead; }
    // The 64 patches, slot by slot (kBankSlots * kPatchSize bytes); whole once Complete.
    const std::vector<std::uint8_t>& Patches() const { return m_patches; }
    // The slot the D50 was put back to, -1 when the original equals none of the slots read
    // (an edited patch: its edit was written back, and the D50 stays on the last program sent).
    int RestoredProgram() const { return m_restoredProgram; }
    // The temporary patch as it was before the read; zero until it arrived.
    const PatchData& Original() const { return m_original; }
    // Whether anything was sent to the D50 that changed its temporary patch or program.
    bool TouchedTheD50() const { return m_state != State::Idle && m_originalRead; }
    // Why it stopped, in the user's words (empty unless Stopped).
    const std::string& StopReason() const { return m_stopReason; }
    // Whether no answer at all ever came, whole or damaged (a silent D50, a cable not
    // connected, exclusive reception off).
    bool NeverAnswered() const { return !m_answered; }

private:
    Step AskCurrent(Clock::time_point now);
    Step Failed(Clock::time_point now, const char* what);
    Step PutBack();

    std::chrono::milliseconds m_answerTime;
    State m_state = State::Idle;
    PatchReplyReceiver m_reply;
    int m_attempt = 0;
    int m_slotsRead = 0;
    bool m_originalRead = false;
    bool m_answered = false;
    PatchData m_original{};
    std::vector<std::uint8_t> m_patches;
    int m_restoredProgram = -1;
    Clock::time_point m_deadline{};
    std::string m_stopReason;
};

} // namespace d50
