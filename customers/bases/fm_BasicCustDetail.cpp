#include "fm_BasicCustDetail.h"

TfmBasicCustDetail::TfmBasicCustDetail(QWidget* AOwner) : TfmBasic(AOwner)
{
    setWindowTitle(QString());
}
