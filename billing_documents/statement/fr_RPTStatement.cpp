/*
 * Builds the panel on which a user picks what a statement of account covers, and turns its
 * controls back into values for the caller. The chosen radio button is the one source of the
 * option. The tick on the date picker is derived from it, both on a click and whenever PrintFrom
 * is called. AllowCurrentOnly narrows the panel for good, since nothing here adds the removed
 * choices again.
 */
#include "fr_RPTStatement.h"
#include "core/controls/un_RadioGroup.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>

TfrRPTStatement::TfrRPTStatement(QWidget* AOwner) : TfrRPTProperties(AOwner)
{
    setObjectName(QStringLiteral("frRPTStatement"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    rgStatementType = new TRadioGroup(this);
    rgStatementType->setObjectName(QStringLiteral("rgStatementType"));
    rgStatementType->setTitle(QStringLiteral("Statement Type"));
    rgStatementType->Items().Add(QStringLiteral("Print current transactions only"));
    rgStatementType->Items().Add(QStringLiteral("Print from a date"));
    rgStatementType->Items().Add(QStringLiteral("Print all transactions"));
    rgStatementType->ItemsChanged();
    rgStatementType->SetItemIndex(0);
    dtpFrom = new ui::NullDateTimePicker(this);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpFrom->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dtpFrom->SetShowCheckBox(true);
    dtpFrom->SetChecked(false);
    chkExcludeBankDepositSlip = new QCheckBox(QStringLiteral("Exclude Bank Deposit Slip"), this);
    chkExcludeBankDepositSlip->setObjectName(QStringLiteral("chkExcludeBankDepositSlip"));
    grid->addWidget(rgStatementType, 0, 0, 2, 1);
    grid->addWidget(dtpFrom, 0, 1);
    grid->addWidget(chkExcludeBankDepositSlip, 2, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    // QButtonGroup emits idClicked for a click but not for setChecked, so a choice made in code
    // may not pass through here; PrintFrom sets the tick again in any case.
    ui::Connect(rgStatementType->ButtonGroup(), &QButtonGroup::idClicked, this, [this] { rgStatementTypeClick(); });
}

TfrRPTStatement::~TfrRPTStatement() = default;

TOrvoStatementOption TfrRPTStatement::GetStatementOption() const
{
    switch (rgStatementType->ItemIndex()) {
    case 1: return TOrvoStatementOption::soPrintFrom;
    case 2: return TOrvoStatementOption::soPrintAll;
    // Index 0 lands here, and so does an index that matches no item, so an option is returned even
    // with nothing selected.
    default: return TOrvoStatementOption::soPrintCurrent;
    }
}

INullDateTimePtr TfrRPTStatement::PrintFrom()
{
    // Made on the first call and shared by later ones, so callers hold the same object over the
    // one picker.
    if (!FPrintFrom)
        FPrintFrom = std::make_shared<TElDTPNullDateTime>(dtpFrom);
    dtpFrom->SetChecked(GetStatementOption() == TOrvoStatementOption::soPrintFrom);
    return FPrintFrom;
}

void TfrRPTStatement::rgStatementTypeClick()
{
    dtpFrom->SetChecked(GetStatementOption() == TOrvoStatementOption::soPrintFrom);
}

bool TfrRPTStatement::GetExcludeBankDepositSlip() const { return chkExcludeBankDepositSlip->isChecked(); }
void TfrRPTStatement::SetExcludeBankDepositSlip(bool Value) { chkExcludeBankDepositSlip->setChecked(Value); }

void TfrRPTStatement::AllowCurrentOnly()
{
    // Deleting index 1 moves the next item into its place: of three items, the first pass removes
    // "Print from a date", the second "Print all transactions".
    while (rgStatementType->Items().Count() > 1)
        rgStatementType->Items().Delete(1);
    rgStatementType->ItemsChanged();
    rgStatementType->SetItemIndex(0);
    dtpFrom->setVisible(false);
    rgStatementType->setEnabled(false);
}
