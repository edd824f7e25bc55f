#include "bank/download_dialog.h"

#include "app/ui/app_messages.h"
#include "codec/dt1_codec.h"
#include "midi/midi_engine.h"
#include "model/dump_failure.h"
#include "resources/resource_ids.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

const int kPacketCount = static_cast<int>(dt1::kBankPacketCount);
// The receive runs until the dialog ends it: the messages before the dump's first packet, and
// others in between, are not part of the count.
constexpr int kReceiveBuffers = 1 << 24;

QString ControlName(int control) {
    return QString::number(control);
}

} // namespace

DownloadDialog::DownloadDialog(MidiEngine& engine, ReceiverRegistry& receivers,
                               std::span<std::uint8_t> buffer, QWidget* parent)
    : QDialog(parent), m_engine(engine), m_buffer(buffer), m_progress(new QProgressBar(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("CANCEL"), this)),
      m_packets(new QLabel(QStringLiteral("Packets:      "), this)),
      m_bytes(new QLabel(QStringLiteral("Bytes received:      "), this)),
      m_receiver(receivers, [this](int message, int wParam) { OnMessage(message, wParam); }) {
    setWindowTitle(QStringLiteral("Download"));

    m_progress->setObjectName(ControlName(ctl::kDownloadProgress));
    m_progress->setRange(0, kPacketCount);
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
    addStep(1, "2.", "Push the [ENTER] key.");
    stepGrid->setColumnStretch(1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(steps, 1);
    top->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addLayout(top);
    layout->addWidget(m_packets);
    layout->addWidget(m_bytes);
    setMinimumWidth(420);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

DownloadDialog::~DownloadDialog() {
    if (m_receiving) {
        m_engine.AbandonReceive();
    }
}

bool DownloadDialog::ArmReceive() {
    m_progress->setRange(0, kPacketCount);
    m_progress->setValue(0);
    m_dump = d50::BankDumpReceiver();
    m_packetCount = 0;
    m_byteCount = 0;
    if (m_engine.StartReceive(m_receiver.Handle(), dt1::kPacketSize, kReceiveBuffers) != 0) {
        return false;
    }
    m_receiving = true;
    return true;
}

int DownloadDialog::exec() {
    if (!ArmReceive()) {
        AppMessages::Warning(parentWidget(), QStringLiteral("Could not start MIDI input"));
        return 0;
    }
    const int result = QDialog::exec();
    // Cancelled before the dump was complete: the engine stops filling buffers for this dialog
    // and takes the next Download's receive.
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
    switch (m_dump.Take(m_engine.ReceivedBuffer(wParam))) {
    case d50::BankDumpReceiver::Step::Ignored:
        return;
    case d50::BankDumpReceiver::Step::Accepted:
        break;
    case d50::BankDumpReceiver::Step::Failed:
        OnRefused();
        return;
    case d50::BankDumpReceiver::Step::Complete:
        m_engine.AbandonReceive();
        m_receiving = false;
        std::memcpy(m_buffer.data(), m_dump.Dump().data(),
                    std::min(m_buffer.size(), m_dump.Dump().size()));
        m_ok->setEnabled(true);
        m_ok->setDefault(true);
        m_ok->setFocus();
        m_ok->repaint();
        break;
    }
    m_packetCount = m_dump.Packets();
    m_byteCount =
        std::min(static_cast<std::size_t>(m_packetCount) * dt1::kPacketSize, dt1::kBankDumpSize);
    m_progress->setValue(m_packetCount);
    RefreshLabels();
}

void DownloadDialog::OnRefused() {
    m_engine.AbandonReceive();
    m_receiving = false;
    AppMessages::Warning(this, QString::fromStdString(DescribeDumpFailure(m_dump)) +
                                   QStringLiteral("\n\nStart the bulk dump on the D50 again."));
    // Ready for the dump to be started again; the rest of the refused one, still arriving, is
    // passed over until a packet for 02-00-00 comes.
    if (!ArmReceive()) {
        AppMessages::Warning(this, QStringLiteral("Could not start MIDI input"));
        reject();
    }
}

void DownloadDialog::RefreshLabels() {
    // The counters were once shown here; the labels stay hidden and are refreshed empty.
    m_packets->setText(QString());
    m_bytes->setText(QString());
}
