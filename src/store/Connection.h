#pragma once

#include <QStringList>

#include <string>

struct sqlite3;

namespace store {

enum class LockingMode { Exclusive, Normal };

// One window's connection to the scripture file. It is closed until the first query opens it,
// then stays open until it is destroyed. A failed opening leaves it closed, so the next
// action starts again from scratch.
class Connection {
public:
    Connection(std::string databasePath, LockingMode locking);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The connection's parameter list, in its fixed order.
    QStringList params() const;

    bool connected() const { return db_ != nullptr; }
    void open();   // no-op when connected; throws StoreError
    void close();
    sqlite3* handle() const { return db_; }

private:
    std::string path_;
    LockingMode locking_;
    sqlite3* db_ = nullptr;
};

} // namespace store
