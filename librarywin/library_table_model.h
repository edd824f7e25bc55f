#pragma once
// The Library window's rows: the sounds that match a search, fetched a page at a time as the
// view scrolls towards the end (canFetchMore/fetchMore), never the whole result at once, so a
// library of hundreds of thousands of sounds shows its first rows as fast as a small one.
// Pages follow the library's own order (the order sounds were added) or a column's, either way;
// each page starts after the last row fetched (by its sort key and id), so the thousandth page
// costs what the first does. Or a fixed list of sounds (More Like This), shown as it is given.
// UI thread only.

#include "library/library.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

class LibraryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        NameColumn,
        UpperToneColumn,
        LowerToneColumn,
        CategoryColumn,
        // What the musician says of the sound, edited in place.
        RatingColumn,
        TagsColumn,
        NoteColumn,
        SourcesColumn,
        SourceColumn
    };
    static constexpr int kColumnCount = 9;
    // A screenful and a good deal more: scrolling a page down does not ask the database again.
    static constexpr int kPageSize = 256;

    LibraryTableModel(Library& library, QObject* parent = nullptr);

    // Shows the first page of the sounds that match query (its limit, order and start are the
    // model's).
    // Throws LibraryError, leaving the rows as they were, when the library cannot be read.
    void SetQuery(const SearchQuery& query);
    // The same search again, from its first page: what another program added meanwhile shows.
    void Refresh();
    // Shows exactly these rows; nothing more is fetched until the next SetQuery.
    void ShowRows(std::vector<SoundRow> rows);

    const SearchQuery& Query() const { return m_query; }
    bool IsFixedList() const { return m_fixed; }
    const SoundRow& Row(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    std::vector<std::int64_t> SoundIds(const std::vector<int>& rows) const;
    // The row of a sound among those fetched, -1 when it is not there.
    int RowOf(std::int64_t id) const;
    // Marks a fetched row as a favourite or not, as the library now holds it.
    void SetFavourite(int row, bool favourite);
    // The fetched rows of these sounds read again from the library, after their marks changed.
    void Reread(const std::vector<std::int64_t>& ids);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit of the category, rating, tags or note is asked of the window (EditRequested),
    // which writes it as a step that can be undone; the row shows it once read again.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Names, tone names and categories sort; the other columns and -1 give the order the sounds
    // were added in. A fixed list stays as it was given.
    void sort(int column, Qt::SortOrder order) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QStringList mimeTypes() const override;
    // The sounds of the rows in the bank exchange formats (for drags and Copy).
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

signals:
    // A page could not be fetched while the view scrolled (a damaged library, a disk gone): the
    // rows fetched so far stay, and no more are asked for until the next search.
    void FetchFailed(const QString& problem);
    // The user edited column of the sound id in place to value.
    void EditRequested(std::int64_t id, int column, const QVariant& value);

private:
    std::vector<SoundRow> FetchPage() const;

    Library& m_library;
    SearchQuery m_query;
    std::vector<SoundRow> m_rows;
    bool m_fixed = false;
    bool m_searched = false; // a query has been set
    bool m_more = false;     // the last page was full: the search may hold more
};
