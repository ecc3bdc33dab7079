#pragma once
// fn: the program's stateless helper routines.
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "core/domain/un_NullDateTime.h"
#include "core/domain/un_Nullable.h"
#include "core/types/un_Types.h"
#include "un_FormClasses.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QVariant>
#include <Qt>
#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class QAction;
class QComboBox;
class QIODevice;
class QLineEdit;
class QMenu;
struct QMetaObject;
class QObject;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TDataInterface;
class TOrvoIDStringList;
class TRadioGroup;

// A set of one-byte character codes; a character above 255 is never a member.
using TAnsiCharSet = std::bitset<256>;
TAnsiCharSet MakeAnsiCharSet(QStringView chars);

// Window state asked of a started program (the desktop decides on Linux).
enum class TShowCmd { Hide, Normal, Minimized, Maximized };

class fn {
public:
    fn() = delete;

    // ---- rounding and arithmetic
    // Two decimals, halves away from zero, decided on the value's decimal text
    // (15 significant digits), so 1.005 gives 1.01 and 2.675 gives 2.68.
    static long double RoundUp(long double AValue);
    // The same on money, exactly: 1.005 gives 1.01, -12.345 gives -12.35.
    static rtl::Currency RoundUp(rtl::Currency AValue) { return AValue.RoundHalfAway(2); }
    // Nearest multiple of Nearest, halves to even; Nearest <= 0 returns number.
    static long double RoundToNearest(long double number, long double Nearest);
    static long double PercentIncrease(long double number, long double IncrNumber);
    static double SecondsToMinutesDecimal(int ASeconds);

    // ---- parsing and formatting numbers
    static long double StrToFloatDef(const QString& s, long double Default);
    static long double StrToCurr(const QString& s);     // rtl::EConvertError on bad text
    static rtl::Currency StrToCurrDef(const QString& s, rtl::Currency DefaultVal);
    static QString FormatCurrencyForCellularBilling(rtl::Currency Value);
    static QString GetFormatSize(std::uint32_t AValue, TOrvoBytesFormattedType FormatType);
    static QString ConvertBytes(std::uint32_t Bytes, const QString& Format);
    static rtl::Currency GetEditAmount(const QLineEdit* AEdit);
    // Also makes the edit select all of its text when it is entered.
    static void SetEditAmount(QLineEdit* AEdit, rtl::Currency AValue);

    // ---- variant and enumeration conversions (an invalid QVariant is Null)
    static QVariant IfThen(bool ACondition, const QVariant& ATrue, const QVariant& AFalse);
    static bool IsIntegerInList(int AnInt, const QList<int>& List);
    static bool VarToBool(const QVariant& V);
    static int VarToIntDef(const QVariant& V, int emptyval, int errorval);
    static double VarToFloatDef(const QVariant& V, double emptyval, double errorval);
    static std::int64_t VarToInt64Def(const QVariant& V, std::int64_t Def);
    static QString VariantToStdDate(const QVariant& DT, const QString& Format);
    static QString VariantToNumber(const QVariant& number, const QString& Format);
    static QVariant DbIntToVariant(int AnInteger);
    static QVariant ReplaceNullWith(const QVariant& Value, const QVariant& Replacement);
    static QString BoolToStr(bool ABoolean);
    static int CompareValue(bool A, bool B);
    static TNullBoolean CheckBoxStateToTNullBoolean(Qt::CheckState Value);
    static int YesNoBothToInt(TOrvoYesNoBoth Value);
    static TOrvoYesNoBoth IntToYesNoBoth(int Value);

    // ---- time spans and SMS parts
    static QString SecondsToStrHMS(int ASeconds, bool Trim);
    static QString SecondsToSMSMessageParts(int ASeconds);
    static double DecimalMonthsBetweenDates(rtl::TDateTime DT1, rtl::TDateTime DT2);
    static int BillingPresentationAndRocCalcMonthsRemaining(const INullDateTimePtr& ExpiryDate,
                                                            bool BillInArrears);
    static bool LeaseIsActiveNow(rtl::TDateTime FromDT, const INullDateTimePtr& ToDT);

    // ---- dates over the server's clock
    static rtl::TDateTime ServerDateTime();
    static rtl::TDateTime ServerToday();
    static rtl::TDateTime ServerLastSecondToday();
    static rtl::TDateTime LastSecondOfDay(rtl::TDateTime DT);
    static rtl::TDateTime LoggedInDateTime();

    // ---- date text
    static QString TNullableDateTimeToCompactString(const TNullable<rtl::TDateTime>& DT);
    static QString NullDateTimeGetAsString(const INullDateTimePtr& NDT, const QString& Format);
    static void NullDateTimeSetAsString(const INullDateTimePtr& NDT, const QString& Value,
                                        const QString& Format);
    // Format is not consulted: the text is read with DateTextFormatSettings().
    static rtl::TDateTime FormatStrToDateTime(const QString& Format, const QString& DTStr);
    // The copy of the process format settings that date texts are read with:
    // the workstation's until the start-up takes it again, with the date form
    // fixed, through TakeDateTextFormatSettings.
    static const rtl::TFormatSettings& DateTextFormatSettings();
    static void TakeDateTextFormatSettings();
    static QString DateTimePeriodToStr(rtl::TDateTime ADateTime1, rtl::TDateTime ADateTime2,
                                       const QString& Separator);
    static QString DateTimePeriodToStr(const INullDateTimePtr& ADateTime1,
                                       const INullDateTimePtr& ADateTime2, const QString& Separator);

    // ---- delimited lines
    // Every value in double quotes, inner double quotes turned into two apostrophes.
    static QString MakeCSVLine(const QStringList& AStrings);
    // The dataset-export rule: quoted only when the value holds a comma.
    static QString QuoteCsvValueIfNeeded(const QString& s);
    static QString CommaCatenate(const rtl::TStringList& AStrList);
    static QString CommaCatenate(const QStringList& AStrings);
    static QString LinesToCommaSeperated(const QString& s);
    static void ConvertStrToList(const QString& pStr, QChar pDelimiter, rtl::TStringList& pStrList);
    static void ParseCSVString(const QString& s, rtl::TStringList& Result, QChar delimiter,
                               QChar enclosure);

    // ---- temporary files
    // The instance temp folder (private to the user), created when missing; no trailing separator.
    static QString GetOrvoInstanceManagedTempFolderName();
    // A free name in the instance temp folder; the file is not created.
    static QString GetOrvoManagedTempFileName(const QString& ABaseFileName, const QString& AnExt);
    // A free name in TempPath ("name_1_.ext", "name_2_.ext", ...), created empty.
    static QString GetTmpFileName(const QString& TempPath, const QString& TempFileName, const QString& TempExt);
    static QString GetTmpFileName(const QString& FileName);
    // True when the file exists and this program holds it locked (TFileLocker).
    static bool FileInUse(const QString& AFileName);
    // Puts the file on the purge list (false when it cannot): RunPurgeList
    // deletes it at a later start of the program once this process has
    // ended or the system has restarted, so a running instance keeps its files.
    static bool DeleteFileOnReboot(const QString& FileName);
    // Works through the purge list at start-up: deletes the files that are
    // due, keeps the entries of running instances and of files that could not
    // be deleted. Answers the number of files deleted.
    static int RunPurgeList();
    // The list's file: "<boot id>\t<process id>\t<absolute path>" a line.
    static QString PurgeListFileName();

    // ---- workstation
    static QString GetComputerName();
    static QString GetWindowsUserName();            // the login name; rtl::EOSError when unknown
    static void GetSystemInfo(TOrvoComputerInfo& AComputerInfo);
    static rtl::TDateTime GetLastBootDateTime();
    // Whole seconds since the last keyboard or mouse event the program saw.
    static std::uint32_t SecondsIdle();
    // Starts recording input events; the start-up calls it once the application exists.
    static void InstallIdleWatcher();
    static bool IsWindows64();
    static QString MyVersionString();
    static QString GetForgotPasswordURL();

    // ---- network (libcurl)
    // Creates or empties FileName, then writes the body of a GET of URL into it.
    static void Download(const QString& URL, const QString& FileName);
    static QString GetTextFromURL(const QString& URL);

    // ---- starting files and printing (never through a shell)
    // "open" (or no verb) hands a document or an address to the desktop
    // (QDesktopServices) and refuses a program file; "print" and "printto"
    // print the file. False when refused or not handled.
    static bool ShellExecUsingRunAction(const QString& FileName, const QString& Directory,
                                        const QString& Operation, const QString& Parameters,
                                        TShowCmd ShowCmd);
    static bool ShellExecute(const QString& shFileName, const QString& shFolder, const QString& shParams,
                             bool Show, bool Wait);
    // No elevation on this platform: always false.
    static bool RunAsAdmin(QWidget* Handle, const QString& Path, const QString& Params);
    static bool RunProcess(const QString& ACommand);
    static void PrintDocuments(const QStringList& documentsToPrint);
    static void PrintDocument(const QString& documentToPrint);
    // On the named printer; an empty name is the system's default.
    static void PrintDocuments(const QStringList& documentsToPrint, const QString& printerName);
    static void PrintDocument(const QString& documentToPrint, const QString& printerName);
    static QString FindFileInEnvironmentPath(const QString& fn);
    static QString GetShortcutTarget(const QString& LinkFileName);
    static void ListRegisteredBrowsers(rtl::TStringList& List);

    // ---- files and streams
    static int GetFileSize(const QString& AFileName);   // rtl::EStreamError when it cannot be opened
    static int FileSize(const QString& FileName);       // -1 when it cannot be opened
    static void SaveRawBytesToFile(const QByteArray& RawBytes, const QString& FileName);
    static int SafeCopyStreamToStream(QIODevice& ASourceStream, QIODevice& ADestStream, int ABytesToCopy);
    static void DebugLog(const QString& Message, const QObject* AnInstance);

    // ---- text
    static QString PadString(const QString& pStr, QChar pPadChar, int pStrLen, bool pPadRight);
    static QString TrimAddCR(const QString& s);
    static QString StrRemoveDuplicateSpace(const QString& s);
    static QString FixFilenameIllegalChars(const QString& AString);
    static QString KeepOnlyWantedCharsInStr(const QString& s, const TAnsiCharSet& charsToKeep);
    static QString DeleteTheseCharsFromStr(const QString& s, const TAnsiCharSet& charsToDelete);
    static int DigitsInString(const QString& AString);
    static bool IsNumeric(const QString& AString);
    static QString ConvertToNumeric(const QString& AString);
    static QString GetFullName(const QString& Surname, const QString& FirstName, const QString& Separator);
    static QString StripHtmlMarkup(const QString& source);
    static QString ValueFromNameValueString(const QString& s, QChar delimiter, const QString& Name);
    static QString GetRandomStr();
    static void WrapStrings(rtl::TStringList& AStrings, int MaxLineLen);
    static void WrapNoteText(QPlainTextEdit* ANote, int MaxLineLen);

    // ---- telephone numbers, IMEI, IP address, card number
    static constexpr int COUNTRYCODE_MIN_LENGTH = 1;
    static constexpr int AREACODE_MIN_LENGTH = 2;
    static constexpr int NUMBER_MIN_LENGTH = 3;
    static QString FormatTelephoneNo(const QString& TelNo);
    static bool IsValidTelephoneNo(const QString& AString);
    static bool ParseTelephoneNumber(const QString& TelephoneNumber, QString& CountryCode, QString& AreaCode,
                                     QString& number);
    static QString ValidateIMEI15(const QString& imei);
    static bool IsValidIP(const QString& IPStr);
    static bool VerifyCreditCardNo(const QString& ACreditCardNo);   // Luhn

    // ---- passwords (types: 1 digits, 2 letters and digits, 3 mixed with confirmation)
    static QString CheckPassword(const QString& password, const QString& confirmation, int passwordType,
                                 std::uint8_t minLength, std::uint8_t maxLength);
    static QString RandomPassword(int passwordType, int length);

    // ---- documents and fixed identifiers
    static QString FormatBankingDetails(const QString& BankName, const QString& BankBranchName,
                                        const QString& BankBranchNo, const QString& BankAccName,
                                        const QString& BankAccNo);
    static QString FormatBankingDetails2(const QString& CustAcctNo);
    static bool CompanyUseContractRenewalReport(int CompanyID);
    static bool DoesInServiceLineNoAllowAnyChars(int InServiceID);

    // ---- version check and forced update
    static std::int64_t GetAppVersion();
    static QString GetAppVersionStr();
    static QString GetAppBuildVersionStr();
    static QString VersionToString(std::int64_t Version);
    static QString getDatabaseVersionStr();
    static int CompareVersionStrings(const QString& Version1, const QString& Version2);
    static bool OrvoCheckVersion(QString& Msg);
    // Downloads the installer, checks its SHA-256 against the announced one, starts it and
    // closes the program; a failed download or check raises and the program keeps running.
    static void ForceOrvoUpdate(bool ATerminateIfCancelled);
    static void TerminateApplication();

    // ---- permissions (answered through ViewPermHooks)
    static inline TViewPermHooks ViewPermHooks;
    static constexpr int ProgrammerViewPermission = 524;
    static bool HasViewPermission(int SecurityID);
    // Secure actions among the objects AComponent owns, at any depth; windows
    // and frames that check themselves (ICheckViewPerm) run their own check
    // and are not entered.
    static void CheckComponentViewPerms(QObject* AComponent);
    static void CheckGlobalViewPerms();
    static bool UserIsOrvoProgrammer();

    // ---- tab sheets (a tab widget's page by its page index)
    static void SetTabSheetVisible(QTabWidget* PageControl, int PageIndex, bool Visible);
    static void SetTabSheetVisible(QWidget* TS, bool Visible); // TS: a page of a QTabWidget
    // Tab numbers count visible tabs only; -1 when there is no such tab.
    static int PageControlPageIndexFromTabIndex(QTabWidget* pageControl, int TabIndex);
    static int PageControlIndexOfPageWithTabAt(QTabWidget* pageControl, int x, int y);
    static void SizePageControlTabs(QTabWidget* APageControl);

    // ---- controls
    // Edits become read-only (text still selectable) instead of disabled;
    // other controls are enabled or disabled. Both get the editable or
    // read-only background.
    static void EnableControl(QWidget* Ctrl, bool Enable);
    static void EnableControls(std::initializer_list<QWidget*> Ctrls, bool Enable);
    static void SetControlsVisible(std::initializer_list<QWidget*> Ctrls, bool Visible);
    static void EnableParentWindow(QWidget* AControl, bool Enabled);
    // Focus to SetFocusTo and back, so that the first control's leave and
    // enter handling runs.
    static void JumpFocus(QWidget* SetFocusFrom, QWidget* SetFocusTo);
    static void SetupOwnedCustomEditPopupMenus(QObject* AOwner);
    // The shell installs the edit popup menu maker (line and text edits).
    // Installed by: the base form (shell/base/fm_Basic.cpp).
    static inline std::function<void(QWidget& Edit)> SetupCustomEditPopupMenuHook;

    // ---- ID lists and pickers
    static void InitIDStringList(const TDataInterfaceClass& DataSourceType, TOrvoIDStringList& IDList);
    static void InitValueList(const TDataInterfaceClass& DataSourceType, TOrvoIDStringList& IDList,
                              QComboBox* ComboBox);
    static int IDFromComboBox(const QComboBox* ComboBox, const TOrvoIDStringList& IDStringList);
    static int IDFromRadioGroup(const TRadioGroup* RadioGroup, const TOrvoIDStringList& IDStringList);
    static void SetComboBoxID(QComboBox* ComboBox, const TOrvoIDStringList& IDStringList, int ID);
    static void SetRadioGroupID(TRadioGroup* RadioGroup, const TOrvoIDStringList& IDStringList, int ID);
    // The ID kept as the selected item's data; -1 for no combo box or no selection.
    static int ComboBoxGetIdFrom(const QComboBox* AComboBox);
    static void ComboBoxSelectById(QComboBox* AComboBox, int ID);
    static int StringsGetIndexOfId(const rtl::TStringList& AStrings, int ID);
    static int StringsGetIndexOfId(const QComboBox* AComboBox, int ID);

    // ---- windows
    // The main window's child windows (the widgets of its MDI area).
    static QList<QWidget*> MDIChildren(QWidget* MDIFrameForm);
    static QWidget* GetMDIFormOfClass(QWidget* MDIFrameForm, const TFormClass& AFormClass, bool ShowForm);
    template <class T> static T* GetMDIFormOfClass(QWidget* MDIFrameForm, bool ShowForm)
    {
        return static_cast<T*>(GetMDIFormOfClass(MDIFrameForm, TFormClass::Of<T>(), ShowForm));
    }
    static bool DoesFormExist(QWidget* MDIFrameForm, const QString& AClassName, bool ShowForm, QWidget*& AForm);
    static bool DoesFormExist(QWidget* MDIFrameForm, const QString& AClassName, bool ShowForm);
    static void BringAppToFront();

    // ---- dialogs and exceptions
    // The date prompt and the memo dialog live in the shell; they are shown through these.
    // Installed by: the shell's dialogs (shell/dialogs/fm_InputMemo.cpp).
    static inline std::function<bool(const QString& Caption, rtl::TDateTime& ADate)> PromptForDateHook;
    // Installed by: the shell's dialogs (shell/dialogs/fm_InputMemo.cpp).
    static inline std::function<void(const QString& ACaption, const QString& AMemoTitle, const QString& AText,
                                     bool AReadOnly)> ShowInMemoHook;
    static bool PromptForDate(const QString& Caption, rtl::TDateTime& ADate);
    static void ShowInMemo(const QString& ACaption, const QString& AMemoTitle, const QString& AText, bool AReadOnly);
    static bool InputQueryMaxLen(const QString& ACaption, const QString& APrompt, int MaxLength, QString& Value);
    // "Class: message\r\n" per exception of the chain, outermost first.
    static QString GetExceptionHierarchy(const std::exception& AnException);
    static void ShowExceptionHierarchy(const std::exception& AnException);
    template <class E> static void RaiseExceptionIfMessage(const QString& Message)
    {
        if (!Message.isEmpty())
            throw E(Message);
    }
    // Inside a handler: the exception being handled again, with its message
    // replaced when AMessage is not empty.
    [[noreturn]] static void ReRaiseLastException(const QString& AMessage);
    // The object with its children as text (class, name and properties).
    static QString ComponentToStringProc(const QObject* Component);
    static QString ComponentToStringProc(const QList<const QObject*>& Components);
    static void ComponentsToClipboard(const QList<const QObject*>& Components);
    // 0 for an entry directly under a menu.
    static int MenuItemLevel(const QAction* Item);
    static QObject* TryGetBasicActionComponent(const QAction* ABasicAction);
    static QObject* TryGetMenuItemPopupComponent(const QAction* AMenuItem);
};
