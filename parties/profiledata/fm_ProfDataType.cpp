#include "fm_ProfDataType.h"
#include "core/domain/un_CopyProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/trees/un_OrvoEltreeUtils.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int ProfDataTypeNameMaxLen = 50;

QCheckBox* ProfDataTypeCheck(const QString& Caption, const char* Name, QWidget* Parent, bool TextOnLeft)
{
    auto* box = new QCheckBox(Caption, Parent);
    box->setObjectName(QString::fromLatin1(Name));
    if (TextOnLeft)
        box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

} // namespace

TfmProfDataType::TfmProfDataType(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmProfDataType"));
    setWindowTitle(QStringLiteral("Profile Data Type"));

    auto* pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    edName = new QLineEdit(pnlTop);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(ProfDataTypeNameMaxLen);
    edName->setMinimumWidth(220);
    cboBaseDataType = new QComboBox(pnlTop);
    cboBaseDataType->setObjectName(QStringLiteral("cboBaseDataType"));
    cboBaseDataType->setEditable(false);
    chkAllowMultiple = ProfDataTypeCheck(QStringLiteral("Allow Multiple ?"), "chkAllowMultiple", pnlTop, true);
    chkAllowNull = ProfDataTypeCheck(QStringLiteral("Allow Blank ?"), "chkAllowNull", pnlTop, true);
    gbxAplicableTo = new QGroupBox(QStringLiteral("Applicable To:"), pnlTop);
    gbxAplicableTo->setObjectName(QStringLiteral("gbxAplicableTo"));
    chkApllicCust = ProfDataTypeCheck(QStringLiteral("Customers ?"), "chkApllicCust", gbxAplicableTo, false);
    chkApllicCust->setChecked(true);
    chkApllicContact = ProfDataTypeCheck(QStringLiteral("Contacts ?"), "chkApllicContact", gbxAplicableTo, false);
    auto* applicLayout = new QHBoxLayout(gbxAplicableTo);
    applicLayout->addWidget(chkApllicCust);
    applicLayout->addWidget(chkApllicContact);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), edName);
    form->addRow(QStringLiteral("Base Data Type:"), cboBaseDataType);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkAllowMultiple);
    flags->addWidget(chkAllowNull);
    flags->addStretch(1);
    auto* top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(4, 4, 4, 4);
    top->addLayout(form);
    top->addLayout(flags);
    top->addWidget(gbxAplicableTo);
    MainLayout()->addWidget(pnlTop);

    pcTypeProps = new QTabWidget(this);
    pcTypeProps->setObjectName(QStringLiteral("pcTypeProps"));
    pcTypeProps->tabBar()->hide();
    tsSimple = new QWidget;
    tsSimple->setObjectName(QStringLiteral("tsSimple"));
    tsRecurringDate = new QWidget;
    tsRecurringDate->setObjectName(QStringLiteral("tsRecurringDate"));
    cboFrequency = new QComboBox(tsRecurringDate);
    cboFrequency->setObjectName(QStringLiteral("cboFrequency"));
    cboFrequency->addItems({QStringLiteral("Yearly"), QStringLiteral("Monthly"), QStringLiteral("Weekly")});
    auto* recurring = new QFormLayout(tsRecurringDate);
    recurring->addRow(QStringLiteral("Frequency:"), cboFrequency);
    recurring->addRow(new QLabel(QStringLiteral("Not implemented yet"), tsRecurringDate));
    tsListItems = new QWidget;
    tsListItems->setObjectName(QStringLiteral("tsListItems"));
    eltListItems = new ui::TreeControl(tsListItems);
    eltListItems->setObjectName(QStringLiteral("eltListItems"));
    eltListItems->SetShowHeader(false);
    auto* listLayout = new QVBoxLayout(tsListItems);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(eltListItems);
    pcTypeProps->addTab(tsSimple, QString());
    pcTypeProps->addTab(tsRecurringDate, QString());
    pcTypeProps->addTab(tsListItems, QString());
    pcTypeProps->setVisible(false);
    MainLayout()->addWidget(pcTypeProps, 1);

    actSave->SetSecurityID(122);
    actSave->SetEnabled(false);
    actInsertListItem = new TSecureAction(QStringLiteral("&Insert"), ActionList1);
    actInsertListItem->setObjectName(QStringLiteral("actInsertListItem"));
    actInsertListItem->setProperty("Category", QStringLiteral("Prof List Items"));
    actInsertListItem->OnExecute = [this](TSecureAction&) { InsertListItem(); };
    actEditListItem = new TSecureAction(QStringLiteral("&Edit"), ActionList1);
    actEditListItem->setObjectName(QStringLiteral("actEditListItem"));
    actEditListItem->setProperty("Category", QStringLiteral("Prof List Items"));
    actEditListItem->OnExecute = [this](TSecureAction&) { EditListItem(); };
    pmListItems = new QMenu(this);
    pmListItems->setObjectName(QStringLiteral("pmListItems"));
    pmListItems->addAction(actInsertListItem);
    pmListItems->addAction(actEditListItem);
    eltListItems->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eltListItems, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { pmListItems->popup(eltListItems->viewport()->mapToGlobal(Pos)); });
    eltListItems->OnDblClick = [this](ui::TreeItem*, int) { actEditListItem->Execute(); };

    connect(edName, &QLineEdit::textChanged, this, [this] { UpdateSaveEnabled(); });
    connect(cboBaseDataType, &QComboBox::currentIndexChanged, this, [this] {
        ShowTypePage();
        UpdateSaveEnabled();
    });
    // A type always applies to persons, customers or both.
    connect(chkApllicCust, &QCheckBox::clicked, this, [this](bool Checked) {
        if (!Checked)
            chkApllicContact->setChecked(true);
    });
    connect(chkApllicContact, &QCheckBox::clicked, this, [this](bool Checked) {
        if (!Checked)
            chkApllicCust->setChecked(true);
    });
}

TfmProfDataType::~TfmProfDataType()
{
    eltListItems->OnDblClick = nullptr;
}

void TfmProfDataType::AfterConstruction()
{
    TfmBasicDBEdit::AfterConstruction();
    ResourceHelper::AddImageListFromBitmapResources(ilListItems, QStringLiteral("Edit"));
    ResourceHelper::AddImageListFromBitmapResources(ilListItems, QStringLiteral("New"));
    QList<QIcon> icons;
    for (int i = 0; i < ilListItems.Count(); ++i)
        icons << ilListItems.Icon(i);
    eltListItems->SetImages(icons);
}

TfmBasicDBEditDef TfmProfDataType::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoProfileDataTypes>(), IOrvoProfileDataType::IID};
}

TOrvoProfileDataTypes& TfmProfDataType::Front() { return *static_cast<TOrvoProfileDataTypes*>(DataModule()); }

void TfmProfDataType::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoProfileDataType*>(&Src))
        CopyOrvoProfileDataType(*src, *this);
}

void TfmProfDataType::DoDataModeAction()
{
    {
        const QSignalBlocker blocker(cboBaseDataType);
        cboBaseDataType->clear();
        rtl::TStringList types;
        Front().GetBaseTypes(types);
        for (int i = 0; i < types.Count(); ++i)
            cboBaseDataType->addItem(types.Strings(i), int(types.Objects(i)));
        cboBaseDataType->setCurrentIndex(-1);
    }
    ShowTypePage();
    UpdateSaveEnabled();
    TfmBasicDBEdit::DoDataModeAction();
    // A new type starts as one for customers, as the box is ticked by
    // default; a type applying to neither would be offered nowhere.
    if (!chkApllicCust->isChecked() && !chkApllicContact->isChecked())
        chkApllicCust->setChecked(true);
}

bool TfmProfDataType::GetAllowMultiple() const { return chkAllowMultiple->isChecked(); }
void TfmProfDataType::SetAllowMultiple(bool Value) { chkAllowMultiple->setChecked(Value); }
bool TfmProfDataType::GetAllowNull() const { return chkAllowNull->isChecked(); }
void TfmProfDataType::SetAllowNull(bool Value) { chkAllowNull->setChecked(Value); }
bool TfmProfDataType::GetApplicContact() const { return chkApllicContact->isChecked(); }
void TfmProfDataType::SetApplicContact(bool Value) { chkApllicContact->setChecked(Value); }
bool TfmProfDataType::GetApplicCust() const { return chkApllicCust->isChecked(); }
void TfmProfDataType::SetApplicCust(bool Value) { chkApllicCust->setChecked(Value); }

int TfmProfDataType::GetBaseTypeID() const
{
    return cboBaseDataType->currentIndex() < 0 ? -1 : cboBaseDataType->currentData().toInt();
}

void TfmProfDataType::SetBaseTypeID(int Value)
{
    {
        const QSignalBlocker blocker(cboBaseDataType);
        cboBaseDataType->setCurrentIndex(cboBaseDataType->findData(Value));
    }
    ShowTypePage();
    UpdateSaveEnabled();
}

QString TfmProfDataType::GetName() const { return edName->text(); }
void TfmProfDataType::Set_Name(const QString& Value) { edName->setText(Value); }

IOwnedItemListPtr TfmProfDataType::GetProfListItems() const
{
    if (!FProfListItems)
        FProfListItems = std::make_shared<TElTreeItemIDStringList>(eltListItems, false, 0,
                                                                   TElTreeItemIDString::ClassOf<TElTreeItemIDStringWithSubItems>());
    return FProfListItems;
}

void TfmProfDataType::SetProfListItems(const IOwnedItemListPtr& Value)
{
    const IOwnedItemListPtr own = GetProfListItems();
    if (!Value || Value == own) {
        if (!Value)
            own->Clear();
        return;
    }
    CopyIDStringWithSubItemsList(Value, own);
}

int TfmProfDataType::DataListItemID() const
{
    ui::TreeItem* item = eltListItems->Selected();
    if (!item)
        return -1;
    if (const auto bound = std::dynamic_pointer_cast<IIdentity>(ElTreeItemDataInterface(item)))
        return bound->getId();
    return int(item->Data());
}

QWidget* TfmProfDataType::ActivePage() const { return pcTypeProps->isVisibleTo(this) ? pcTypeProps->currentWidget() : nullptr; }

void TfmProfDataType::ShowTypePage()
{
    Front().SetViewedDataListID(-1);
    const TOrvoProfBaseDataType type = ProfBaseDataTypeOf(GetBaseTypeID());
    switch (type) {
    case TOrvoProfBaseDataType::pdtNone:
        pcTypeProps->setVisible(false);
        return;
    case TOrvoProfBaseDataType::pdtLogical:
    case TOrvoProfBaseDataType::pdtNumber:
    case TOrvoProfBaseDataType::pdtText:
    case TOrvoProfBaseDataType::pdtDate:
        pcTypeProps->setCurrentWidget(tsSimple);
        break;
    case TOrvoProfBaseDataType::pdtRecurringDate:
        pcTypeProps->setCurrentWidget(tsRecurringDate);
        break;
    case TOrvoProfBaseDataType::pdtList: {
        rtl::TStringList items;
        Front().GetProfDataListItems(GetID(), items);
        const IOwnedItemListPtr list = GetProfListItems();
        eltListItems->BeginUpdate();
        try {
            list->Clear();
            // Through the bound list, so that the items keep their IDs when
            // the form is copied into the type.
            for (int i = 0; i < items.Count(); ++i) {
                const auto item = IntfCast<IIDStringWithSubItems>(list->Add());
                item->setId(int(items.Objects(i)));
                item->setDescription(items.Strings(i));
                IntfCast<IElTreeItemProp>(item)->GetElTreeItem()->SetData(items.Objects(i));
            }
        } catch (...) {
            eltListItems->EndUpdate();
            throw;
        }
        eltListItems->EndUpdate();
        pcTypeProps->setCurrentWidget(tsListItems);
        break;
    }
    default:
        // pdtNameAndEmail keeps whatever page is shown.
        return;
    }
    pcTypeProps->setVisible(true);
}

void TfmProfDataType::UpdateSaveEnabled()
{
    actSave->SetEnabled(!edName->text().trimmed().isEmpty() && ProfBaseDataTypeOf(GetBaseTypeID()) != TOrvoProfBaseDataType::pdtNone);
}

void TfmProfDataType::InsertListItem()
{
    QString name;
    if (!fn::InputQueryMaxLen(QStringLiteral("Add List Item"), QStringLiteral("Name"), ProfDataTypeNameMaxLen, name))
        return;
    const auto item = IntfCast<IIDStringWithSubItems>(GetProfListItems()->Add());
    item->setId(-1);
    item->setDescription(name);
}

void TfmProfDataType::EditListItem()
{
    ui::TreeItem* item = eltListItems->Selected();
    if (!item)
        return;
    QString name = item->Text();
    if (!fn::InputQueryMaxLen(QStringLiteral("Edit List Item"), QStringLiteral("Name"), ProfDataTypeNameMaxLen, name))
        return;
    item->SetImageIndex(1);
    item->SetText(name);
}
