#include "librarywin/library_table_model.h"

#include "exchange/exchange_mime.h"
#include "library/library_sentence.h"
#include "library/sort_columns.h"
#include "librarywin/rating_stars.h"
#include "librarywin/sound_blocks.h"
#include "librarywin/sound_source_text.h"

#include <QFont>
#include <QMimeData>

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

// The library's table of orders names the columns that sort by them.
static_assert(SortColumnInfoOf(SortColumn::Name).viewColumn == LibraryTableModel::NameColumn);
static_assert(SortColumnInfoOf(SortColumn::UpperTone).viewColumn ==
              LibraryTableModel::UpperToneColumn);
static_assert(SortColumnInfoOf(SortColumn::LowerTone).viewColumn ==
              LibraryTableModel::LowerToneColumn);
static_assert(SortColumnInfoOf(SortColumn::Category).viewColumn ==
              LibraryTableModel::CategoryColumn);
static_assert(SortColumnInfoOf(SortColumn::Rating).viewColumn == LibraryTableModel::RatingColumn);

bool IsEditable(int column) {
    return column == LibraryTableModel::CategoryColumn ||
           column == LibraryTableModel::RatingColumn || column == LibraryTableModel::TagsColumn ||
           column == LibraryTableModel::NoteColumn;
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

LibraryTableModel::LibraryTableModel(Library& library, QObject* parent)
    : QAbstractTableModel(parent), m_library(library) {}

void LibraryTableModel::SetQuery(const SearchQuery& query) {
    SearchQuery first = query;
    first.limit = kPageSize;
    first.sort = m_query.sort;
    first.descending = m_query.descending;
    first.after.reset();
    // Read before the reset begins: a reset begun and never ended leaves the view with rows
    // that are gone.
    std::vector<SoundRow> rows = m_library.Search(first);
    beginResetModel();
    m_query = first;
    m_fixed = false;
    m_searched = true;
    m_rows = std::move(rows);
    m_more = static_cast<int>(m_rows.size()) == kPageSize;
    endResetModel();
}

void LibraryTableModel::Refresh() {
    SetQuery(m_query);
}

void LibraryTableModel::ShowRows(std::vector<SoundRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_fixed = true;
    m_more = false;
    endResetModel();
}

std::vector<SoundRow> LibraryTableModel::FetchPage() const {
    SearchQuery page = m_query;
    if (!m_rows.empty()) {
        page.after = SortKeyOf(m_rows.back(), m_query.sort);
    }
    return m_library.Search(page);
}

std::vector<std::int64_t> LibraryTableModel::SoundIds(const std::vector<int>& rows) const {
    std::vector<std::int64_t> ids;
    for (const int row : rows) {
        if (row >= 0 && row < rowCount()) {
            ids.push_back(Row(row).id);
        }
    }
    return ids;
}

int LibraryTableModel::RowOf(std::int64_t id) const {
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [id](const SoundRow& row) { return row.id == id; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

void LibraryTableModel::SetFavourite(int row, bool favourite) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    m_rows[static_cast<std::size_t>(row)].favourite = favourite;
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void LibraryTableModel::Reread(const std::vector<std::int64_t>& ids) {
    // A selection of thousands is looked up once, not row by row.
    const std::unordered_set<std::int64_t> changed(ids.begin(), ids.end());
    int first = -1;
    int last = -1;
    for (int row = 0; row < rowCount(); ++row) {
        SoundRow& shown = m_rows[static_cast<std::size_t>(row)];
        if (changed.count(shown.id) == 0) {
            continue;
        }
        if (std::optional<SoundRow> sound = m_library.Sound(shown.id)) {
            shown = *std::move(sound);
            first = first < 0 ? row : first;
            last = row;
        }
    }
    if (first >= 0) {
        emit dataChanged(index(first, 0), index(last, kColumnCount - 1));
    }
}

int LibraryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int LibraryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const SoundRow& row = Row(index.row());
    if (role == Qt::FontRole && row.favourite) {
        // Favourites stand out in bold, so a long list shows them without a column of its own.
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::TextAlignmentRole && index.column() == SourcesColumn) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == Qt::ToolTipRole && index.column() == SourceColumn && !row.firstPath.empty()) {
        return FromStd(row.firstPath);
    }
    if (role == Qt::ToolTipRole && index.column() == NoteColumn && !row.note.empty()) {
        return FromStd(row.note);
    }
    // A guessed category in italics: the user's own stands upright.
    if (role == Qt::FontRole && index.column() == CategoryColumn && !row.categoryByUser &&
        !row.category.empty()) {
        QFont font;
        font.setItalic(true);
        return font;
    }
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case CategoryColumn:
            return FromStd(row.category);
        case RatingColumn:
            return row.rating;
        case TagsColumn:
            return FromStd(row.tags);
        case NoteColumn:
            return FromStd(row.note);
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case NameColumn:
        return FromStd(row.name);
    case UpperToneColumn:
        return FromStd(row.upperTone);
    case LowerToneColumn:
        return FromStd(row.lowerTone);
    case CategoryColumn:
        return FromStd(row.category);
    case SourcesColumn:
        return QVariant::fromValue(row.sources);
    case SourceColumn:
        return row.firstPath.empty()
                   ? QVariant()
                   : QVariant(SoundSourceText(row.firstPath, row.firstSlot, row.firstPosition));
    case RatingColumn:
        return RatingStars(row.rating);
    case TagsColumn:
        return FromStd(row.tags);
    case NoteColumn:
        // One line of the table: the note's first.
        return FromStd(row.note).section(QLatin1Char('\n'), 0, 0);
    default:
        return {};
    }
}

QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kHeadings[kColumnCount] = {
        "Name", "U-Tone", "L-Tone", "Category", "Rating", "Tags", "Note", "Sources", "Source"};
    return section >= 0 && section < kColumnCount ? QString::fromLatin1(kHeadings[section])
                                                  : QVariant();
}

Qt::ItemFlags LibraryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags =
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    return IsEditable(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool LibraryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::EditRole ||
        !IsEditable(index.column())) {
        return false;
    }
    if (data(index, Qt::EditRole) == value) {
        return false;
    }
    emit EditRequested(Row(index.row()).id, index.column(), value);
    return true;
}

void LibraryTableModel::sort(int column, Qt::SortOrder order) {
    const SortColumn sort = SortColumnAtView(column);
    const bool descending = order == Qt::DescendingOrder && sort != SortColumn::Added;
    if (sort == m_query.sort && descending == m_query.descending) {
        return;
    }
    m_query.sort = sort;
    m_query.descending = descending;
    if (!m_searched || m_fixed) {
        return;
    }
    // The view asks from its header, where nothing may be thrown.
    try {
        SearchQuery query = m_query;
        SetQuery(query);
    } catch (const std::exception& error) {
        emit FetchFailed(FromStd(UserSentence(m_library.Path(), error)));
    }
}

bool LibraryTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_more;
}

void LibraryTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) {
        return;
    }
    // The view asks from inside its own scrolling and layout, where nothing may be thrown.
    std::vector<SoundRow> page;
    try {
        page = FetchPage();
    } catch (const std::exception& error) {
        m_more = false;
        emit FetchFailed(FromStd(UserSentence(m_library.Path(), error)));
        return;
    }
    m_more = static_cast<int>(page.size()) == kPageSize;
    if (page.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(page.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(page.begin()),
                  std::make_move_iterator(page.end()));
    endInsertRows();
}

QStringList LibraryTableModel::mimeTypes() const {
    return {QString::fromLatin1(exchange::kBankPatchCountFormat.data(),
                                static_cast<qsizetype>(exchange::kBankPatchCountFormat.size())),
            QString::fromLatin1(exchange::kBankPatchDataFormat.data(),
                                static_cast<qsizetype>(exchange::kBankPatchDataFormat.size()))};
}

QMimeData* LibraryTableModel::mimeData(const QModelIndexList& indexes) const {
    // One entry a row, in the table's order, however many columns of it were selected.
    std::set<int> rows;
    for (const QModelIndex& index : indexes) {
        rows.insert(index.row());
    }
    const std::vector<std::int64_t> ids = SoundIds({rows.begin(), rows.end()});
    return exchange::ToMimeData(SoundBlocks(m_library, ids)).release();
}
