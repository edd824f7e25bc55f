#include "bank/upload_dialog.h"

#include "bank/bank_loss_questions.h"
#include "bank/transfer_dialog_common.h"
#include "codec/dt1_codec.h"
#include "framework/app_messages.h"
#include "midi/midi_engine.h"
#include "midi/midi_failure.h"
#include "model/upload_failure.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* WrappedLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

UploadDialog::UploadDialog(MidiEngine& engine, ReceiverRegistry& receivers, const PatchBank& bank,
                           QWidget* parent)
    : QDialog(parent), m_engine(engine), m_bank(bank),
      m_start(new QPushButton(QStringLiteral("Start"), this)), m_progress(new QProgressBar(this)),
      m_packets(new QLabel(QStringLiteral("Packets:"), this)),
      m_bytes(new QLabel(QStringLiteral("Bytes send:"), this)),
      m_standInNote(new QLabel(QStringLiteral("Working without an instrument: Start puts the "
                                              "simulated D50 in Bulk Load mode first."),
                               this)),
      m_closeTimer(new QTimer(this)), m_tick(new QTimer(this)),
      m_handshake(Settings::midi_Handshake()) {
    m_receiver.emplace(receivers, [this](int message, int wParam) { OnMessage(message, wParam); });
    setWindowTitle(QStringLiteral("Upload"));

    m_start->setObjectName(ControlName(ctl::kUploadStart));
    m_start->setDefault(true);
    m_progress->setObjectName(ControlName(ctl::kUploadProgress));
    m_progress->setRange(0, kBankPackets);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_packets->setObjectName(ControlName(ctl::kUploadPackets));
    m_packets->hide();
    m_bytes->setObjectName(ControlName(ctl::kUploadBytes));
    m_bytes->hide();

    auto* d50 = new QGroupBox(QStringLiteral("D50:"), this);
    auto* d50Grid = new QGridLayout(d50);
    d50Grid->addWidget(new QLabel(QStringLiteral("1."), d50), 0, 0, Qt::AlignTop);
    d50Grid->addWidget(
        WrappedLabel(
            "While holding the [DATA TRANSFER] button down, push the [SPLIT POINT] button.", d50),
        0, 1);
    d50Grid->addWidget(new QLabel(QStringLiteral("2."), d50), 1, 0, Qt::AlignTop);
    d50Grid->addWidget(WrappedLabel(m_handshake
                                        ? "Choose the handshake Bulk Load, then press [ENTER]."
                                        : "Press [ENTER].",
                                    d50),
                       1, 1);
    d50Grid->addWidget(WrappedLabel("Int Memory Protected? ", d50), 2, 1);
    d50Grid->addWidget(WrappedLabel("Push [TIME/FUNCTION] , Set 'Protect' to 'OFF'", d50), 3, 1);
    d50Grid->addWidget(WrappedLabel("Redo steps 1 and 2", d50), 4, 1);
    d50Grid->setColumnStretch(1, 1);

    auto* pc = new QGroupBox(QStringLiteral("PC:"), this);
    auto* pcGrid = new QGridLayout(pc);
    pcGrid->addWidget(new QLabel(QStringLiteral("3."), pc), 0, 0);
    pcGrid->addWidget(new QLabel(QStringLiteral("Press Start"), pc), 0, 1);
    pcGrid->addWidget(m_start, 0, 2);
    pcGrid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(d50);
    layout->addWidget(pc);
    layout->addWidget(m_standInNote);
    m_standInNote->setWordWrap(true);
    m_standInNote->hide();
    layout->addWidget(m_progress);
    layout->addWidget(m_packets);
    layout->addWidget(m_bytes);
    setMinimumWidth(380);

    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(kCloseDelayMs);
    connect(m_closeTimer, &QTimer::timeout, this, [this] { done(0); });
    connect(m_start, &QPushButton::clicked, this, &UploadDialog::OnStart);
    m_tick->setInterval(handshake::kOverdueCheckInterval);
    connect(m_tick, &QTimer::timeout, this, [this] {
        if (m_transfer) {
            OnHandshakeStep(m_transfer->Tick(d50::HandshakeUpload::Clock::now()));
        }
    });

    // No live edit may reach the D50 while it waits in bulk load mode or takes the bank.
    m_engine.SuspendStreaming();
}

UploadDialog::~UploadDialog() {
    EndHandshake();
    ResumeOnce();
}

void UploadDialog::ResumeOnce() {
    if (!m_resumed) {
        m_resumed = true;
        m_engine.ResumeStreaming();
    }
}

void UploadDialog::SetStandInPanel(StandInPanel panel) {
    m_standInPanel = std::move(panel);
    m_standInNote->setVisible(m_standInPanel.Active());
}

bool UploadDialog::IsCloseTimerRunning() const {
    return m_closeTimer->isActive();
}

ReceiverHandle UploadDialog::ReceiverId() const {
    return m_receiver ? m_receiver->Handle() : kNoReceiver;
}

void UploadDialog::OnStart() {
    // Asked now, when the user has chosen to send; a Cancel ends the upload like a refusal.
    if (!ConfirmPlaceholderReverbUpload(this, m_bank) ||
        !ConfirmUploadLosingPatches(this, m_bank)) {
        done(0);
        return;
    }
    m_progress->setRange(0, kBankPackets);
    m_progress->setValue(0);
    m_start->setEnabled(false);
    m_start->repaint();
    m_packetCount = 0;
    m_image = m_bank.MakeImage();
    if (m_standInPanel.Active() && m_standInPanel.bulkLoad) {
        m_standInPanel.bulkLoad();
    }
    if (m_handshake) {
        if (!StartHandshake()) {
            done(0);
        }
        return;
    }
    if (m_engine.SendBank(ReceiverId(), m_image) != 0) {
        done(0);
    }
}

bool UploadDialog::StartHandshake() {
    if (m_engine.StartReceive(ReceiverId(), dt1::kPacketSize, MidiEngine::kReceiveUntilEnded) !=
        0) {
        AppMessages::Warning(this, QString::fromStdString(UserSentence(MidiFailure::InputStart)));
        return false;
    }
    m_receiving = true;
    m_transfer.emplace(m_image, dt1::DeviceIdForChannel(Settings::midi_D50Channel()));
    m_tick->start();
    const handshake::Message wsd = m_transfer->Start(d50::HandshakeUpload::Clock::now());
    if (m_engine.SendHandshake(wsd) != 0) {
        return false;
    }
    return true;
}

void UploadDialog::OnHandshakeStep(const handshake::Message& next) {
    m_engine.SendHandshake(next);
    m_packetCount = m_transfer->Acknowledged();
    m_progress->setValue(m_packetCount);
    RefreshLabels();
    if (m_transfer->Current() == d50::HandshakeUpload::State::Done) {
        EndHandshake();
        // The bank is in: live edits may reach the D50 again, as after a one-way upload.
        ResumeOnce();
        BankImage().swap(m_image);
        m_closeTimer->start();
    } else if (m_transfer->Current() == d50::HandshakeUpload::State::Stopped) {
        const QString text = QString::fromStdString(DescribeUploadStop(*m_transfer));
        const bool unanswered = m_transfer->Unanswered();
        EndHandshake();
        AppMessages::WarningWithWayOut(this, text,
                                       unanswered ? m_noAnswerWayOut : AppMessages::WayOut{});
        done(0);
    }
}

void UploadDialog::EndHandshake() {
    m_tick->stop();
    // An upload under way is ended on the D50's side too, so that it leaves its bulk load.
    if (m_transfer) {
        m_engine.SendHandshake(m_transfer->Cancel());
    }
    if (m_receiving) {
        m_engine.AbandonReceive();
    }
    m_receiving = false;
    m_transfer.reset();
}

void UploadDialog::OnMessage(int message, int wParam) {
    if (m_transfer) {
        if (message == WM_MIDI_PROGRESS && m_receiving) {
            OnHandshakeStep(m_transfer->Take(m_engine.ReceivedBuffer(wParam),
                                             d50::HandshakeUpload::Clock::now()));
        }
        return;
    }
    if (message == WM_MIDI_PROGRESS) {
        ++m_packetCount;
        m_progress->setValue(std::min(m_packetCount, kBankPackets));
        RefreshLabels();
    } else if (message == WM_MIDI_DONE) {
        BankImage().swap(m_image);
        m_closeTimer->start();
    }
}

void UploadDialog::RefreshLabels() {
    // The counters were once shown here; the labels stay hidden and are refreshed empty.
    m_packets->setText(QString());
    m_bytes->setText(QString());
}

void UploadDialog::done(int result) {
    m_closeTimer->stop();
    EndHandshake();
    // However the dialog ends (timer, close box, Escape, a refused send) streaming runs again;
    // a resume of a worker that is not suspended has no effect.
    ResumeOnce();
    m_receiver.reset();
    QDialog::done(result);
}
