#pragma once

#include "server/sql/fragment.h"
#include "server/store/database.h"

namespace pellora::server::sql {

/// Where SQLite and PostgreSQL write the same thing differently: everything else that the compiler writes runs on
/// both as it stands.
///
/// Text is stored so that it compares without regard to case: SQLite columns are declared NOCASE and PostgreSQL
/// columns citext. What a statement computes from text (Left, concatenation, a parameter) is made to compare so too,
/// by Fold(). Dates and moments are text that compares as it is, money a count of ten-thousandths.
class Backend {
public:
    explicit Backend(Dialect dialect) : m_dialect(dialect) {}

    /// A table's or column's name, as the schema spells it and the definitions quote it.
    static QString Name(const QString& name);

    /// A value, as a parameter of the type that the database stores it in.
    Fragment Parameter(const Value& value, Type type) const;
    Fragment Null(Type type) const;
    /// An expression read as another storage type, where PostgreSQL must be told.
    Fragment Cast(const Fragment& expression, Type type) const;

    /// Computed text that compares, groups and sorts without regard to case.
    Fragment Fold(const Fragment& text) const;
    /// Whether a text parameter already compares so.
    bool FoldsParameters() const { return m_dialect == Dialect::Postgres; }
    /// What makes a comparison of two texts that do not fold ignore case, after its right side.
    QString CaseInsensitive() const;

    /// The direction of an ORDER BY item. Null comes first going up, as T-SQL sorts it.
    QString Order(bool descending) const;

    Fragment Left(const Fragment& text, qint64 length) const;
    Fragment Right(const Fragment& text, qint64 length) const;
    Fragment Like(const Fragment& value, const Fragment& pattern, bool negated) const;
    Fragment Text(const Fragment& number) const;
    /// Text read as a whole number or an amount, as the client writes one: blanks around it, a sign, digits and, for an
    /// amount, one point, with at most 18 digits of a whole number and 14 before an amount's point. An amount rounds
    /// to its fourth decimal, half away from zero. Blank text is null. Any other text stops the statement with an
    /// error that quotes it and says that `label` holds no number.
    Fragment Number(const Fragment& text, Type type, const QString& label) const;

    /// p / q as a whole number rounded half away from zero, null when q is 0: exact on both.
    Fragment RoundedDivision(const Fragment& dividend, const Fragment& divisor) const;
    /// p / q cut towards zero, as T-SQL divides whole numbers; null when q is 0.
    Fragment WholeDivision(const Fragment& dividend, const Fragment& divisor) const;
    Fragment Sum(const Fragment& value, bool distinct) const;
    /// The average of whole numbers cut towards zero, as T-SQL gives it, or of money rounded to its last digit.
    Fragment Average(const Fragment& value, bool distinct, bool money) const;

private:
    bool Sqlite() const { return m_dialect == Dialect::Sqlite; }
    /// A text given as a parameter, as plain text on PostgreSQL.
    Fragment TextParameter(const QString& text) const;

    Dialect m_dialect;
};

} // namespace pellora::server::sql
