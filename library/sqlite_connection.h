#pragma once
// A thin owner of one SQLite connection and its prepared statements. Every failure becomes a
// LibraryError carrying SQLite's own message and result code, so a caller never checks a return
// code and still tells a damaged library from one it may not write.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// How long a connection waits for another program's write lock (the window and vexal-cli each
// hold it for one batch of an add).
inline constexpr int kSqliteBusyWaitMs = 10000;

class LibraryError : public std::runtime_error {
public:
    explicit LibraryError(const std::string& what, int code = SQLITE_ERROR,
                          std::string sqliteMessage = {})
        : std::runtime_error(what), m_code(code), m_sqliteMessage(std::move(sqliteMessage)) {}

    // SQLite's primary result code: SQLITE_CORRUPT, SQLITE_READONLY, SQLITE_CANTOPEN, ...
    int Code() const { return m_code; }
    // SQLite's own words, without the sentence around them; empty for a failure of our own.
    const std::string& SqliteMessage() const { return m_sqliteMessage; }

private:
    int m_code;
    std::string m_sqliteMessage;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::span<const std::uint8_t> blob);
    SqliteStatement& BindNull(int index);

    // True while a row is there to read; false when the statement is done.
    bool Step();
    // Step once for a statement that returns nothing, then Reset.
    void Run();
    void Reset();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::span<const std::uint8_t> Blob(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

class SqliteConnection {
public:
    // flags as for sqlite3_open_v2.
    SqliteConnection(const std::string& path, int flags);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* Handle() const { return m_db; }
    void Execute(std::string_view sql);
    std::int64_t QueryInt(std::string_view sql);

private:
    sqlite3* m_db = nullptr;
};

// Commits on Commit, rolls back if it goes out of scope first (an exception on the way).
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    SqliteConnection& m_connection;
    bool m_open = true;
};

// For as long as it lives, the connection waits for no other program's write lock: a cache a
// read keeps (sort ranks, packed features) is then left unwritten instead of holding the read up.
class NoWaiting {
public:
    explicit NoWaiting(SqliteConnection& connection) : m_connection(connection) {
        sqlite3_busy_timeout(m_connection.Handle(), 0);
    }
    ~NoWaiting() { sqlite3_busy_timeout(m_connection.Handle(), kSqliteBusyWaitMs); }
    NoWaiting(const NoWaiting&) = delete;
    NoWaiting& operator=(const NoWaiting&) = delete;

private:
    SqliteConnection& m_connection;
};

// A transaction of its own unless the connection is in one already, whose commit or rollback
// then decides: so a write of several statements can stand alone or be one part of a larger one.
class SqliteWriteScope {
public:
    explicit SqliteWriteScope(SqliteConnection& connection);
    void Commit();

private:
    std::optional<SqliteTransaction> m_transaction;
};
