#pragma once
// "Open D50 Snapshot": the memories of the D50 the library kept, newest first, one of which the
// user opens as a bank. Double-click or OK chooses; a library that kept none says how one is
// kept.

#include "library/instrument_snapshots.h"

#include <QDialog>

#include <optional>
#include <vector>

class QDialogButtonBox;
class QListWidget;

class SnapshotChoice : public QDialog {
    Q_OBJECT

public:
    SnapshotChoice(std::vector<SnapshotInfo> snapshots, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    // The snapshot chosen when the dialog was accepted.
    std::optional<SnapshotInfo> Chosen() const;

private:
    std::vector<SnapshotInfo> m_snapshots;
    QListWidget* m_list;
    QDialogButtonBox* m_buttons;
};
