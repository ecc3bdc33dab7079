/*
 * Gives the send dialogs' base an empty window title, whether free-standing or embedded.
 */
#include "fm_BasicCustDetail.h"

TfmBasicCustDetail::TfmBasicCustDetail(QWidget* AOwner) : TfmBasic(AOwner)
{
    setWindowTitle(QString());
}

TfmBasicCustDetail::TfmBasicCustDetail(QWidget* AOwner, QWidget* AParent) : TfmBasic(AOwner, AParent)
{
    setWindowTitle(QString());
}
