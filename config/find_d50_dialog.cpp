#include "config/find_d50_dialog.h"

#include "config/kept_original_offer.h"
#include "settings/settings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// As for vexal-cli find: a broken setting neither misses every answer nor seems to hang.
constexpr int kShortestListenMs = 50;
constexpr int kLongestListenMs = 5000;
constexpr int kWidthInCharacters = 90;
constexpr int kListRows = 4;
constexpr int kRowPadding = 4;

QString Paragraphs(const std::vector<std::string>& lines) {
    QStringList texts;
    for (const std::string& line : lines) {
        texts << QString::fromStdString(line);
    }
    return texts.join(QStringLiteral("\n\n"));
}

} // namespace

FindD50Dialog::FindD50Dialog(D50Finder::BackendFactory factory, QWidget* parent)
    : QDialog(parent), m_factory(std::move(factory)),
      m_finder(std::make_unique<D50Finder>(m_factory)), m_kept(UserKeptOriginal()),
      m_status(new QLabel(QStringLiteral("Searching every MIDI port for the D50..."), this)),
      m_progress(new QProgressBar(this)), m_foundList(new QListWidget(this)),
      m_diagnosis(new QLabel(this)), m_transferResult(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Find D50"));
    m_diagnosis->setWordWrap(true);
    m_diagnosis->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_foundList->setVisible(false);
    m_progress->setRange(0, 0); // busy until the first count arrives

    auto* buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_testTransfers =
        buttons->addButton(QStringLiteral("Test Transfers"), QDialogButtonBox::ActionRole);
    m_setDelay = new QPushButton(this);
    m_setDelay->setVisible(false);
    m_transferResult->setWordWrap(true);
    m_transferResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_transferResult->setVisible(false);
    UpdateButtons();
    connect(m_apply, &QPushButton::clicked, this, &FindD50Dialog::Apply);
    connect(m_cancel, &QPushButton::clicked, this, &FindD50Dialog::reject);
    connect(m_testTransfers, &QPushButton::clicked, this, &FindD50Dialog::StartCheck);
    connect(m_setDelay, &QPushButton::clicked, this, &FindD50Dialog::SetDelay);
    connect(m_foundList, &QListWidget::currentRowChanged, this, &FindD50Dialog::UpdateButtons);
    connect(m_foundList, &QListWidget::itemDoubleClicked, this, &FindD50Dialog::Apply);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(m_foundList);
    layout->addWidget(m_diagnosis);
    layout->addWidget(m_transferResult);
    layout->addWidget(m_setDelay, 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * kWidthInCharacters);
    // Rows are one line of text with a little room: four of them without a scroll bar.
    m_foundList->setMaximumHeight((m_foundList->fontMetrics().lineSpacing() + kRowPadding) *
                                      kListRows +
                                  2 * m_foundList->frameWidth());
}

FindD50Dialog::~FindD50Dialog() {
    m_finder->Cancel();
    if (m_check) {
        m_check->Cancel();
    }
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void FindD50Dialog::RunOnWorker(std::function<void()> work) {
    if (m_worker.joinable()) {
        m_worker.join(); // done already: its report has arrived
    }
    m_worker = std::thread(std::move(work));
}

void FindD50Dialog::Start() {
    if (m_searching || m_worker.joinable()) {
        return;
    }
    m_searching = true;
    m_finder->SetConfiguredOutput(Settings::midi_OutDevice());
    m_finder->SetListenTime(std::chrono::milliseconds(
        std::clamp(Settings::midi_FindListenMs(), kShortestListenMs, kLongestListenMs)));
    UpdateButtons();
    RunOnWorker([this] {
        const FindReport report = m_finder->Run([this](int done, int total) {
            QMetaObject::invokeMethod(
                this, [this, done, total] { OnProgress(done, total); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this, [this, report] { OnFinished(report); }, Qt::QueuedConnection);
    });
}

void FindD50Dialog::UpdateButtons() {
    const bool busy = m_searching || m_checking;
    const bool chosen = m_foundList->currentRow() >= 0;
    m_apply->setEnabled(!busy && chosen);
    m_testTransfers->setEnabled(!busy && chosen);
    m_setDelay->setEnabled(!busy);
}

void FindD50Dialog::reject() {
    if (m_checking) {
        m_check->Cancel();
        m_cancel->setEnabled(false); // until the patch is back and the report arrived
        return;
    }
    QDialog::reject();
}

void FindD50Dialog::StartCheck() {
    const int row = m_foundList->currentRow();
    if (m_searching || m_checking || row < 0 || row >= static_cast<int>(m_report.found.size())) {
        return;
    }
    m_checking = true;
    m_check = std::make_unique<TransferCheck>(
        m_factory, m_report.found[static_cast<std::size_t>(row)], Settings::midi_IpDelay());
    m_check->SetKeeper(&m_kept);
    m_transferResult->setText(QStringLiteral("Testing transfers: reading the D50's patch and "
                                             "writing it back at several packet delays..."));
    m_transferResult->setVisible(true);
    m_setDelay->setVisible(false);
    m_progress->setRange(0, 0);
    m_cancel->setText(QStringLiteral("Cancel"));
    UpdateButtons();
    RunOnWorker([this] {
        const TransferReport report = m_check->Run([this](int done, int total) {
            QMetaObject::invokeMethod(
                this, [this, done, total] { OnProgress(done, total); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this, [this, report] { OnCheckFinished(report); }, Qt::QueuedConnection);
    });
}

void FindD50Dialog::OnCheckFinished(const TransferReport& report) {
    m_checking = false;
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    m_transferResult->setText(Paragraphs(DescribeTransfers(report)));
    m_suggestedDelay = SuggestedDelay(report);
    if (m_suggestedDelay) {
        m_setDelay->setText(QStringLiteral("Set Packet Delay to %1 ms").arg(*m_suggestedDelay));
        m_setDelay->setVisible(true);
    }
    m_cancel->setText(QStringLiteral("Close"));
    m_cancel->setEnabled(true);
    UpdateButtons();
    adjustSize();
    emit CheckFinished();
}

void FindD50Dialog::SetDelay() {
    if (!m_suggestedDelay || m_checking) {
        return;
    }
    Settings::Set_midi_IpDelay(*m_suggestedDelay);
    m_transferResult->setText(
        m_transferResult->text() +
        QStringLiteral("\n\nThe packet delay is now %1 ms.").arg(*m_suggestedDelay));
    m_setDelay->setVisible(false);
}

void FindD50Dialog::OnProgress(int done, int total) {
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
}

void FindD50Dialog::OnFinished(const FindReport& report) {
    m_searching = false;
    m_report = report;
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    m_status->setText(report.found.empty() ? QStringLiteral("No D50 answered.")
                                           : QStringLiteral("Choose the D50 to use:"));
    for (const FoundD50& found : report.found) {
        m_foundList->addItem(QString::fromStdString(DescribeFound(found)));
    }
    m_foundList->setVisible(!report.found.empty());
    // The found lines are the list; the paragraphs say the rest (another device ID, a loop,
    // or why nothing answered).
    std::vector<std::string> lines = Diagnose(report, Settings::midi_D50Channel());
    for (const FoundD50& found : report.found) {
        std::erase(lines, DescribeFound(found) + ".");
    }
    m_diagnosis->setText(Paragraphs(lines));
    UpdateButtons();
    if (!report.found.empty()) {
        m_foundList->setCurrentRow(0);
        // Enter takes the D50 just found: the focus leaves Close, which held it while Apply
        // was disabled, and the arrow keys choose among the found ones.
        m_apply->setDefault(true);
        m_foundList->setFocus(Qt::OtherFocusReason);
    }
    m_cancel->setText(QStringLiteral("Close"));
    // The paragraphs wrap: the dialog grows downward to show them whole.
    adjustSize();
    emit SearchFinished();
}

void FindD50Dialog::Apply() {
    const int row = m_foundList->currentRow();
    if (m_searching || m_checking || row < 0 || row >= static_cast<int>(m_report.found.size())) {
        return;
    }
    const FoundD50& found = m_report.found[static_cast<std::size_t>(row)];
    Settings::Set_midi_OutDeviceAndName(found.output, QString::fromStdString(found.outputName));
    Settings::Set_midi_InDeviceAndName(found.input, QString::fromStdString(found.inputName));
    Settings::Set_midi_D50Channel(found.Channel());
    m_applied = found;
    accept();
}

bool RunFindD50Dialog(QWidget* parent, const D50Finder::BackendFactory& factory) {
    FindD50Dialog dialog(factory, parent);
    dialog.Start();
    return dialog.exec() == QDialog::Accepted && dialog.Applied().has_value();
}
