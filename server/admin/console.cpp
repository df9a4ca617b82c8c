#include "server/admin/commands.h"
#include "server/admin/common.h"
#include "server/service/tenant_work.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <string>

namespace pellora::server::admin {
namespace {

/// A JSON string.
QString Quoted(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

/// One line of JSON. The fields of a row stand in the statement's order, which a JSON object would not keep.
QString Answer(TenantWork& work, const QString& statement)
{
    try {
        const Table rows = work.Run(statement);
        // A write answers with no fields at all; a query that finds nothing still has its fields.
        if (rows.Fields().isEmpty())
            return R"({"ok":true})";
        QStringList list;
        for (int row = 0; row < rows.RowCount(); ++row) {
            QStringList fields;
            for (int field = 0; field < rows.Fields().size(); ++field) {
                const Value value = rows.At(row, field);
                fields << Quoted(rows.Fields()[field].name) + ':' + (value.IsNull() ? "null" : Quoted(value.Text()));
            }
            list << '{' + fields.join(',') + '}';
        }
        return R"({"rows":[)" + list.join(',') + "]}";
    } catch (const Error& error) {
        return R"({"error":)" + Quoted(error.Message()) + '}';
    }
}

} // namespace

int Sql(const SqlOptions& options)
{
    return RunCommand([&] {
        std::unique_ptr<TenantStore> store = OpenStore(ServerFolder(options.data));
        const QString tenant = ExistingTenant(*store, options.tenant);
        const Product& product = Product::Get();
        // The operator's statements are a client's: the same dialect, the same rules, the same road of writes.
        TenantWork work(*store, tenant, product.Schemas().For(tenant), product.GetProcedures());

        std::string line;
        while (std::getline(std::cin, line)) {
            const QString statement = QString::fromStdString(line).trimmed();
            if (statement.isEmpty())
                continue;
            Say(Answer(work, statement));
        }
    });
}

} // namespace pellora::server::admin
