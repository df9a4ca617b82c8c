// Windows are found by the names their packages register, and two packages never take a name from each other.

#include "platform/error.h"
#include "runtime/forms/basic.h"
#include "runtime/forms/class_registry.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

namespace pellora {
namespace {

TEST(ClassRegistry, ANameIsOneClassUntilItsOwnPackageTakesItBack)
{
    {
        const FormRegistration<TfrmBasic> window{"TfrmRegistryTest"};
        const RegisteredClass* found = GetClass("tfrmregistrytest");
        ASSERT_NE(found, nullptr) << "names ignore case";
        EXPECT_EQ(found->metaObject, &TfrmBasic::staticMetaObject);
        std::unique_ptr<QObject> made(found->make(nullptr));
        EXPECT_NE(qobject_cast<TfrmBasic*>(made.get()), nullptr);

        // Another package offering the same name is refused, and its going leaves the first one's class in place.
        EXPECT_FALSE(RegisterClass("TfrmRegistryTest", QLabel::staticMetaObject,
                                   [](QWidget* owner) -> QObject* { return new QLabel(owner); }));
        UnRegisterClass("TfrmRegistryTest", QLabel::staticMetaObject);
        ASSERT_NE(GetClass("TfrmRegistryTest"), nullptr);
        EXPECT_EQ(GetClass("TfrmRegistryTest")->metaObject, &TfrmBasic::staticMetaObject);
    }
    EXPECT_EQ(GetClass("TfrmRegistryTest"), nullptr);
    try {
        FindClass("TfrmRegistryTest");
        FAIL() << "an unknown name is an error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "类 TfrmRegistryTest 没有找到");
    }
}

} // namespace
} // namespace pellora
