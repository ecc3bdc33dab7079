#pragma once
// The small control helpers the customer form and its frames share: combo
// boxes carrying IDs, lookup lists into them, pickers, lists, address lines
// and the page a failed check moves to.
#include "core/registry/un_Registry.h"
#include "platform/rtl/StringList.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <exception>
#include <initializer_list>
#include <memory>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TfrSelectFromComboBox;
class TOrvoIDStringList;

namespace customerform::controls {

// The selected entry's ID; -1 when nothing is selected.
int ComboID(const QComboBox* Box);
// Selects the entry with the ID; -1 (or an ID not listed) selects none.
void SetComboID(QComboBox* Box, int ID);
// Refills the box (its signals held) and selects nothing.
void FillCombo(QComboBox* Box, const QList<QPair<int, QString>>& Entries);
void FillCombo(QComboBox* Box, const TOrvoIDStringList& List);
// A registry lookup list as (ID, description) pairs.
using TRegistryGetter = void (TOrvoRegistry::*)(IOwnedItemListPtr&);
QList<QPair<int, QString>> RegistryEntries(TRegistryGetter Getter);
// The country's name; empty for none (-1).
QString CountryName(int CountryID);
// Selects the picker's entry with the ID; an ID it does not offer selects none.
void SelectInPicker(TfrSelectFromComboBox& Picker, int ID);
QString Trimmed(const QLineEdit* Edit);
// A flat list with its columns, stored in Member.
QTreeWidget* NewList(QTreeWidget** Member, const char* Name, const QStringList& Columns);
// Raises Error after showing Page and focusing Control.
[[noreturn]] void FailAt(QTabWidget* Tabs, QWidget* Page, QWidget* Control, const std::exception_ptr& Error);
// Whether a debugger is attached to the process (a tracer, on Linux).
bool RunningUnderDebugger();
// Three-line addresses: the three edits as lines, and lines into them.
rtl::TStringList& LinesOf(std::unique_ptr<rtl::TStringList>& Lines, std::initializer_list<const QLineEdit*> Edits);
void ShowLines(const rtl::TStringList& Lines, std::initializer_list<QLineEdit*> Edits);

} // namespace customerform::controls
