#pragma once
// Opening an edit form of this library as its list does: a new record for
// ID -1, else the stored one, with the data mode's action run.
#include "shell/base/fm_BasicDBEdit.h"
#include "core/data/un_DataInterface.h"

#include <memory>

namespace partiestest {

template <class F> std::unique_ptr<F> OpenEditForm(int ID)
{
    std::unique_ptr<F> form(TfmBasic::Create<F>());
    form->DataModule()->SetDataMode(ID == -1 ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
    if (ID != -1)
        form->SetID(ID);
    form->DoDataModeAction();
    return form;
}

} // namespace partiestest
