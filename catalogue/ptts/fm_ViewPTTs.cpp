/*
 * Sets up the shared lookup list for PTTs, with its columns, key field and TfmPTT as the editor,
 * and narrows the search to one column.
 */
#include "fm_ViewPTTs.h"
#include "fm_PTT.h"
#include "shell/base/un_SecureAction.h"

TfmViewPTTs::TfmViewPTTs(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View PTTs"), DataInterfaceClassOf<TOrvoPTTs>(), FormDBEditClassOf<TfmPTT>(), QStringLiteral("PTTID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 250}, {QStringLiteral("Country"), QStringLiteral("Country"), 200}},
                     QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewPTTs"));
    actEditRec->SetSecurityID(31);
    actInsertRec->SetSecurityID(31);
}

void TfmViewPTTs::InitSearchColumns()
{
    // Takes whichever column comes first in the constructor's list, so putting Country ahead of
    // Description would change what is searched.
    GetUseTheseSearchColumns() = QStringList{GetGridColumns().front().Title};
    TfmViewLookup::InitSearchColumns();
}
