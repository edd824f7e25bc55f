#include "bank/read_memory_dialog.h"

#include "codec/dt1_codec.h"
#include "midi/midi_engine.h"
#include "midi/midi_failure.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Clock = d50::ProgramMemoryRead::Clock;
constexpr int kTickMs = 50;

} // namespace

ReadMemoryDialog::ReadMemoryDialog(MidiEngine& engine, ReceiverRegistry& receivers, QWidget* parent,
                                   std::chrono::milliseconds answerTime)
    : QDialog(parent), m_engine(engine), m_read(answerTime), m_progress(new QProgressBar(this)),
      m_status(new QLabel(this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_tick(new QTimer(this)),
      m_receiver(receivers, [this](int message, int wParam) { OnMessage(message, wParam); }) {
    setWindowTitle(QStringLiteral("Read Memory from D50"));
    m_progress->setRange(0, kBankSlots);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("%v of %m patches"));
    m_status->setText(QStringLiteral("Reading the D50's current patch..."));
    auto* note = new QLabel(
        QStringLiteral("Each patch is selected on the D50 and read from there. The reverb part "
                       "cannot be read this way. The D50's patch and program are put back at "
                       "the end."),
        this);
    note->setWordWrap(true);
    m_cancel->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    setMinimumWidth(420);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, [this] {
        Carry(m_read.Tick(Clock::now()));
        Follow();
    });
}

ReadMemoryDialog::~ReadMemoryDialog() {
    End();
}

int ReadMemoryDialog::exec() {
    if (!m_engine.IsOutputOpen()) {
        AppMessages::Warning(parentWidget(),
                             QString::fromStdString(UserSentence(MidiFailure::OutputStart)));
        return 0;
    }
    if (m_engine.StartReceive(m_receiver.Handle(), dt1::kPacketSize,
                              MidiEngine::kReceiveUntilEnded) != 0) {
        AppMessages::Warning(parentWidget(),
                             QString::fromStdString(UserSentence(MidiFailure::InputStart)));
        return 0;
    }
    m_receiving = true;
    m_engine.SuspendStreaming();
    m_suspended = true;
    Carry(m_read.Start(Clock::now()));
    m_tick->start();
    const int result = QDialog::exec();
    // Closed while reading (Cancel, Escape, the window's close button): the D50 goes back too.
    Carry(m_read.Cancel());
    End();
    return result;
}

void ReadMemoryDialog::End() {
    m_tick->stop();
    if (m_receiving) {
        m_engine.AbandonReceive();
        m_receiving = false;
    }
    if (m_suspended) {
        m_engine.ResumeStreaming();
        m_suspended = false;
    }
}

void ReadMemoryDialog::OnMessage(int message, int wParam) {
    if (message != WM_MIDI_PROGRESS || !m_receiving) {
        return;
    }
    Carry(m_read.Take(m_engine.ReceivedBuffer(wParam), Clock::now()));
    Follow();
}

void ReadMemoryDialog::Carry(const d50::ProgramMemoryRead::Step& step) {
    // In this order on the one send queue: the D50 takes them as they come.
    if (step.programChange >= 0) {
        m_engine.SendProgramChange(step.programChange);
    }
    if (step.request) {
        m_engine.RequestData(dt1::kTemporaryPatchAddress, kPatchSize);
    }
    if (step.writeBack) {
        m_engine.Send(kNoReceiver, step.writeBack->data(), step.writeBack->size(),
                      dt1::kTemporaryPatchAddress);
    }
}

void ReadMemoryDialog::Follow() {
    using State = d50::ProgramMemoryRead::State;
    m_progress->setValue(m_read.SlotsRead());
    if (m_read.IsRunning()) {
        if (m_read.Current() == State::ReadingSlots) {
            m_status->setText(QStringLiteral("Reading patch %1 of %2...")
                                  .arg(m_read.SlotsRead() + 1)
                                  .arg(kBankSlots));
        }
        return;
    }
    End();
    if (m_read.Current() == State::Complete) {
        accept();
        return;
    }
    if (m_read.Current() != State::Stopped) {
        return;
    }
    QString text;
    if (m_read.NeverAnswered()) {
        text = QString::fromLatin1(d50::kNoAnswerText) +
               QStringLiteral(" Check that the D50 is on, that both MIDI cables are connected "
                              "and that its MIDI channel is Vexal's.");
    } else {
        text = QString::fromStdString(m_read.StopReason()) +
               (m_read.TouchedTheD50() ? QStringLiteral(" The D50's patch was put back.")
                                       : QString()) +
               QStringLiteral(" No bank was made.");
    }
    AppMessages::WarningWithWayOut(
        this, text, m_read.NeverAnswered() ? m_noAnswerWayOut : AppMessages::WayOut{});
    reject();
}
