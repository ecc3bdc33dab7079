// Seed of a fresh installation: the house company, office and customer, the
// view permissions behind the main menu's commands, the administrators' group
// (view permission 0), the departments grouping and the client version the
// start-up compares with. No user and no password: the first administrator
// is created on the first run.
#include "database/procedures/shell/ShellDatabase.h"
#include "database/engine/EngineApi.h"

#ifndef ORVO_VERSION
#define ORVO_VERSION "0.0.0"
#endif

namespace {

// One row of the permission table below, which RegisterShellSeed turns into the rows of
// dbo.ViewPermission. The position in the table carries no meaning, since each row brings its own
// ID, and gaps between the IDs are normal.
struct TShellSeedPermission {
    // Becomes the primary key ViewPermissionID, so it must be unique in the table: all rows go in
    // with one INSERT, and a single duplicate would make the whole statement fail.
    int ID;
    // UTF-8 text of a string literal, written with plain apostrophes; ShellSeedText doubles them
    // when the SQL is built. The column takes 255 characters.
    const char* Description;
};

// The security IDs of the main menu, described by their menu path.
const TShellSeedPermission ShellSeedPermissions[] = {
    {0, "All access rights (administrators)"},
    {4, "Maintenance > Lines > View Lines"},
    {8, "System Admin > Security"},
    {11, "Maintenance > Users / People"},
    {14, "Reporting > Reporting Module"},
    {22, "Maintenance > Service Module"},
    {23, "Maintenance > Service Module > Service Groups"},
    {25, "Maintenance > Companies"},
    {26, "Maintenance > Priorities"},
    {27, "Maintenance > Account Code Module > Account Code Groups"},
    {28, "Maintenance > Account Code Module"},
    {33, "Maintenance > Service Module > Services"},
    {34, "Maintenance > Stock Module > Stock Groups"},
    {36, "Maintenance > Time Group Module > Time Groups"},
    {37, "Maintenance > Time Group Module > Time Group Types"},
    {38, "Maintenance > Users / People > Groups"},
    {39, "Maintenance > Users / People > Users / People"},
    {40, "Maintenance > Users / People > Permissions"},
    {42, "Maintenance > Account Payment Types"},
    {45, "Maintenance > Rates Module"},
    {48, "Maintenance > Call Types"},
    {49, "System Admin > Defaults"},
    {68, "Maintenance > Stock Module > Stock"},
    {71, "Maintenance > Account Code Module > Account Codes"},
    {72, "Maintenance > Offices"},
    {94, "Maintenance > Rates Module > Rates Main"},
    {97, "Maintenance > Users / People > User Groupings"},
    {98, "Maintenance > Users / People > User Groupings > Save"},
    {99, "Maintenance > Users / People > User Groupings > Manage"},
    {106, "Maintenance > Telephone Types"},
    {109, "Maintenance > Customer Category Status"},
    {110, "Maintenance > Customer Status"},
    {121, "Maintenance > Profile Data Types"},
    {128, "Maintenance > Stock Module > Inventory"},
    {130, "Maintenance > Stock Module > Transaction Entry Descriptions"},
    {131, "Maintenance > Stock Module > Inventory Transactions"},
    {137, "Maintenance > PABX Module > Customers' PABX Models"},
    {138, "Maintenance > PABX Module > Customers' PABX Technicians"},
    {139, "Maintenance > PABX Module > PABX Manufacturers"},
    {140, "Maintenance > PABX Module > PABX Models"},
    {142, "Maintenance > Task Module > Task Categories"},
    {144, "Maintenance > Task Module > Task Subcategories"},
    {160, "Maintenance > Task Module > Task View Permissions"},
    {175, "Maintenance > Stock Module > Import Inventory"},
    {179, "Reporting > Communications Console"},
    {180, "Statistics > CDR Import"},
    {190, "Maintenance > Stock Module > Stock Classification"},
    {192, "Maintenance > Customer Groups"},
    {209, "Statistics > Alerts"},
    {210, "Statistics > Unallocated Lines"},
    {211, "Statistics"},
    {216, "Statistics > Orphaned Calls"},
    {219, "Maintenance > Stock Module > Write Off"},
    {231, "Statistics > Unratable and Unrated Calls"},
    {232, "Statistics > Usage Tracker"},
    {252, "Maintenance > Rates Module > Link In-Out tariffs"},
    {277, "Maintenance > Holiday Module"},
    {278, "Maintenance > Holiday Module > Holidays"},
    {279, "System Admin > Security > Show Rights for testing"},
    {285, "Maintenance > Holiday Module > Descriptions"},
    {295, "Maintenance > Rates Module > Tariff Types: main Call Type"},
    {311, "System Admin > Customer Services, New version"},
    {315, "System Admin > Under construction and experimental"},
    {334, "Maintenance > Rates Module > Tariffs, Supplier Discounts"},
    {343, "Maintenance > Lines > View Future statuses"},
    {345, "Maintenance > Lines > Import Future Status"},
    {348, "Statistics > CDR Write-Off Console"},
    {354, "Statistics > Late CDR console"},
    {359, "Maintenance > Industries"},
    {382, "System Admin > Security > Show disabled main menu items"},
    {395, "File > Run Orvo on Mock billing database"},
    {398, "Maintenance > Mass Updates"},
    {440, "File > Run Orvo On Test Database"},
    {459, "Maintenance > Utility Data, Edit"},
    {468, "Maintenance > Contract Update Types"},
    {469, "Maintenance > Countries"},
    {470, "Maintenance > Customer Origin"},
    {471, "Maintenance > Titles > Job Titles"},
    {472, "Maintenance > Line Allocation Exclusions"},
    {473, "Maintenance > Lines > Renewals And Activations"},
    {474, "Maintenance > Task Module > Refresh Task Counter"},
    {475, "Maintenance > VAS Tariff Type Groups"},
    {478, "Maintenance > Titles > Person Titles"},
    {484, "Maintenance > Stock Module > Inventory Transfer AccessRights"},
    {489, "Maintenance > Account Types"},
    {492, "Maintenance > Bank Module"},
    {511, "Maintenance > Stock Module > Extended Inventory View"},
    {531, "System Admin > Test Orvo Update"},
    {541, "Reporting > Communications Console > Send To Contacts Not Opted In"},
};

// Turns a text into an SQL Unicode literal by doubling each apostrophe and then adding the
// delimiters. Customers' PABX Models becomes N'Customers'' PABX Models'; without the doubling the
// literal would end after "Customers".
QString ShellSeedText(const QString& text)
{
    // QString::replace changes the string in place, hence the copy of the const argument. The
    // delimiters are added after the replacement, otherwise they would be doubled too.
    return QStringLiteral("N'") + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

// Registers four scripts under the shell module, in the order their rows depend on each other: the
// groups script grants permission 0, which the view_permissions script inserts. Two of the scripts
// are fixed text and two are put together here from the permission table and the version. They
// also fill tables of other subsystems, such as dbo.company, dbo.Customer and dbo.Defaults, which
// must exist by the time the scripts run.
void RegisterShellSeed()
{
    const QString module = QStringLiteral("shell");
    // The IDs are fixed at 1 so that the later rows can name the earlier ones: the link row and
    // the customer both point to company 1 and office 1. getdate() is part of the SQL, so
    // CreatedDT is the time the script runs, not the time it is registered.
    dbengine::RegisterSeedScript(module, QStringLiteral("house"), QStringLiteral(R"(
        INSERT INTO dbo.company (companyID, CompanyName, DisplayAs, ShortDesc, enabled) VALUES (1, N'House Company', N'House Company', N'HOUSE', 1);
        INSERT INTO dbo.office (officeID, description) VALUES (1, N'Head Office');
        INSERT INTO dbo.CompanyOffice (companyID, officeID) VALUES (1, 1);
        INSERT INTO dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, CreatedDT) VALUES (1, N'House Company', N'HOUSE', 1, 1, getdate());
    )"));

    QStringList values;
    // Both values go into one arg call, which fills the places in a single pass; with chained
    // calls, a "%1" inside a description would be taken for a place to fill. The row with ID 4
    // gives (4, N'Maintenance > Lines > View Lines').
    for (const TShellSeedPermission& p : ShellSeedPermissions)
        values << QStringLiteral("(%1, %2)").arg(QString::number(p.ID), ShellSeedText(QString::fromUtf8(p.Description)));
    // The rows form one INSERT, so the permission table must keep at least one row: an empty list
    // would leave VALUES with nothing after it, which is not valid SQL. TestDatabaseOnly is not
    // named and takes its default, 0.
    dbengine::RegisterSeedScript(module, QStringLiteral("view_permissions"),
                                 QStringLiteral("INSERT INTO dbo.ViewPermission (ViewPermissionID, Description) VALUES ")
                                     + values.join(QStringLiteral(", ")) + QLatin1Char(';'));

    // Group 1 gets its rights only through the link to permission 0, so that row must stay in the
    // permission table. It starts without members. The grouping row holds table and column names
    // as data: renaming Department, DeptID, DeptContact or DeptContactID in the schema means
    // changing them here as well. The departments get no OfficeID, which leaves it NULL.
    dbengine::RegisterSeedScript(module, QStringLiteral("groups"), QStringLiteral(R"(
        INSERT INTO dbo.GroupContactControl (GroupID, Description) VALUES (1, N'Administrators');
        INSERT INTO dbo.GroupViewPermission (GroupID, ViewPermissionID) VALUES (1, 0);
        INSERT INTO dbo.UserGrouping (UserGroupingID, Description, GroupTableName, PrimaryKeyName, LinkTableName, LinkPrimaryKey)
            VALUES (4, N'Departments', N'Department', N'DeptID', N'DeptContact', N'DeptContactID');
        INSERT INTO dbo.Department (DeptID, Description) VALUES (2, N'Technicians'), (3, N'Debt Collection'), (6, N'Customer Services');
    )"));

    dbengine::RegisterSeedScript(module, QStringLiteral("settings"),
                                 QStringLiteral("INSERT INTO dbo.Defaults (description, Value) SELECT N'duPRAVELO_Version', %1 "
                                                "WHERE NOT EXISTS (SELECT 1 FROM dbo.Defaults WHERE description = N'duPRAVELO_Version');")
                                     .arg(ShellSeedText(QStringLiteral(ORVO_VERSION ".0"))));
}
