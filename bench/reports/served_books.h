#pragma once

// The chain's books of three years that the report benchmarks measure, served by the service in the benchmark's own
// process: written once beside the program and kept, served from a copy at each run.

#include "platform/data/table.h"
#include "platform/wire/connection.h"
#include "server/store/database.h"

#include <QDate>

#include <map>
#include <memory>

namespace pellora::server::bench {

/// The books' first and last day: deliveries of twenty lines on every day between, and their returns.
QDate BooksFirstDay();
QDate BooksLastDay();

/// A client's connection to the books, logged in as their administrator, with the key of that user. It belongs to
/// the thread that opens it.
struct BooksClient {
    std::unique_ptr<wire::Connection> connection;
    QString user;
};
BooksClient ConnectToBooks();

/// A connection of its own to the books' database, past the service.
std::unique_ptr<Database> OpenBooks();

/// A report's call as its window composes it from the call text: each parameter once, its value quoted; what the
/// window leaves empty is empty, and "@messageNo" is "0000".
QString ComposeReportCall(const QString& callText, const std::map<QString, QString>& values);

/// A report's rows through the connection: long reports get long enough.
Table RunReport(wire::Connection& connection, const QString& call);

} // namespace pellora::server::bench
