#pragma once
// One page of the configuration dialog. A page is built the first time its tab is shown and
// reads its settings then; it stores them only when the dialog is accepted, and a page that was
// never shown stores nothing.

#include <QWidget>

class ConfigPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The page's part of the dialog's OK: store what the controls show.
    virtual void OnOk() = 0;
};
