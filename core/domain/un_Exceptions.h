#pragma once
// The system's exception family. Every domain and validation error is raised as
// one of these and shown by the application-wide handler.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include <QString>
#include <concepts>
#include <exception>
#include <functional>

#define ORVO_EXCEPTION_CLASS(Name, Base)                                       \
    class Name : public Base {                                                 \
    public:                                                                    \
        using Base::Base;                                                      \
        QString ClassName() const override { return QStringLiteral(#Name); }   \
    };

class EOrvoException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EOrvoException"); }

    // Shows any exception in the multi-line error dialog. Core cannot depend on
    // the shell, so the shell installs the dialog through ShowExceptionHook;
    // without a hook the message goes to the warning log.
    static void ShowException(const std::exception& E);
    // Installed by: the error dialog (shell/dialogs/fm_MultiLineErrorDlg.cpp).
    static inline std::function<void(const std::exception&)> ShowExceptionHook;
    // The class name shown for any exception ("Exception" for foreign ones).
    static QString ExceptionClassName(const std::exception& E);
    static QString ExceptionMessage(const std::exception& E);
};

ORVO_EXCEPTION_CLASS(EDatabaseEntityNotFound, EOrvoException)
ORVO_EXCEPTION_CLASS(EDataSetEmpty, EOrvoException)
ORVO_EXCEPTION_CLASS(ETypeMismatch, EOrvoException)
// A caller passed an argument the operation cannot take.
ORVO_EXCEPTION_CLASS(EInvalidArgument, EOrvoException)
ORVO_EXCEPTION_CLASS(EValidationException, EOrvoException)
ORVO_EXCEPTION_CLASS(EEmptyReport, EOrvoException)
ORVO_EXCEPTION_CLASS(EStrTblException, EOrvoException)
ORVO_EXCEPTION_CLASS(ELoeRoc, EOrvoException)
ORVO_EXCEPTION_CLASS(ELossOfEquipment, ELoeRoc)
ORVO_EXCEPTION_CLASS(ERemainderOfContract, ELoeRoc)

// Classes with a fixed message. A class whose only argument is a text takes
// that text as its argument, not as the message; the others keep the plain
// message constructor of their parent beside their own.
#define ORVO_FIXED_EXCEPTION_BEGIN(Name, Base)                                 \
    class Name : public Base {                                                 \
    public:                                                                    \
        using Base::Base;                                                      \
        QString ClassName() const override { return QStringLiteral(#Name); }
#define ORVO_FIXED_TEXT_EXCEPTION_BEGIN(Name, Base)                            \
    class Name : public Base {                                                 \
    public:                                                                    \
        QString ClassName() const override { return QStringLiteral(#Name); }

ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EForbiddenAction, EOrvoException)
    explicit EForbiddenAction(const QString& ADesc);
};
ORVO_FIXED_EXCEPTION_BEGIN(EDateCompareInvalid, EOrvoException)
    EDateCompareInvalid(const QString& ADateTimeStr, rtl::TDateTime ADateTime,
                        const QString& CompareDateTimeStr, rtl::TDateTime CompareDateTime);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(ELineNoLengthTooShort, EOrvoException)
    explicit ELineNoLengthTooShort(const QString& ALineNo);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(ELineNoLengthTooLong, EOrvoException)
    explicit ELineNoLengthTooLong(const QString& ALineNo);
};
ORVO_FIXED_EXCEPTION_BEGIN(ELineActivationDateCannotBeChanged, EOrvoException)
    ELineActivationDateCannotBeChanged(int ALineID, rtl::TDateTime AActiveDate);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EActivationDateInvalid, EOrvoException)
    EActivationDateInvalid();
};
ORVO_FIXED_EXCEPTION_BEGIN(ENotNumeric, EOrvoException)
    ENotNumeric(const QString& AValueName, const QString& AValue);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(ECannotBeEmpty, EOrvoException)
    explicit ECannotBeEmpty(const QString& AValue);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EInvalidEMailAddress, EOrvoException)
    explicit EInvalidEMailAddress(const QString& AEMailAddress);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EDataSetNotActive, EOrvoException)
    explicit EDataSetNotActive(const QString& ADataSetName);
};
ORVO_FIXED_EXCEPTION_BEGIN(EDataSetIsEmpty, EOrvoException)
    EDataSetIsEmpty(int AnID, const QString& AnObject);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EDefaultValueNotFound, EDatabaseEntityNotFound)
    explicit EDefaultValueNotFound(const QString& ADesc);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EMustBeSelected, EValidationException)
    explicit EMustBeSelected(const QString& AValue);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(ENoDebitRejections, EOrvoException)
    ENoDebitRejections();
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EReportDatasetEmpty, EOrvoException)
    explicit EReportDatasetEmpty(const QString& Value);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(ENoInvoices, EOrvoException)
    ENoInvoices();
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EItemNotFoundException, EOrvoException)
    explicit EItemNotFoundException(const QString& Value);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(ENullPointerException, EOrvoException)
    explicit ENullPointerException(const QString& Value);
};
ORVO_FIXED_TEXT_EXCEPTION_BEGIN(EInvalidTelephoneNumberException, EOrvoException)
    explicit EInvalidTelephoneNumberException(const QString& Value);
};
ORVO_FIXED_EXCEPTION_BEGIN(ENotValidLineNo, EOrvoException)
    ENotValidLineNo(const QString& AValueName, const QString& AValue);
};

#undef ORVO_FIXED_EXCEPTION_BEGIN
#undef ORVO_FIXED_TEXT_EXCEPTION_BEGIN

// Not part of the EOrvoException tree: a handler of domain errors lets it pass.
class ECannotAddContractRenewal : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ECannotAddContractRenewal"); }
};

// List index error. Lists pass their class name (or themselves, when they
// have a ClassName()).
class EOrvoListError : public rtl::EListError {
public:
    using rtl::EListError::EListError;
    EOrvoListError(const QString& AListClassName, int Index);
    template <class L>
        requires requires(const L& l) { { l.ClassName() } -> std::convertible_to<QString>; }
    EOrvoListError(const L& AList, int Index) : EOrvoListError(QString(AList.ClassName()), Index) {}
    QString ClassName() const override { return QStringLiteral("EOrvoListError"); }
};
