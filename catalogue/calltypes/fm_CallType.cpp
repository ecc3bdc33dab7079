/*
 * Builds the edit window for a call type: a description box and two lists filled from the
 * database. The getters and setters work directly on the controls, so the controls are the store
 * for the values. The constructor fills both lists, so their entries are in place before a setter
 * looks for an ID in them.
 */
#include "fm_CallType.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// (description, id) rows of an ID/description table; a null id carries -1.
void FillFromTable(QComboBox& Box, const QString& SQL)
{
    dbproc::QueryDatabase(SQL, [&](db::DataSet& ds) {
        Box.addItem(ds.FieldByName(QStringLiteral("description")).AsString(),
                    dbproc::GetDBIntFieldValue(ds.FieldByName(QStringLiteral("id"))));
    });
}

} // namespace

TfmCallType::TfmCallType(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCallType"));
    setWindowTitle(QStringLiteral("Call Type"));
    actSave->SetSecurityID(48);
    using namespace ui::layout;
    Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MinWidth(300)},
         {"Group:", Combo{&cbGroup, "cbGroup"}},
         {"Route Cdr Type:", Combo{&cbRouteCdrType, "cbRouteCdrType"}}}
        .AddTo(MainLayout());
    FillFromTable(*cbGroup, QStringLiteral("select id, description from dbo.GroupCallType order by Description"));
    FillFromTable(*cbRouteCdrType, QStringLiteral("select id, description from [dbo].[RouteCdrType] order by Description"));
    // Added after the query so that it stands above the sorted rows. It carries -1, the same ID
    // the getter gives with nothing selected.
    cbRouteCdrType->insertItem(0, QStringLiteral("<none>"), -1);
    // A Qt combo box selects its first entry when filled from empty, so the selection is cleared
    // after the filling; done earlier, the window would open with the first group chosen.
    cbGroup->setCurrentIndex(-1);
    cbRouteCdrType->setCurrentIndex(-1);
}

TfmBasicDBEditDef TfmCallType::GetDefinition() const { return {DataInterfaceClassOf<TOrvoCallTypes>(), IOrvoCallType::IID}; }

void TfmCallType::Copy_(const IOrvoPersistentObject& Src)
{
    // The base part is copied first; a source that is not a call type gets just that part.
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoCallType*>(&Src))
        CopyOrvoCallType(*src, *this);
}

QString TfmCallType::GetDescription() const { return edtDescription->text(); }
void TfmCallType::SetDescription(const QString& Value) { edtDescription->setText(Value); }
int TfmCallType::GetGroupCallTypeId() const { return fn::ComboBoxGetIdFrom(cbGroup); }
void TfmCallType::SetGroupCallTypeId(int Value) { fn::ComboBoxSelectById(cbGroup, Value); }
int TfmCallType::GetRouteCdrTypeId() const { return fn::ComboBoxGetIdFrom(cbRouteCdrType); }
void TfmCallType::SetRouteCdrTypeId(int Value) { fn::ComboBoxSelectById(cbRouteCdrType, Value); }
