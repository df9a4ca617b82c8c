#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;
struct QMetaObject;

namespace pellora {

/// Makes an object of a registered class, owned by `owner`.
using ClassMaker = std::function<QObject*(QWidget* owner)>;

/// A class that a package has registered under its name.
struct RegisteredClass {
    QString name;
    const QMetaObject* metaObject = nullptr;
    ClassMaker make;
};

/// The registry of window classes by name. A module registers its windows while it loads and unregisters them as it
/// unloads, so that nothing refers to a module's classes but through their names. Names ignore case.
///
/// A name is one class: a second registration of a name in use is refused, and logged, so that two packages that
/// offer the same window never take it from each other. Returns whether the class was registered.
bool RegisterClass(const QString& name, const QMetaObject& metaObject, ClassMaker make);
void UnRegisterClass(const QString& name);
/// Unregisters the name only while it stands for that class: a package takes back only what it registered.
void UnRegisterClass(const QString& name, const QMetaObject& metaObject);
/// The class registered under the name, or null.
const RegisteredClass* GetClass(const QString& name);
/// The same, but a name that nobody registered throws Error "类 ... 没有找到".
const RegisteredClass& FindClass(const QString& name);

/// Registers a window class for as long as it lives: a module holds one for each of its windows, as a static object
/// of its entry file.
///
///     const FormRegistration<TfrmTbsColors> colors{"TfrmTbsColors"};
template <typename Form>
class FormRegistration {
public:
    explicit FormRegistration(const char* name) : m_name(QString::fromLatin1(name))
    {
        RegisterClass(m_name, Form::staticMetaObject, [](QWidget* owner) -> QObject* { return new Form(owner); });
    }
    ~FormRegistration() { UnRegisterClass(m_name, Form::staticMetaObject); }
    FormRegistration(const FormRegistration&) = delete;
    FormRegistration& operator=(const FormRegistration&) = delete;

private:
    QString m_name;
};

} // namespace pellora
