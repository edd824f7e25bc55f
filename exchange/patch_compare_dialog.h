#pragma once
// "Compare Patches": two patches side by side, one row per parameter that differs (its tree
// path, then its value in each), and nothing else. The bank window compares two of its slots,
// the Library window two of its sounds. Read-only and modeless, so the windows it came from stay
// usable; it closes itself away when closed.

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QTreeWidget;

class PatchCompareDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPathColumn = 0;
    static constexpr int kColumnA = 1;
    static constexpr int kColumnB = 2;

    // a and b are 448 bytes each; labelA and labelB name them as their window does
    // ("11 Slow Rotor", or a sound's name).
    PatchCompareDialog(const QString& labelA, const std::uint8_t* a, const QString& labelB,
                       const std::uint8_t* b, QWidget* parent = nullptr);

    // "The patches are identical.", "Only names differ." or "3 parameters differ.".
    QString Summary() const;
    QTreeWidget* Table() const { return m_table; }

private:
    QLabel* m_summary = nullptr;
    QTreeWidget* m_table = nullptr;
};

// The command's menu text in the Library window ("Compare Patches..." with its mnemonic).
QString ComparePatchesText();

// Shows a new comparison beside parent and returns it.
PatchCompareDialog* ShowPatchComparison(QWidget* parent, const QString& labelA,
                                        const std::uint8_t* a, const QString& labelB,
                                        const std::uint8_t* b);
