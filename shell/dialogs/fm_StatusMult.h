/*
 * Declares the progress window as a thin shell around its frame: captions and bar values are
 * forwarded to the frame and kept there, while the window itself holds only its measured sizes,
 * the visibility flag and the Cancel handler.
 */
#pragma once
// A two-line progress window with Cancel; the owner decides what Cancel stops.
// Closing frees the window.
#include "shell/base/fm_Basic.h"
#include "shell/frames/fr_StatusMult.h"

class QPushButton;

class TfmStatusMult : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmStatusMult(QWidget* AOwner = nullptr);

    // Filled in by the constructor; the forwarding methods below use it without a null check.
    TfrStatusMult* Frame = nullptr;
    QWidget* pnlBottom = nullptr;
    QPushButton* btnCancel = nullptr;

    bool GetBottomVisible() const { return FBottomVisible; }
    // Hiding drops the second caption and bar and shrinks the window by their height.
    void SetBottomVisible(bool Value);
    // Receives this window as Sender. Cancel does not close the window by itself.
    std::function<void(QObject* Sender)> OnCancelEvent;

    QString GetCaption1() const { return Frame->GetCaption1(); }
    void SetCaption1(const QString& Value) { Frame->SetCaption1(Value); }
    QString GetCaption2() const { return Frame->GetCaption2(); }
    void SetCaption2(const QString& Value) { Frame->SetCaption2(Value); }
    int GetProgressBar1Pos() const { return Frame->GetProgressBar1Pos(); }
    void SetProgressBar1Pos(int Value) { Frame->SetProgressBar1Pos(Value); }
    int GetProgressBar1Max() const { return Frame->GetProgressBar1Max(); }
    void SetProgressBar1Max(int Value) { Frame->SetProgressBar1Max(Value); }
    int GetProgressBar2Pos() const { return Frame->GetProgressBar2Pos(); }
    void SetProgressBar2Pos(int Value) { Frame->SetProgressBar2Pos(Value); }
    int GetProgressBar2Max() const { return Frame->GetProgressBar2Max(); }
    void SetProgressBar2Max(int Value) { Frame->SetProgressBar2Max(Value); }

private:
    // Measured once at construction; both window heights are computed from these values, so
    // repeated hiding and showing does not accumulate.
    int FFormOriginalWidth = 0;
    int FFormOriginalHeigh = 0;
    int FDifSizeBottomVisible = 0;
    // Starts false so that the constructor's SetBottomVisible(true) passes the equality check and
    // fixes the size.
    bool FBottomVisible = false;
};
