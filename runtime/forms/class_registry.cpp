#include "runtime/forms/class_registry.h"

#include "platform/error.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMetaObject>

namespace pellora {
namespace {

Q_LOGGING_CATEGORY(lcClasses, "pellora.classes")

QHash<QString, RegisteredClass>& Registry()
{
    static QHash<QString, RegisteredClass> classes;
    return classes;
}

} // namespace

bool RegisterClass(const QString& name, const QMetaObject& metaObject, ClassMaker make)
{
    const QString key = name.toLower();
    if (const auto found = Registry().constFind(key); found != Registry().cend()) {
        qCWarning(lcClasses).noquote() << QString("类 %1 已由 %2 注册，%3 没有注册")
                                              .arg(name, found->metaObject->className(), metaObject.className());
        return false;
    }
    Registry().insert(key, RegisteredClass{name, &metaObject, std::move(make)});
    return true;
}

void UnRegisterClass(const QString& name)
{
    Registry().remove(name.toLower());
}

void UnRegisterClass(const QString& name, const QMetaObject& metaObject)
{
    const auto found = Registry().constFind(name.toLower());
    if (found != Registry().cend() && found->metaObject == &metaObject)
        Registry().erase(found);
}

const RegisteredClass* GetClass(const QString& name)
{
    const auto found = Registry().constFind(name.toLower());
    return found != Registry().cend() ? &*found : nullptr;
}

const RegisteredClass& FindClass(const QString& name)
{
    const RegisteredClass* found = GetClass(name);
    if (found == nullptr)
        throw Error(QString("类 %1 没有找到").arg(name));
    return *found;
}

} // namespace pellora
