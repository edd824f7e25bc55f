#pragma once
// The Library window's table: whole rows are selected, Enter or a double-click asks to open a
// sound, and a drag of the selected rows carries their sounds in the bank exchange formats
// (copies only: the library keeps what it holds).

#include <QTableView>

#include <exception>
#include <vector>

class LibraryTableView : public QTableView {
    Q_OBJECT

public:
    explicit LibraryTableView(QWidget* parent = nullptr);

    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;

signals:
    void OpenRequested(int row);
    // A drag could not read the sounds: the failure, for the window to say as it says any other
    // failure of its library.
    void ExchangeFailed(const std::exception_ptr& failure);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
};
