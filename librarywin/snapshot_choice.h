#pragma once
// "Open D50 Snapshot": the memories of the D50 the library kept, newest first, one of which the
// user opens as a bank. Double-click or OK chooses; a library that kept none says how one is
// kept. A memory kept without its reverb part (by an earlier version) is marked so.

#include "library/instrument_snapshots.h"

#include <QDialog>

#include <optional>
#include <vector>

// After the name of a memory kept without its reverb part, and what the dialog says of it.
inline constexpr const char* kNoReverbPartMark = " (no reverb part kept)";
inline constexpr const char* kNoReverbPartExplanation =
    "A memory marked \"no reverb part kept\" was kept by an earlier version with its 64 patches "
    "alone: it opens with the built-in placeholder in place of its reverb part, and its Upload "
    "asks before it overwrites the D50's reverb types 17-32.";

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
