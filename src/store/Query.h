// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "store/Statement.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace store {

class Connection;

// A statement on one window's connection, delivering its result in rowsets of 50 rows.
// recordCount() is the number of rows delivered so far, as the reading windows show it.
class Query {
public:
    static constexpr int rowsetSize = 50;

    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Replaces the whole statement text as one change.
    void setStatement(Statement statement) { statement_ = std::move(statement); }

    // Connects first when needed, prepares and runs the statement and delivers the first rowset.
    // On failure the query stays closed and StoreError is thrown.
    void open();
    bool active() const { return stmt_ != nullptr; }
    bool eof() const { return eof_; }
    void next();
    int recordCount() const { return delivered_; }
    // Appends the named column of the current row as text (NULL as empty) to out, without a
    // string of its own: the fast path for building a listing of a whole edition. Names ignore
    // letter case; a name the result lacks throws StoreError.
    void appendFieldTo(QStringView name, QString& out);
    void close();

    // One value of a line and the text that follows it.
    struct LineField {
        QStringView column; // by name, ignoring letter case
        QStringView after;
    };
    // The fast path for a whole listing, in place of open(), next() and appendFieldTo: runs the
    // statement and appends to out one line per row, the fields' values as text (NULL as empty)
    // each followed by its text, straight from the engine and without holding a rowset.
    //
    // Rows still count in rowsets of rowsetSize, so everything seen stays as open() and next()
    // give it: firstRowsetIn(recordCount()) is called once the first rowset is in, as after
    // open(). A row the engine cannot produce takes the lines of its own rowset out with it,
    // closes the query and throws StoreError; recordCount() then counts the rowsets before it.
    // A column the result lacks throws the error appendFieldTo gives, right after
    // firstRowsetIn and only when there is a row, with nothing appended.
    // rowsetWritten, when given, gets out as written so far after every rowset that wrote lines
    // and returns how many of its first units it has taken for good: they leave out, and the
    // rest moves to its start, so a caller that takes what it gets keeps out one rowset long.
    // What it throws closes the query, keeping in out every rowset written and not taken.
    void appendLines(std::span<const LineField> fields, QString& out, const std::function<void(int)>& firstRowsetIn,
                     const std::function<qsizetype(QStringView)>& rowsetWritten = {});

private:
    struct Cell {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct FieldSlot {
        QString name;
        int column;
    };

    std::string buildSql(std::vector<std::string>& bound) const;
    void prepare();
    int findColumn(QStringView name) const;
    [[noreturn]] void failMissingField(QStringView name) const;
    void fetchRowset();
    [[noreturn]] void failWithEngineMessage();
    int columnIndex(QStringView name);
    const Cell* currentCell(QStringView name);

    Connection& connection_;
    Statement statement_;
    sqlite3_stmt* stmt_ = nullptr;
    bool done_ = false; // the engine has no further row
    bool eof_ = true;
    int delivered_ = 0;
    int columns_ = 0;
    std::vector<QString> columnNames_;
    std::vector<FieldSlot> fieldCache_;
    // Current rowset, row-major: rowsetRows_ rows of columns_ cells over one UTF-16 text.
    QString arena_;
    std::vector<Cell> cells_;
    int rowsetRows_ = 0;
    int current_ = 0;
    qsizetype lastLinesUnits_ = 0; // the most the last appendLines held at once
};

} // namespace store
