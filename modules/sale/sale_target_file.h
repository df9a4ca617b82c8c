#pragma once

// A saved plan of sale targets as its file in "Cache\Update\" holds it until the server has taken it, in the code
// page, each line ended by CR LF:
//
//     2024-05-01,{0A00...01},1          the month's first day, the organisation, 1 when the plan is by organisation
//     2024-05-1,{0E00...07},1500        one target a line: the day, the entity's key, the amount
//     ...

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace pellora {

struct SaleTargetFile {
    QDate month;
    QString orgID;
    /// The entities are child organisations; otherwise employees.
    bool perOrg = false;

    struct Target {
        QDate day;
        /// The organisation's or employee's key, trimmed.
        QString key;
        /// As the file gives it, trimmed: checked as a number when its statement is composed.
        QString amount;
    };
    std::vector<Target> targets;
};

/// The file's plan. Blank lines at the end are ignored. Throws Error, naming the file, when it is empty, its first line
/// gives no month or organisation, or a target's line has fewer than three fields or a day outside the month.
SaleTargetFile ReadSaleTargetFile(QByteArrayView bytes, const QString& fileName);

/// The statement that stores one target of the plan for the tenant, written by `user` on `today`. Throws Error when
/// the amount is no number.
QString SaleTargetInsert(const SaleTargetFile& file, const SaleTargetFile::Target& target, const QString& aspID,
                         const QString& user, const QDate& today);

} // namespace pellora
