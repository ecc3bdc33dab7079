#pragma once
// The about box: the program's version and file date.
#include "shell/base/fm_Basic.h"

class QPushButton;
class QTextEdit;

class TfmAboutOrvo : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmAboutOrvo(QWidget* AOwner = nullptr);

    // "Orvo Version: 1.2.3" and, when the file can be read,
    // "File Date & Time: yyyy/MM/dd HH:mm:ss".
    static QString AboutText(const QString& ProgramFile);

    QTextEdit* reAbout = nullptr;
    QPushButton* btnOK = nullptr;
};
