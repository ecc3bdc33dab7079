/*
 * Holds the main menu as a constant table and splits its paths into captions and parents. Small
 * constexpr helpers build the rows, each filling in the fields that its kind of row leaves unused,
 * so a table line states just what differs. Nesting exists only in the path text: MainMenuRows
 * hands out the rows in order, and MainMenuCaption and MainMenuParentPath cut a row's path at its
 * last separator to tell what it is called and where it belongs. Nothing here creates a menu or
 * checks a right.
 */
#include "un_MainMenu.h"
#include <array>

namespace {
using K = TMainMenuKind;
using C = TMainCommand;
// Shortens the rows that depart from Form's default show mode, such as Services in the Service
// Module; a Form row without it opens as a maximised child.
constexpr TFormShowMode Plain = TFormShowMode::PlainChild;

// Helpers that keep one row per line.
constexpr TMainMenuRow Top(const char* path) { return {path, "", -1, false, K::SubMenu, "", C::None, ""}; }
// A submenu with an action of its own, and so with a security ID, where Top makes one with
// neither. "Maintenance > Bank Module" is guarded by 492 this way, while "Maintenance > Stock
// Module" is a plain heading whose entries carry their own IDs.
constexpr TMainMenuRow Sub(const char* path, const char* action, int id)
{
    // The values are matched to TMainMenuRow's members by position, here and in the other helpers.
    // Members left off the end take their defaults: maximised child, not checkable, no hint. A new
    // member placed among the earlier ones would shift the values in every helper, so add it at
    // the end with a default.
    return {path, action, id, true, K::SubMenu, "", C::None, ""};
}
// The form is named by text, so the compiler does not notice a class that has been renamed; the
// string has to match the name the form class is registered under. Form("Maintenance > Companies",
// "actMaintCompanies", 25, "TfmViewCompanies") gives a secure row with ID 25, no command and no
// shortcut.
constexpr TMainMenuRow Form(const char* path, const char* action, int id, const char* form,
                            TFormShowMode mode = TFormShowMode::MaximisedChild)
{
    return {path, action, id, true, K::OpensForm, form, C::None, "", mode};
}
// A checkable command without a shortcut must still pass "" for it, because checkable comes last;
// "Show Rights for testing" does so.
constexpr TMainMenuRow Cmd(const char* path, const char* action, int id, C command, const char* shortCut = "",
                           bool checkable = false)
{
    // The show mode has no meaning for a command. It is spelled out because Checkable follows it
    // in the row and cannot be reached by position otherwise.
    return {path, action, id, true, K::Command, "", command, shortCut, TFormShowMode::MaximisedChild, checkable};
}
// Secure depends on whether there is an action name. "Refresh Task Counter" has one and becomes a
// secure row with ID 474; "AV Console" passes "" and becomes a plain item with Secure false. The
// name may be empty but not null, since its first character is read.
constexpr TMainMenuRow Nothing(const char* path, const char* action, int id)
{
    return {path, action, id, action[0] != '\0', K::NoHandler, "", C::None, ""};
}
// These rows are not secure and carry no ID, so no access right applies to them. "Cl&ose All" sits
// in the same menu but is made with Cmd, which makes it a secure action, though an unguarded one.
constexpr TMainMenuRow Win(const char* path, const char* action, C command)
{
    return {path, action, -1, false, K::WindowAction, "", command, ""};
}

// to_array counts the rows, so adding one needs no size change. A new row goes after its parent,
// and its path must repeat the parent's exactly, including "&" and doubled blanks: an entry under
// "&Window > Tile" is not found under "Window > Tile". The path identifies a row, the other fields
// need not: 492 stands on three Bank Module rows, and "Users / People" is the caption of both a
// submenu and an entry inside it.
constexpr auto GMainMenuRows = std::to_array<TMainMenuRow>({
    Top("File"),
    Cmd("File > Printer Setup", "actFilePrinterSetup", -1, C::PrinterSetup, "Ctrl+P"),
    Cmd("File > Exit", "actFileExit", -1, C::Exit, "Alt+F4"),
    Cmd("File > Run Orvo on Mock billing database", "secaRunOrvoMock", 395, C::RunOrvoMock),
    Cmd("File > Run Orvo On Test Database", "secaRunOrvoOnTestDatabase", 440, C::RunOrvoOnTestDatabase),
    // Ctrl+F3 does the same wherever the focus is (the main window's own key).
    Cmd("File > Refresh access rights", "secaRefreshAccessRights", -1, C::RefreshAccessRights, "Ctrl+Alt+R"),

    Top("Maintenance"),
    Sub("Maintenance > Account Code Module", "actMaintAccountCodeModule", 28),
    Form("Maintenance > Account Code Module > Account Codes", "actMaintAccountCodes", 71, "TfmViewAccountCodes"),
    Form("Maintenance > Account Code Module > Account Code Groups", "actMaintAccountCodeGroups", 27, "TfmViewAccountCodeGroups"),
    Form("Maintenance > Account Payment Types", "actMaintAccountTypes", 42, "TfmViewAccountTypes"),
    Form("Maintenance > Account Types", "secaCustTypes", 489, "TfmViewCustTypes"),
    Sub("Maintenance > Bank Module", "secaBankModule", 492),
    Form("Maintenance > Bank Module > Banks", "secaBanks", 492, "TfmViewBanks"),
    Form("Maintenance > Bank Module > Bank Account Types", "secaBankAccountTypes", 492, "TfmViewBankAccountTypes"),
    Form("Maintenance > Call Types", "actMaintCallTypes", 48, "TfmViewCallTypes"),
    Form("Maintenance > Companies", "actMaintCompanies", 25, "TfmViewCompanies"),
    Form("Maintenance > Contract Update Types", "secaContractUpdateTypes", 468, "TfmViewContractUpdateTypes"),
    Form("Maintenance > Countries", "actMaintCountries", 469, "TfmViewCountries"),
    Form("Maintenance > Customer Category Status", "actMaintCustCategoryStatus", 109, "TfmViewCustCategoryStatuses"),
    Form("Maintenance > Customer Groups", "actMaintViewCustGroups", 192, "TfmViewCustGroups"),
    Form("Maintenance > Customer Origin", "secaCustOrigiin", 470, "TfmViewCustOrigins"),
    Form("Maintenance > Customer Status", "actMaintStatusCust", 110, "TfmViewStatusCusts"),
    Sub("Maintenance > Holiday Module", "secHolidayModule", 277),
    Form("Maintenance > Holiday Module > Descriptions", "secHolidayDescriptions", 285, "TfmViewHolidayDescriptions"),
    Form("Maintenance > Holiday Module > Holidays", "secHolidays", 278, "TfmViewHolidays"),
    Form("Maintenance > Industries", "secaIndustries", 359, "TfmIndustriesEdit"),
    Form("Maintenance > Mass Updates", "secatMaintMassUpdates", 398, "TfmOrvoFileImporter"),
    Form("Maintenance > Line Allocation Exclusions", "secaLineAllocationExclusions", 472, "TfmViewLineAllocationExclusionStatus"),
    Top("Maintenance > Lines"),
    Form("Maintenance > Lines > View Lines", "actMaintLines", 4, "TfmViewLines"),
    Form("Maintenance > Lines > Renewals And Activations", "actMaintRenewals", 473, "TfmRenewalActivationReport"),
    Form("Maintenance > Lines > Import Future Status", "secaImportLinesFutureStatus", 345, "TfmImportLineFutureStatus"),
    Form("Maintenance > Lines > View Future statuses", "secaLineFutureStatus", 343, "TfmViewLineFutureStatuses"),
    Form("Maintenance > Offices", "actMaintOffice", 72, "TfmViewOffices"),
    Top("Maintenance > PABX Module"),
    Form("Maintenance > PABX Module > PABX Manufacturers", "actMaintViewPABXManufacturers", 139, "TfmViewPABXManufacturers"),
    Form("Maintenance > PABX Module > PABX Models", "actMaintPABXModels", 140, "TfmViewPABXModels"),
    Form("Maintenance > PABX Module > Customers' PABX Models", "actMaintCustPABXModels", 137, "TfmCustPABXModels"),
    Form("Maintenance > PABX Module > Customers' PABX Technicians", "actMaintCustPABXTechs", 138, "TfmCustPABXTechnicians"),
    Form("Maintenance > Priorities", "actMaintPriorities", 26, "TfmViewPriorities"),
    Form("Maintenance > Profile  Data Types", "actProfDataTypes", 121, "TfmViewProfDataTypes"),
    Sub("Maintenance > Rates Module", "actMaintRatesModule", 45),
    Cmd("Maintenance > Rates Module > Rates Main", "secaRatesMain", 94, C::RatesMain),
    Form("Maintenance > Rates Module > View Services/Tariff Types", "actMaintViewServiceTariffType", -1, "TfmViewServiceTariffType"),
    Form("Maintenance > Rates Module > Link In-Out tariffs", "secaLinkInOutTariffs", 252, "TfmLinkTariffTypes"),
    Form("Maintenance > Rates Module > Tariff Types: main Call Type", "secViewTariffTypeCallTypes", 295, "TfmViewTariffTypesAndMainCallTypes"),
    Form("Maintenance > Rates Module > Tariffs, Supplier Discounts", "secaViewTariffSupplierDiscounts", 334, "TfmViewTariffTypesTariffsSupplierDiscounts"),
    Sub("Maintenance > Service Module", "actMaintServiceModule", 22),
    Form("Maintenance > Service Module > Services", "actMaintServices", 33, "TfmViewServices", Plain).WithHint("View services"),
    Form("Maintenance > Service Module > Service Groups", "actMaintServiceGroups", 23, "TfmViewServiceGroups"),
    Top("Maintenance > Stock Module"),
    Form("Maintenance > Stock Module > Stock", "actMaintStocks", 68, "TfmViewStocks"),
    Form("Maintenance > Stock Module > Stock Groups", "actMaintStockGroups", 34, "TfmViewStockGroups"),
    Form("Maintenance > Stock Module > Inventory", "actMaintInventory", 128, "TfmViewInventories"),
    Form("Maintenance > Stock Module > Import Inventory", "actMaintImportInventory", 175, "TfmInventoryImport"),
    Form("Maintenance > Stock Module > Transaction Entry Descriptions", "actMaintInventoryTranEntryDesc", 130, "TfmViewInventoryTranEntryDescs"),
    Form("Maintenance > Stock Module > Inventory Transactions", "actMaintInventoryTrans", 131, "TfmViewInventoryTrans"),
    Form("Maintenance > Stock Module > Stock Classification", "actMaintStockClassification", 190, "TfmViewStockClassifications"),
    Form("Maintenance > Stock Module > Write Off", "secaMaintenanceStockWriteOff", 219, "TfmInventoryCart"),
    Form("Maintenance > Stock Module > Inventory Transfer AccessRights", "secaInventoryTransferAccessRights", 484, "TfmInventoryTransferAccessRights", Plain),
    Form("Maintenance > Stock Module > Extended Inventory View", "secaViewInventoryEx", 511, "TfmViewInventoryEx"),
    Top("Maintenance > Task Module"),
    Form("Maintenance > Task Module > Task Categories", "actMaintTaskCategories", 142, "TfmViewTaskCategories"),
    Form("Maintenance > Task Module > Task Subcategories", "actMaintTaskSubcategories", 144, "TfmViewTaskSubCategories")
        .WithHint("View Task Subcategories"),
    Form("Maintenance > Task Module > Task View Permissions", "actTaskViewPerm", 160, "TfmTaskViewPermissions"),
    Nothing("Maintenance > Task Module > Refresh Task Counter", "secaRefreshTaskCounter", 474),
    Form("Maintenance > Telephone Types", "actMaintTelephoneTypes", 106, "TfmViewTelephoneTypes"),
    Top("Maintenance > Time Group Module"),
    Nothing("Maintenance > Time Group Module > Time Group Types", "actMaintTimeGroupTypes", 37),
    Nothing("Maintenance > Time Group Module > Time Groups", "actMaintTimeGroups", 36),
    Top("Maintenance > Titles"),
    Form("Maintenance > Titles > Job Titles", "actMaintJobTitles", 471, "TfmViewJobTitles"),
    Form("Maintenance > Titles > Person Titles", "secaPersonTitle", 478, "TfmViewPersonTitles"),
    Sub("Maintenance > Users / People", "actMaintUsers", 11),
    Form("Maintenance > Users / People > Groups", "actMaintViewUserGroups", 38, "TfmViewUserGroups").WithHint("View user groups"),
    Form("Maintenance > Users / People > Permissions", "actMaintViewUserPermissions", 40, "TfmViewUserPermissions")
        .WithHint("View user permissions"),
    Form("Maintenance > Users / People > Users / People", "actMaintViewUsers", 39, "TfmViewUsers").WithHint("View users"),
    Form("Maintenance > Users / People > User Groupings", "actMaintUserGroupings", 97, "TfmViewUserGroupings"),
    Form("Maintenance > Utility Data, Edit", "secaEditUtilityData", 459, "TfmDBTableGenericEditor"),
    Form("Maintenance > VAS Tariff Type Groups", "actVASTariffTypeGroup", 475, "TfmViewVASTariffTypeGroup"),

    Top("Reporting"),
    Form("Reporting > Reporting Module", "actReportingModule", 14, "TfmReportModule"),
    Form("Reporting > Communications Console", "actCommsConsole", 179, "TfmCommsConsole"),

    Sub("Statistics", "secaMainMenuStatistics", 211),
    Form("Statistics > Alerts", "secaAlertsConsole", 209, "TfmAlertsConsole"),
    Form("Statistics > CDR Import", "secViewCDRImportConsole", 180, "TfmInServiceCDRStats"),
    Form("Statistics > CDR Write-Off Console", "secaCDRwrittenOffConsole", 348, "TfmCdrWriteOffConsole"),
    Nothing("Statistics > AV Console", "", -1),
    Form("Statistics > Orphaned Calls", "secaOrphanedCallsConsole", 216, "TfmOrphanedCallsConsole"),
    Form("Statistics > Late CDR console ", "secaLateCDRconsole", 354, "TfmLateCDRconsole"),
    Form("Statistics > Unallocated Lines", "secaUnallocatedLinesConsole", 210, "TfmUnallocatedLinesConsole"),
    Form("Statistics > Unratable and Unrated Calls", "secaUnratedCallsConsole", 231, "TfmUnratedCallsConsole"),
    Form("Statistics > Usage Tracker", "secaUsageTrackerConsole", 232, "TfmUsageTrackerConsole"),

    Sub("System Admin", "secaSystemAdmin", -1),
    Nothing("System Admin > Customer Services, New version", "secAnotherCustomerServices", 311),
    Form("System Admin > Defaults", "actMaintDefaults", 49, "TfmViewDefaults").WithHint("View defaults"),
    Sub("System Admin > Security", "actMaintSecurity", 8),
    Form("System Admin > Security > Group Access Rights", "actMaintSecurityGroupAccessRights", 8, "TfmUserGroupViewPermission"),
    Cmd("System Admin > Security > Show Rights for testing", "secaMaintSecurityShowRights", 279, C::ShowRightsForTesting, "", true),
    Cmd("System Admin > Security > Show disabled main menu items", "secaShowDisabledMainMenuItems", 382, C::ShowDisabledMainMenuItems, "", true),
    Sub("System Admin > Under construction and experimental", "secaUnderConstructionStuff", 315),
    Form("System Admin > Under construction and experimental > Trials and testing", "secaTrials", -1, "TfmTestWindow"),
    Cmd("System Admin > Test Orvo Update", "secaTestOrvoUpdate", 531, C::TestOrvoUpdate),

    Top("&Window"),
    Win("&Window > Cascade", "actWindowCascade1", C::WindowCascade),
    Top("&Window > Tile"),
    Win("&Window > Tile > Tile Horizontally", "actWindowTileHorizontal1", C::WindowTileHorizontal),
    Win("&Window > Tile > Tile Vertically", "actWindowTileVertical1", C::WindowTileVertical),
    Win("&Window > Arrange", "actWindowArrange1", C::WindowArrange),
    Win("&Window > Minimize All", "actWindowMinimizeAll1", C::WindowMinimizeAll),
    Win("&Window > Close", "actWindowClose", C::WindowClose),
    Cmd("&Window > Cl&ose All", "actWindowCloseAll", -1, C::WindowCloseAll),

    Top("Help"),
    Cmd("Help > Contents", "actTheOrvoHelp", -1, C::HelpContents),
    Cmd("Help > About", "actAbout", -1, C::About),
    Cmd("Help > Check for new version", "secaCheckForNewVersion", -1, C::CheckForNewVersion),
});

// The blanks belong to the separator, so a ">" without them stays part of a caption. A caption
// containing " > " would be split into two levels. Slashes, as in "Users / People", have no
// effect.
constexpr QLatin1String MainMenuSeparator(" > ");
} // namespace

// The span refers to the static table and copies nothing, so it and the pointers in its rows stay
// valid for the whole run of the program.
std::span<const TMainMenuRow> MainMenuRows() { return GMainMenuRows; }

// Searches from the end, so just the last element remains. In "Maintenance > Titles > Job Titles"
// the last separator is at 20; skipping its 3 characters gives mid(23), "Job Titles". A path
// without a separator, such as "File", is its own caption. An "&" is kept, as Qt menus read it as
// the mark for the shortcut letter.
QString MainMenuCaption(const TMainMenuRow& ARow)
{
    const QString path = QString::fromLatin1(ARow.Path);
    const qsizetype at = path.lastIndexOf(MainMenuSeparator);
    return at < 0 ? path : path.mid(at + MainMenuSeparator.size());
}

// Cuts at the same place as MainMenuCaption and keeps the left side without the separator. The
// path above gives left(20), "Maintenance > Titles", which equals the Path of the parent's row and
// can be used to look it up. The empty result for a top-level row matches no row, so callers must
// treat it as the menu bar level.
QString MainMenuParentPath(const TMainMenuRow& ARow)
{
    const QString path = QString::fromLatin1(ARow.Path);
    const qsizetype at = path.lastIndexOf(MainMenuSeparator);
    return at < 0 ? QString() : path.left(at);
}
