#include "shell/main/input_methods.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace pellora {

QStringList InstalledInputMethods()
{
    // Each plug-in of the folder names the input methods it serves in its metadata, which is read without loading it.
    QStringList methods;
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir folder(path + "/platforminputcontexts", {}, QDir::Name, QDir::Files);
        for (const QString& file : folder.entryList()) {
            const QJsonObject metaData = QPluginLoader(folder.filePath(file)).metaData().value("MetaData").toObject();
            for (const QJsonValue key : metaData.value("Keys").toArray())
                if (const QString name = key.toString(); !name.isEmpty() && !methods.contains(name))
                    methods << name;
        }
    }
    return methods;
}

} // namespace pellora
