#include "un_CustRecordCreatedTask.h"
#include "core/data/dm_Basic.h"
#include "core/data/dm_Data.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_OrvoID.h"
#include "tasks_comms/tasks/un_Tasks.h"

void SaveCustomerCreatedTask(db::Connection& Connection, const TCustomerCreatedTask& Values)
{
    const IOrvoTaskPtr task = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTask>();
    task->SetCreatorID(Values.CreatorID);
    task->SetCreatorNote(Values.CreatorNote);
    task->SetCustomerID(Values.CustomerID);
    task->SetDueDT(Values.DueDT);
    task->SetOwnerID(Values.OwnerID);
    task->SetPriorityID(Values.PriorityID);
    task->SetStatusID(Values.StatusID);
    task->SetSubCategoryID(Values.SubCategoryID);
    task->SetSubject(Values.Subject);
    // The task's unit of work joins the customer's open transaction, so a
    // later failing step of the customer's save takes the task back too.
    dynamic_cast<TOrvoID&>(*task).GetDataModule()->SetDatabaseConnection(&Connection);
    task->Save();
}
