/*
 * Keeps a grid's column definitions and turns the notes of a list into rows of text. An index is
 * checked before the container is touched, and a bad one raises rtl::EListError.
 */
#include "un_StringGridMaps.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace {

void CheckIndex(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

} // namespace

TOrvoStringGridColumn* TOrvoStringGridColumnList::Add()
{
    // Each column has its own heap block, so the returned pointer survives growth of the vector;
    // it ends with Delete or Clear.
    FItems.push_back(std::make_unique<TOrvoStringGridColumn>());
    return FItems.back().get();
}

void TOrvoStringGridColumnList::Delete(int Index)
{
    CheckIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

void TOrvoStringGridColumnList::Insert(int Index, std::unique_ptr<TOrvoStringGridColumn> Column)
{
    // Count + 1 lets an append through: with 3 columns, index 3 is accepted and 4 raises.
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, std::move(Column));
}

TOrvoStringGridColumn* TOrvoStringGridColumnList::Columns(int Index) const
{
    CheckIndex(Index, Count());
    return FItems[std::size_t(Index)].get();
}

IOrvoTaskNotePtr TOrvoStringGridTaskNoteListMap::Note(int Index) const
{
    const IListPtr list = GetList();
    // Without a list the count is 0, so any index raises here, before the list is dereferenced.
    CheckIndex(Index, list ? list->Count() : 0);
    // An item of another type gives null, which the callers test for.
    return std::dynamic_pointer_cast<IOrvoTaskNote>(list->Item(Index));
}

void TOrvoStringGridTaskNoteListMap::FillRow(int Index, QStringList& Row)
{
    Row.clear();
    const IOrvoTaskNotePtr note = Note(Index);
    if (!note)
        return;
    Row << rtl::DateTimeToStr(note->GetCreatedDT())
        << (note->GetCreatorName() ? note->GetCreatorName()->GetFullName() : QString())
        << note->GetSubject();
}

void TOrvoStringGridTaskNoteListMap::UpdateItem(int Index, const QStringList& Row)
{
    const IOrvoTaskNotePtr note = Note(Index);
    if (note && Row.size() > 1)
        note->SetSubject(Row.at(1));
}
