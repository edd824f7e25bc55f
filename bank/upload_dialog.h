#pragma once
// Sends a bank to the D50's internal memory (136 DT1 packets to 02-00-00) once the user has
// put the instrument into bulk load mode and pressed Start, after asking whether to go on when
// the bank would overwrite the D50's reverb types with the built-in placeholder or has patches
// after slot 88 that the instrument cannot take. Live edit streaming is suspended
// while the dialog is open; the dialog closes itself one second after the last packet.
//
// With midi_Handshake set the bank goes by the D50's handshake (d50::HandshakeUpload): WSD,
// each DAT once the one before was acknowledged, EOD. The D50's answers arrive through a
// receive armed at Start. A stop (ERR, RJC, no answer in time) is reported with the packet and
// the patches that reached the instrument, and the dialog closes; closing it during a transfer
// sends RJC, so that the D50 leaves it.
//
// While a simulated D50 stands in for the instrument, Start first puts it in Bulk Load mode, as
// the user would on the D50's panel.

#include "bank/stand_in_panel.h"
#include "codec/handshake_upload.h"
#include "framework/app_messages.h"
#include "midi/receiver_registration.h"
#include "model/patch_bank.h"

#include <QDialog>

#include <utility>

#include <optional>

class MidiEngine;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class UploadDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kCloseDelayMs = 1000;

    UploadDialog(MidiEngine& engine, ReceiverRegistry& receivers, const PatchBank& bank,
                 QWidget* parent = nullptr);
    ~UploadDialog() override;

    void done(int result) override;

    int PacketCount() const { return m_packetCount; }
    // kNoReceiver once the dialog has closed.
    ReceiverHandle ReceiverId() const;
    QPushButton* StartButton() const { return m_start; }
    QProgressBar* Progress() const { return m_progress; }
    bool IsCloseTimerRunning() const;
    // Offered beside OK when the D50 did not answer a handshake in time (Find D50).
    void SetNoAnswerWayOut(AppMessages::WayOut way) { m_noAnswerWayOut = std::move(way); }
    // Before exec: says that Start readies the simulated D50 while it stands in now.
    void SetStandInPanel(StandInPanel panel);

private:
    void OnStart();
    void OnMessage(int message, int wParam);
    bool StartHandshake();
    void OnHandshakeStep(const handshake::Message& next);
    void EndHandshake();
    void ResumeOnce();
    void RefreshLabels();

    MidiEngine& m_engine;
    AppMessages::WayOut m_noAnswerWayOut;
    const PatchBank& m_bank;
    BankImage m_image;
    int m_packetCount = 0;
    bool m_resumed = false;
    QPushButton* m_start;
    QProgressBar* m_progress;
    QLabel* m_packets;
    QLabel* m_bytes;
    QLabel* m_standInNote;
    StandInPanel m_standInPanel;
    QTimer* m_closeTimer;
    QTimer* m_tick;
    bool m_handshake;
    bool m_receiving = false;
    std::optional<d50::HandshakeUpload> m_transfer;
    // Ends when the dialog closes, not when the object goes: a bank still going out after the
    // user closed the dialog reports to nobody.
    std::optional<ReceiverRegistration> m_receiver;
};
