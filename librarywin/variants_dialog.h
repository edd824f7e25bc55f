#pragma once
// "Show Variants": the library's near-duplicates, a group of sounds to a top-level row under the
// member with the most sources, and each other member below it with what differs from that one
// ("/P/U/Partial 1/TVF/Cutoff Frequency: 45 → 52", the Compare wording). Choosing a row tells
// the Library window, which shows the group in its table with that sound selected; activating
// one (double-click, Enter) opens it. Modeless, so the table stays usable beside it.

#include "library/sound_features.h"
#include "library/variant_groups.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QLabel;
class QTreeWidget;

class VariantsDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kNameColumn = 0;
    static constexpr int kSourcesColumn = 1;
    static constexpr int kDifferencesColumn = 2;

    explicit VariantsDialog(std::vector<VariantGroup> groups, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tree; }
    QString Summary() const;
    const std::vector<VariantGroup>& Groups() const { return m_groups; }

signals:
    // group indexes Groups(); sound is the head's id or a member's.
    void SoundChosen(int group, std::int64_t sound);
    void SoundActivated(int group, std::int64_t sound);

private:
    std::vector<VariantGroup> m_groups;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_tree = nullptr;
};

// One difference as a line: "path: A → B".
QString DifferenceText(const ParamDifference& difference);
