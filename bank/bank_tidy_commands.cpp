#include "bank/bank_tidy_commands.h"

#include "bank/guessed_sort_keys.h"
#include "bank/library_sort_keys.h"
#include "bank/rename_dialog.h"
#include "bank/vexal_doc.h"
#include "exchange/command_refresh.h"
#include "framework/document_frame.h"
#include "framework/document_view.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"

#include <QItemSelectionModel>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString StepText(BankSortKey key) {
    switch (key) {
    case BankSortKey::Name:
        return QStringLiteral("Sort by Name");
    case BankSortKey::Category:
        return QStringLiteral("Sort by Category");
    case BankSortKey::Rating:
        return QStringLiteral("Sort by Rating");
    }
    return QStringLiteral("Sort");
}

} // namespace

BankTidyCommands::BankTidyCommands(QTreeWidget& list, DocumentView& view, CVexalDoc& document,
                                   BankSortKeys* keys, LibraryAccess* library)
    : QObject(&list), m_list(list), m_document(document), m_keys(keys),
      m_commandRefresh(new CommandRefresh(list)) {
    if (m_keys == nullptr) {
        m_ownKeys = library != nullptr
                        ? std::unique_ptr<BankSortKeys>(std::make_unique<LibrarySortKeys>(*library))
                        : std::make_unique<GuessedSortKeys>();
        m_keys = m_ownKeys.get();
    }
    const auto hasPatches = [this] { return m_document.Bank().Count() > 1; };
    view.OnCommand(
        cmd::kSortByName, [this] { Sort(BankSortKey::Name); }, hasPatches);
    view.OnCommand(
        cmd::kSortByCategory, [this] { Sort(BankSortKey::Category); }, hasPatches);
    view.OnCommand(
        cmd::kSortByRating, [this] { Sort(BankSortKey::Rating); }, hasPatches);
    view.OnCommand(
        cmd::kRenamePatches, [this] { OnRename(); }, [this] { return !SelectedRows().empty(); });
    connect(m_list.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_commandRefresh->Request(); });
}

BankTidyCommands::~BankTidyCommands() = default;

std::vector<int> BankTidyCommands::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_list.selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void BankTidyCommands::Sort(BankSortKey key) {
    const std::vector<PatchRecord>& records = m_document.Bank().records;
    const std::vector<int> selected = SelectedRows();
    std::vector<int> rows = selected;
    if (rows.size() < 2) {
        rows.resize(records.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rows[row] = static_cast<int>(row);
        }
    }
    BankSortKeys& keys = *m_keys;
    BankSortValues values;
    if (key == BankSortKey::Category) {
        values.categories = keys.Categories(records);
    } else if (key == BankSortKey::Rating) {
        values.ratings = keys.Ratings(records);
    }
    m_document.RewriteRecords(StepText(key), SortedRecords(records, rows, key, values), selected);
}

int BankTidyCommands::RenameSelected(const RenameRule& rule) {
    std::vector<PatchRecord> records = m_document.Bank().records;
    const std::vector<int> selected = SelectedRows();
    int renamed = 0;
    int cut = 0;
    for (const int row : selected) {
        PatchRecord& record = records.at(static_cast<std::size_t>(row));
        if (record.empty != 0) {
            continue;
        }
        std::string name = RenamedName(record.PatchName(), rule, renamed++);
        if (name.size() > kPatchNameLength) {
            name.resize(kPatchNameLength);
            ++cut;
        }
        // A name that reads the same keeps its bytes, stray codes included.
        if (TrimmedName(record.PatchName()) == TrimmedName(name)) {
            continue;
        }
        std::array<std::uint8_t, kPatchSize> bytes = record.data;
        EncodeName(name, kPatchNameLength, bytes.data() + kPatchNameOffset);
        record.Load(bytes.data());
    }
    m_document.RewriteRecords(QStringLiteral("Rename"), std::move(records), selected);
    return cut;
}

void BankTidyCommands::OnRename() {
    const std::vector<int> rows = SelectedRows();
    std::vector<std::string> names;
    for (const int row : rows) {
        const PatchRecord& record = m_document.Bank().At(row);
        if (record.empty == 0) {
            names.push_back(record.PatchName());
        }
    }
    if (names.empty()) {
        return;
    }
    RenameDialog dialog(std::move(names), m_list.window());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const int cut = RenameSelected(dialog.Rule());
    if (cut > 0 && m_document.Frame() != nullptr) {
        m_document.Frame()->SetMessageText(
            QStringLiteral("%1 of the new names were longer than the D50's 18 characters and "
                           "were cut to them.")
                .arg(cut));
    }
}
