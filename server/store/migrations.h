#pragma once

#include "server/store/database.h"
#include "server/store/schema.h"

namespace pellora::server {

/// One step of a tenant database's history: the tables that it brings and the columns and indexes that it adds to
/// tables of earlier steps, each made from its description in the schema, and the columns of earlier steps whose type
/// it changes.
struct Migration {
    struct Column {
        QString table;
        QString column;
    };
    /// A column that held another type before this step: its stored values become the schema's type. Only a whole
    /// number that becomes an exact amount can change so, since both are stored as integers.
    struct Retyped {
        QString table;
        QString column;
        FieldType from = FieldType::Integer;
    };

    /// One of a table's `indexes`, made on a table of an earlier step.
    struct Index {
        QString table;
        QStringList columns;
    };

    /// From 1 on, without gaps: the order in which the steps are taken.
    int number = 0;
    QStringList tables;
    std::vector<Column> columns;
    std::vector<Retyped> retyped;
    std::vector<Index> indexes;
};

/// Brings a database up to date: each migration that it lacks is applied in order, in one transaction of its own,
/// and recorded, so that opening a current database changes nothing. Several connections may do this at once: they
/// wait for each other in the database. Throws Error for a migration that names what the schema lacks, or for a
/// database made by a later program than this one.
void Migrate(Database& database, const Schema& schema, const std::vector<Migration>& migrations);

/// The number of the last migration applied; 0 for a database that has none.
int AppliedMigration(Database& database);

} // namespace pellora::server
