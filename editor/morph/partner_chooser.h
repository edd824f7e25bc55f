#pragma once
// "Morph With...": a list of the patches a window can take as its second patch: the other
// patch windows, the slots of the bank windows, and the library's sounds (narrowed by a text).

#include "editor/patch_partners.h"

#include <QDialog>

#include <optional>
#include <vector>

class CEditD50Doc;
class QLineEdit;
class QListWidget;

class PartnerChooser : public QDialog {
    Q_OBJECT

public:
    PartnerChooser(const PatchPartners& partners, const CEditD50Doc* self, QWidget* parent);

    // The patch chosen; nothing when the dialog was cancelled or nothing was selected.
    std::optional<PartnerPatch> Chosen() const;
    QListWidget* List() const { return m_list; }
    QLineEdit* LibraryText() const { return m_libraryText; }

    // Shows the dialog modally; the choice or nothing.
    static std::optional<PartnerPatch> Choose(const PatchPartners& partners,
                                              const CEditD50Doc* self, QWidget* parent);

private:
    void Fill();

    const PatchPartners& m_partners;
    const CEditD50Doc* m_self;
    QLineEdit* m_libraryText;
    QListWidget* m_list;
    std::vector<PartnerPatch> m_shown;
};
