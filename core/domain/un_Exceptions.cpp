/*
 * Builds the messages of the domain exceptions and passes exceptions on for display. Most
 * constructors format their arguments into a fixed sentence, so callers supply values and not
 * finished messages. ShowException hands an exception to the installed hook or, without one,
 * writes its class name and message to the warning log.
 */
#include "un_Exceptions.h"
#include "platform/rtl/Format.h"
#include <QtGlobal>

using rtl::Format;

void EOrvoException::ShowException(const std::exception& E)
{
    // An unset std::function tests false. When a hook is set it takes over completely, and nothing
    // is logged here.
    if (ShowExceptionHook) {
        ShowExceptionHook(E);
        return;
    }
    // The texts go in as arguments of a fixed format, so a percent sign inside a message is
    // printed as it stands.
    qWarning("%s: %s", qUtf8Printable(ExceptionClassName(E)), qUtf8Printable(ExceptionMessage(E)));
}

QString EOrvoException::ExceptionClassName(const std::exception& E)
{
    // The cast fails for exceptions outside the rtl family, such as std::runtime_error, which have
    // no ClassName().
    if (auto* e = dynamic_cast<const rtl::Exception*>(&E))
        return e->ClassName();
    return QStringLiteral("Exception");
}

QString EOrvoException::ExceptionMessage(const std::exception& E)
{
    return rtl::ExceptionMessage(E);
}

// The argument completes the sentence, so it should begin with a verb: "delete this line" gives
// "It is not permitted to delete this line".
EForbiddenAction::EForbiddenAction(const QString& ADesc)
    : EOrvoException(Format(QStringLiteral("It is not permitted to %s"), {ADesc})) {}

// The date that has to be the later one comes first. With the names "end" and "start" the message
// says that the end date must be greater or equal to the start date.
EDateCompareInvalid::EDateCompareInvalid(const QString& ADateTimeStr, rtl::TDateTime ADateTime,
                                         const QString& CompareDateTimeStr, rtl::TDateTime CompareDateTime)
    : EOrvoException(Format(QStringLiteral("The %s date \"%s\" must be greater or equal to the %s date \"%s\"."),
                            {ADateTimeStr, rtl::DateTimeToStr(ADateTime), CompareDateTimeStr,
                             rtl::DateTimeToStr(CompareDateTime)})) {}

ELineNoLengthTooShort::ELineNoLengthTooShort(const QString& ALineNo)
    : EOrvoException(Format(QStringLiteral("The length of Line number \"%s\" is too short."), {ALineNo})) {}

ELineNoLengthTooLong::ELineNoLengthTooLong(const QString& ALineNo)
    : EOrvoException(Format(QStringLiteral("The length of Line number \"%s\" is too long."), {ALineNo})) {}

// The arguments fill the placeholders in order: the ID goes to %d as an int, the date to %s as
// text.
ELineActivationDateCannotBeChanged::ELineActivationDateCannotBeChanged(int ALineID, rtl::TDateTime AActiveDate)
    : EOrvoException(Format(QStringLiteral("LineID \"%d\" with activation date \"%s\" cannot be changed."),
                            {ALineID, rtl::DateTimeToStr(AActiveDate)})) {}

EActivationDateInvalid::EActivationDateInvalid()
    : EOrvoException(QStringLiteral("Activation date cannot be empty, since disconnection date is not empty.")) {}

ENotNumeric::ENotNumeric(const QString& AValueName, const QString& AValue)
    : EOrvoException(Format(QStringLiteral("%s with value \"%s\" is not numeric."), {AValueName, AValue})) {}

ECannotBeEmpty::ECannotBeEmpty(const QString& AValue)
    : EOrvoException(Format(QStringLiteral("%s cannot be empty."), {AValue})) {}

EInvalidEMailAddress::EInvalidEMailAddress(const QString& AEMailAddress)
    : EOrvoException(Format(QStringLiteral("\"%s\" is an invalid email address."), {AEMailAddress})) {}

EDataSetNotActive::EDataSetNotActive(const QString& ADataSetName)
    : EOrvoException(Format(QStringLiteral("DataSet \"%s\" is not active."), {ADataSetName})) {}

// ID 12 with object "Customer" gives "Record(s) was not found with ID: 12 for object Customer."
EDataSetIsEmpty::EDataSetIsEmpty(int AnID, const QString& AnObject)
    : EOrvoException(Format(QStringLiteral("Record(s) was not found with ID: %d for object %s."), {AnID, AnObject})) {}

// A handler for EDatabaseEntityNotFound catches this one too.
EDefaultValueNotFound::EDefaultValueNotFound(const QString& ADesc)
    : EDatabaseEntityNotFound(Format(QStringLiteral("Default value %s not found."), {ADesc})) {}

// Counts as a validation error, so a handler for EValidationException catches it.
EMustBeSelected::EMustBeSelected(const QString& AValue)
    : EValidationException(Format(QStringLiteral("%s must be selected."), {AValue})) {}

ENoDebitRejections::ENoDebitRejections()
    : EOrvoException(QStringLiteral("There are no debits to post for rejection.")) {}

EReportDatasetEmpty::EReportDatasetEmpty(const QString& Value)
    : EOrvoException(Format(QStringLiteral("There is no data for the report: %s"), {Value})) {}

ENoInvoices::ENoInvoices()
    : EOrvoException(QStringLiteral("There are no invoices available.")) {}

EItemNotFoundException::EItemNotFoundException(const QString& Value)
    : EOrvoException(Format(QStringLiteral("Item was not found: \"%s\""), {Value})) {}

ENullPointerException::ENullPointerException(const QString& Value)
    : EOrvoException(Format(QStringLiteral("\"%s\" may not be null."), {Value})) {}

EInvalidTelephoneNumberException::EInvalidTelephoneNumberException(const QString& Value)
    : EOrvoException(Format(QStringLiteral("\"%s: is an invalid telephone number.\""), {Value})) {}

ENotValidLineNo::ENotValidLineNo(const QString& AValueName, const QString& AValue)
    : EOrvoException(Format(QStringLiteral("%s with value \"%s\" is not a valid line number."), {AValueName, AValue})) {}

// The base is rtl::EListError, so a handler for EOrvoException does not catch this. The header's
// template constructor also ends up here, with the list's ClassName() as the first argument.
EOrvoListError::EOrvoListError(const QString& AListClassName, int Index)
    : rtl::EListError(Format(QStringLiteral("List class %s index out of bounds: %d"), {AListClassName, Index})) {}
