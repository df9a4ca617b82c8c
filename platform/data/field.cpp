/*
 * Turns a value into one that a field can hold; conversion comes first, since the length is
 * measured on the converted text, in QString's UTF-16 units.
 */
#include "platform/data/field.h"

#include "platform/error.h"

namespace pellora {

Value Field::Accept(const Value& value) const
{
    std::optional<Value> accepted = value.As(type);
    if (!accepted)
        throw Error(QString("[ %1 ]的内容“%2”不是有效的%3").arg(DisplayLabel(), value.Text().left(40), TypeName(type)));
    if (type == FieldType::Text && size > 0 && accepted->Text().size() > size)
        throw Error(QString("[ %1 ]最多只能输入%2个字").arg(DisplayLabel(), QString::number(size)));
    return *std::move(accepted);
}

} // namespace pellora
