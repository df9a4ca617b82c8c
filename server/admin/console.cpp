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

QJsonObject Answer(TenantWork& work, const QString& statement)
{
    try {
        const Table rows = work.Run(statement);
        // A write answers with no fields at all; a query that finds nothing still has its fields.
        if (rows.Fields().isEmpty())
            return {{"ok", true}};
        QJsonArray list;
        for (int row = 0; row < rows.RowCount(); ++row) {
            QJsonObject object;
            for (int field = 0; field < rows.Fields().size(); ++field) {
                const Value value = rows.At(row, field);
                object.insert(rows.Fields()[field].name, value.IsNull() ? QJsonValue() : QJsonValue(value.Text()));
            }
            list.append(object);
        }
        return {{"rows", list}};
    } catch (const Error& error) {
        return {{"error", error.Message()}};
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
            Say(QString::fromUtf8(QJsonDocument(Answer(work, statement)).toJson(QJsonDocument::Compact)));
        }
    });
}

} // namespace pellora::server::admin
