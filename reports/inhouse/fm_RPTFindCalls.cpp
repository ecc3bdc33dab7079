/*
 * Adds a number range and a starting account number to the inherited account and date fields, then
 * hands all of them to a new report. Build creates the edits that the getters read, and NewReport
 * goes through those getters.
 */
#include "fm_RPTFindCalls.h"
#include "rpt_FindCalls.h"
#include "platform/ui/ui_Layout.h"
#include <QGroupBox>
#include <QLineEdit>

TfmRPTFindCalls::TfmRPTFindCalls(QWidget* AOwner) : TfmRPTAccDateRange(AOwner) { Build(); }
TfmRPTFindCalls::TfmRPTFindCalls(QWidget* AOwner, QWidget* AParent) : TfmRPTAccDateRange(AOwner, AParent) { Build(); }

void TfmRPTFindCalls::Build()
{
    using namespace ui::layout;
    setObjectName(QStringLiteral("fmRPTFindCalls"));
    setWindowTitle(QStringLiteral("Find Calls"));
    // The limits count characters as typed, so outer spaces that the getters later trim still use
    // up part of the 50 or 10.
    Group{&gbNumberCalled, "gbNumberCalled", " Number called ",
          Form{{"From Number:", Edit{&edtCalledFrom, "edtCalledFrom"}.MaxLength(50)},
               {"To Number:", Edit{&edtCalledTo, "edtCalledTo"}.MaxLength(50)},
               {"From AcctNo:", Edit{&edtAcctNoFrom, "edtAcctNoFrom"}.MaxLength(10)}}}
        .AddTo(qobject_cast<QBoxLayout*>(layout()));
}

// Outer spaces are dropped, so " 0821 " gives "0821" and a field of blanks gives an empty string.
QString TfmRPTFindCalls::GetCalledFrom() const { return edtCalledFrom->text().trimmed(); }
QString TfmRPTFindCalls::GetCalledTo() const { return edtCalledTo->text().trimmed(); }
QString TfmRPTFindCalls::GetAcctNoFrom() const { return edtAcctNoFrom->text().trimmed(); }

std::unique_ptr<TrptFindCalls> TfmRPTFindCalls::NewReport()
{
    std::unique_ptr<TrptFindCalls> r(TfmBasic::Create<TrptFindCalls>());
    r->SetCalledFrom(GetCalledFrom());
    r->SetCallTo(GetCalledTo());
    r->SetAcctNoFrom(GetAcctNoFrom());
    r->SetStartDate(GetStartDate());
    r->SetEndDate(GetEndDate());
    r->SetAccountID(GetAccountID());
    r->SetOption(GetSelection());
    return r;
}
