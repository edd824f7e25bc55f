#pragma once
// A SELECT of the library as a value: what it reads, from where, the conditions every row meets,
// its order and its page, rendered to SQL once when it is prepared. Its values are bound, never
// part of the text: each one added gets the next number, and a subquery built on the same
// values shares that numbering, so no two values can ever take one placeholder.

#include "library/sqlite_connection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The values of one statement, subqueries included, numbered ?1.. as they are added.
class SqlValues {
public:
    // The placeholder of a value added.
    std::string Text(std::string value);
    std::string Number(std::int64_t value);
    // The ids as a subquery of one text value: any number of them, one placeholder.
    std::string IdList(const std::vector<std::int64_t>& ids);

    std::size_t Size() const { return m_values.size(); }
    void BindTo(SqliteStatement& statement) const;

private:
    struct Value {
        bool isText;
        std::string text;
        std::int64_t number;
    };
    std::string Added(Value value);

    std::vector<Value> m_values;
};

struct SqlQuery {
    std::string columns{};
    // A table, its joins, or a subquery in parentheses.
    std::string from{};
    std::vector<std::string> conditions{}; // each must hold
    std::vector<std::string> order{};      // the terms of ORDER BY, first one first
    std::string limit{};                   // placeholders; empty: none
    std::string offset{};

    std::string Sql() const;
    // As a subquery of another built on the same values.
    std::string Nested() const { return "(" + Sql() + ")"; }
    // Rendered, prepared and bound. The one limit a query has is SQLite's on the values of a
    // statement (32766 unless the library was built with another): a query past it throws
    // LibraryError before it is prepared. A list of ids never counts against it, being one
    // text value (see IdList); a search reaches it only with thousands of filters typed.
    std::unique_ptr<SqliteStatement> Prepare(SqliteConnection& connection,
                                             const SqlValues& values) const;
};
