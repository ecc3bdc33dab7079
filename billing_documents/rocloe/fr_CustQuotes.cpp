/*
 * Lists a customer's quotes in a tree and prints the selected ones. DoLoadData turns the rows of a
 * stored procedure into grid rows whose tag is the quote id; the selection methods read those tags
 * back, and secaEditExecute feeds them one at a time to a single report. The View action follows
 * the selection, so it is enabled only while a row is selected. TfrCustQuotesTab wraps the frame
 * and passes it the tab's customer.
 */
#include "fr_CustQuotes.h"
#include "rpt_RocLoeQuote.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QToolBar>

namespace {

// A null date gives an empty cell instead of a formatted zero date.
QString QuoteCellDate(const db::Field& F, const char* Mask)
{
    return F.IsNull() ? QString() : rtl::FormatDateTime(QString::fromLatin1(Mask), F.AsDateTime());
}

} // namespace

TfrCustQuotes::TfrCustQuotes(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    using namespace ui::layout;
    QWidget* top = new QWidget(this);
    QToolBar* bar = nullptr;
    Row{Widget{&bar, "tbQuotes"}, Form{{"Preview Format:", Combo<QComboBox>{&cbPreviewFormat, "cbPreviewFormat"}}}, Stretch{}}
        .Margins(0)
        .AttachTo(top);
    // The toolbar goes in at index 0, above what the base frame has already laid out. The cast
    // relies on the base frame's layout being a box layout.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, top);
    // The entries must stay in the order of TPreviewFormat, because the combo's index is compared
    // directly with pfPDF and pfXlsxData.
    cbPreviewFormat->addItems({QStringLiteral("PDF"), QStringLiteral("XLSX - Data only"), QStringLiteral("XLSX - Formatted")});
    cbPreviewFormat->setCurrentIndex(pfPDF);
    secaEdit = TfmBasic::NewSecureAction(this, "secaEdit", QStringLiteral("View"), {}, [this] { secaEditExecute(); });
    bar->addAction(secaEdit);
    secaEdit->SetEnabled(false);

    const struct {
        const char* Caption;
        Qt::Alignment Align;
    } cols[] = {{"Quote No", Qt::AlignLeft},       {"Service", Qt::AlignLeft},     {"Description", Qt::AlignLeft},
                {"Date & Time entered", Qt::AlignLeft}, {"Quote Date", Qt::AlignLeft}, {"Expiry Date", Qt::AlignLeft},
                {"Amount", Qt::AlignRight},        {"VAT", Qt::AlignRight},        {"Total", Qt::AlignRight}};
    // Columns are added in table order, and DoLoadData addresses them by TColumn. A column
    // inserted in one place but not the other would shift the values under the wrong captions.
    for (const auto& c : cols) {
        ui::GridColumn def;
        def.Caption = QString::fromLatin1(c.Caption);
        def.Alignment = c.Align | Qt::AlignVCenter;
        AnElXTree->AddColumn(def);
    }
    AnElXTree->setRootIsDecorated(false);
    AnElXTree->SetMultiSelect(true);
    AnElXTree->OnSelectionChanged = [this] { secaEdit->SetEnabled(GetSelectedQuoteID() != -1); };
    // A double-click goes through the action, the same path as the toolbar button, rather than
    // calling secaEditExecute directly.
    AnElXTree->OnDblClick = [this](ui::GridRow*, int) { secaEdit->Execute(); };
}

TfrCustQuotes::~TfrCustQuotes() = default;

void TfrCustQuotes::DoLoadData()
{
    ClearAllItems();
    // The callback handles one record per call and adds one grid row for it.
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewCustQuotes @custID = :custID"), {GetIdentity()}, [this](db::DataSet& ds) {
        const auto f = [&](const char* Name) -> const db::Field& { return ds.FieldByName(QString::fromLatin1(Name)); };
        const auto money = [&](const char* Name) { return rtl::FormatCurr(QStringLiteral("#,##0.00"), f(Name).AsCurrency()); };
        {
            ui::GridRow* row = AnElXTree->AddRow();
            // The tag is the database id, not the visible quote number; View prints by this id.
            row->SetTag(f("id").AsInteger());
            bool number = false;
            const qint64 no = f("QuoteNo").AsString().trimmed().toLongLong(&number);
            // A numeric quote number is padded to five digits: "42" shows as "00042", while
            // "123456" keeps its six digits. Text that does not parse as a number, such as "Q42"
            // or an empty string, is shown unchanged.
            row->SetCellText(colQuoteNo, number ? QStringLiteral("%1").arg(no, 5, 10, QLatin1Char('0')) : f("QuoteNo").AsString());
            row->SetCellText(colService, f("Service").AsString());
            row->SetCellText(colDescription, f("Description").AsString());
            row->SetCellText(colTimeStamped, QuoteCellDate(f("TimeStamped"), "yyyy/mm/dd hh:nn:ss"));
            row->SetCellText(colQuoteDate, QuoteCellDate(f("QuoteDate"), "yyyy/mm/dd"));
            row->SetCellText(colExpiryDate, QuoteCellDate(f("ExpiryDate"), "yyyy/mm/dd"));
            row->SetCellText(colAmount, money("Amount"));
            row->SetCellText(colVAT, money("VAT"));
            row->SetCellText(colTotal, money("Total"));
        }
    });
    AnElXTree->FullExpand();
    // The rows were just replaced, so the action's state is worked out again here rather than left
    // to a selection event.
    secaEdit->SetEnabled(GetSelectedQuoteID() != -1);
}

int TfrCustQuotes::GetSelectedQuoteID() const
{
    ui::GridRow* row = AnElXTree->Selected();
    return row ? row->Tag() : -1;
}

int TfrCustQuotes::GetSelectedQuoteIDs(QList<int>& IDs) const
{
    // The caller's list is emptied first, so the count returned covers this selection alone.
    IDs.clear();
    for (ui::GridRow* row : AnElXTree->SelectedRows())
        IDs << row->Tag();
    return int(IDs.size());
}

void TfrCustQuotes::secaEditExecute()
{
    QList<int> ids;
    if (GetSelectedQuoteIDs(ids) == 0)
        return;
    // Replacing the report destroys the previous one together with its open previews. The new one
    // is kept in a member because its own previews must outlive this method.
    FReport.reset(TfmBasic::Create<TrptRocLoeQuote>());
    FReport->SetCustomerID(GetIdentity());
    const int format = cbPreviewFormat->currentIndex();
    // Only the two XLSX formats redirect the report to a file; for PDF the report keeps its
    // default destination.
    if (format != pfPDF) {
        FReport->Destination = TOrvoReportDestination::rdFile;
        FReport->fileFormat = format == pfXlsxData ? TOrvoReportFileFormat::ffXSLData : TOrvoReportFileFormat::ffXSLReport;
    }
    for (int id : ids) {
        FReport->SetQuoteID(id);
        // SetQuoteID marks the report as not loaded, so each Print fetches its own quote. FileName
        // is rebuilt while printing and must be read after Print.
        FReport->Print();
        if (format != pfPDF)
            TShellOpen::OpenURL(FReport->FileName);
    }
}

TfrCustQuotesTab::TfrCustQuotesTab(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    frQuotes = TfrBasic::Create<TfrCustQuotes>();
    using namespace ui::layout;
    Column{frQuotes}.Margins(0).AttachTo(this);
}

void TfrCustQuotesTab::Load() { frQuotes->LoadData(GetCustID()); }

void TfrCustQuotesTab::Clear() { frQuotes->ClearAllItems(); }
