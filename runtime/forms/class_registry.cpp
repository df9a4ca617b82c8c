#include "runtime/forms/class_registry.h"

#include "platform/error.h"

#include <QHash>
#include <QMetaObject>

namespace pellora {
namespace {

QHash<QString, RegisteredClass>& Registry()
{
    static QHash<QString, RegisteredClass> classes;
    return classes;
}

} // namespace

void RegisterClass(const QString& name, const QMetaObject& metaObject, ClassMaker make)
{
    Registry().insert(name.toLower(), RegisteredClass{name, &metaObject, std::move(make)});
}

void UnRegisterClass(const QString& name)
{
    Registry().remove(name.toLower());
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
