/*
 * Holds a customer ID for the frame, stored before the virtual Load runs and reset to -1 after
 * construction.
 */
#include "fr_CustInfo.h"

TfrCustInfo::TfrCustInfo(QWidget* AOwner) : TfrBasic(AOwner) {}

void TfrCustInfo::SetCustID(int Value)
{
    FCustID = Value;
}

void TfrCustInfo::Load(int CustID)
{
    SetCustID(CustID);
    Load();
}

void TfrCustInfo::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    FCustID = -1;
}
