#include "fm_WriteToFile.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Modal.h"
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

TfmWriteToFile::TfmWriteToFile(TkvxWriteToFile& AOwner, QWidget* Parent) : QDialog(Parent), FOwner(AOwner)
{
    setObjectName(QStringLiteral("fmWriteToFile"));
    setWindowTitle(QStringLiteral("Write records to disk"));
    setModal(true);

    actWrite = new QAction(QStringLiteral("&Write"), this);
    actWrite->setToolTip(QStringLiteral("Write records to disk"));
    actClose = new QAction(QStringLiteral("&Close"), this);
    actClose->setToolTip(QStringLiteral("Close form"));
    actFileNameSaveAs = new QAction(QStringLiteral("&Filename: "), this);
    connect(actWrite, &QAction::triggered, this, [this] { actWriteExecute(); });
    connect(actClose, &QAction::triggered, this, &QDialog::close);
    connect(actFileNameSaveAs, &QAction::triggered, this, [this] { actFileNameSaveAsExecute(); });

    auto* toolBar = new QToolBar(this);
    toolBar->addAction(actWrite);
    toolBar->addAction(actClose);

    lebFileName = new TkvxLabelEditButtonX(this);
    lebFileName->setObjectName(QStringLiteral("lebFileName"));
    lebFileName->LabelControl().SetCaption(QStringLiteral("FileName: "));
    lebFileName->ButtonControl().SetCaption(QStringLiteral("..."));
    lebFileName->EditControl().SetReadOnly(false);
    lebFileName->EditControl().SetWidth(300);
    lebFileName->OnButtonClick = [this](QObject*) { actFileNameSaveAs->trigger(); };

    rgDelimiterList = new QGroupBox(QStringLiteral(" &Delimiters "), this);
    rgDelimiterButtons = new QButtonGroup(this);
    auto* delimiterGrid = new QGridLayout(rgDelimiterList);
    const QStringList delimiters{QStringLiteral("Comma"), QStringLiteral("Dash"), QStringLiteral("Other"),
                                 QStringLiteral("Semicolon"), QStringLiteral("Tab")};
    for (int i = 0; i < delimiters.size(); ++i) {
        auto* b = new QRadioButton(delimiters[i], rgDelimiterList);
        rgDelimiterButtons->addButton(b, i);
        delimiterGrid->addWidget(b, i % 3, i / 3);   // two columns
    }
    edtOther = new QLineEdit(this);
    edtOther->setObjectName(QStringLiteral("edtOther"));
    edtOther->setMaximumWidth(40);
    edtOther->setText(DelimiterText(TDelimiter::dlComma));
    edtOther->setVisible(false);
    rgDelimiterButtons->button(0)->setChecked(true);
    connect(rgDelimiterButtons, &QButtonGroup::idClicked, this, [this](int id) { DelimiterChosen(id); });

    rgWrite = new QGroupBox(QStringLiteral(" &Selection "), this);
    rgWriteButtons = new QButtonGroup(this);
    auto* writeLayout = new QVBoxLayout(rgWrite);
    const QStringList selections{QStringLiteral("All"), QStringLiteral("Current"), QStringLiteral("Selected"),
                                 QStringLiteral("Not Selected")};
    for (int i = 0; i < selections.size(); ++i) {
        auto* b = new QRadioButton(selections[i], rgWrite);
        rgWriteButtons->addButton(b, i);
        writeLayout->addWidget(b);
    }
    rgWriteButtons->button(0)->setChecked(true);

    auto* options = new QGroupBox(QStringLiteral(" &Options "), this);
    chkBoxUseHeaders = new QCheckBox(QStringLiteral("Put header columns in the file?"), options);
    chkBoxUseHeaders->setChecked(true);
    chkWrap = new QCheckBox(QStringLiteral("Wrap each field in quotes?"), options);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(chkBoxUseHeaders);
    optionsLayout->addWidget(chkWrap);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto* delimiterRow = new QHBoxLayout;
    delimiterRow->addWidget(rgDelimiterList);
    delimiterRow->addWidget(edtOther, 0, Qt::AlignBottom);
    delimiterRow->addWidget(rgWrite);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(toolBar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 4);
    body->addWidget(lebFileName);
    body->addLayout(delimiterRow);
    body->addWidget(options);
    root->addLayout(body);
    root->addWidget(StatusBar1);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TfmWriteToFile::~TfmWriteToFile() = default;

QString TfmWriteToFile::GetFileName() const { return lebFileName->EditControl().GetText(); }

void TfmWriteToFile::SetFileName(const QString& Value)
{
    if (Value != GetFileName())
        lebFileName->EditControl().SetText(Value);
}

TDelimiter TfmWriteToFile::GetDelimiterType() const { return TDelimiter(std::max(rgDelimiterButtons->checkedId(), 0)); }

void TfmWriteToFile::SetDelimiterType(TDelimiter Value)
{
    if (Value == GetDelimiterType())
        return;
    rgDelimiterButtons->button(int(Value))->setChecked(true);
    DelimiterChosen(int(Value));
}

void TfmWriteToFile::DelimiterChosen(int Index)
{
    const auto type = TDelimiter(Index);
    edtOther->setVisible(type == TDelimiter::dlOther);
    edtOther->setText(DelimiterText(type));   // empty for Other: the user types it
}

QString TfmWriteToFile::GetDelimiter() const { return edtOther->text(); }

void TfmWriteToFile::SetDelimiter(const QString& Value)
{
    if (Value != edtOther->text())
        edtOther->setText(Value);
}

TSelection TfmWriteToFile::GetSelection() const { return TSelection(std::max(rgWriteButtons->checkedId(), 0)); }

void TfmWriteToFile::SetSelection(TSelection Value)
{
    if (Value != GetSelection())
        rgWriteButtons->button(int(Value))->setChecked(true);
}

bool TfmWriteToFile::GetUseQuotes() const { return chkWrap->isChecked(); }

void TfmWriteToFile::SetUseQuotes(bool Value)
{
    if (Value != chkWrap->isChecked())
        chkWrap->setChecked(Value);
}

bool TfmWriteToFile::GetUseHeaders() const { return chkBoxUseHeaders->isChecked(); }

void TfmWriteToFile::SetUseHeaders(bool Value)
{
    if (Value != chkBoxUseHeaders->isChecked())
        chkBoxUseHeaders->setChecked(Value);
}

void TfmWriteToFile::SetFileFilter(const QString& Value)
{
    if (Value != FFileFilter)
        FFileFilter = Value;
}

void TfmWriteToFile::SetDefaultExt(const QString& Value)
{
    if (Value != FDefaultExt)
        FDefaultExt = Value;
}

void TfmWriteToFile::ShowModalForm()
{
    ui::ShowModal(*this);
}

QString TfmWriteToFile::StatusText() const { return StatusBar1->currentMessage(); }

void TfmWriteToFile::actWriteExecute()
{
    try {
        const int lines = FOwner.ExecCore();
        StatusBar1->showMessage(rtl::Format(QStringLiteral("No. of lines created: %d"), {lines}));
    } catch (const rtl::EAbort&) {
        StatusBar1->showMessage(QStringLiteral("An error ocurred."));
    } catch (const std::exception& e) {
        StatusBar1->showMessage(QStringLiteral("An error ocurred."));
        EOrvoException::ShowException(e);
    }
}

void TfmWriteToFile::actFileNameSaveAsExecute()
{
    QString chosen = ui::GetSaveFileName(this, QStringLiteral("Save As ..."), GetFileName(), ui::QtFileFilter(FFileFilter));
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty() && !FDefaultExt.isEmpty())
        chosen += QLatin1Char('.') + FDefaultExt;
    // Kept as chosen: on this platform file names are case-sensitive.
    lebFileName->EditControl().SetText(chosen);
}

void RegisterWriteToFileForm()
{
    TkvxWriteToFile::SetFormFactory([](TkvxWriteToFile& Owner) -> std::unique_ptr<IWriteToFileForm> {
        auto* parent = qobject_cast<QWidget*>(Owner.GetWinControl());
        auto form = std::make_unique<TfmWriteToFile>(Owner, parent ? parent->window() : nullptr);
        return form;
    });
}

namespace {
// Whenever this unit is linked in, the component finds its dialog; the
// start-up also registers it, for programs that do not link this unit otherwise.
const bool WriteToFileFormRegistered = (RegisterWriteToFileForm(), true);
}
