/*
 * Moves values between Qt widgets and the data behind them: IDs in and out of combo boxes,
 * registry lists into combo entries, address lines to and from edits. An ID of -1 stands for
 * "none" in the combo, country and picker helpers alike. The functions keep no state of their own;
 * what outlives a call sits in the widget or in storage the caller passes in.
 */
#include "un_CustomerFormControls.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/DataSet.h"
#include "shell/frames/fr_SelectFromComboBox.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace customerform::controls {

int ComboID(const QComboBox* Box)
{
    const int i = Box->currentIndex();
    return i < 0 ? -1 : Box->itemData(i, OrvoIDRole).toInt();
}

void SetComboID(QComboBox* Box, int ID)
{
    Box->setCurrentIndex(ID == -1 ? -1 : Box->findData(ID, OrvoIDRole));
}

void FillCombo(QComboBox* Box, const QList<QPair<int, QString>>& Entries)
{
    const QSignalBlocker block(Box);
    Box->clear();
    // addItem stores the ID under Qt::UserRole, so ComboID and SetComboID find it only while
    // OrvoIDRole is that same role.
    for (const auto& [id, text] : Entries)
        Box->addItem(text, id);
    // Qt selects the first entry added to an empty box by itself, so the selection is cleared
    // after filling.
    Box->setCurrentIndex(-1);
}

void FillCombo(QComboBox* Box, const TOrvoIDStringList& List)
{
    QList<QPair<int, QString>> entries;
    for (int i = 0; i < List.Count(); ++i)
        entries.append({List.GetObjectID(i), List.GetDescriptionValue(i)});
    FillCombo(Box, entries);
}

QList<QPair<int, QString>> RegistryEntries(TRegistryGetter Getter)
{
    IOwnedItemListPtr list;
    (TOrvoRegistry::getInstance().*Getter)(list);
    QList<QPair<int, QString>> entries;
    if (!list)
        return entries;
    // Items that do not implement IIdentityDescription are left out, so the result can be shorter
    // than the list.
    for (int i = 0; i < list->Count(); ++i)
        if (auto item = std::dynamic_pointer_cast<IIdentityDescription>(list->Item(i)))
            entries.append({item->getId(), item->getDescription()});
    return entries;
}

QString CountryName(int CountryID)
{
    QString name;
    if (CountryID != -1)
        dbproc::QueryDatabase(QStringLiteral("select Description from dbo.Country where countryID = :id"), {CountryID},
                              [&name](db::DataSet& Row) { name = Row.Fields(0).AsString(); });
    return name;
}

void SelectInPicker(TfrSelectFromComboBox& Picker, int ID)
{
    IIdentityDescriptionPtr item;
    try {
        Picker.GetItems()->SelectID(ID, item);
    } catch (const EItemNotFoundException&) {
        // An exception from this second call is not caught here and reaches the caller.
        Picker.GetItems()->SelectID(-1, item);
    }
}

QString Trimmed(const QLineEdit* Edit) { return Edit->text().trimmed(); }

QTreeWidget* NewList(QTreeWidget** Member, const char* Name, const QStringList& Columns)
{
    // Created without a parent, so the caller has to place it under one for Qt to delete it.
    auto* tree = new QTreeWidget;
    tree->setObjectName(QLatin1String(Name));
    tree->setHeaderLabels(Columns);
    tree->setRootIsDecorated(false);
    *Member = tree;
    return tree;
}

void FailAt(QTabWidget* Tabs, QWidget* Page, QWidget* Control, const std::exception_ptr& Error)
{
    // The page is shown and the control enabled before focusing, because a disabled widget cannot
    // take the focus. Either pointer may be null; Error may not, since it is rethrown.
    if (Page)
        Tabs->setCurrentWidget(Page);
    if (Control) {
        Control->setEnabled(true);
        Control->setFocus();
    }
    std::rethrow_exception(Error);
}

bool RunningUnderDebugger()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // The prefix is 10 characters long: "TracerPid: 0" leaves "0" (no tracer), "TracerPid: 4321"
    // leaves "4321" and gives true.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}



// Creates the list on first use and refills it afterwards, so the returned reference shows new
// content after the next call with the same Lines. A blank edit still adds a line, which keeps
// each line at its edit's position for ShowLines.
rtl::TStringList& LinesOf(std::unique_ptr<rtl::TStringList>& Lines, std::initializer_list<const QLineEdit*> Edits)
{
    if (!Lines)
        Lines = std::make_unique<rtl::TStringList>();
    Lines->Clear();
    for (const QLineEdit* e : Edits)
        Lines->Add(Trimmed(e));
    return *Lines;
}

void ShowLines(const rtl::TStringList& Lines, std::initializer_list<QLineEdit*> Edits)
{
    int i = 0;
    for (QLineEdit* e : Edits) {
        // Edits beyond the last line are emptied, so no text of an earlier address remains.
        e->setText(i < Lines.Count() ? Lines.Strings(i).trimmed() : QString());
        ++i;
    }
}

} // namespace customerform::controls
