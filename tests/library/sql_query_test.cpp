// A query built as a value: rendered once with its subqueries, each value bound to the placeholder
// it was given, and refused before it is prepared when it holds more values than SQLite takes.

#include "library/sql_query.h"

#include <gtest/gtest.h>

namespace {

std::int64_t Answer(SqliteConnection& connection, const SqlQuery& query, const SqlValues& values) {
    const std::unique_ptr<SqliteStatement> statement = query.Prepare(connection, values);
    return statement->Step() ? statement->Int(0) : -1;
}

// Texts and numbers, inside a subquery and around it, share one numbering in the order they
// were added, whichever query names them.
TEST(SqlQueryTest, ValuesOfASubqueryAndItsQueryEachBindToTheirOwnPlaceholder) {
    SqliteConnection connection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    SqlValues values;
    const SqlQuery inner{.columns = "value",
                         .from = "json_each(" + values.Text("[5,1,4,2,3]") + ")",
                         .conditions = {"value > " + values.Number(1)},
                         .order = {"value DESC"},
                         .limit = values.Number(3)};
    const SqlQuery outer{
        .columns = "SUM(value)",
        .from = inner.Nested(),
        .conditions = {"value <> " + values.Number(4), "value IN " + values.IdList({3, 5, 7})}};
    EXPECT_EQ(outer.Sql(),
              "SELECT SUM(value) FROM (SELECT value FROM json_each(?1) WHERE value > ?2 ORDER BY "
              "value DESC LIMIT ?3) WHERE value <> ?4 AND value IN (SELECT value FROM "
              "json_each(?5))");
    EXPECT_EQ(Answer(connection, outer, values), 8); // 5 and 3 of 5, 4, 3
    SqlValues none;
    EXPECT_EQ(Answer(connection,
                     SqlQuery{.columns = "COUNT(*)",
                              .from = "json_each('[1]')",
                              .conditions = {"value IN " + none.IdList({})}},
                     none),
              0);
}

TEST(SqlQueryTest, AQueryOfMoreValuesThanSqliteTakesIsRefusedBeforeItIsPrepared) {
    SqliteConnection connection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_limit(connection.Handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 3);
    for (const int count : {3, 4}) {
        SqlValues values;
        SqlQuery query{.columns = "1", .from = "json_each('[1]')"};
        for (int i = 0; i < count; ++i) {
            query.conditions.push_back(values.Number(i) + " >= 0");
        }
        if (count == 3) {
            EXPECT_EQ(Answer(connection, query, values), 1);
        } else {
            try {
                query.Prepare(connection, values);
                ADD_FAILURE() << "prepared with " << count << " values";
            } catch (const LibraryError& error) {
                EXPECT_STREQ(error.what(),
                             "A search of the library may hold up to 3 values; this one holds 4.");
            }
        }
    }
}

} // namespace
