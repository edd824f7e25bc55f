#pragma once
// Receives the D50's bulk dump (136 DT1 packets, 36048 bytes) into the caller's buffer while
// the user starts the dump on the instrument's front panel. Ends with Accepted once the dump
// is complete and OK is pressed, Rejected on CANCEL, or result 0 at once when the engine
// refuses to receive. Cancelling abandons the receive so that the next Download can start.
//
// Each packet is taken only where the dump puts it (d50::BankDumpReceiver): a damaged, missing
// or misplaced packet stops the receive with a message naming the patches that did not arrive,
// and the dialog waits for the dump to be started again. OK is enabled only for a whole bank.
//
// With midi_Handshake set the dump runs by the D50's handshake (d50::HandshakeDownload): the
// D50 starts it with WSD when ENTER is pressed in its handshake Bulk Dump mode, or Request
// sends RQD; each packet is acknowledged once checked. A stop (ERR, RJC, no answer in time, a
// damaged packet) is reported with the packet and the patches it concerns, nothing is kept,
// and the dialog waits for the next attempt. Cancel sends RJC to a dump under way, so that the
// D50 is ready for the next one.
//
// While a simulated D50 stands in for the instrument, Send Memory presses its panel's buttons
// for a bulk dump (in the handshake's way when that is the transfer).

#include "bank/stand_in_panel.h"
#include "codec/bank_dump_receiver.h"
#include "codec/handshake_download.h"
#include "framework/app_messages.h"
#include "midi/receiver_registration.h"

#include <QDialog>

#include <utility>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class MidiEngine;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class DownloadDialog : public QDialog {
    Q_OBJECT

public:
    // buffer: kBankDumpSize bytes, owned by the caller.
    DownloadDialog(MidiEngine& engine, ReceiverRegistry& receivers, std::span<std::uint8_t> buffer,
                   QWidget* parent = nullptr);
    ~DownloadDialog() override;

    int exec() override;

    int PacketCount() const { return m_packetCount; }
    std::size_t ByteCount() const { return m_byteCount; }
    ReceiverHandle ReceiverId() const { return m_receiver.Handle(); }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QProgressBar* Progress() const { return m_progress; }
    // Sends RQD in handshake mode; hidden in one-way mode.
    QPushButton* RequestButton() const { return m_request; }
    // Offered beside OK when the D50 did not answer a handshake in time (Find D50).
    void SetNoAnswerWayOut(AppMessages::WayOut way) { m_noAnswerWayOut = std::move(way); }
    // Before exec: offers Send Memory when the panel's simulated D50 stands in now.
    void SetStandInPanel(StandInPanel panel);
    // Shown only while a simulated D50 stands in for the instrument.
    QPushButton* StandInDumpButton() const { return m_standInDump; }

private:
    void OnMessage(int message, int wParam);
    void OnHandshakeMessage(std::span<const std::uint8_t> message);
    void OnHandshakeStep(const handshake::Message& answer);
    void OnComplete(const std::vector<std::uint8_t>& dump);
    void OnRefused(const d50::BankDumpReceiver& dump, bool unanswered = false);
    void EndHandshake();
    bool ArmReceive();
    void RefreshLabels();

    MidiEngine& m_engine;
    AppMessages::WayOut m_noAnswerWayOut;
    std::span<std::uint8_t> m_buffer;
    d50::BankDumpReceiver m_dump;
    bool m_handshake;
    std::optional<d50::HandshakeDownload> m_transfer;
    int m_packetCount = 0;
    std::size_t m_byteCount = 0;
    bool m_receiving = false;
    QProgressBar* m_progress;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_request;
    QPushButton* m_standInDump;
    QLabel* m_standInNote;
    StandInPanel m_standInPanel;
    QTimer* m_tick;
    QLabel* m_packets;
    QLabel* m_bytes;
    ReceiverRegistration m_receiver;
};
