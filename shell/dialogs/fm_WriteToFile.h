#pragma once
// The "Write records to disk" dialog of the write-to-file component: the user
// picks the file, the delimiter, the rows and two options, and writes as often
// as wanted; the status bar tells the number of lines written.
#include "core/controls/kvxWriteToFile.h"
#include <QDialog>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QStatusBar;
class TkvxLabelEditButtonX;

class TfmWriteToFile : public QDialog, public IWriteToFileForm {
    Q_OBJECT
public:
    // The dialog's Write runs AOwner's ExecCore.
    explicit TfmWriteToFile(TkvxWriteToFile& AOwner, QWidget* Parent = nullptr);
    ~TfmWriteToFile() override;

    QString GetFileName() const override;
    void SetFileName(const QString& Value) override;
    TDelimiter GetDelimiterType() const override;
    void SetDelimiterType(TDelimiter Value) override;
    QString GetDelimiter() const override;
    void SetDelimiter(const QString& Value) override;
    TSelection GetSelection() const override;
    void SetSelection(TSelection Value) override;
    bool GetUseQuotes() const override;
    void SetUseQuotes(bool Value) override;
    bool GetUseHeaders() const override;
    void SetUseHeaders(bool Value) override;
    QString GetFileFilter() const override { return FFileFilter; }
    void SetFileFilter(const QString& Value) override;
    QString GetDefaultExt() const override { return FDefaultExt; }
    void SetDefaultExt(const QString& Value) override;
    void ShowModalForm() override;

    // Runs a write; failures show in the status bar and go to the error dialog
    // (a silent abort only to the status bar).
    void actWriteExecute();
    // The save box; the chosen name is shown as chosen.
    void actFileNameSaveAsExecute();
    QString StatusText() const;

    QAction* actWrite = nullptr;
    QAction* actClose = nullptr;
    QAction* actFileNameSaveAs = nullptr;
    TkvxLabelEditButtonX* lebFileName = nullptr;
    QGroupBox* rgDelimiterList = nullptr;
    QButtonGroup* rgDelimiterButtons = nullptr;
    QLineEdit* edtOther = nullptr;
    QGroupBox* rgWrite = nullptr;
    QButtonGroup* rgWriteButtons = nullptr;
    QCheckBox* chkBoxUseHeaders = nullptr;
    QCheckBox* chkWrap = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    void DelimiterChosen(int Index);
    TkvxWriteToFile& FOwner;
    QString FFileFilter;
    QString FDefaultExt = QStringLiteral("txt");
};

// Makes the component show this dialog (once at start-up; harmless again).
void RegisterWriteToFileForm();
