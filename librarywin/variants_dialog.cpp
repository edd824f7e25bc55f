#include "librarywin/variants_dialog.h"

#include "codec/count_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kGroupRole = Qt::UserRole;
constexpr int kSoundRole = Qt::UserRole + 1;

QTreeWidgetItem* SoundItem(const SoundRow& sound, const QString& differences, int group) {
    auto* item = new QTreeWidgetItem(
        {QString::fromStdString(sound.name), QString::number(sound.sources), differences});
    item->setData(VariantsDialog::kNameColumn, kGroupRole, group);
    item->setData(VariantsDialog::kNameColumn, kSoundRole,
                  QVariant::fromValue<qlonglong>(sound.id));
    item->setToolTip(VariantsDialog::kDifferencesColumn, differences);
    item->setTextAlignment(VariantsDialog::kSourcesColumn, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString DifferencesText(const std::vector<ParamDifference>& differences) {
    if (differences.empty()) {
        return QStringLiteral("identical");
    }
    QStringList lines;
    for (const ParamDifference& difference : differences) {
        lines.append(DifferenceText(difference));
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

QString DifferenceText(const ParamDifference& difference) {
    return QStringLiteral("%1: %2 \u2192 %3")
        .arg(QString::fromStdString(difference.title), QString::fromStdString(difference.valueA),
             QString::fromStdString(difference.valueB));
}

VariantsDialog::VariantsDialog(std::vector<VariantGroup> groups, QWidget* parent)
    : QDialog(parent), m_groups(std::move(groups)) {
    setWindowTitle(QStringLiteral("Variants"));
    const std::string_view groupNoun =
        CountNoun(static_cast<std::int64_t>(m_groups.size()), "group", "groups");
    m_summary = new QLabel(
        m_groups.empty()
            ? QStringLiteral("No sounds differ from another in %1 parameters or fewer.")
                  .arg(kVariantParameters)
            : QStringLiteral("%L1 %2 of sounds that differ in %3 parameters or fewer, names "
                             "aside; each under the one with the most sources.")
                  .arg(m_groups.size())
                  .arg(QLatin1String(groupNoun.data(), static_cast<qsizetype>(groupNoun.size())))
                  .arg(kVariantParameters),
        this);
    m_summary->setWordWrap(true);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("variantsTree"));
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Sources"),
                             QStringLiteral("What differs from the first")});
    m_tree->setUniformRowHeights(true);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QList<QTreeWidgetItem*> items;
    for (std::size_t group = 0; group < m_groups.size(); ++group) {
        const VariantGroup& variants = m_groups[group];
        const std::size_t count = variants.members.size();
        QTreeWidgetItem* head =
            SoundItem(variants.head,
                      QString::fromStdString(
                          CountText(static_cast<std::int64_t>(count), "variant", "variants")),
                      static_cast<int>(group));
        for (const VariantMember& member : variants.members) {
            head->addChild(SoundItem(member.sound, DifferencesText(member.differences),
                                     static_cast<int>(group)));
        }
        items.append(head);
    }
    m_tree->addTopLevelItems(items);
    m_tree->expandAll();
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(kNameColumn, 200);
    m_tree->setColumnWidth(kSourcesColumn, 60);

    const auto sound = [](QTreeWidgetItem* item) {
        return std::pair<int, std::int64_t>(item->data(kNameColumn, kGroupRole).toInt(),
                                            item->data(kNameColumn, kSoundRole).toLongLong());
    };
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this, sound](QTreeWidgetItem* current) {
                if (current != nullptr) {
                    const auto [group, id] = sound(current);
                    emit SoundChosen(group, id);
                }
            });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this, sound](QTreeWidgetItem* item) {
        const auto [group, id] = sound(item);
        emit SoundActivated(group, id);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(720, 480);
}

QString VariantsDialog::Summary() const {
    return m_summary->text();
}
