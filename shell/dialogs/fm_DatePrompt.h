#pragma once
// Asks for one date.
#include "shell/base/fm_ControlBar.h"
#include "core/controls/un_ResourceHelper.h"
#include "platform/rtl/DateTime.h"

class QDateTimeEdit;
namespace rtl { struct TFormatSettings; }
class QLabel;
class QToolBar;
class TSecureAction;

class TfmDatePrompt : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmDatePrompt(QWidget* AOwner = nullptr);

    QLabel* lblPrompt = nullptr;
    QDateTimeEdit* dtpDate = nullptr;
    QToolBar* tbMain = nullptr;
    TSecureAction* actSelect = nullptr;
    TSecureAction* actCancel = nullptr;
    TImageList ImageList;

    // The picker's date without its time.
    rtl::TDateTime GetDate() const;
    void SetDate(rtl::TDateTime Value);
    QString GetPrompt() const;
    void SetPrompt(const QString& Value);

    // Caption and today's date; true with the chosen date on Select.
    static bool PromptForDate(const QString& Caption, rtl::TDateTime& ADate);

protected:
    void AfterConstruction() override;
};

// The process-wide copy of the format settings that date texts are parsed
// with (fn::FormatStrToDateTime): taken from the process settings when the
// program starts and lives until exit. The dialog itself never reads it.
const rtl::TFormatSettings& DatePromptFormatSettings();
// Takes the copy again; the start-up calls it once the date separator and
// the short date format are fixed.
void CopyProcessFormatSettingsToDatePrompt();
