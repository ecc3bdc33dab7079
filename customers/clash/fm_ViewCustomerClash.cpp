/*
 * Lists customers whose names clash with a candidate name and turns the user's answer into a modal
 * result. Execute has the data module fill the clash list from the name and customer ID set
 * beforehand, copies that list into the tree and returns the tree's row count. While painting, the
 * row delegate asks the form for a colour, which the form looks up in the same list by row number,
 * so the tree's rows must keep the list's order.
 */
#include "fm_ViewCustomerClash.h"
#include "core/domain/un_Exceptions.h"
#include "core/types/un_Types.h"
#include "customers/front/un_OrvoCustomers.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QShowEvent>
#include "platform/ui/ui_ItemViews.h"
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Draws each row's text in the colour its clash item asks for.
class TClashRowDelegate : public ui::TextCellDelegate {
public:
    TClashRowDelegate(const TfmViewCustomerClash& AForm, QObject* AParent) : ui::TextCellDelegate(AParent), FForm(AForm) {}

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        // The base call fills the option from the model first; colours set before it could be
        // overwritten.
        QStyledItemDelegate::initStyleOption(Option, Index);
        const QColor colour = FForm.lvCustClashCustomDrawItem(Index.row());
        Option->palette.setColor(QPalette::Text, colour);
        // The highlighted text gets the colour too, so a selected row keeps it.
        Option->palette.setColor(QPalette::HighlightedText, colour);
    }

private:
    const TfmViewCustomerClash& FForm;
};

QToolButton* ClashButton(QToolBar* Bar, QAction* Action)
{
    Bar->addAction(Action);
    // The tool bar creates the button itself when the action is added, so it can be fetched only
    // afterwards. The result is null if the bar's widget is not a QToolButton.
    auto* button = qobject_cast<QToolButton*>(Bar->widgetForAction(Action));
    if (button)
        button->setFixedHeight(36);
    return button;
}

} // namespace

TfmViewCustomerClash::TfmViewCustomerClash(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmViewCustomerClash"));
    setWindowTitle(QStringLiteral("Customer Clash"));
    resize(760, 420);

    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    secActSTOP = NewSecureAction(ActionList1, "secActSTOP", QStringLiteral("Sto&p"), QStringLiteral("Do not ignore clashes and close form"),
                                 [this] { SetModalResult(ui::ModalResult::mrCancel); });
    secActIGNORE = NewSecureAction(ActionList1, "secActIGNORE", QStringLiteral("&Ignore"), QStringLiteral("Ignore clashes and close form"),
                                   [this] { SetModalResult(ui::ModalResult::mrOk); });
    // Esc means "carry on", not the dialog's usual cancel.
    secActIGNORE->setShortcut(QKeySequence(Qt::Key_Escape));
    secActIGNORE->setShortcutContext(Qt::WindowShortcut);
    // A window-wide shortcut needs its action on a widget of that window; on the form itself, Esc
    // works whichever control has the focus.
    addAction(secActIGNORE);

    ResourceHelper::LoadImagelistFromBitmapResources(ImageList, {QStringLiteral("Stop"), QStringLiteral("Ignore")});
    // The icon numbers follow the order of the names loaded above: 0 is "Stop", 1 is "Ignore".
    secActSTOP->setIcon(ImageList.Icon(0));
    secActIGNORE->setIcon(ImageList.Icon(1));

    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    ClashButton(tbMain, secActSTOP);
    tbMain->addSeparator();
    ClashButton(tbMain, secActIGNORE);

    using namespace ui::layout;
    Column{tbMain,
           Memo{&Memo1, "Memo1"}
               .ReadOnly()
               .Text(QStringLiteral("Below are a list of customers who are probable clashes with the customer you're \n"
                                    "attempting to add.\n"
                                    "\n"
                                    "Click on the \"Ignore\" button if you want to ignore the clash, otherwise click on the \n"
                                    "\"Stop\" button."))
               .Setup([](QPlainTextEdit& Memo) { Memo.setMaximumHeight(Memo.fontMetrics().lineSpacing() * 6 + 12); }),
           Widget{&lvCustClash, "lvCustClash"}
               .Setup([this](QTreeWidget& List) {
                   List.setHeaderLabels({QStringLiteral("A/c No"), QStringLiteral("A/c Name"), QStringLiteral("A/c Owner Name"),
                                         QStringLiteral("Office"), QStringLiteral("A/c Status"), QStringLiteral("Date of contact")});
                   List.setRootIsDecorated(false);
                   List.setSelectionBehavior(QAbstractItemView::SelectRows);
                   List.setEditTriggers(QAbstractItemView::NoEditTriggers);
                   List.setItemDelegate(new TClashRowDelegate(*this, &List));
               })
               .Grow(1)}
        .AttachTo(this);
}

TfmViewCustomerClash::~TfmViewCustomerClash()
{
    // The list type is only forward declared in the header, so the destructor has to be defined
    // where the type is complete.
    FClashList.reset();
}

TOrvoCustClashList& TfmViewCustomerClash::ClashList()
{
    if (!FClashList)
        FClashList = std::make_unique<TOrvoCustClashList>();
    return *FClashList;
}

int TfmViewCustomerClash::Execute()
{
    if (!FDM)
        throw EOrvoException(QStringLiteral("TfmCustomerClash: DataModule not set."));
    FDM->GetCustClashList(ClashList(), FAcctName, FCustID);
    ClashList().AssignTo(*lvCustClash);
    return lvCustClash->topLevelItemCount();
}

QColor TfmViewCustomerClash::lvCustClashCustomDrawItem(int Row) const
{
    // Rows can be painted before the first search, when there is no list yet. This const method
    // does not create one; it falls back to black.
    if (!FClashList || Row < 0 || Row >= FClashList->Count())
        return Qt::black;
    const auto* clash = dynamic_cast<const TOrvoCustClash*>(FClashList->GetItem(Row));
    // An item of another type, or one without a valid colour, is drawn in black as well.
    if (!clash || !clash->GetCustColour().isValid())
        return Qt::black;
    return clash->GetCustColour();
}

void TfmViewCustomerClash::showEvent(QShowEvent* event)
{
    TfmBasic::showEvent(event);
    // With the focus on the list, the arrow keys move through the clashes at once.
    lvCustClash->setFocus();
}

void TfmViewCustomerClash::closeEvent(QCloseEvent* event)
{
    TfmBasic::closeEvent(event);
    // Qt looks at WA_DeleteOnClose after the close event has been handled, so clearing it last
    // turns the close into a hide. TfmCustomer relies on this: it keeps one view and shows it
    // again for later names.
    setAttribute(Qt::WA_DeleteOnClose, false);
}
