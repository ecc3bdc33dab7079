/*
 * Bills or quotes a customer's remainder of contract and loss of equipment. Setting the customer
 * loads the header fields, the billing status and both item frames, and the status decides whether
 * those frames can be used. Execute and Generate Quote each gather the two frames' items into one
 * request XML and pass it to a data module. Quoting then prints every returned quote to PDF, zips
 * the files and saves the zip as a customer attachment. Both close the window and call
 * RefreshWorkbench if it is set.
 */
#include "fm_LoeAndRoc.h"
#include "fm_ViewQueuedInvoices.h"
#include "fr_CustQuotes.h"
#include "rpt_RocLoeQuote.h"
#include "billing/rocloe/dm_LoeAndRoc.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "core/system/un_TempFileDeleter.h"
#include "customers/attachments/un_CustAttachments.h"
#include "billing/rocloe/fr_CustLOE.h"
#include "billing/rocloe/fr_CustROC.h"
#include "contracts/billingview/fr_ContractDisconBillingStatus.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Shown in the top panel once billing is done, and again as the start of the confirmation question
// in Execute.
const QString LoeRocWarning = QStringLiteral(
    "Warning! \n Please note that based on your selection, contract/s may be disconnected, remainder of contract billed, stock moved "
    "to write-off, account disconnected and invoices generated for Remainder of Contract and/or Loss of Equipment.\nPlease check and "
    "make 100% sure that you do NOT generate duplicated ROC and LOE billing!");

// Holds the temp-file deleter off for a quote run, and restores it however the run ends.
class TQuoteDeleterPause {
public:
    // Remembers the state it found, so a pause that was already on stays on after the run.
    TQuoteDeleterPause() : FWas(GetTempFileDeleter().GetPauseDelete()) { GetTempFileDeleter().SetPauseDelete(true); }
    ~TQuoteDeleterPause() { GetTempFileDeleter().SetPauseDelete(FWas); }
    TQuoteDeleterPause(const TQuoteDeleterPause&) = delete;
    TQuoteDeleterPause& operator=(const TQuoteDeleterPause&) = delete;

private:
    bool FWas;
};

// Removes the quote PDFs it was given, whether the run succeeded or not.
class TQuoteFilesGuard {
public:
    ~TQuoteFilesGuard()
    {
        for (const QString& f : Files)
            QFile::remove(f);
    }
    QStringList Files;
};

} // namespace

TfmLoeAndRoc::TfmLoeAndRoc(QWidget* AOwner) : TfmUtilViewControlBar(AOwner)
{
    setWindowTitle(QStringLiteral("Loss of Equipment and Remainder Of Contract"));
    using namespace ui::layout;
    Column{Panel{&pnlTop, "pnlTop",
                 Row{Form{{"Account No:", Edit{&edtAcctNo, "edtAcctNo"}.ReadOnly()},
                          {"Registered Business Name:", Edit{&edtAcctName, "edtAcctName"}.ReadOnly()}},
                     Form{{"Consumer Type:", Edit{&edtConsumerType, "edtConsumerType"}.ReadOnly()},
                          {"Company Type:", Edit{&edtCompanyType, "edtCompanyType"}.ReadOnly()}},
                     Form{{Check{&chkCPA, "chkCPA", "CPA ?"}},
                          {"Contract Notice Period:", Spin<QSpinBox>{&ElSpeCtrNoticeDays, "ElSpeCtrNoticeDays"}}},
                     Stretch()},
                 // Under the fields, the width of the window: the warning runs to three lines.
                 Label{&lblWarning, "lblWarning", QString()}},
           Tabs{&pcMain, "pcMain", Tab{&tsROC, "tsROC", "Remainder Of Contract (ROC)", Column{}.Margins(0)},
                Tab{&tsLOE, "tsLOE", "Loss Of Equipment (LOE)", Column{}.Margins(0)},
                Tab{&tsTest, "tsTest", "Test / Debug",
                    Column{Row{Button{&btnViewQueuedInvoices, "btnViewQueuedInvoices", "View Queued Invoices"}, Stretch{}},
                           Tabs{&pcTest, "pcTest",
                                Tab{&tsGetXml, "tsGetXml", "Get XML",
                                    Column{Row{Button{&btnGetAsXml, "btnGetAsXml", "GetAsXml"}, Stretch{}}, Memo{&memXml, "memXml"}.ReadOnly()}},
                                Tab{&tsQuotes, "tsQuotes", "Quotes",
                                    Column{Row{Button{&btnGenerateQuote, "btnGenerateQuote", "Generate Quote"},
                                               Button{&btnViewQuotes, "btnViewQuotes", "View Quotes"}, Stretch{}}}.Margins(0)}}
                               .Grow(1)}}}}
        .Margins(0)
        .AddTo(MainLayout());
    lblWarning->setWordWrap(true);
    QPalette red = lblWarning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblWarning->setPalette(red);
    // One step of 60 spans the whole range, so the arrows jump straight between 30 and 90.
    ElSpeCtrNoticeDays->setRange(30, 90);
    ElSpeCtrNoticeDays->setSingleStep(60);
    ElSpeCtrNoticeDays->setValue(30);
    frROC = TfrBasic::Create<TfrCustROC>(tsROC);
    tsROC->layout()->addWidget(frROC);
    frLOE = TfrBasic::Create<TfrCustLOE>(tsLOE);
    tsLOE->layout()->addWidget(frLOE);
    pcMain->setCurrentWidget(tsROC);
    // The value was set before the frame existed and before the handler below was connected, so
    // the first notice period has to be passed on by hand.
    frROC->SetContractNoticeMonths(NoticeMonthsOfDays(ElSpeCtrNoticeDays->value()));
    ui::Connect(ElSpeCtrNoticeDays, &QSpinBox::valueChanged, this, [this](int Days) { frROC->SetContractNoticeMonths(NoticeMonthsOfDays(Days)); });
    // Reacts to the user's click only: setChecked does not emit clicked, which is why
    // LoadCustomerDetails sets the frame's CPA flag itself.
    ui::Connect(chkCPA, &QCheckBox::clicked, this, [this](bool On) { frROC->SetIsCPA(On); });
    ui::Connect(btnGetAsXml, &QPushButton::clicked, this, [this] { memXml->setPlainText(BuildRequestXml()); });
    if (const IOrvoPersistentObjectPtr user = OrvoGlobals().DBOrvo().getCurrentUser())
        FContactId = user->GetID();

    secaRefresh->setText(QStringLiteral("Reset"));
    secaRefresh->OnExecute = [this](TSecureAction&) { LoadEverything(); };
    secaExecute = NewSecureAction(ActionList1, "secaExecute", QStringLiteral("Execute"), {}, [this] { Execute(); });
    secaViewLoeRocTestTab = NewSecureAction(ActionList1, "secaViewLoeRocTestTab", QStringLiteral("View Queued Invoices"), {},
                                            ViewLoeRocTestTabSecurityID);
    secaGenerateQuote = NewSecureAction(ActionList1, "secaGenerateQuote", QStringLiteral("Generate Quote"), {}, GenerateQuoteSecurityID,
                                        [this] { GenerateQuote(); });
    tbMain->addAction(secaExecute);
    tbMain->addAction(secaGenerateQuote);
    ResourceHelper::AddActionImages(ImageList)(secaExecute, QStringLiteral("Go"));
    ResourceHelper::AddActionImages(ImageList)(secaGenerateQuote, QStringLiteral("Money"));
    ui::Connect(btnViewQueuedInvoices, &QPushButton::clicked, this, [this] { ViewQueuedInvoices(); });
    // Goes through the action, so the button and the toolbar entry run the same command.
    ui::Connect(btnGenerateQuote, &QPushButton::clicked, this, [this] { secaGenerateQuote->Execute(); });
    ui::Connect(btnViewQuotes, &QPushButton::clicked, this, [this] { ViewQuotes(); });
}

// The status frame is created on the first load, so this may delete null, which is harmless.
// Deleting a Qt child also takes it out of its parent, so pnlTop does not delete it again.
TfmLoeAndRoc::~TfmLoeAndRoc() { delete frBillingStatus; }

// Two separate permissions apply on top of the base's check: one shows the test tab, the other the
// quote action.
void TfmLoeAndRoc::CheckViewPerm()
{
    TfmUtilViewControlBar::CheckViewPerm();
    const bool test = fn::HasViewPermission(ViewLoeRocTestTabSecurityID);
    pcMain->setTabVisible(pcMain->indexOf(tsTest), test);
    secaGenerateQuote->setVisible(fn::HasViewPermission(GenerateQuoteSecurityID));
}

// Loads the customer and then empties the XML box, which may still show the previous customer's
// request.
void TfmLoeAndRoc::ClearAndLoad(int CustId)
{
    SetCustId(CustId);
    memXml->clear();
}

// Reloads even when the value is unchanged.
void TfmLoeAndRoc::SetCustId(int Value)
{
    FCustId = Value;
    LoadEverything();
}

// Fills the header fields and the defaults of both frames from one procedure. The date limits and
// the audit flag are reset before the query, so nothing of the previous customer's is carried
// over. A null ID column becomes -1 and a null date column an unset date object.
void TfmLoeAndRoc::LoadCustomerDetails()
{
    frROC->SetMinDisconDateTime(nullptr);
    frROC->SetMaxDisconDateTime(nullptr);
    FMustAuditXml = false;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetCustInfoForRemainderOfContractInvoicing @custID = :custID"), {FCustId},
                          [this](db::DataSet& ds) {
                              auto f = [&](const char* Name) -> const db::Field& { return ds.FieldByName(QString::fromLatin1(Name)); };
                              auto id = [&](const char* Name) { return f(Name).IsNull() ? -1 : f(Name).AsInteger(); };
                              auto date = [&](const char* Name) {
                                  INullDateTimePtr d = CreateNullDateTime();
                                  if (!f(Name).IsNull())
                                      d->SetDateTime(false, f(Name).AsDateTime());
                                  return d;
                              };
                              edtAcctNo->setText(f("AcctNo").AsString());
                              edtAcctName->setText(f("AcctName").AsString());
                              edtConsumerType->setText(f("CPAConsumerType").AsString());
                              edtCompanyType->setText(f("CompanyType").AsString());
                              frLOE->SetOfficeWriteOffCustId(id("WriteOffAcctCustID"));
                              frLOE->SetOfficeWriteAcctName(f("WriteOffAcct").AsString());
                              frLOE->ServicesLossOfEquipmentStockId = id("ServicesLossOfEquipmentStockId");
                              frLOE->ServicesLossOfEquipmentStockDescr = f("ServicesLossOfEquipmentContractStockDescr").AsString();
                              frLOE->SetReasonId(id("DefaultLoeReasonId"));
                              frROC->ServicesRemainderOfContractStockId = id("ServicesRemainderOfContractStockId");
                              frROC->ServicesRemainderOfContractStockDescr = f("ServicesRemainderOfContractStockDescr").AsString();
                              frROC->SetDisconDateTime(f("ContractDisconDefaultDT").AsDateTime());
                              // This minimum is provisional: LoadEverything replaces it with the
                              // billing status frame's date. The maximum below is not replaced
                              // there.
                              frROC->SetMinDisconDateTime(date("ContractDisconMinDT"));
                              frROC->SetMaxDisconDateTime(date("ContractDisconMaxDT"));
                              frROC->SetIsCPA(f("IsCPA").AsBoolean());
                              chkCPA->setChecked(f("IsCPA").AsBoolean());
                              // The column is optional. Without it the flag keeps the false set
                              // above and Execute skips the audit.
                              if (const db::Field* audit = ds.FindField(QStringLiteral("MustAuditXml")))
                                  FMustAuditXml = audit->AsBoolean();
                          });
}

// False as well while the status frame has not been created yet, that is, before the first load.
bool TfmLoeAndRoc::IsAfterBilling() const
{
    return frBillingStatus && frBillingStatus->GetbillingStatusId() == TBillingStatus::bsAfter;
}

// Reloads the whole window for FCustId. The order matters: customer details first, then the
// billing status, whose result sets the warning, the enabled state and the earliest disconnection
// date, and only then the two item frames.
void TfmLoeAndRoc::LoadEverything()
{
    LoadCustomerDetails();
    // Created once and reused by later loads; it goes in front of everything else in the top
    // panel.
    if (!frBillingStatus) {
        frBillingStatus = TfrBasic::Create<TfrContractDisconBillingStatus>(nullptr);
        frBillingStatus->setParent(pnlTop);
        static_cast<QBoxLayout*>(pnlTop->layout())->insertWidget(0, frBillingStatus);
    }
    TContractDisconnectableStatus::Load(*frBillingStatus, -1, FCustId, -1, frBillingStatus->GetAsOnDT());
    const bool after = IsAfterBilling();
    lblWarning->setText(after ? LoeRocWarning : RocLoeText::AfterBillingOnly);
    // Only the after-billing status opens the two frames and the CPA box; any other status greys
    // them out.
    for (QWidget* w : {static_cast<QWidget*>(frROC), static_cast<QWidget*>(frLOE), static_cast<QWidget*>(chkCPA)})
        w->setEnabled(after);
    // Has to follow LoadCustomerDetails, which would otherwise overwrite it with its own minimum.
    frROC->SetMinDisconDateTime(frBillingStatus->GetMinDisconDate());
    frROC->LoadData(FCustId);
    frLOE->LoadData(FCustId);
    // A different test from the frames' one: the action is off only while billing is in progress.
    // In other states Execute itself checks that there is something to process.
    secaExecute->setEnabled(frBillingStatus->GetbillingStatusId() != TBillingStatus::bsInProgress);
}

// Builds the request from the items of both frames, loss of equipment first. When a frame rejects
// its input, its tab is brought to the front and the exception passes on, so the user sees the
// message next to the fields concerned. With errors in both frames, only the loss of equipment one
// is reported. Nothing is stored here, so the Get XML button can call it just to show the text.
QString TfmLoeAndRoc::BuildRequestXml()
{
    TRocLoeRequest request;
    request.CustId = FCustId;
    request.ContactId = FContactId;
    try {
        request.Loe = frLOE->GetItemsRequest();
    } catch (const ELossOfEquipment&) {
        pcMain->setCurrentWidget(tsLOE);
        throw;
    }
    try {
        request.Roc = frROC->GetItemsRequest();
    } catch (const ERemainderOfContract&) {
        pcMain->setCurrentWidget(tsROC);
        throw;
    }
    return RocLoeRequestXml(request);
}

void TfmLoeAndRoc::Execute()
{
    if (!frROC->AnythingToProcess() && !frLOE->AnythingToProcess())
        throw ELoeRoc(RocLoeText::NothingToProcess);
    // Built before the question, so that invalid input is reported before the user is asked to
    // confirm.
    const QString xml = BuildRequestXml();
    if (ui::MessageDlg(LoeRocWarning + QStringLiteral("\nAre you sure you want to proceed?\""), ui::MsgDlgType::mtWarning, ui::mbYesNo)
        != ui::ModalResult::mrYes)
        return;
    {
        TdmLoeAndRoc dm;
        // The audit call gets the same XML and comes before processing. If it throws, nothing is
        // processed.
        if (FMustAuditXml)
            dm.AuditRocLoeRequest(xml, FContactId);
        dm.ProcessLoeAndRoc(xml);
    }
    // Reached only when processing did not throw; after an error or a No the window stays open
    // with its input.
    close();
    if (RefreshWorkbench)
        RefreshWorkbench();
}

// Takes the same path as Execute up to the XML, but asks no confirmation and has the data module
// return quote records instead of billing. The quotes have been processed before their documents
// are made, so an error while printing or zipping leaves the window open without undoing that call
// here.
void TfmLoeAndRoc::GenerateQuote()
{
    if (!frROC->AnythingToProcess() && !frLOE->AnythingToProcess())
        throw ELoeRoc(RocLoeText::NothingToQuote);
    const QString xml = BuildRequestXml();
    std::vector<TQuoteRecord> quotes;
    {
        TdmLoeAndRoc dm;
        quotes = dm.ProcessLoeAndRocQuote(xml);
    }
    GenerateQuoteAttachment(quotes);
    if (RefreshWorkbench)
        RefreshWorkbench();
    close();
}

// Prints each quote to its own PDF and saves one zip of them all as a customer attachment. It is
// all or nothing: if the second of three quotes fails, no zip is made, nothing is saved and the
// PDFs made so far are removed.
void TfmLoeAndRoc::GenerateQuoteAttachment(const std::vector<TQuoteRecord>& Quotes)
{
    if (Quotes.empty())
        return;
    // Declared before the file guard on purpose: locals are destroyed in reverse order, so the
    // PDFs are removed while the pause still holds, and only then is the deleter's old state
    // restored.
    TQuoteDeleterPause pause;
    TQuoteFilesGuard pdfs;
    auto attachment = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustAttachment>();
    attachment->SetCustID(FCustId);
    attachment->SetSubject(QuoteAttachmentSubject);
    attachment->SetTypeID(QuoteAttachmentTypeID);
    attachment->SetCompressTypeId(QuoteCompressTypeID);
    // A folder of this run alone: no other user or run can read or replace the zip.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw EOrvoException(QStringLiteral("No private temporary folder for the quotes: %1").arg(folder.errorString()));
    const QString zip = folder.filePath(QuoteZipName);
    for (const TQuoteRecord& q : Quotes) {
        // A fresh report for each quote, so FileName below belongs to this quote alone.
        std::unique_ptr<TrptRocLoeQuote> report(TfmBasic::Create<TrptRocLoeQuote>());
        report->SetCustomerID(FCustId);
        report->SetSilentExceptions(true);
        report->Destination = TOrvoReportDestination::rdFile;
        report->fileFormat = TOrvoReportFileFormat::ffPDF;
        report->SetQuoteID(q.QuoteId);
        try {
            report->Print();
        } catch (...) {
            // Print can fail after it has named its file; noting the name lets the guard remove a
            // partly written PDF.
            if (!report->FileName.isEmpty())
                pdfs.Files << report->FileName;
            throw;
        }
        // Noted before the check, so that an empty file is removed too. QFileInfo gives size 0 for
        // a file that does not exist, so the test also catches a missing PDF.
        pdfs.Files << report->FileName;
        if (report->FileName.isEmpty() || QFileInfo(report->FileName).size() == 0)
            throw EOrvoException(RocLoeText::EmptyFile);
    }
    // Runs after the loop, when every quote has a PDF with content.
    OrvoCompressionUtils::zipUpFiles(zip, pdfs.Files);
    attachment->SetFileName(zip);
    attachment->SetAttachmentSize(int(QFileInfo(zip).size()));
    attachment->SetOriginalFileName(zip);
    // Must run before the function returns, because QTemporaryDir then deletes its folder and the
    // zip in it.
    attachment->Save();
}

void TfmLoeAndRoc::ViewQueuedInvoices()
{
    std::unique_ptr<TfmViewCustQueuedInvoices> view(TfmBasic::Create<TfmViewCustQueuedInvoices>());
    view->Load(FCustId);
    view->ShowModal();
}

// Creates the quotes frame on first use and keeps it, but reloads it on each call, so quotes made
// since the last look and a change of customer both show.
void TfmLoeAndRoc::ViewQuotes()
{
    if (!frQuotes) {
        frQuotes = TfrBasic::Create<TfrCustQuotes>(tsQuotes);
        tsQuotes->layout()->addWidget(frQuotes);
    }
    pcTest->setCurrentWidget(tsQuotes);
    frQuotes->LoadData(FCustId);
}
