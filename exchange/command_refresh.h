#pragma once
// Recomputes the enabled commands of a window once control is back in the event loop, however
// often it was asked in between. Edit commands follow the clipboard and the selection; asking
// from inside a selection or clipboard signal must not reach into a window that is half torn
// down, so the work is posted and dropped with this object.

#include <QObject>

class QWidget;

class CommandRefresh : public QObject {
public:
    // Lives as a child of widget; refreshes the document window that holds it.
    explicit CommandRefresh(QWidget& widget);

    void Request();

private:
    QWidget& m_widget;
    bool m_pending = false;
};
