#pragma once
// Base exceptions of the runtime layer. Every exception of the system derives
// from rtl::Exception, which carries a message text.
#include <QByteArray>
#include <QString>
#include <exception>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(QString message = {}) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    ~Exception() override = default;

    const QString& Message() const noexcept { return FMessage; }
    void SetMessage(const QString& m) { FMessage = m; FUtf8 = m.toUtf8(); }
    const char* what() const noexcept override { return FUtf8.constData(); }
    // Class name as the original reported it, for the error dialogs.
    virtual QString ClassName() const { return QStringLiteral("Exception"); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

#define RTL_EXCEPTION_CLASS(Name, Base)                                        \
    class Name : public Base {                                                 \
    public:                                                                    \
        using Base::Base;                                                      \
        QString ClassName() const override { return QStringLiteral(#Name); }   \
    };

// The standard conversion error (bad number, date or enumeration text).
RTL_EXCEPTION_CLASS(EConvertError, Exception)
// List index and list state errors.
RTL_EXCEPTION_CLASS(EListError, Exception)
RTL_EXCEPTION_CLASS(EArgumentException, Exception)
RTL_EXCEPTION_CLASS(EArgumentOutOfRangeException, EArgumentException)
// A value outside its allowed range.
RTL_EXCEPTION_CLASS(ERangeError, Exception)
RTL_EXCEPTION_CLASS(EInvalidOperation, Exception)
RTL_EXCEPTION_CLASS(EInvalidCast, Exception)
RTL_EXCEPTION_CLASS(EAbort, Exception)
RTL_EXCEPTION_CLASS(EStreamError, Exception)
RTL_EXCEPTION_CLASS(EFileNotFoundException, Exception)
RTL_EXCEPTION_CLASS(EOSError, Exception)
RTL_EXCEPTION_CLASS(ENotSupportedException, Exception)
RTL_EXCEPTION_CLASS(EOverflow, Exception)
RTL_EXCEPTION_CLASS(EZeroDivide, Exception)
// Floating-point value that cannot be converted (NaN, infinity).
RTL_EXCEPTION_CLASS(EInvalidOp, Exception)

// The message of any exception: an rtl::Exception's own text, else what().
QString ExceptionMessage(const std::exception& E);

// The standard assignment error: "Cannot assign a <src> to a <dst>".
[[noreturn]] void RaiseAssignError(const QString& sourceClass, const QString& destClass);

} // namespace rtl
