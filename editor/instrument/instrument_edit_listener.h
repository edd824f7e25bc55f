#pragma once
// Edits on the instrument's side appear in Vexal: the D50's DT1 packets that no request of
// Vexal's asked for (the engine's instrument-data target), for its temporary patch, change the
// patch window that is active now as edits of its own (InstrumentEditCommand: undoable, never
// sent back), and its status bar says so. Packets that arrive within kBurstGap of each other are
// one undo step: a knob turned on a programmer, a patch chosen on the D50's panel (two
// packets). A packet with a bad checksum or broken framing changes nothing and is said; bytes
// beyond the temporary patch are not the window's and are passed over. While the window
// compares (the D50 plays its saved patch) no edit is taken, and the status bar says so. With no
// patch window, nothing happens.
//
// UI thread only: WM_INSTRUMENT_DATA is posted to this listener's handle, which it makes the
// engine's instrument-data target for its lifetime.

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class CEditD50Doc;
class MidiEngine;
class ReceiverRegistration;
class ReceiverRegistry;

class InstrumentEditListener : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kBurstGap{500};
    // The patch window the D50's edits go to now; none when no patch window is open.
    using TargetDocument = std::function<CEditD50Doc*()>;

    InstrumentEditListener(MidiEngine& engine, ReceiverRegistry& receivers, TargetDocument target);
    ~InstrumentEditListener() override;

    // Tests replace the clock that times bursts.
    void SetClock(std::function<Clock::time_point()> clock) { m_clock = std::move(clock); }

private:
    void TakeArrived();

    MidiEngine& m_engine;
    TargetDocument m_target;
    std::unique_ptr<ReceiverRegistration> m_receiver;
    QPointer<CEditD50Doc> m_burstDocument;
    int m_burstSession = 0;
    Clock::time_point m_lastArrival{};
    std::function<Clock::time_point()> m_clock = [] { return Clock::now(); };
};
