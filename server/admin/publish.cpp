/*
 * Puts packages, each signed with the server's key, into the operator's tenant. Files are handled
 * one by one in the order given. The first that fails ends the command, and those already
 * announced are not taken back.
 */
#include "server/admin/commands.h"
#include "server/admin/common.h"

#include "platform/files/file_io.h"
#include "platform/wire/signature.h"
#include "server/service/registry.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace pellora::server::admin {

int Publish(const PublishOptions& options)
{
    return RunCommand([&] {
        const ServerFolder folder(options.data);
        std::unique_ptr<TenantStore> store = OpenStore(folder);
        std::unique_ptr<Database> operatorDatabase = store->Open(kOperatorTenant);
        PublishedFiles published(*operatorDatabase);
        const wire::SigningKeys keys = folder.SigningKeys();

        for (const QString& path : options.files) {
            // A package carries its version in its plug-in metadata, which is read without loading its code.
            const QJsonObject metadata = QPluginLoader(path).metaData().value("MetaData").toObject();
            const QString version = metadata.value("FileVersion").toString();
            // A file that is no plug-in has empty metadata, so it is refused here too, before its
            // content is read.
            if (version.isEmpty())
                throw Error("文件 " + path + " 没有版本信息，不能发布");
            const QByteArray content = ReadFile(path);
            const QString name = QFileInfo(path).fileName();
            // The signature is made over the very bytes stored beside it, read once, so the two
            // agree.
            published.Publish({name, version, wire::Sign(content, keys.secretKey), content});
            Say("已发布 " + name + " " + version);
        }
    });
}

} // namespace pellora::server::admin
