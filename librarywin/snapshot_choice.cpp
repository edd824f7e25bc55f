#include "librarywin/snapshot_choice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

SnapshotChoice::SnapshotChoice(std::vector<SnapshotInfo> snapshots, QWidget* parent)
    : QDialog(parent), m_snapshots(std::move(snapshots)), m_list(new QListWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(QStringLiteral("Open D50 Snapshot"));
    auto* layout = new QVBoxLayout(this);
    const bool anyWithoutReverb =
        std::any_of(m_snapshots.begin(), m_snapshots.end(),
                    [](const SnapshotInfo& snapshot) { return !snapshot.reverbKept; });
    QString explanation =
        m_snapshots.empty()
            ? QStringLiteral("No memory of the D50 is kept yet: each Download keeps one.")
            : QStringLiteral("The D50's memory as each Download found it. The one chosen opens "
                             "as a new bank.");
    if (anyWithoutReverb) {
        explanation += QLatin1Char(' ') + QString::fromLatin1(kNoReverbPartExplanation);
    }
    auto* label = new QLabel(explanation, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_buttons);
    for (const SnapshotInfo& snapshot : m_snapshots) {
        m_list->addItem(snapshot.reverbKept ? QString::fromStdString(snapshot.name)
                                            : QString::fromStdString(snapshot.name) +
                                                  QString::fromLatin1(kNoReverbPartMark));
    }
    QPushButton* open = m_buttons->button(QDialogButtonBox::Open);
    open->setEnabled(!m_snapshots.empty());
    if (!m_snapshots.empty()) {
        m_list->setCurrentRow(0);
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [open](int row) { open->setEnabled(row >= 0); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<SnapshotInfo> SnapshotChoice::Chosen() const {
    const int row = m_list->currentRow();
    if (result() != QDialog::Accepted || row < 0 || row >= static_cast<int>(m_snapshots.size())) {
        return std::nullopt;
    }
    return m_snapshots[static_cast<std::size_t>(row)];
}
