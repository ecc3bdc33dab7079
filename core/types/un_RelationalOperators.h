#pragma once
// The comparison operators a user may choose in a filter, as texts for combo
// boxes and stored procedures.
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include <QString>
#include <array>

enum class TRelationalOperator { relEqual, relNotEqual, relGreater, relGreaterEqual, relLess, relLessEqual };

struct TRelOpText {
    TRelationalOperator Op;
    const char* Text;
};
// The order of the operator combo boxes.
inline constexpr std::array<TRelOpText, 6> RelOpOrder{{
    {TRelationalOperator::relLessEqual, "<="},
    {TRelationalOperator::relGreaterEqual, ">="},
    {TRelationalOperator::relLess, "<"},
    {TRelationalOperator::relGreater, ">"},
    {TRelationalOperator::relNotEqual, "<>"},
    {TRelationalOperator::relEqual, "="},
}};

// Not a domain error: raised for a text that is no operator.
class ENotARelOp : public rtl::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ENotARelOp"); }
};

void AssignRelOpStrings(rtl::TStringList& Strings);
QString RelOpToStr(TRelationalOperator Op);
// Exact comparison; ENotARelOp "string '%s' is not a relational operator" otherwise.
TRelationalOperator StrToRelOp(const QString& Text);
