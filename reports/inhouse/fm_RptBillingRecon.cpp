/*
 * A window wholly filled by one reconciliation frame, to which Execute is passed straight on.
 */
#include "fm_RptBillingRecon.h"
#include "fr_RptBillingRecon.h"
#include <QVBoxLayout>

TfmRptBillingRecon::TfmRptBillingRecon(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmRptBillingRecon"));
    setWindowTitle(QStringLiteral("Inbound CDR Recon"));
    frRptBillingRecon = TfrBasic::Create<TfrRptBillingRecon>(this);
    auto* l = new QVBoxLayout(this);
    // Without this the style's default margins would leave a border around the frame.
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(frRptBillingRecon);
}

void TfmRptBillingRecon::Execute() { frRptBillingRecon->Execute(); }
