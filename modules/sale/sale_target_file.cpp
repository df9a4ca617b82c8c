/*
 * Reads a plan file into a SaleTargetFile and turns each of its targets into an Insert statement.
 * Reading checks the dates and the number of fields but keeps amounts as text, so a bad amount
 * comes to light only when SaleTargetInsert composes its statement.
 */
#include "modules/sale/sale_target_file.h"

#include "platform/error.h"
#include "platform/text/code_page.h"
#include "platform/text/sql_text.h"

namespace pellora {

SaleTargetFile ReadSaleTargetFile(QByteArrayView bytes, const QString& fileName)
{
    QStringList lines = FromCodePage(bytes).split(u'\n');
    // Splitting at LF leaves the CR on each line; with it removed here, files with either line
    // ending are read alike.
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        throw Error(QString("销售目标文件 %1 是空的").arg(fileName));

    SaleTargetFile file;
    const QStringList head = lines.first().split(u',');
    // value() gives an empty string for a missing field, so a short first line fails the check
    // below instead of reading past the end.
    file.month = QDate::fromString(head.value(0).trimmed(), "yyyy-MM-dd");
    file.orgID = head.value(1).trimmed();
    file.perOrg = head.value(2).trimmed() == u"1";
    if (!file.month.isValid() || file.orgID.isEmpty())
        throw Error(QString("销售目标文件 %1 的第一行不对").arg(fileName));

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u',');
        const QDate day = QDate::fromString(fields.value(0).trimmed(), "yyyy-M-d");
        if (fields.size() < 3 || !day.isValid() || day.year() != file.month.year() || day.month() != file.month.month())
            throw Error(QString("销售目标文件 %1 的第 %2 行不对").arg(fileName).arg(i + 1));
        file.targets.push_back({.day = day, .key = fields[1].trimmed(), .amount = fields[2].trimmed()});
    }
    return file;
}

QString SaleTargetInsert(const SaleTargetFile& file, const SaleTargetFile::Target& target, const QString& aspID,
                         const QString& user, const QDate& today)
{
    // Both statements use the same placeholders and differ in the table and its key columns, so
    // one list of values serves either. A target covers a single day, hence dateFrom and dateTo
    // are equal.
    const QString insert =
        file.perOrg
            ? "Insert Into TslOrgSaleTargets (ostID,aspID,orgID,dateFrom,dateTo,amountTarget,amountAct,assigner,"
              "remark,creator,dateCreated,status)  Values(newid(),%aspID%,%ID%,%dateFrom%,%dateTo%,"
              "%amountTarget%,%amountAct%,%assigner%,%remark%,%creator%,%dateCreated%,%status%)"
            : "Insert Into TslPersonSaleTargets (pstID,aspID,empID,dateFrom,dateTo,amountTarget,amountAct,"
              "assigner,remark,creator,dateCreated,status)  Values(newid(),%aspID%,%ID%,%dateFrom%,%dateTo%,"
              "%amountTarget%,%amountAct%,%assigner%,%remark%,%creator%,%dateCreated%,%status%)";
    const QString dayText = target.day.toString("yyyy-MM-dd");
    return ComposeSql(insert, {{"aspID", aspID},
                               {"ID", target.key},
                               {"dateFrom", dayText},
                               {"dateTo", dayText},
                               {"amountTarget", SqlText::Number(target.amount)},
                               {"amountAct", 0},
                               {"assigner", user},
                               {"remark", QString()},
                               {"creator", user},
                               {"dateCreated", today.toString("yyyy-MM-dd")},
                               {"status", "N"}});
}

} // namespace pellora
