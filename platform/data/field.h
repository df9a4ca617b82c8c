#pragma once

#include "platform/values/value.h"

namespace pellora {

/// One column of a table or result.
struct Field {
    QString name;
    FieldType type = FieldType::Text;
    /// The most characters that a text holds; 0 for no limit.
    int size = 0;
    /// The caption, once one is known. It does not travel in a data packet, and neither does `visible`.
    QString label;
    bool visible = true;

    const QString& DisplayLabel() const { return label.isEmpty() ? name : label; }

    /// The value in this field's type. Throws Error, naming the field, when it is of another kind or too long.
    Value Accept(const Value& value) const;
};

/// Names a field, without regard to case, or gives its position. Made to be passed, not kept.
class FieldRef {
public:
    FieldRef(int position) : m_position(position) {}
    FieldRef(const char* name) : m_name(QLatin1StringView(name)) {}
    FieldRef(const QString& name) : m_name(name) {}

private:
    friend class Table;
    std::optional<int> m_position;
    QAnyStringView m_name;
};

} // namespace pellora
