#pragma once
// Read Memory from D50: the D50's 64 patches read without its front panel, one program change
// and one request for the temporary patch a slot (d50::ProgramMemoryRead), with a progress bar
// and Cancel. It starts as it opens and ends with Accepted once every slot arrived whole and
// the D50 was put back, Rejected on Cancel or a stop (said in a message first), or result 0 at
// once when the engine refuses to receive or has no output.
//
// Live edit streaming is suspended while it runs, so that no edit of a patch window lands in
// the temporary patch between a program change and its request; the D50's original patch goes
// back before the edits collected meanwhile.

#include "codec/program_memory_read.h"
#include "framework/app_messages.h"
#include "midi/receiver_registration.h"

#include <QDialog>

#include <chrono>
#include <vector>

class MidiEngine;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class ReadMemoryDialog : public QDialog {
    Q_OBJECT

public:
    ReadMemoryDialog(
        MidiEngine& engine, ReceiverRegistry& receivers, QWidget* parent = nullptr,
        std::chrono::milliseconds answerTime = d50::ProgramMemoryRead::kDefaultAnswerTime);
    ~ReadMemoryDialog() override;

    int exec() override;

    // Offered beside OK when the D50 never answered (Find D50).
    void SetNoAnswerWayOut(AppMessages::WayOut way) { m_noAnswerWayOut = std::move(way); }

    // The 64 patches once Accepted (kBankSlots * 448 bytes).
    const std::vector<std::uint8_t>& Patches() const { return m_read.Patches(); }
    const d50::ProgramMemoryRead& Read() const { return m_read; }
    QProgressBar* Progress() const { return m_progress; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void OnMessage(int message, int wParam);
    void Carry(const d50::ProgramMemoryRead::Step& step);
    void Follow();
    void End();

    MidiEngine& m_engine;
    AppMessages::WayOut m_noAnswerWayOut;
    d50::ProgramMemoryRead m_read;
    bool m_receiving = false;
    bool m_suspended = false;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPushButton* m_cancel;
    QTimer* m_tick;
    ReceiverRegistration m_receiver;
};
