/*
 * Shows the per-channel IMEI rows of one inventory item in a tree and lets the user edit them.
 * Load fills the tree from a result set, and from then on the tree itself holds the working data:
 * EditRow and ClearAll change cell texts, and Rows reads them back with the row id kept on each
 * tree item. Nothing here stores the edits, so a caller has to collect Rows() before the next
 * Load, which discards them.
 */
#include "fr_InventoryIMEIs.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace {
// Result columns of an item's IMEI rows.
constexpr int ColRowID = 0;
constexpr int ColChannel = 2;
constexpr int ColIMEI = 3;
constexpr int ColSIMserialNo = 4;
constexpr int ColMSISDN = 5;
constexpr int ColLastCdr = 6;
constexpr int ColStatus = 9;
constexpr int ColCdrAcctNo = 10;
// Tree columns after the channel.
constexpr int TreeIMEI = 1;
constexpr int TreeSIMserialNo = 2;
constexpr int TreeMSISDN = 3;

// The result set is indexed column first, then row. A missing column or one shorter than the row
// index gives an empty string, so a narrower result shows blank cells instead of reading out of
// range. Column must not be negative.
QString TextAt(const TResultset& Rs, int Column, int Row)
{
    return Column < Rs.size() && Row < Rs[Column].size() ? Rs[Column][Row].toString() : QString();
}
} // namespace

TfrInventoryIMEIs::TfrInventoryIMEIs(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frInventoryIMEIs"));
    secaEdit = TfmBasic::NewSecureAction(this, "secaEdit", QStringLiteral("Edit"), {}, EditSecurityID,
                                         [this] { EditRow(tvIMEIs->currentItem()); });
    actClearAll = TfmBasic::NewSecureAction(this, "actClearAll", QStringLiteral("&Clear All IMEIs!"), {}, [this] { ClearAll(); });
    using namespace ui::layout;
    Column{Widget<QTreeWidget>{&tvIMEIs, "tvIMEIs"}}.AttachTo(this);
    tvIMEIs->setHeaderLabels({QStringLiteral("CHNL"), QStringLiteral("IMEI"), QStringLiteral("SIM S/N"), QStringLiteral("MSISDN"),
                              QStringLiteral("Last CDR DT"), QStringLiteral("CDR AcctNo"), QStringLiteral("Status")});
    tvIMEIs->setRootIsDecorated(false);
    tvIMEIs->setContextMenuPolicy(Qt::ActionsContextMenu);
    tvIMEIs->addActions({secaEdit, actClearAll});
    // A double click does not pass through the action, so its enabled state is tested here;
    // without the test the dialog would open while Edit is disabled.
    ui::Connect(tvIMEIs, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Row) {
        if (secaEdit->isEnabled())
            EditRow(Row);
    });
    ui::Connect(tvIMEIs, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

void TfrInventoryIMEIs::Load(int InventoryID)
{
    FInventoryID = InventoryID;
    TResultset rs;
    TdmInventoryIMEIs().GetInventoryIMEIs(InventoryID, rs);
    tvIMEIs->setUpdatesEnabled(false);
    tvIMEIs->clear();
    // The first column's length sets the row count; a result without columns gives 0 rows and
    // leaves the tree empty.
    const int rows = rs.isEmpty() ? 0 : int(rs.front().size());
    for (int r = 0; r < rows; ++r) {
        // Texts follow the header order, not the result order: CDR account (result column 10)
        // comes before status (9).
        auto* row = new QTreeWidgetItem(
            QStringList{TextAt(rs, ColChannel, r), TextAt(rs, ColIMEI, r), TextAt(rs, ColSIMserialNo, r), TextAt(rs, ColMSISDN, r),
                        TextAt(rs, ColLastCdr, r), TextAt(rs, ColCdrAcctNo, r), TextAt(rs, ColStatus, r)});
        bool ok = false;
        const int id = TextAt(rs, ColRowID, r).toInt(&ok);
        // The row id travels as hidden data on tree column 0. An id text of "17" is kept as 17,
        // while an empty or non-numeric one becomes -1.
        row->setData(0, Qt::UserRole, ok ? id : -1);
        tvIMEIs->addTopLevelItem(row);
    }
    tvIMEIs->setUpdatesEnabled(true);
    // Needed even if no selection signal fired, because Clear All depends on the row count, not on
    // the current row.
    UpdateActions();
}

std::vector<TIMEIrec> TfrInventoryIMEIs::Rows() const
{
    std::vector<TIMEIrec> rows;
    for (int i = 0; i < tvIMEIs->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tvIMEIs->topLevelItem(i);
        rows.push_back({row->data(0, Qt::UserRole).toInt(), row->text(TreeIMEI), row->text(TreeSIMserialNo), row->text(TreeMSISDN)});
    }
    return rows;
}

int TfrInventoryIMEIs::IMEIcount() const { return tvIMEIs->topLevelItemCount(); }

void TfrInventoryIMEIs::UpdateActions()
{
    secaEdit->SetEnabled(tvIMEIs->currentItem() != nullptr);
    actClearAll->SetEnabled(tvIMEIs->topLevelItemCount() > 0);
}

void TfrInventoryIMEIs::EditRow(QTreeWidgetItem* Row)
{
    if (!Row)
        return;
    std::unique_ptr<TfmEditInventoryIMEI> dialog(TfmBasic::Create<TfmEditInventoryIMEI>());
    dialog->edtIMEI->setText(Row->text(TreeIMEI));
    dialog->edtSIMserialNo->setText(Row->text(TreeSIMserialNo));
    dialog->edtMSISDN->setText(Row->text(TreeMSISDN));
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Reached only on OK, so cancelling leaves the row as it was. The row id is untouched.
    Row->setText(TreeIMEI, dialog->edtIMEI->text());
    Row->setText(TreeSIMserialNo, dialog->edtSIMserialNo->text());
    Row->setText(TreeMSISDN, dialog->edtMSISDN->text());
}

void TfrInventoryIMEIs::ClearAll()
{
    if (ui::MessageDlg(QStringLiteral("Clear all IMEIs.\r\nAre you sure?"), ui::MsgDlgType::mtConfirmation, ui::mbYesNo)
        != ui::ModalResult::mrYes)
        return;
    // Blanks the cells but keeps the items and their ids, so IMEIcount() is unchanged and Rows()
    // returns each id with empty texts.
    for (int i = 0; i < tvIMEIs->topLevelItemCount(); ++i)
        for (int c = 0; c < tvIMEIs->columnCount(); ++c)
            tvIMEIs->topLevelItem(i)->setText(c, QString());
}

TfmEditInventoryIMEI::TfmEditInventoryIMEI(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmEditInventoryIMEI"));
    setWindowTitle(QStringLiteral("Inventory IMEI"));
    using namespace ui::layout;
    // Only the IMEI can be typed, up to 20 characters; the other two fields are read-only and
    // identify the row being edited.
    Column{Form{{"IMEI: ", Edit{&edtIMEI, "edtIMEI"}.MaxLength(20)},
                {"SIM S/N: ", Edit{&edtSIMserialNo, "edtSIMserialNo"}.ReadOnly()},
                {"MSISDN: ", Edit{&edtMSISDN, "edtMSISDN"}.ReadOnly()}},
           Row{Stretch(), Button{&btnOK, "btnOK", "OK", [this] { CloseWithResult(ui::ModalResult::mrOk); }}.Default(),
               Button{&btnCancel, "btnCancel", "Cancel", [this] { CloseWithResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
}
