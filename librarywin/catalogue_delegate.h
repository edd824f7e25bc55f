#pragma once
// The editors of the Library window's table for what the musician says of a sound: the rating
// in a spin box of 0 to 5, the category in a combo box of the category list that takes a new
// name too; tags and the note in a line of text.

#include <QStyledItemDelegate>

#include <functional>

class CatalogueDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // categories: the list to choose from, asked each time an editor opens.
    CatalogueDelegate(std::function<QStringList()> categories, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    std::function<QStringList()> m_categories;
};
