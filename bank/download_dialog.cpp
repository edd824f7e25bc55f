#include "bank/download_dialog.h"

#include "bank/transfer_dialog_common.h"
#include "codec/dt1_codec.h"
#include "framework/app_messages.h"
#include "midi/midi_engine.h"
#include "midi/midi_failure.h"
#include "model/dump_failure.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

DownloadDialog::DownloadDialog(MidiEngine& engine, ReceiverRegistry& receivers,
                               std::span<std::uint8_t> buffer, QWidget* parent)
    : QDialog(parent), m_engine(engine), m_buffer(buffer), m_progress(new QProgressBar(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("CANCEL"), this)),
      m_request(new QPushButton(QStringLiteral("Request"), this)),
      m_standInDump(new QPushButton(QStringLiteral("Send Memory"), this)),
      m_standInNote(new QLabel(QStringLiteral("Working without an instrument: Send Memory makes "
                                              "the simulated D50 send its memory."),
                               this)),
      m_tick(new QTimer(this)), m_packets(new QLabel(QStringLiteral("Packets:      "), this)),
      m_bytes(new QLabel(QStringLiteral("Bytes received:      "), this)),
      m_receiver(receivers, [this](int message, int wParam) { OnMessage(message, wParam); }) {
    m_handshake = Settings::midi_Handshake();
    setWindowTitle(QStringLiteral("Download"));

    m_progress->setObjectName(ControlName(ctl::kDownloadProgress));
    m_progress->setRange(0, kBankPackets);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_ok->setObjectName(ControlName(ctl::kOk));
    m_ok->setEnabled(false);
    m_cancel->setObjectName(ControlName(ctl::kCancel));
    m_cancel->setDefault(true);
    m_packets->setObjectName(ControlName(ctl::kDownloadPackets));
    m_packets->hide();
    m_bytes->setObjectName(ControlName(ctl::kDownloadBytes));
    m_bytes->hide();

    auto* steps = new QGroupBox(QStringLiteral("D50:"), this);
    auto* stepGrid = new QGridLayout(steps);
    auto addStep = [steps, stepGrid](int row, const char* number, const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), steps);
        label->setWordWrap(true);
        stepGrid->addWidget(new QLabel(QString::fromLatin1(number), steps), row, 0, Qt::AlignTop);
        stepGrid->addWidget(label, row, 1);
    };
    addStep(0, "1.", "While holding the [DATA TRANSFER] button down, push the [KEY MODE] button.");
    if (m_handshake) {
        addStep(1, "2.",
                "Choose the handshake Bulk Dump, then push the [ENTER] key or press Request.");
    } else {
        addStep(1, "2.", "Push the [ENTER] key.");
    }
    stepGrid->setColumnStretch(1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_request);
    buttons->addWidget(m_standInDump);
    buttons->addStretch(1);
    m_request->setVisible(m_handshake);
    m_standInDump->hide();
    m_standInNote->setWordWrap(true);
    m_standInNote->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(steps, 1);
    top->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addLayout(top);
    layout->addWidget(m_standInNote);
    layout->addWidget(m_packets);
    layout->addWidget(m_bytes);
    setMinimumWidth(420);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_request, &QPushButton::clicked, this, [this] {
        if (m_transfer) {
            OnHandshakeStep(m_transfer->Request(d50::HandshakeDownload::Clock::now()));
        }
    });
    connect(m_standInDump, &QPushButton::clicked, this, [this] {
        if (!m_receiving || !m_standInPanel.bulkDump) {
            return;
        }
        // Once: a second dump on top of the first would only be refused as out of place.
        m_standInDump->setEnabled(false);
        m_standInPanel.bulkDump(m_handshake);
    });
    m_tick->setInterval(handshake::kOverdueCheckInterval);
    connect(m_tick, &QTimer::timeout, this, [this] {
        if (m_transfer) {
            OnHandshakeStep(m_transfer->Tick(d50::HandshakeDownload::Clock::now()));
        }
    });
}

void DownloadDialog::SetStandInPanel(StandInPanel panel) {
    m_standInPanel = std::move(panel);
    const bool active = m_standInPanel.Active();
    m_standInDump->setVisible(active);
    m_standInNote->setVisible(active);
}

DownloadDialog::~DownloadDialog() {
    EndHandshake();
    if (m_receiving) {
        m_engine.AbandonReceive();
    }
}

void DownloadDialog::EndHandshake() {
    // A dump under way is ended on the D50's side too, so that it is ready for the next one.
    if (m_transfer) {
        m_engine.SendHandshake(m_transfer->Cancel());
    }
    m_transfer.reset();
    m_tick->stop();
}

bool DownloadDialog::ArmReceive() {
    m_progress->setRange(0, kBankPackets);
    m_progress->setValue(0);
    m_dump = d50::BankDumpReceiver();
    m_transfer.reset();
    if (m_handshake) {
        m_transfer.emplace(dt1::DeviceIdForChannel(Settings::midi_D50Channel()));
        m_tick->start();
    }
    m_request->setEnabled(true);
    m_standInDump->setEnabled(true);
    m_packetCount = 0;
    m_byteCount = 0;
    if (m_engine.StartReceive(m_receiver.Handle(), dt1::kPacketSize,
                              MidiEngine::kReceiveUntilEnded) != 0) {
        return false;
    }
    m_receiving = true;
    return true;
}

int DownloadDialog::exec() {
    // The handshake acknowledges every packet: without an output the D50 would wait for the
    // first ACK and the dump would stop at its first packet with a misleading "no answer".
    if (m_handshake && !m_engine.IsOutputOpen()) {
        AppMessages::Warning(parentWidget(),
                             QString::fromStdString(UserSentence(MidiFailure::OutputStart)));
        return 0;
    }
    if (!ArmReceive()) {
        AppMessages::Warning(parentWidget(),
                             QString::fromStdString(UserSentence(MidiFailure::InputStart)));
        return 0;
    }
    const int result = QDialog::exec();
    // Cancelled before the dump was complete: the engine stops filling buffers for this dialog
    // and takes the next Download's receive.
    EndHandshake();
    if (m_receiving) {
        m_engine.AbandonReceive();
        m_receiving = false;
    }
    return result;
}

void DownloadDialog::OnMessage(int message, int wParam) {
    if (message != WM_MIDI_PROGRESS || !m_receiving) {
        return;
    }
    if (m_transfer) {
        OnHandshakeMessage(m_engine.ReceivedBuffer(wParam));
        return;
    }
    switch (m_dump.Take(m_engine.ReceivedBuffer(wParam))) {
    case d50::BankDumpReceiver::Step::Ignored:
        return;
    case d50::BankDumpReceiver::Step::Accepted:
        break;
    case d50::BankDumpReceiver::Step::Failed:
        OnRefused(m_dump);
        return;
    case d50::BankDumpReceiver::Step::Complete:
        OnComplete(m_dump.Dump());
        break;
    }
    m_packetCount = m_dump.Packets();
    m_byteCount =
        std::min(static_cast<std::size_t>(m_packetCount) * dt1::kPacketSize, dt1::kBankDumpSize);
    m_progress->setValue(m_packetCount);
    RefreshLabels();
}

void DownloadDialog::OnHandshakeMessage(std::span<const std::uint8_t> message) {
    OnHandshakeStep(m_transfer->Take(message, d50::HandshakeDownload::Clock::now()));
}

void DownloadDialog::OnHandshakeStep(const handshake::Message& answer) {
    m_engine.SendHandshake(answer);
    m_request->setEnabled(m_transfer->Current() == d50::HandshakeDownload::State::Listening);
    const d50::BankDumpReceiver& dump = m_transfer->Dump();
    m_packetCount = dump.Packets();
    m_byteCount =
        std::min(static_cast<std::size_t>(m_packetCount) * dt1::kPacketSize, dt1::kBankDumpSize);
    m_progress->setValue(m_packetCount);
    RefreshLabels();
    switch (m_transfer->Current()) {
    case d50::HandshakeDownload::State::Complete:
        m_tick->stop();
        OnComplete(dump.Dump());
        break;
    case d50::HandshakeDownload::State::Stopped: {
        m_tick->stop();
        const d50::BankDumpReceiver stopped = dump;
        OnRefused(stopped, m_transfer->Unanswered());
        break;
    }
    default:
        break;
    }
}

void DownloadDialog::OnComplete(const std::vector<std::uint8_t>& dump) {
    m_engine.AbandonReceive();
    m_receiving = false;
    std::memcpy(m_buffer.data(), dump.data(), std::min(m_buffer.size(), dump.size()));
    m_request->setEnabled(false);
    m_standInDump->setEnabled(false);
    m_ok->setEnabled(true);
    m_ok->setDefault(true);
    m_ok->setFocus();
    m_ok->repaint();
}

void DownloadDialog::OnRefused(const d50::BankDumpReceiver& dump, bool unanswered) {
    m_engine.AbandonReceive();
    m_receiving = false;
    const QString text = QString::fromStdString(DescribeDumpFailure(dump)) +
                         QStringLiteral("\n\nStart the bulk dump on the D50 again.");
    if (AppMessages::WarningWithWayOut(this, text,
                                       unanswered ? m_noAnswerWayOut : AppMessages::WayOut{})) {
        reject();
        return;
    }
    // Ready for the dump to be started again; the rest of the refused one, still arriving, is
    // passed over until a packet for 02-00-00 comes.
    if (!ArmReceive()) {
        AppMessages::Warning(this, QString::fromStdString(UserSentence(MidiFailure::InputStart)));
        reject();
    }
}

void DownloadDialog::RefreshLabels() {
    // The counters were once shown here; the labels stay hidden and are refreshed empty.
    m_packets->setText(QString());
    m_bytes->setText(QString());
}
