#include "exchange/patch_compare_dialog.h"

#include "codec/count_text.h"
#include "model/patch_diff.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString SummaryText(const std::vector<ParamDifference>& differences) {
    if (differences.empty()) {
        return QStringLiteral("The patches are identical.");
    }
    if (OnlyNamesDiffer(differences)) {
        return QStringLiteral("Only names differ.");
    }
    const auto count = static_cast<std::int64_t>(differences.size());
    return QString::fromStdString(CountText(count, "parameter differs.", "parameters differ."));
}

} // namespace

PatchCompareDialog::PatchCompareDialog(const QString& labelA, const std::uint8_t* a,
                                       const QString& labelB, const std::uint8_t* b,
                                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Compare %1 with %2").arg(labelA, labelB));
    const std::vector<ParamDifference> differences = DiffPatches(a, b);

    m_summary = new QLabel(SummaryText(differences), this);
    m_table = new QTreeWidget(this);
    m_table->setColumnCount(3);
    // Two sounds of one name stay told apart by their side.
    m_table->setHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("A: %1").arg(labelA),
                              QStringLiteral("B: %1").arg(labelB)});
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setAllColumnsShowFocus(true);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const ParamDifference& difference : differences) {
        new QTreeWidgetItem(m_table, {QString::fromStdString(difference.title),
                                      QString::fromStdString(difference.valueA),
                                      QString::fromStdString(difference.valueB)});
    }
    m_table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setHidden(differences.empty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(640, differences.empty() ? 120 : 480);
}

QString PatchCompareDialog::Summary() const {
    return m_summary->text();
}

QString ComparePatchesText() {
    return QStringLiteral("Co&mpare Patches...");
}

PatchCompareDialog* ShowPatchComparison(QWidget* parent, const QString& labelA,
                                        const std::uint8_t* a, const QString& labelB,
                                        const std::uint8_t* b) {
    auto* dialog = new PatchCompareDialog(labelA, a, labelB, b, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}
