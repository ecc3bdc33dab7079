/*
 * Checks the message, class name and inheritance of the domain exceptions, and the hook through
 * which they are shown. Most classes build a fixed sentence from their constructor arguments, so
 * the expected texts are compared in full and a change of wording has to be made here as well.
 * Exceptions are mostly caught through a base class, which shows which handlers would receive them
 * and that the class name comes from the object thrown.
 */
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/DateTime.h"
#include "testing/ScopedHook.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// One case of the table: raise throws the exception, className is the name it must report and also
// labels a failure, and message is the complete expected text.
struct FixedMessageCase {
    const char* className;
    std::function<void()> raise;
    QString message;
};

TEST(Exceptions, FixedMessages)
{
    // Arguments go into the sentence as they are given. For EMustBeSelected the caller therefore
    // supplies the article and the capital letter: "An office" becomes "An office must be
    // selected."
    const FixedMessageCase cases[] = {
        {"EForbiddenAction", [] { throw EForbiddenAction("delete contracts"); },
         "It is not permitted to delete contracts"},
        {"ELineNoLengthTooShort", [] { throw ELineNoLengthTooShort("0821"); },
         "The length of Line number \"0821\" is too short."},
        {"ELineNoLengthTooLong", [] { throw ELineNoLengthTooLong("08212345678901"); },
         "The length of Line number \"08212345678901\" is too long."},
        {"ELineActivationDateCannotBeChanged",
         [] { throw ELineActivationDateCannotBeChanged(42, rtl::EncodeDate(2024, 3, 5)); },
         "LineID \"42\" with activation date \"2024/03/05\" cannot be changed."},
        {"EActivationDateInvalid", [] { throw EActivationDateInvalid(); },
         "Activation date cannot be empty, since disconnection date is not empty."},
        {"ENotNumeric", [] { throw ENotNumeric("Account", "12a"); },
         "Account with value \"12a\" is not numeric."},
        {"ECannotBeEmpty", [] { throw ECannotBeEmpty("Surname"); }, "Surname cannot be empty."},
        {"EInvalidEMailAddress", [] { throw EInvalidEMailAddress("a@b"); },
         "\"a@b\" is an invalid email address."},
        {"EDataSetNotActive", [] { throw EDataSetNotActive("qryGet"); }, "DataSet \"qryGet\" is not active."},
        {"EDataSetIsEmpty", [] { throw EDataSetIsEmpty(17, "TOrvoCustomer"); },
         "Record(s) was not found with ID: 17 for object TOrvoCustomer."},
        {"EDefaultValueNotFound", [] { throw EDefaultValueNotFound("VATRate"); },
         "Default value VATRate not found."},
        {"EMustBeSelected", [] { throw EMustBeSelected("An office"); }, "An office must be selected."},
        {"ENoDebitRejections", [] { throw ENoDebitRejections(); }, "There are no debits to post for rejection."},
        {"EReportDatasetEmpty", [] { throw EReportDatasetEmpty("Statement"); },
         "There is no data for the report: Statement"},
        {"ENoInvoices", [] { throw ENoInvoices(); }, "There are no invoices available."},
        {"EItemNotFoundException", [] { throw EItemNotFoundException("abc"); }, "Item was not found: \"abc\""},
        {"ENullPointerException", [] { throw ENullPointerException("Contract"); }, "\"Contract\" may not be null."},
        {"EInvalidTelephoneNumberException", [] { throw EInvalidTelephoneNumberException("011 555"); },
         "\"011 555: is an invalid telephone number.\""},
        {"ENotValidLineNo", [] { throw ENotValidLineNo("Line", "x1"); },
         "Line with value \"x1\" is not a valid line number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Catching the base class makes the ClassName() check meaningful, as the name has to come
        // from the thrown object. FAIL leaves the whole test, so if a case raises nothing, the
        // cases after it do not run.
        try {
            c.raise();
            FAIL() << "nothing raised";
        } catch (const EOrvoException& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.ClassName(), QString::fromLatin1(c.className));
            // Handlers that know only std::exception must get the same text, as UTF-8.
            EXPECT_STREQ(e.what(), c.message.toUtf8().constData());
        }
    }
}

TEST(Exceptions, DateCompareInvalidFillsPlacesInOrderWithTheTimeOnlyWhenNotMidnight)
{
    // Both cases are compared with midnight on 1 February 2024. The first has a later date without
    // a time of day; the second has 14:05:09 on one side only, so each date has to decide for
    // itself whether its time is shown.
    const struct {
        const char* Later;
        rtl::TDateTime LaterDate;
        const char* Earlier;
        const char* Message;
    } cases[] = {
        {"disconnection", rtl::EncodeDate(2024, 1, 31), "activation",
         "The disconnection date \"2024/01/31\" must be greater or equal to the activation date \"2024/02/01\"."},
        {"end", rtl::EncodeDateTime(2024, 1, 31, 14, 5, 9, 0), "start",
         "The end date \"2024/01/31 14:05:09\" must be greater or equal to the start date \"2024/02/01\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Later);
        // The object is built but not thrown, since the message is complete once the constructor
        // has run. The name and value of the date that should be later come first.
        EDateCompareInvalid e(c.Later, c.LaterDate, c.Earlier, rtl::EncodeDate(2024, 2, 1));
        EXPECT_EQ(e.Message(), c.Message);
        EXPECT_EQ(e.ClassName(), "EDateCompareInvalid");
    }
}

TEST(Exceptions, TreeAndPlainMessages)
{
    // EXPECT_THROW also accepts classes derived from the one named, so these lines fix which base
    // class a handler may rely on.
    EXPECT_THROW(throw EDefaultValueNotFound("k"), EDatabaseEntityNotFound);
    EXPECT_THROW(throw EMustBeSelected("x"), EValidationException);
    EXPECT_THROW(throw ELossOfEquipment("loe"), ELoeRoc);
    EXPECT_THROW(throw ERemainderOfContract("roc"), EOrvoException);
    EXPECT_THROW(throw EStrTblException("Row index out of range"), rtl::Exception);

    // Besides the fixed sentences, a class can take a ready text, which must come through
    // unchanged.
    EValidationException v("Deleting domain objects is prohibited");
    EXPECT_EQ(v.Message(), "Deleting domain objects is prohibited");
    EXPECT_EQ(v.ClassName(), "EValidationException");
    EXPECT_EQ(EOrvoException("x").ClassName(), "EOrvoException");
    // Classes with fixed messages of several arguments still take a plain text.
    EXPECT_EQ(EDataSetIsEmpty("custom").Message(), "custom");
}

TEST(Exceptions, ContractRenewalErrorIsNotADomainError)
{
    bool caughtAsDomain = false, caughtAsBase = false;
    try {
        // The inner handler would swallow the exception if its class derived from EOrvoException,
        // and the outer one would never run. The two flags thus show that it passes the domain
        // handler and reaches the general one.
        try {
            throw ECannotAddContractRenewal("Renewal dates overlap");
        } catch (const EOrvoException&) {
            caughtAsDomain = true;
        }
    } catch (const rtl::Exception& e) {
        caughtAsBase = true;
        EXPECT_EQ(e.ClassName(), "ECannotAddContractRenewal");
        EXPECT_EQ(e.Message(), "Renewal dates overlap");
    }
    EXPECT_FALSE(caughtAsDomain);
    EXPECT_TRUE(caughtAsBase);
}

// Supplies just the ClassName() that EOrvoListError needs from a list, so no real list class has
// to be involved.
struct NamedList {
    QString ClassName() const { return QStringLiteral("TOrvoItemList"); }
};

TEST(Exceptions, ListErrorIsAStandardListError)
{
    try {
        // Caught as rtl::EListError on purpose: code that handles standard list errors must
        // receive this one too, with its own class name intact.
        throw EOrvoListError(NamedList{}, 5);
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.Message(), "List class TOrvoItemList index out of bounds: 5");
        EXPECT_EQ(e.ClassName(), "EOrvoListError");
    }
    // The class name may also be passed directly as text, and a negative index is printed as it
    // stands.
    EXPECT_EQ(EOrvoListError(QStringLiteral("TOrvoIDStringList"), -1).Message(),
              "List class TOrvoIDStringList index out of bounds: -1");
}

TEST(Exceptions, ShowExceptionGoesThroughTheHook)
{
    QString shownClass, shownMessage;
    // The lambda writes to the two local strings by reference, so the hook must not be called
    // after they are gone. It is handed a std::exception and relies on the static helpers to get
    // the name and text.
    orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook, [&](const std::exception& e) {
        shownClass = EOrvoException::ExceptionClassName(e);
        shownMessage = EOrvoException::ExceptionMessage(e);
    });
    EOrvoException::ShowException(ECannotBeEmpty("Name"));
    EXPECT_EQ(shownClass, "ECannotBeEmpty");
    EXPECT_EQ(shownMessage, "Name cannot be empty.");
    // A standard exception has no ClassName(), so the general name "Exception" is reported and the
    // text is the one given to what().
    EOrvoException::ShowException(std::runtime_error("boom"));
    EXPECT_EQ(shownClass, "Exception");
    EXPECT_EQ(shownMessage, "boom");
    // An empty hook takes the place of the first one, and showing an exception must then still
    // return normally.
    orvotest::ScopedHook none(EOrvoException::ShowExceptionHook, nullptr);
    EOrvoException::ShowException(EOrvoException("to the log")); // no hook: warning only
}

} // namespace
