#pragma once
// The window side of the MIDI controllers: it learns assignments and plays them.
//
// Learn: after Learn(byte), the next control change that arrives is assigned to that byte and
// stored in the settings (replacing what that controller edited before).
// Playing: a control change of an assigned controller edits its byte in the last active patch
// window (ControlledValue), which the D50 hears at once through the EditBuffer. One movement,
// until half a second passes without that controller, is one undo step named after the
// parameter. With no patch window, nothing happens.
//
// UI thread only: control changes arrive as WM_CONTROL_CHANGE posted by the engine to this
// desk's handle, which it makes the engine's controller target for its lifetime.

#include "settings/controller_assignments.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CEditD50Doc;
class MidiEngine;
class ReceiverRegistration;
class ReceiverRegistry;
struct ControlChange;

class ControllerDesk : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kMovementGap{500};
    static constexpr int kNotLearning = -1;

    ControllerDesk(MidiEngine& engine, ReceiverRegistry& receivers);
    ~ControllerDesk() override;

    // The next control change is assigned to byte index.
    void Learn(int index);
    void CancelLearning();
    int LearningByte() const { return m_learning; }

    // The patch window whose document controllers edit now; a window that closes leaves none.
    void SetPatchDocument(CEditD50Doc* document);
    CEditD50Doc* PatchDocument() const;

    // One control change as it arrived (WM_CONTROL_CHANGE).
    void OnControlChange(const ControlChange& change);

    // Tests replace the clock that times movements.
    void SetClock(std::function<Clock::time_point()> clock);

signals:
    void Learned(const ControllerAssignment& assignment);

private:
    void ReloadAssignments();
    void Play(const ControllerAssignment& assignment, int value);

    MidiEngine& m_engine;
    std::unique_ptr<ReceiverRegistration> m_receiver;
    int m_settingsListener;
    std::vector<ControllerAssignment> m_assignments;
    int m_learning = kNotLearning;
    QPointer<CEditD50Doc> m_document;
    struct Movement {
        int session = 0;
        Clock::time_point last;
        const CEditD50Doc* document = nullptr;
    };
    std::map<int, Movement> m_movements; // by channel and controller
    std::function<Clock::time_point()> m_clock = [] { return Clock::now(); };
};
