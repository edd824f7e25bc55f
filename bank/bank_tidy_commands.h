#pragma once
// The bank list's Sort and Rename commands. A sort puts the selected patches in order among
// their own rows, or the whole bank when fewer than two are selected; Rename renames the
// selected patches (empty slots stay empty). Each is one step on the document's undo stack.

#include "bank/bank_sort_keys.h"
#include "bank/bank_tidy.h"

#include <QObject>

#include <memory>
#include <vector>

class CVexalDoc;
class CommandRefresh;
class DocumentView;
class LibraryAccess;
class QTreeWidget;

class BankTidyCommands : public QObject {
    Q_OBJECT

public:
    // keys: the categories and ratings to sort by; none: the library's categories, or without
    // a library, categories guessed from the names.
    BankTidyCommands(QTreeWidget& list, DocumentView& view, CVexalDoc& document, BankSortKeys* keys,
                     LibraryAccess* library);
    ~BankTidyCommands() override;

    void Sort(BankSortKey key);
    // The selected patches renamed by rule; a name longer than the D50 keeps is cut to its
    // length. Returns how many were cut.
    int RenameSelected(const RenameRule& rule);

private:
    std::vector<int> SelectedRows() const;
    void OnRename();

    QTreeWidget& m_list;
    CVexalDoc& m_document;
    BankSortKeys* m_keys;
    std::unique_ptr<BankSortKeys> m_ownKeys; // when none were given
    CommandRefresh* m_commandRefresh;
};
