#include "librarywin/catalogue_delegate.h"

#include "library/search_filter.h"
#include "librarywin/library_table_model.h"

#include <QComboBox>
#include <QSpinBox>

CatalogueDelegate::CatalogueDelegate(std::function<QStringList()> categories, QObject* parent)
    : QStyledItemDelegate(parent), m_categories(std::move(categories)) {}

QWidget* CatalogueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    if (index.column() == LibraryTableModel::RatingColumn) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, kHighestRating);
        spin->setSpecialValueText(QStringLiteral("None"));
        return spin;
    }
    if (index.column() == LibraryTableModel::CategoryColumn) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(m_categories());
        return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void CatalogueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(index.data(Qt::EditRole).toInt());
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CatalogueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->interpretText();
        model->setData(index, spin->value(), Qt::EditRole);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
