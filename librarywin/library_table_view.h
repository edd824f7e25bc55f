#pragma once
// The Library window's table: whole rows are selected, Enter or a double-click asks to open a
// sound, and a drag of the selected rows carries their sounds in the bank exchange formats
// (copies only: the library keeps what it holds).

#include <QTableView>

#include <vector>

class LibraryTableView : public QTableView {
    Q_OBJECT

public:
    explicit LibraryTableView(QWidget* parent = nullptr);

    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;

signals:
    void OpenRequested(int row);
    // A drag or a copy could not read the sounds; the text says why.
    void ExchangeFailed(const QString& problem);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
};
