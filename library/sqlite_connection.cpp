#include "library/sqlite_connection.h"

namespace {

// The first words say what the user can do about it: a damaged file is not mended by trying
// again, a folder that may not be written is.
std::string FailureText(int code) {
    switch (code) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the library is damaged";
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return "the library cannot be written";
    default:
        return "the library could not be read or written";
    }
}

// The sentence is built before SQLite's words go into the error: arguments are evaluated in no
// fixed order, so moving them into the same call left the sentence without them.
LibraryError Failure(int result, const std::string& message) {
    const int code = result & 0xff;
    return LibraryError(FailureText(code) + ": " + message, code, message);
}

[[noreturn]] void Fail(sqlite3* db) {
    throw Failure(sqlite3_errcode(db), sqlite3_errmsg(db));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) !=
        SQLITE_OK) {
        Fail(db);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK) {
        Fail(m_db);
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(m_db);
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::span<const std::uint8_t> blob) {
    if (sqlite3_bind_blob(m_statement, index, blob.data(), static_cast<int>(blob.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(m_db);
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK) {
        Fail(m_db);
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    LibraryError error = Failure(result, sqlite3_errmsg(m_db));
    sqlite3_reset(m_statement);
    throw error;
}

void SqliteStatement::Run() {
    Step();
    Reset();
}

void SqliteStatement::Reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = sqlite3_column_text(m_statement, column);
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

std::span<const std::uint8_t> SqliteStatement::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))};
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

SqliteConnection::SqliteConnection(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory";
        const int code = m_db != nullptr ? sqlite3_errcode(m_db) & 0xff : SQLITE_NOMEM;
        sqlite3_close(m_db);
        throw LibraryError("The library " + path + " could not be opened: " + message, code,
                           message);
    }
    sqlite3_busy_timeout(m_db, kSqliteBusyWaitMs);
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close_v2(m_db);
}

void SqliteConnection::Execute(std::string_view sql) {
    char* error = nullptr;
    const int result = sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        const std::string message = error != nullptr ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw Failure(result, message);
    }
}

std::int64_t SqliteConnection::QueryInt(std::string_view sql) {
    SqliteStatement statement(m_db, sql);
    return statement.Step() ? statement.Int(0) : 0;
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : m_connection(connection) {
    // IMMEDIATE takes the write lock now, so a busy peer is waited for here rather than failing
    // half way through the batch.
    m_connection.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (m_open) {
        sqlite3_exec(m_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqliteTransaction::Commit() {
    m_connection.Execute("COMMIT");
    m_open = false;
}

SqliteWriteScope::SqliteWriteScope(SqliteConnection& connection) {
    if (sqlite3_get_autocommit(connection.Handle()) != 0) {
        m_transaction.emplace(connection);
    }
}

void SqliteWriteScope::Commit() {
    if (m_transaction) {
        m_transaction->Commit();
    }
}
