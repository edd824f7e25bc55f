/*
 * Builds the text of a SELECT and its bound values side by side. Adding a value returns the
 * placeholder to write into the query's strings; Sql joins those strings, and Prepare compiles the
 * result and binds the values in the order they were added.
 */
#include "library/sql_query.h"

std::string SqlValues::Added(Value value) {
    m_values.push_back(std::move(value));
    return "?" + std::to_string(m_values.size());
}

std::string SqlValues::Text(std::string value) {
    return Added({true, std::move(value), 0});
}

std::string SqlValues::Number(std::int64_t value) {
    return Added({false, {}, value});
}

std::string SqlValues::IdList(const std::vector<std::int64_t>& ids) {
    std::string list;
    for (const std::int64_t id : ids) {
        // Appended, not summed: GCC 12 at -O3 takes such a sum for overlapping copies.
        list += list.empty() ? '[' : ',';
        list += std::to_string(id);
    }
    // Ids 4 and 9 become the text [4,9]; no ids become [], which yields no rows.
    return "(SELECT value FROM json_each(" + Text(list.empty() ? "[]" : list + "]") + "))";
}

void SqlValues::BindTo(SqliteStatement& statement) const {
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        if (m_values[i].isText) {
            statement.Bind(index, m_values[i].text);
        } else {
            statement.Bind(index, m_values[i].number);
        }
    }
}

std::string SqlQuery::Sql() const {
    std::string sql = "SELECT " + columns + " FROM " + from;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        // Conditions are joined as they stand, so one containing OR needs its own parentheses.
        sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        sql += (i == 0 ? " ORDER BY " : ", ") + order[i];
    }
    if (!limit.empty()) {
        sql += " LIMIT " + limit;
    }
    // SQLite's grammar takes OFFSET only after LIMIT, so an offset needs a limit beside it.
    if (!offset.empty()) {
        sql += " OFFSET " + offset;
    }
    return sql;
}

std::unique_ptr<SqliteStatement> SqlQuery::Prepare(SqliteConnection& connection,
                                                   const SqlValues& values) const {
    // Passing -1 reads the limit without changing it.
    const int most = sqlite3_limit(connection.Handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    if (values.Size() > static_cast<std::size_t>(most)) {
        throw LibraryError("A search of the library may hold up to " + std::to_string(most) +
                           " values; this one holds " + std::to_string(values.Size()) + ".");
    }
    auto statement = std::make_unique<SqliteStatement>(connection.Handle(), Sql());
    // These must be the values the text was built with: SQLite refuses a number above the highest
    // placeholder, and Bind then throws.
    values.BindTo(*statement);
    return statement;
}
