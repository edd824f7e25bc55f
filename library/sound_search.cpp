#include "library/sound_search.h"

#include "library/name_grams.h"
#include "library/sound_rows.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The D50's name code holds letters, digits, blanks and '-' only, so a text with anything else
// in it can match no name. Refusing it here keeps LIKE's wild cards and the full-text query's
// quotes and operators out of every statement.
bool CanMatchAName(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == ' ' || c == '-';
    });
}

// The trigram tokenizer indexes runs of three characters; a shorter text is found through the
// name grams.
constexpr std::size_t kTrigramLength = 3;

// Whether a tone name filter is collected or tested sound by sound.
constexpr int kCommonToneStart = 4000;

// One snapshot of the library for the reads it holds, begun unless a transaction is open
// already: a sound another program adds meanwhile is then in the ranks and the matches both or
// in neither.
class ReadSnapshot {
public:
    explicit ReadSnapshot(SqliteConnection& connection)
        : m_connection(connection), m_began(sqlite3_get_autocommit(connection.Handle()) != 0) {
        if (m_began)
            m_connection.Execute("BEGIN");
    }
    ~ReadSnapshot() {
        if (m_began)
            sqlite3_exec(m_connection.Handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    SqliteConnection& m_connection;
    bool m_began;
};

// The trait numbers a filter takes, any one of which matches.
std::vector<std::int64_t> TraitNumbers(const SearchFilter& filter) {
    std::vector<std::int64_t> numbers{filter.number};
    numbers.insert(numbers.end(), filter.alsoNumbers.begin(), filter.alsoNumbers.end());
    return numbers;
}

// Key modes and reverb types are one a sound: two of them that share no number ask for nothing.
bool Contradicts(const std::vector<SearchFilter>& filters) {
    for (const SearchFilter& a : filters)
        for (const SearchFilter& b : filters) {
            if (a.key != FilterKey::Trait || b.key != FilterKey::Trait || a.trait != b.trait ||
                (a.trait != TraitKind::KeyMode && a.trait != TraitKind::Reverb))
                continue;
            const std::vector<std::int64_t> numbersA = TraitNumbers(a);
            const std::vector<std::int64_t> numbersB = TraitNumbers(b);
            if (std::none_of(numbersA.begin(), numbersA.end(), [&](std::int64_t number) {
                    return std::find(numbersB.begin(), numbersB.end(), number) != numbersB.end();
                }))
                return true;
        }
    return false;
}

class SearchSql {
public:
    SearchSql(SqliteConnection& connection, SortRanks& ranks, const SearchQuery& query,
              const SearchBounds& bounds)
        : m_connection(connection), m_ranks(ranks), m_query(query), m_bounds(bounds),
          m_filters(query.filters) {
        if (!query.category.empty())
            m_filters.push_back({FilterKey::Category, TraitKind::Structure, 0, query.category, {}});
    }

    std::vector<SoundRow> Run() {
        if (!CanMatchAName(m_query.text) || Contradicts(m_filters))
            return {};
        if (m_query.sort == SortColumn::Added) {
            Statement statement(*this);
            ById(statement, kSoundRowColumns, m_query.limit, m_query.after, m_query.descending);
            return statement.Rows();
        }
        // Every sound: nothing to count.
        if (EverySound()) {
            Statement statement(*this);
            BySortIndex(statement, std::nullopt);
            return statement.Rows();
        }
        std::vector<std::int64_t> first;
        {
            Statement probe(*this);
            ById(probe, "s.id", m_bounds.collected + 1, std::nullopt, false, IdsAlone());
            SqliteStatement& found = probe.Prepared();
            while (found.Step())
                first.push_back(found.Int(0));
        }
        if (first.size() > static_cast<std::size_t>(m_bounds.collected))
            return WalkedOrCollected(first);
        if (first.empty())
            return {};
        Statement statement(*this);
        statement.sql = "SELECT s.id FROM sounds s WHERE s.id IN " + IdList(statement, first);
        Sorted(statement, std::nullopt);
        return PageOf(statement);
    }

    std::int64_t Count() {
        if (!CanMatchAName(m_query.text) || Contradicts(m_filters))
            return 0;
        // Every sound: the entries of the smallest index less those of the hidden ones' index,
        // which SQLite counts page by page; testing each id against the hidden ones took ten
        // times as long at 320,000 sounds.
        if (EverySound()) {
            SqliteStatement count(m_connection.Handle(),
                                  m_query.includeHidden
                                      ? "SELECT COUNT(*) FROM sounds"
                                      : "SELECT (SELECT COUNT(*) FROM sounds) - (SELECT COUNT(*) "
                                        "FROM sounds INDEXED BY sounds_hidden WHERE hidden)");
            return count.Step() ? count.Int(0) : 0;
        }
        Statement statement(*this);
        Matching(statement, "s.id", std::nullopt, false, IdsAlone());
        statement.sql = "SELECT COUNT(*) FROM (" + statement.sql + ")";
        SqliteStatement& count = statement.Prepared();
        return count.Step() ? count.Int(0) : 0;
    }

private:
    // One statement's text and its values, numbered ?1.. in the order they are named; no value
    // is ever part of the statement's text.
    struct Statement {
        explicit Statement(SearchSql& search) : connection(search.m_connection) {}

        std::string Text(std::string value) {
            values.push_back({true, std::move(value), 0});
            return Placeholder();
        }
        std::string Number(std::int64_t value) {
            values.push_back({false, {}, value});
            return Placeholder();
        }
        SqliteStatement& Prepared() {
            prepared = std::make_unique<SqliteStatement>(connection.Handle(), sql);
            for (std::size_t i = 0; i < values.size(); ++i) {
                const int index = static_cast<int>(i + 1);
                if (values[i].isText)
                    prepared->Bind(index, values[i].text);
                else
                    prepared->Bind(index, values[i].number);
            }
            return *prepared;
        }
        std::vector<SoundRow> Rows() { return ReadSoundRows(Prepared()); }

        struct Value {
            bool isText;
            std::string text;
            std::int64_t number;
        };

        SqliteConnection& connection;
        std::string sql;
        std::vector<Value> values;
        std::unique_ptr<SqliteStatement> prepared;

    private:
        std::string Placeholder() const { return "?" + std::to_string(values.size()); }
    };

    // The ids as a statement's subquery, their list one text value of it.
    static std::string IdList(Statement& statement, const std::vector<std::int64_t>& ids) {
        std::string list;
        for (const std::int64_t id : ids) {
            list += list.empty() ? '[' : ',';
            list += std::to_string(id);
        }
        return "(SELECT value FROM json_each(" + statement.Text(list + "]") + "))";
    }

    // The rows of the page whose ids statement selects, in the order asked.
    std::vector<SoundRow> PageOf(Statement& statement) {
        const SortOrder sort = SortOrderOf(m_query.sort);
        const char* direction = m_query.descending ? " DESC" : "";
        statement.sql = std::string("SELECT ") + kSoundRowColumns +
                        " FROM sounds s WHERE s.id IN (" + statement.sql + ") ORDER BY " +
                        sort.column + sort.collation + direction + ", s.id" + direction;
        return statement.Rows();
    }

    // For a search with many matches: along the sort column's index, each sound tested, which
    // finds a page within a few thousand sounds when one in a hundred matches. A common word
    // whose sounds all sort late ("bell" by name, every one a "GLASS BELL") would walk most of
    // the library first, so the walk stops after m_bounds.walked sounds, and a page it did not
    // fill is picked from every match by the sort ranks instead; when the ranks are at hand and
    // say the walk would not fill it, it is not walked at all. first: the first matches by id.
    std::vector<SoundRow> WalkedOrCollected(const std::vector<std::int64_t>& first) {
        std::optional<std::vector<SoundRow>> ranked;
        const bool walk = WalkLikelyFills(first);
        if (!walk)
            ranked = RankedPage();
        if (ranked)
            return *std::move(ranked);
        const std::optional<SortKey> end = WalkEnd();
        {
            Statement statement(*this);
            BySortIndex(statement, end);
            std::vector<SoundRow> rows = statement.Rows();
            if (!end || rows.size() == static_cast<std::size_t>(m_query.limit))
                return rows;
        }
        if (walk)
            ranked = RankedPage();
        if (ranked)
            return *std::move(ranked);
        // Every match sorted by its key, read from its row.
        Statement statement(*this);
        Matching(statement, "s.id", std::nullopt, false);
        Sorted(statement, std::nullopt);
        return PageOf(statement);
    }

    // Whether the walk along the column's index probably fills the page: judged by how many of
    // the first matches by id lie within the walk's reach, scaled to all the sounds, when the
    // ranks are at hand. Either way the page is the same; a wrong guess costs time alone.
    bool WalkLikelyFills(const std::vector<std::int64_t>& first) {
        const SortRanks::Order* order = m_ranks.AtHand(m_connection, m_query.sort);
        if (order == nullptr || first.empty())
            return true;
        // Counted in the direction asked: the walk reaches past start up to start + walked.
        const auto place = [&](std::int64_t id) -> std::int64_t {
            const std::int32_t rank = order->RankOf(id);
            if (rank == SortRanks::kAbsent)
                return -1;
            return m_query.descending ? order->sounds - 1 - rank : rank;
        };
        std::int64_t start = -1;
        if (m_query.after)
            start = place(m_query.after->id);
        std::int64_t within = 0;
        for (const std::int64_t id : first) {
            const std::int64_t at = place(id);
            within += at > start && at <= start + m_bounds.walked;
        }
        const std::int64_t reach = *std::max_element(first.begin(), first.end()) + 1;
        const auto ids = static_cast<std::int64_t>(order->ranks.size());
        return within * ids >= 2 * std::int64_t{m_query.limit} * reach;
    }

    // The page by the sort ranks (see Ranked), which are stored once the read is over.
    std::optional<std::vector<SoundRow>> RankedPage() {
        std::optional<std::vector<SoundRow>> ranked;
        {
            ReadSnapshot snapshot(m_connection);
            ranked = Ranked();
        }
        m_ranks.StoreBuilt(m_connection);
        return ranked;
    }

    // The search asks for no text, filter, tag or mark.
    bool EverySound() const {
        return m_query.text.empty() && m_filters.empty() && m_query.tag.empty() &&
               !m_query.favouritesOnly;
    }

    // Whether the matches' ids come from the index that finds them without each sound's row:
    // only the hidden sounds are read, by their own index.
    bool IdsAlone() const {
        const bool traitsOnly = std::all_of(m_filters.begin(), m_filters.end(), [](const auto& f) {
            return f.key == FilterKey::Trait;
        });
        return traitsOnly && m_query.tag.empty() && !m_query.favouritesOnly && !EverySound();
    }

    // The page among every match, picked by the matches' ranks in the sort column's order; none
    // when the ranks cannot say: the ids are too sparse to rank, or the row the page follows
    // is gone or sorts elsewhere now.
    std::optional<std::vector<SoundRow>> Ranked() {
        const SortRanks::Order* order = m_ranks.Of(m_connection, m_query.sort);
        if (order == nullptr)
            return std::nullopt;
        const auto rankOf = [&](std::int64_t id) { return order->RankOf(id); };
        // Ascending, the ranks above bound; descending, those below.
        std::int64_t bound = m_query.descending ? std::numeric_limits<std::int64_t>::max() : -1;
        if (m_query.after) {
            SqliteStatement key(m_connection.Handle(), std::string("SELECT ") +
                                                           SortOrderOf(m_query.sort).column +
                                                           " FROM sounds s WHERE s.id = ?");
            key.Bind(1, m_query.after->id);
            if (!key.Step() || key.Text(0) != m_query.after->text ||
                rankOf(m_query.after->id) == SortRanks::kAbsent)
                return std::nullopt;
            bound = rankOf(m_query.after->id);
        }
        std::vector<std::int64_t> found; // rank, then id, in one number that sorts by both
        {
            Statement statement(*this);
            Matching(statement, "s.id", std::nullopt, false, IdsAlone());
            SqliteStatement& ids = statement.Prepared();
            while (ids.Step()) {
                const std::int64_t rank = rankOf(ids.Int(0));
                if (rank != SortRanks::kAbsent &&
                    (m_query.descending ? rank < bound : rank > bound))
                    found.push_back(rank << 32 | ids.Int(0));
            }
        }
        const std::size_t size =
            std::min(found.size(), static_cast<std::size_t>(std::max(m_query.limit, 0)));
        if (m_query.descending)
            std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(size),
                              found.end(), std::greater<>());
        else
            std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(size),
                              found.end());
        found.resize(size);
        if (found.empty())
            return std::vector<SoundRow>{};
        for (std::int64_t& entry : found)
            entry &= 0xFFFFFFFF;
        Statement page(*this);
        page.sql = std::string("SELECT ") + kSoundRowColumns + " FROM sounds s WHERE s.id IN " +
                   IdList(page, found);
        std::vector<SoundRow> rows = page.Rows();
        std::sort(rows.begin(), rows.end(), [&](const SoundRow& a, const SoundRow& b) {
            return m_query.descending ? rankOf(a.id) > rankOf(b.id) : rankOf(a.id) < rankOf(b.id);
        });
        return rows;
    }

    // The sort key of the m_bounds.walked-th sound after the query's row, hidden or not, read
    // from the column's index alone; none when fewer are left.
    std::optional<SortKey> WalkEnd() {
        const SortOrder sort = SortOrderOf(m_query.sort);
        Statement statement(*this);
        statement.sql = std::string("SELECT ") + sort.column + ", s.id FROM sounds s INDEXED BY " +
                        sort.index + " WHERE 1";
        Sorted(statement, std::nullopt, 1);
        statement.sql += " OFFSET " + statement.Number(m_bounds.walked - 1);
        SqliteStatement& found = statement.Prepared();
        if (!found.Step())
            return std::nullopt;
        return SortKey{found.Text(0), found.Int(1)};
    }

    // How many sounds a trait filter matches, counted up to a bound.
    std::int64_t TraitCount(const SearchFilter& filter) {
        SqliteStatement count(m_connection.Handle(),
                              "SELECT COUNT(*) FROM (SELECT 1 FROM sound_traits WHERE kind = ? "
                              "AND value = ? LIMIT ?)");
        count.Bind(1, static_cast<std::int64_t>(filter.trait))
            .Bind(2, filter.number)
            .Bind(3, std::int64_t{m_bounds.collected + 1});
        return count.Step() ? count.Int(0) : 0;
    }

    // Whether more than kCommonToneStart tone names start with the filter's text.
    bool CommonToneStart(const SearchFilter& filter) {
        const char* column = filter.key == FilterKey::Upper ? "upper_tone" : "lower_tone";
        SqliteStatement count(m_connection.Handle(),
                              std::string("SELECT COUNT(*) FROM (SELECT 1 FROM sounds WHERE ") +
                                  column + " >= ?1 COLLATE NOCASE AND " + column +
                                  " < ?2 COLLATE NOCASE LIMIT ?3)");
        count.Bind(1, filter.text).Bind(2, filter.text + '\x7f');
        count.Bind(3, std::int64_t{kCommonToneStart + 1});
        return count.Step() && count.Int(0) > kCommonToneStart;
    }

    // The filters and marks every sound found must have; id names the sound's id as the
    // driving index has it, so a trait is looked up before the sound's row is read.
    // alongIndex: the sounds are walked in an index's order and each is tested, so nothing is
    // collected first.
    // idsAlone: no sound's row is read (see IdsAlone).
    void AddConditions(Statement& statement, const std::vector<SearchFilter>& filters,
                       const std::string& id, bool alongIndex, bool idsAlone = false) {
        std::string& sql = statement.sql;
        for (const SearchFilter& filter : filters) {
            switch (filter.key) {
            case FilterKey::Trait: {
                std::string values;
                for (const std::int64_t number : TraitNumbers(filter))
                    values += (values.empty() ? "" : ", ") + statement.Number(number);
                sql += " AND EXISTS (SELECT 1 FROM sound_traits WHERE kind = " +
                       statement.Number(static_cast<std::int64_t>(filter.trait)) +
                       " AND value IN (" + values + ") AND sound_id = " + id + ")";
                break;
            }
            case FilterKey::Category:
                sql += " AND s.category = " + statement.Text(filter.text) + " COLLATE NOCASE";
                break;
            case FilterKey::Source:
                // The files first (a few thousand paths), then their sources by index.
                sql += " AND s.id IN (SELECT sound_id FROM sources WHERE file_id IN (SELECT id "
                       "FROM files WHERE instr(lower(path), lower(" +
                       statement.Text(filter.text) + ")) > 0))";
                break;
            case FilterKey::Upper:
            case FilterKey::Lower: {
                // The start of a name, whatever its case, as a range of the index on the tone
                // names: every character of the name code sorts below 0x7F. A start that few
                // names have is collected from that index; a common one is tested sound by
                // sound, which finds a page long before all of them are collected.
                const std::string column =
                    filter.key == FilterKey::Upper ? "upper_tone" : "lower_tone";
                const std::string low = statement.Text(filter.text);
                const std::string high = statement.Text(filter.text + '\x7f');
                const auto range = [&](const std::string& name) {
                    return name + " >= " + low + " COLLATE NOCASE AND " + name + " < " + high +
                           " COLLATE NOCASE";
                };
                // The unary + keeps SQLite from taking the tone names' index as the driver, which
                // would collect every match to sort it by id.
                if (alongIndex || CommonToneStart(filter))
                    sql += " AND " + range("+s." + column);
                else
                    sql += " AND s.id IN (SELECT id FROM sounds WHERE " + range(column) + ")";
                break;
            }
            }
        }
        if (!m_query.tag.empty())
            sql += " AND EXISTS (SELECT 1 FROM tags WHERE sound_id = s.id AND tag = " +
                   statement.Text(m_query.tag) + ")";
        if (m_query.favouritesOnly)
            sql += " AND s.favourite";
        if (!m_query.includeHidden)
            sql += idsAlone ? " AND " + id + " NOT IN (SELECT id FROM sounds WHERE hidden)"
                            : std::string(" AND NOT s.hidden");
    }

    // In the order the sounds were added, each index handing its rows out in that order
    // already, so a query stops at its limit without sorting.
    void ById(Statement& statement, const char* columns, int limit,
              const std::optional<SortKey>& after, bool descending, bool idsAlone = false) {
        const std::string order = Matching(statement, columns, after, descending, idsAlone);
        // Naming s.id after a name index or a trait would make SQLite collect and sort every
        // match before the first row.
        statement.sql += " ORDER BY " + order + " LIMIT " + statement.Number(limit);
    }

    // Every match, from the index that finds them fastest; returns the order that index hands
    // them out in, the order of the sounds' ids. idsAlone (see IdsAlone): the matches' ids are
    // selected, and no sound's row is read for them.
    std::string Matching(Statement& statement, const char* columns,
                         const std::optional<SortKey>& after, bool descending,
                         bool idsAlone = false) {
        std::vector<SearchFilter> filters = m_filters;
        const std::string& text = m_query.text;
        const char* direction = descending ? " DESC" : "";
        const char* beyond = descending ? " < " : " > ";
        std::string& sql = statement.sql;
        sql.clear();
        const auto joined = [&](const char* join) { return idsAlone ? "" : join; };
        std::string id;
        std::string order;
        // Without a text, the rarest trait filter drives: its index entries come in sound
        // order, so the first page is read without collecting every match. The other traits
        // are looked up for each row found; a subquery of a common trait would collect tens of
        // thousands of ids before the first row. A filter of several numbers cannot drive: the
        // entries of each number come in sound order, but not all of them together.
        const auto canDrive = [](const SearchFilter& f) {
            return f.key == FilterKey::Trait && f.alsoNumbers.empty();
        };
        auto driver = filters.end();
        if (text.empty()) {
            std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
            const bool several = std::count_if(filters.begin(), filters.end(), canDrive) > 1;
            for (auto it = filters.begin(); it != filters.end(); ++it) {
                if (!canDrive(*it))
                    continue;
                const std::int64_t count = several ? TraitCount(*it) : 0;
                if (count < fewest) {
                    fewest = count;
                    driver = it;
                }
            }
        }
        if (driver != filters.end()) {
            // CROSS JOIN keeps SQLite from scanning the sounds instead.
            sql += std::string("sound_traits t") +
                   joined(" CROSS JOIN sounds s ON s.id = t.sound_id") +
                   " WHERE t.kind = " + statement.Number(static_cast<std::int64_t>(driver->trait)) +
                   " AND t.value = " + statement.Number(driver->number);
            id = "t.sound_id";
            order = id + direction;
            filters.erase(driver);
        } else if (text.empty()) {
            sql += "sounds s WHERE 1";
            id = "s.id";
            order = id + direction;
        } else if (text.size() < kTrigramLength) {
            // The blocks of sounds whose names hold the text, and the names of those alone.
            sql += "name_grams g CROSS JOIN name_index_content c ON c.id >= g.block * " +
                   std::to_string(kNameGramBlock) + " AND c.id < (g.block + 1) * " +
                   std::to_string(kNameGramBlock) + joined(" CROSS JOIN sounds s ON s.id = c.id") +
                   " WHERE g.gram = " + statement.Number(NameGram(text)) + " AND c.c0 LIKE " +
                   statement.Text("%" + text + "%");
            id = "c.id";
            order = std::string("g.block") + direction + ", c.id" + direction;
            if (after)
                sql += " AND g.block" + std::string(descending ? " <= " : " >= ") +
                       statement.Number(after->id >> kNameGramBlockShift);
        } else {
            // The text as a phrase of its runs of three: the very matches of a LIKE of it, read
            // from the index's own lists without each name's text, which took five times as
            // long for a common word.
            sql += std::string("name_index") +
                   joined(" CROSS JOIN sounds s ON s.id = name_index.rowid") +
                   " WHERE name_index MATCH " + statement.Text("\"" + text + "\"");
            id = "name_index.rowid";
            order = id + direction;
        }
        AddConditions(statement, filters, id, false, idsAlone);
        if (after)
            sql += " AND " + id + beyond + statement.Number(after->id);
        sql = "SELECT " + (idsAlone ? id : std::string(columns)) + " FROM " + sql;
        return order;
    }

    // The key of the sort column then the id, in the direction asked, from the row after the
    // query's, up to the row until and that row itself, and a page of them (or limit rows).
    void Sorted(Statement& statement, const std::optional<SortKey>& until, int limit = 0) {
        const SortOrder sort = SortOrderOf(m_query.sort);
        const std::string key = std::string(sort.column) + sort.collation;
        const char* direction = m_query.descending ? " DESC" : "";
        if (m_query.after)
            AddKeyBound(statement, *m_query.after, true);
        if (until)
            AddKeyBound(statement, *until, false);
        statement.sql += " ORDER BY " + key + direction + ", s.id" + direction + " LIMIT " +
                         statement.Number(limit > 0 ? limit : m_query.limit);
    }

    // The rows past bound in the order asked (past), or those up to it and bound itself.
    void AddKeyBound(Statement& statement, const SortKey& bound, bool past) {
        const SortOrder sort = SortOrderOf(m_query.sort);
        const std::string text = statement.Text(bound.text);
        const std::string id = statement.Number(bound.id);
        const bool above = past != m_query.descending;
        const char* range = above ? " >= " : " <= ";
        const char* strict = above ? " > " : " < ";
        // The range alone reaches the index; the rest settles the ties.
        statement.sql += " AND " + std::string(sort.column) + range + text + sort.collation +
                         " AND (" + sort.column + strict + text + sort.collation + " OR s.id" +
                         (past ? strict : range) + id + ")";
    }

    // Along the sort column's index up to the row until, each sound tested: for a search that
    // matches many.
    void BySortIndex(Statement& statement, const std::optional<SortKey>& until) {
        std::string& sql = statement.sql;
        sql = std::string("SELECT ") + kSoundRowColumns + " FROM sounds s INDEXED BY " +
              SortOrderOf(m_query.sort).index + " WHERE 1";
        if (!m_query.text.empty()) {
            const std::string pattern = statement.Text("%" + m_query.text + "%");
            sql += " AND (s.name LIKE " + pattern + " OR s.upper_tone LIKE " + pattern +
                   " OR s.lower_tone LIKE " + pattern + ")";
        }
        AddConditions(statement, m_filters, "s.id", true);
        Sorted(statement, until);
    }

    SqliteConnection& m_connection;
    SortRanks& m_ranks;
    const SearchQuery& m_query;
    const SearchBounds m_bounds;
    std::vector<SearchFilter> m_filters;
};

} // namespace

std::vector<SoundRow> SearchSounds(SqliteConnection& connection, SortRanks& ranks,
                                   const SearchQuery& query, const SearchBounds& bounds) {
    return SearchSql(connection, ranks, query, bounds).Run();
}

std::int64_t CountSounds(SqliteConnection& connection, SortRanks& ranks, const SearchQuery& query) {
    return SearchSql(connection, ranks, query, {}).Count();
}
