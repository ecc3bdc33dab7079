/*
 * Declares a frame whose setters and getters pass through to two labels and two progress bars.
 */
#pragma once
// Two captions, each with its progress bar.
#include "shell/base/fr_basic.h"

class QLabel;
class QProgressBar;

class TfrStatusMult : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrStatusMult(QWidget* AOwner = nullptr);

    // The layout in the constructor fills these four pointers; the accessors dereference them
    // without a check.
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QProgressBar* pb1 = nullptr;
    QProgressBar* pb2 = nullptr;

    QString GetCaption1() const;
    void SetCaption1(const QString& Value);
    QString GetCaption2() const;
    void SetCaption2(const QString& Value);
    int GetProgressBar1Max() const;
    void SetProgressBar1Max(int Value);
    int GetProgressBar1Pos() const;
    void SetProgressBar1Pos(int Value);
    int GetProgressBar2Max() const;
    void SetProgressBar2Max(int Value);
    int GetProgressBar2Pos() const;
    void SetProgressBar2Pos(int Value);
};
