#pragma once

#include "import/Progress.h"
#include "store/Connection.h"

#include <QString>

#include <string>
#include <vector>

namespace import {

struct EditionRow {
    QString book;
    int chapter;
    int verse;
    QString text;
};

// Writes edition tables into a scripture file, all in one transaction: committed together or
// not at all. Until commit() nothing is visible; destroying the writer before then rolls back
// and, when the file did not exist, removes it again.
class EditionWriter {
public:
    explicit EditionWriter(const QString& databasePath);
    ~EditionWriter();
    EditionWriter(const EditionWriter&) = delete;
    EditionWriter& operator=(const EditionWriter&) = delete;

    // Takes the file for writing; a running reader holding its lock is reported as such.
    void begin();
    // Replaces the table as a whole: dropped and made anew with the four columns.
    void replaceTable(const QString& table, const std::vector<EditionRow>& rows,
                      const BookProgress& onBook);
    void commit();

private:
    void exec(const char* sql);
    [[noreturn]] void failWithEngineMessage();
    void rollback();

    QString path_;
    bool existed_;
    store::Connection connection_;
    bool inTransaction_ = false;
    bool committed_ = false;
};

} // namespace import
