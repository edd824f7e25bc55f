#include "library/sound_search.h"

#include "library/category_spellings.h"
#include "library/feature_filters.h"
#include "library/name_grams.h"
#include "library/sort_columns.h"
#include "library/sound_rows.h"
#include "library/sql_query.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <map>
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
        if (m_began) {
            m_connection.Execute("BEGIN");
        }
    }
    ~ReadSnapshot() {
        if (m_began) {
            sqlite3_exec(m_connection.Handle(), "COMMIT", nullptr, nullptr, nullptr);
        }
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
    for (const SearchFilter& a : filters) {
        for (const SearchFilter& b : filters) {
            if (a.key != FilterKey::Trait || b.key != FilterKey::Trait || a.trait != b.trait ||
                (a.trait != TraitKind::KeyMode && a.trait != TraitKind::Reverb)) {
                continue;
            }
            const std::vector<std::int64_t> numbersA = TraitNumbers(a);
            const std::vector<std::int64_t> numbersB = TraitNumbers(b);
            if (std::none_of(numbersA.begin(), numbersA.end(), [&](std::int64_t number) {
                    return std::find(numbersB.begin(), numbersB.end(), number) != numbersB.end();
                })) {
                return true;
            }
        }
    }
    return false;
}

// The matches of a search as the index that finds them hands them out, and that order: the
// order of the sounds' ids.
struct Matches {
    SqlQuery query;
    std::vector<std::string> idOrder;
};

class SoundSearch {
public:
    SoundSearch(SqliteConnection& connection, SortRanks& ranks, const SearchQuery& query,
                const SearchBounds& bounds)
        : m_connection(connection), m_ranks(ranks), m_query(query), m_bounds(bounds),
          m_sort(SortColumnInfoOf(query.sort)), m_filters(query.filters) {
        if (!query.category.empty()) {
            m_filters.push_back({FilterKey::Category, TraitKind::Structure, 0, query.category, {}});
        }
    }

    std::vector<SoundRow> Run() {
        // A page in the order of the ids tests each sound soon enough; one sorted by a column
        // picks its page among every match, which are then collected.
        CollectCatalogued(m_query.sort == SortColumn::Added ? m_bounds.collected
                                                            : m_bounds.catalogued);
        if (FindsNothing()) {
            return {};
        }
        if (m_query.sort == SortColumn::Added) {
            SqlValues values;
            return Rows(
                ById(values, kSoundRowColumns, m_query.limit, m_query.after, m_query.descending),
                values);
        }
        // Every sound: nothing to count.
        if (EverySound()) {
            SqlValues values;
            return Rows(BySortIndex(values, std::nullopt), values);
        }
        // The musician's filters alone, many sounds: their page is picked by the ranks in memory
        // at once, where a walk would look every sound up among tens of thousands of ids.
        if (OnlyCatalogued() &&
            m_candidates->size() > static_cast<std::size_t>(m_bounds.collected)) {
            if (std::optional<std::vector<SoundRow>> ranked = RankedPage()) {
                return *std::move(ranked);
            }
        }
        std::vector<std::int64_t> first;
        {
            SqlValues values;
            first =
                Ids(ById(values, "s.id", m_bounds.collected + 1, std::nullopt, false, IdsAlone()),
                    values);
        }
        if (first.size() > static_cast<std::size_t>(m_bounds.collected)) {
            return WalkedOrCollected(first);
        }
        if (first.empty()) {
            return {};
        }
        SqlValues values;
        SqlQuery collected{.columns = "s.id",
                           .from = "sounds s",
                           .conditions = {"s.id IN " + values.IdList(first)}};
        KeyOrdered(values, collected, std::nullopt);
        return PageOf(values, collected);
    }

    std::int64_t Count() {
        // Every match of each of the musician's filters, from its own index: tens of thousands of
        // ids cost a few milliseconds, where testing each sound for them cost a scan of all.
        CollectCatalogued(std::numeric_limits<int>::max() - 1);
        if (FindsNothing()) {
            return 0;
        }
        // Those filters alone: their sounds less the hidden ones, without a statement of them.
        if (OnlyCatalogued()) {
            const std::vector<std::int64_t> hidden = Hidden();
            return static_cast<std::int64_t>(
                std::count_if(m_candidates->begin(), m_candidates->end(), [&](std::int64_t id) {
                    return !std::binary_search(hidden.begin(), hidden.end(), id);
                }));
        }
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
        SqlValues values;
        const SqlQuery matches = Matching(values, "s.id", std::nullopt, false, IdsAlone()).query;
        return Number(SqlQuery{.columns = "COUNT(*)", .from = matches.Nested()}, values);
    }

private:
    // The spellings of a category filter's value among the sounds, and whether few sounds have
    // them, looked up once a search.
    struct Category {
        std::vector<std::string> spellings;
        bool few = false;
    };

    const Category& CategoryOf(const SearchFilter& filter) {
        const auto known = m_categories.find(filter.text);
        if (known != m_categories.end()) {
            return known->second;
        }
        Category category{CategorySpellings(m_connection, filter.text)};
        if (!category.spellings.empty()) {
            SqlValues values;
            const SqlQuery sounds{.columns = "1",
                                  .from = "sounds INDEXED BY sounds_by_category",
                                  .conditions = {CategoryIn(values, category, "category")},
                                  .limit = values.Number(m_bounds.fewCategory + 1)};
            category.few = Number(SqlQuery{.columns = "COUNT(*)", .from = sounds.Nested()},
                                  values) <= m_bounds.fewCategory;
        }
        return m_categories.emplace(filter.text, std::move(category)).first->second;
    }

    static std::string CategoryIn(SqlValues& values, const Category& category,
                                  const std::string& column) {
        std::string list;
        for (const std::string& spelling : category.spellings) {
            if (!list.empty()) {
                list += ", ";
            }
            list += values.Text(spelling);
        }
        return column + " IN (" + list + ")";
    }

    // The sounds left out as hidden, in order, from their own index; none when they are not.
    std::vector<std::int64_t> Hidden() {
        std::vector<std::int64_t> ids;
        if (m_query.includeHidden) {
            return ids;
        }
        SqliteStatement hidden(m_connection.Handle(),
                               "SELECT id FROM sounds INDEXED BY sounds_hidden WHERE hidden");
        while (hidden.Step()) {
            ids.push_back(hidden.Int(0));
        }
        return ids;
    }

    // The search asks for the musician's filters alone, which were collected.
    bool OnlyCatalogued() const {
        return m_candidates && m_filters.empty() && m_query.text.empty() && m_query.tag.empty() &&
               !m_query.favouritesOnly;
    }

    static bool IsCatalogued(const SearchFilter& filter) {
        return filter.key == FilterKey::Tag || filter.key == FilterKey::Rating ||
               filter.key == FilterKey::Note || filter.key == FilterKey::List;
    }

    static std::string RatingCondition(SqlValues& values, const SearchFilter& filter,
                                       const std::string& column) {
        // The comparison comes from the parser's own list, never from the text typed.
        static constexpr std::array<const char*, 5> kComparisons = {"=", ">=", "<=", ">", "<"};
        const auto* known = std::find(kComparisons.begin(), kComparisons.end(), filter.text);
        const char* comparison = known != kComparisons.end() ? *known : "=";
        return column + " " + comparison + " " + values.Number(filter.number);
    }

    // The sounds one of the musician's filters takes, by id, up to most of them and one more.
    std::vector<std::int64_t> CataloguedIds(const SearchFilter& filter, int most) {
        SqlValues values;
        SqlQuery query;
        switch (filter.key) {
        case FilterKey::Tag:
            query = {.columns = "sound_id",
                     .from = "tags INDEXED BY tags_by_tag",
                     .conditions = {"tag = " + values.Text(filter.text) + " COLLATE NOCASE"}};
            break;
        case FilterKey::Rating:
            query = {.columns = "id",
                     .from = "sounds INDEXED BY sounds_by_rating",
                     .conditions = {RatingCondition(values, filter, "rating")}};
            break;
        case FilterKey::Note:
            query = {.columns = "sound_id",
                     .from = "sound_notes",
                     .conditions = {NoteHolds(values, filter.text)}};
            break;
        default:
            query = {.columns = "sound_id",
                     .from = "list_entries",
                     .conditions = {"list_id = (SELECT id FROM sound_lists WHERE name = " +
                                    values.Text(filter.text) + ")"}};
            break;
        }
        query.limit = values.Number(std::int64_t{most} + 1);
        std::vector<std::int64_t> ids = Ids(query, values);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }

    // Any of the sound's three names holds the text, tested on its row or an index with them.
    static std::string NamesHold(SqlValues& values, const std::string& text) {
        const std::string pattern = values.Text("%" + text + "%");
        return "(s.name LIKE " + pattern + " OR s.upper_tone LIKE " + pattern +
               " OR s.lower_tone LIKE " + pattern + ")";
    }

    static std::string NoteHolds(SqlValues& values, const std::string& text) {
        return "instr(lower(note), lower(" + values.Text(text) + ")) > 0";
    }

    // The sounds every one of the musician's filters that takes few of them takes: those ids
    // drive the search, and the filters that take more are tested sound by sound.
    void CollectCatalogued(int most) {
        std::vector<std::size_t> collected;
        for (std::size_t i = 0; i < m_filters.size(); ++i) {
            if (!IsCatalogued(m_filters[i])) {
                continue;
            }
            std::vector<std::int64_t> ids = CataloguedIds(m_filters[i], most);
            if (ids.size() > static_cast<std::size_t>(most)) {
                continue;
            }
            if (m_candidates) {
                std::vector<std::int64_t> both;
                std::set_intersection(m_candidates->begin(), m_candidates->end(), ids.begin(),
                                      ids.end(), std::back_inserter(both));
                ids = std::move(both);
            }
            m_candidates = std::move(ids);
            collected.push_back(i);
        }
        std::vector<SearchFilter> rest;
        for (std::size_t i = 0; i < m_filters.size(); ++i) {
            if (std::find(collected.begin(), collected.end(), i) == collected.end()) {
                rest.push_back(m_filters[i]);
            }
        }
        m_filters = std::move(rest);
    }

    // The text cannot be a name's, two filters contradict, no sound has a category asked for,
    // or none has all the musician's marks asked for.
    bool FindsNothing() {
        return !CanMatchAName(m_query.text) || Contradicts(m_filters) ||
               (m_candidates && m_candidates->empty()) ||
               std::any_of(m_filters.begin(), m_filters.end(), [&](const SearchFilter& filter) {
                   return filter.key == FilterKey::Category && CategoryOf(filter).spellings.empty();
               });
    }

    std::vector<SoundRow> Rows(const SqlQuery& query, const SqlValues& values) {
        const std::unique_ptr<SqliteStatement> statement = query.Prepare(m_connection, values);
        return ReadSoundRows(*statement);
    }

    std::vector<std::int64_t> Ids(const SqlQuery& query, const SqlValues& values) {
        const std::unique_ptr<SqliteStatement> statement = query.Prepare(m_connection, values);
        std::vector<std::int64_t> ids;
        while (statement->Step()) {
            ids.push_back(statement->Int(0));
        }
        return ids;
    }

    std::int64_t Number(const SqlQuery& query, const SqlValues& values) {
        const std::unique_ptr<SqliteStatement> statement = query.Prepare(m_connection, values);
        return statement->Step() ? statement->Int(0) : 0;
    }

    // The key of the sort column then the id, in the direction asked.
    std::vector<std::string> KeyOrder() const {
        const char* direction = m_query.descending ? " DESC" : "";
        return {std::string(m_sort.key) + m_sort.collation + direction,
                std::string("s.id") + direction};
    }

    // The rows of the page whose ids inner selects, in the order asked.
    std::vector<SoundRow> PageOf(SqlValues& values, const SqlQuery& inner) {
        return Rows(SqlQuery{.columns = kSoundRowColumns,
                             .from = "sounds s",
                             .conditions = {"s.id IN " + inner.Nested()},
                             .order = KeyOrder()},
                    values);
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
        if (!walk) {
            ranked = RankedPage();
        }
        if (ranked) {
            return *std::move(ranked);
        }
        const std::optional<SortKey> end = WalkEnd();
        {
            SqlValues values;
            std::vector<SoundRow> rows = Rows(BySortIndex(values, end), values);
            if (!end || rows.size() == static_cast<std::size_t>(m_query.limit)) {
                return rows;
            }
        }
        if (walk) {
            ranked = RankedPage();
        }
        if (ranked) {
            return *std::move(ranked);
        }
        // Every match sorted by its key, read from its row.
        SqlValues values;
        SqlQuery sorted = Matching(values, "s.id", std::nullopt, false).query;
        KeyOrdered(values, sorted, std::nullopt);
        return PageOf(values, sorted);
    }

    // Whether the walk along the column's index probably fills the page: judged by how many of
    // the first matches by id lie within the walk's reach, scaled to all the sounds, when the
    // ranks are at hand or were before the sounds last changed. Either way the page is the same;
    // a wrong guess costs time alone.
    bool WalkLikelyFills(const std::vector<std::int64_t>& first) {
        const SortRanks::Order* order = m_ranks.AtHandOrLast(m_connection, m_query.sort);
        if (order == nullptr || first.empty()) {
            return true;
        }
        // Counted in the direction asked: the walk reaches past start up to start + walked.
        const auto place = [&](std::int64_t id) -> std::int64_t {
            const std::int32_t rank = order->RankOf(id);
            if (rank == SortRanks::kAbsent) {
                return -1;
            }
            return m_query.descending ? order->sounds - 1 - rank : rank;
        };
        std::int64_t start = -1;
        if (m_query.after) {
            start = place(m_query.after->id);
        }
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
        return m_query.text.empty() && m_filters.empty() && !m_candidates && m_query.tag.empty() &&
               !m_query.favouritesOnly;
    }

    // Whether the matches' ids come from the index that finds them without each sound's row:
    // only the hidden sounds are read, by their own index.
    bool IdsAlone() {
        const bool indexed = std::all_of(m_filters.begin(), m_filters.end(), [&](const auto& f) {
            return f.key == FilterKey::Trait || f.key == FilterKey::Tag ||
                   f.key == FilterKey::Note || f.key == FilterKey::List ||
                   (f.key == FilterKey::Category && CategoryOf(f).few);
        });
        return indexed && m_query.tag.empty() && !m_query.favouritesOnly && !EverySound();
    }

    // The page among every match, picked by the matches' ranks in the sort column's order; none
    // when the ranks cannot say: the ids are too sparse to rank, or the row the page follows
    // is gone or sorts elsewhere now.
    std::optional<std::vector<SoundRow>> Ranked() {
        const SortRanks::Order* order = m_ranks.Of(m_connection, m_query.sort);
        if (order == nullptr) {
            return std::nullopt;
        }
        const auto rankOf = [&](std::int64_t id) { return order->RankOf(id); };
        // Ascending, the ranks above bound; descending, those below.
        std::int64_t bound = m_query.descending ? std::numeric_limits<std::int64_t>::max() : -1;
        if (m_query.after) {
            SqlValues values;
            const std::unique_ptr<SqliteStatement> key =
                SqlQuery{.columns = m_sort.key,
                         .from = "sounds s",
                         .conditions = {"s.id = " + values.Number(m_query.after->id)}}
                    .Prepare(m_connection, values);
            if (!key->Step() || key->Text(0) != m_query.after->text ||
                rankOf(m_query.after->id) == SortRanks::kAbsent) {
                return std::nullopt;
            }
            bound = rankOf(m_query.after->id);
        }
        std::vector<std::int64_t> found; // rank, then id, in one number that sorts by both
        const auto take = [&](std::int64_t id) {
            const std::int64_t rank = rankOf(id);
            if (rank != SortRanks::kAbsent && (m_query.descending ? rank < bound : rank > bound)) {
                found.push_back(rank << 32 | id);
            }
        };
        if (OnlyCatalogued()) {
            // The matches are the ids collected, less the hidden ones: no statement reads them.
            const std::vector<std::int64_t> hidden = Hidden();
            for (const std::int64_t id : *m_candidates) {
                if (!std::binary_search(hidden.begin(), hidden.end(), id)) {
                    take(id);
                }
            }
        } else {
            SqlValues values;
            const std::unique_ptr<SqliteStatement> ids =
                Matching(values, "s.id", std::nullopt, false, IdsAlone())
                    .query.Prepare(m_connection, values);
            while (ids->Step()) {
                take(ids->Int(0));
            }
        }
        const std::size_t size =
            std::min(found.size(), static_cast<std::size_t>(std::max(m_query.limit, 0)));
        if (m_query.descending) {
            std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(size),
                              found.end(), std::greater<>());
        } else {
            std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(size),
                              found.end());
        }
        found.resize(size);
        if (found.empty()) {
            return std::vector<SoundRow>{};
        }
        for (std::int64_t& entry : found) {
            entry &= 0xFFFFFFFF;
        }
        SqlValues values;
        std::vector<SoundRow> rows =
            Rows(SqlQuery{.columns = kSoundRowColumns,
                          .from = "sounds s",
                          .conditions = {"s.id IN " + values.IdList(found)}},
                 values);
        std::sort(rows.begin(), rows.end(), [&](const SoundRow& a, const SoundRow& b) {
            return m_query.descending ? rankOf(a.id) > rankOf(b.id) : rankOf(a.id) < rankOf(b.id);
        });
        return rows;
    }

    // The sort key of the m_bounds.walked-th sound after the query's row, hidden or not, read
    // from the column's index alone; none when fewer are left.
    std::optional<SortKey> WalkEnd() {
        SqlValues values;
        SqlQuery query{.columns = std::string(m_sort.key) + ", s.id",
                       .from = std::string("sounds s INDEXED BY ") + m_sort.index};
        KeyOrdered(values, query, std::nullopt, 1);
        query.offset = values.Number(m_bounds.walked - 1);
        const std::unique_ptr<SqliteStatement> found = query.Prepare(m_connection, values);
        if (!found->Step()) {
            return std::nullopt;
        }
        return SortKey{found->Text(0), found->Int(1)};
    }

    // How many sounds a trait filter matches, counted up to a bound.
    std::int64_t TraitCount(const SearchFilter& filter) {
        SqlValues values;
        const SqlQuery matches{
            .columns = "1",
            .from = "sound_traits",
            .conditions = {"kind = " + values.Number(static_cast<std::int64_t>(filter.trait)),
                           "value = " + values.Number(filter.number)},
            .limit = values.Number(m_bounds.collected + 1)};
        return Number(SqlQuery{.columns = "COUNT(*)", .from = matches.Nested()}, values);
    }

    // The start of a tone name, whatever its case, as a range of the index on the tone names:
    // every character of the name code sorts below 0x7F.
    static std::string ToneRange(SqlValues& values, const std::string& column,
                                 const std::string& text) {
        return column + " >= " + values.Text(text) + " COLLATE NOCASE AND " + column + " < " +
               values.Text(text + '\x7f') + " COLLATE NOCASE";
    }

    static const char* ToneColumn(const SearchFilter& filter) {
        return filter.key == FilterKey::Upper ? "upper_tone" : "lower_tone";
    }

    // Whether more than kCommonToneStart previews are in the feature filter's range.
    bool CommonFeatureRange(const SearchFilter& filter) {
        SqlValues values;
        const SqlQuery inRange{.columns = "1",
                               .from = "sound_previews",
                               .conditions = {*FeatureColumn(filter) + " BETWEEN " +
                                              values.Number(FeatureLow(filter)) + " AND " +
                                              values.Number(FeatureHigh(filter))},
                               .limit = values.Number(kCommonToneStart + 1)};
        return Number(SqlQuery{.columns = "COUNT(*)", .from = inRange.Nested()}, values) >
               kCommonToneStart;
    }

    // Whether more than kCommonToneStart tone names start with the filter's text.
    bool CommonToneStart(const SearchFilter& filter) {
        SqlValues values;
        const SqlQuery starts{.columns = "1",
                              .from = "sounds",
                              .conditions = {ToneRange(values, ToneColumn(filter), filter.text)},
                              .limit = values.Number(kCommonToneStart + 1)};
        return Number(SqlQuery{.columns = "COUNT(*)", .from = starts.Nested()}, values) >
               kCommonToneStart;
    }

    // The filters and marks every sound found must have; id names the sound's id as the
    // driving index has it, so a trait is looked up before the sound's row is read.
    // alongIndex: the sounds are walked in an index's order and each is tested, so nothing is
    // collected first.
    // hiddenByIndex: the hidden sounds are looked up in their own index, not in each sound's
    // row, for a search that reads no row (see IdsAlone) or none before a sound matches.
    std::vector<std::string> Conditions(SqlValues& values, const std::vector<SearchFilter>& filters,
                                        const std::string& id, bool alongIndex,
                                        bool hiddenByIndex = false) {
        std::vector<std::string> conditions;
        for (const SearchFilter& filter : filters) {
            switch (filter.key) {
            case FilterKey::Trait: {
                std::string numbers;
                for (const std::int64_t number : TraitNumbers(filter)) {
                    // Appended, not summed: GCC 12 at -O3 takes such a sum for overlapping copies.
                    if (!numbers.empty()) {
                        numbers += ", ";
                    }
                    numbers += values.Number(number);
                }
                conditions.push_back("EXISTS (SELECT 1 FROM sound_traits WHERE kind = " +
                                     values.Number(static_cast<std::int64_t>(filter.trait)) +
                                     " AND value IN (" + numbers + ") AND sound_id = " + id + ")");
                break;
            }
            case FilterKey::Category: {
                // The unary + keeps a full-text index from being asked for each of the ids.
                const Category& category = CategoryOf(filter);
                if (category.few && !alongIndex) {
                    conditions.push_back("+" + id + " IN (SELECT id FROM sounds WHERE " +
                                         CategoryIn(values, category, "category") + ")");
                } else {
                    conditions.push_back(CategoryIn(values, category, "s.category"));
                }
                break;
            }
            case FilterKey::Feature: {
                const std::optional<std::string> column = FeatureColumn(filter);
                if (!column) {
                    conditions.push_back("0");
                    break;
                }
                const std::string range =
                    "p." + *column + " BETWEEN " + values.Number(FeatureLow(filter)) + " AND " +
                    values.Number(FeatureHigh(filter)) + " AND p.flags & 1 = 0";
                // A range few previews are in is collected from the feature's index, its sounds
                // by their keys; a common one is looked up by each sound's key as it is tested,
                // which finds a page long before every preview in it would have been collected.
                if (!alongIndex && !CommonFeatureRange(filter)) {
                    conditions.push_back("s.id IN (SELECT v.id FROM sound_previews p JOIN sounds v "
                                         "ON v.variant_key = p.variant_key WHERE " +
                                         range + ")");
                } else {
                    conditions.push_back("EXISTS (SELECT 1 FROM sound_previews p WHERE "
                                         "p.variant_key = s.variant_key AND " +
                                         range + ")");
                }
                break;
            }
            case FilterKey::Source:
                // The files first (a few thousand paths), then their sources by index.
                conditions.push_back("s.id IN (SELECT sound_id FROM sources WHERE file_id IN "
                                     "(SELECT id FROM files WHERE instr(lower(path), lower(" +
                                     values.Text(filter.text) + ")) > 0))");
                break;
            case FilterKey::Upper:
            case FilterKey::Lower: {
                // A start that few names have is collected from the tone names' index; a common
                // one is tested sound by sound, which finds a page long before all of them are
                // collected. The unary + keeps SQLite from taking the tone names' index as the
                // driver, which would collect every match to sort it by id.
                const std::string column = ToneColumn(filter);
                if (alongIndex || CommonToneStart(filter)) {
                    conditions.push_back(ToneRange(values, "+s." + column, filter.text));
                } else {
                    conditions.push_back("s.id IN (SELECT id FROM sounds WHERE " +
                                         ToneRange(values, column, filter.text) + ")");
                }
                break;
            }
            case FilterKey::Tag:
                conditions.push_back("EXISTS (SELECT 1 FROM tags WHERE sound_id = " + id +
                                     " AND tag = " + values.Text(filter.text) + " COLLATE NOCASE)");
                break;
            case FilterKey::Rating:
                conditions.push_back(RatingCondition(values, filter, "s.rating"));
                break;
            case FilterKey::Note:
                conditions.push_back("EXISTS (SELECT 1 FROM sound_notes WHERE sound_id = " + id +
                                     " AND " + NoteHolds(values, filter.text) + ")");
                break;
            case FilterKey::List:
                conditions.push_back("EXISTS (SELECT 1 FROM list_entries WHERE sound_id = " + id +
                                     " AND list_id = (SELECT id FROM sound_lists WHERE name = " +
                                     values.Text(filter.text) + "))");
                break;
            }
        }
        if (m_candidates) {
            conditions.push_back(id + " IN " + values.IdList(*m_candidates));
        }
        if (!m_query.tag.empty()) {
            conditions.push_back("EXISTS (SELECT 1 FROM tags WHERE sound_id = s.id AND tag = " +
                                 values.Text(m_query.tag) + ")");
        }
        if (m_query.favouritesOnly) {
            conditions.push_back("s.favourite");
        }
        if (!m_query.includeHidden) {
            conditions.push_back(hiddenByIndex ? id + " NOT IN (SELECT id FROM sounds WHERE hidden)"
                                               : std::string("NOT s.hidden"));
        }
        return conditions;
    }

    // In the order the sounds were added, each index handing its rows out in that order
    // already, so a query stops at its limit without sorting.
    SqlQuery ById(SqlValues& values, const char* columns, int limit,
                  const std::optional<SortKey>& after, bool descending, bool idsAlone = false) {
        // Naming s.id after a name index or a trait would make SQLite collect and sort every
        // match before the first row.
        Matches matches = Matching(values, columns, after, descending, idsAlone);
        matches.query.order = std::move(matches.idOrder);
        matches.query.limit = values.Number(limit);
        return std::move(matches.query);
    }

    // Every match, from the index that finds them fastest. idsAlone (see IdsAlone): the matches'
    // ids are selected, and no sound's row is read for them.
    Matches Matching(SqlValues& values, const char* columns, const std::optional<SortKey>& after,
                     bool descending, bool idsAlone = false) {
        std::vector<SearchFilter> filters = m_filters;
        const std::string& text = m_query.text;
        const std::string direction = descending ? " DESC" : "";
        const auto joined = [&](const char* join) { return idsAlone ? "" : join; };
        SqlQuery query;
        std::string id;
        std::vector<std::string> order;
        // Without a text, the rarest trait filter drives: its index entries come in sound
        // order, so the first page is read without collecting every match. The other traits
        // are looked up for each row found; a subquery of a common trait would collect tens of
        // thousands of ids before the first row. A filter of several numbers cannot drive: the
        // entries of each number come in sound order, but not all of them together.
        const auto canDrive = [](const SearchFilter& f) {
            return f.key == FilterKey::Trait && f.alsoNumbers.empty();
        };
        auto driver = filters.end();
        if (text.empty() && !m_candidates) {
            std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
            const bool several = std::count_if(filters.begin(), filters.end(), canDrive) > 1;
            for (auto it = filters.begin(); it != filters.end(); ++it) {
                if (!canDrive(*it)) {
                    continue;
                }
                const std::int64_t count = several ? TraitCount(*it) : 0;
                if (count < fewest) {
                    fewest = count;
                    driver = it;
                }
            }
        }
        // Otherwise a category few sounds have drives: its index hands out its sounds in id
        // order (several spellings are sorted, being few) with their names, a text is tested on
        // those, and no row is read before it matches. A common word the category's sounds lack
        // then costs a walk of the category's index entries alone, where the word's full-text
        // matches, tens of thousands, were each looked up among the category's sounds.
        auto category = filters.end();
        if (driver == filters.end() && !m_candidates) {
            category = std::find_if(filters.begin(), filters.end(), [&](const SearchFilter& f) {
                return f.key == FilterKey::Category && CategoryOf(f).few;
            });
        }
        bool hiddenByIndex = idsAlone;
        if (m_candidates) {
            // The few sounds the musician's filters take, looked up by id in order; a text is
            // tested on each one's names.
            query.from = std::string("sounds s") +
                         (text.empty() ? "" : " CROSS JOIN name_index_content c ON c.id = s.id");
            if (!text.empty()) {
                query.conditions.push_back("c.c0 LIKE " + values.Text("%" + text + "%"));
            }
            id = "s.id";
            order = {id + direction};
            hiddenByIndex = true;
        } else if (driver != filters.end()) {
            // CROSS JOIN keeps SQLite from scanning the sounds instead.
            query.from =
                std::string("sound_traits t") + joined(" CROSS JOIN sounds s ON s.id = t.sound_id");
            query.conditions = {"t.kind = " +
                                    values.Number(static_cast<std::int64_t>(driver->trait)),
                                "t.value = " + values.Number(driver->number)};
            id = "t.sound_id";
            order = {id + direction};
            filters.erase(driver);
        } else if (category != filters.end()) {
            query.from = "sounds s INDEXED BY sounds_by_category_names";
            query.conditions = {CategoryIn(values, CategoryOf(*category), "s.category")};
            if (!text.empty()) {
                query.conditions.push_back(NamesHold(values, text));
            }
            id = "s.id";
            order = {id + direction};
            hiddenByIndex = true;
            filters.erase(category);
        } else if (text.empty()) {
            query.from = "sounds s";
            id = "s.id";
            order = {id + direction};
        } else if (text.size() < kTrigramLength) {
            // The blocks of sounds whose names hold the text, and the names of those alone.
            const std::string block = std::to_string(kNameGramBlock);
            query.from = "name_grams g CROSS JOIN name_index_content c ON c.id >= g.block * " +
                         block + " AND c.id < (g.block + 1) * " + block +
                         joined(" CROSS JOIN sounds s ON s.id = c.id");
            query.conditions = {"g.gram = " + values.Number(NameGram(text)),
                                "c.c0 LIKE " + values.Text("%" + text + "%")};
            id = "c.id";
            order = {"g.block" + direction, "c.id" + direction};
            if (after) {
                query.conditions.push_back(std::string("g.block") + (descending ? " <= " : " >= ") +
                                           values.Number(after->id >> kNameGramBlockShift));
            }
        } else {
            // The text as a phrase of its runs of three: the very matches of a LIKE of it, read
            // from the index's own lists without each name's text, which took five times as
            // long for a common word.
            query.from = std::string("name_index") +
                         joined(" CROSS JOIN sounds s ON s.id = name_index.rowid");
            query.conditions = {"name_index MATCH " + values.Text("\"" + text + "\"")};
            id = "name_index.rowid";
            order = {id + direction};
        }
        for (std::string& condition : Conditions(values, filters, id, false, hiddenByIndex)) {
            query.conditions.push_back(std::move(condition));
        }
        if (after) {
            query.conditions.push_back(id + (descending ? " < " : " > ") +
                                       values.Number(after->id));
        }
        query.columns = idsAlone ? id : std::string(columns);
        return {std::move(query), std::move(order)};
    }

    // The rows of query in the sort column's order, from the row after the query's page key up
    // to the row until and that row itself, a page of them (or limit rows).
    void KeyOrdered(SqlValues& values, SqlQuery& query, const std::optional<SortKey>& until,
                    int limit = 0) {
        if (m_query.after) {
            query.conditions.push_back(KeyBound(values, *m_query.after, true));
        }
        if (until) {
            query.conditions.push_back(KeyBound(values, *until, false));
        }
        query.order = KeyOrder();
        query.limit = values.Number(limit > 0 ? limit : m_query.limit);
    }

    // The rows past bound in the order asked (past), or those up to it and bound itself.
    std::string KeyBound(SqlValues& values, const SortKey& bound, bool past) const {
        const std::string key = m_sort.key;
        const std::string text = values.Text(bound.text) + m_sort.collation;
        const std::string id = values.Number(bound.id);
        const bool above = past != m_query.descending;
        const char* range = above ? " >= " : " <= ";
        const char* strict = above ? " > " : " < ";
        // The range alone reaches the index; the rest settles the ties.
        return key + range + text + " AND (" + key + strict + text + " OR s.id" +
               (past ? strict : range) + id + ")";
    }

    // Along the sort column's index up to the row until, each sound tested: for a search that
    // matches many.
    SqlQuery BySortIndex(SqlValues& values, const std::optional<SortKey>& until) {
        SqlQuery query{.columns = kSoundRowColumns,
                       .from = std::string("sounds s INDEXED BY ") + m_sort.index};
        if (!m_query.text.empty()) {
            query.conditions.push_back(NamesHold(values, m_query.text));
        }
        for (std::string& condition : Conditions(values, m_filters, "s.id", true)) {
            query.conditions.push_back(std::move(condition));
        }
        KeyOrdered(values, query, until);
        return query;
    }

    SqliteConnection& m_connection;
    SortRanks& m_ranks;
    const SearchQuery& m_query;
    const SearchBounds m_bounds;
    const SortColumnInfo& m_sort;
    std::vector<SearchFilter> m_filters;
    std::map<std::string, Category> m_categories;
    // The sounds the musician's filters that take few of them take, when there are such
    // filters; the filters themselves are then gone from m_filters.
    std::optional<std::vector<std::int64_t>> m_candidates;
};

} // namespace

std::vector<SoundRow> SearchSounds(SqliteConnection& connection, SortRanks& ranks,
                                   const SearchQuery& query, const SearchBounds& bounds) {
    return SoundSearch(connection, ranks, query, bounds).Run();
}

std::int64_t CountSounds(SqliteConnection& connection, SortRanks& ranks, const SearchQuery& query) {
    return SoundSearch(connection, ranks, query, {}).Count();
}
