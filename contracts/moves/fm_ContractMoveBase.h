#pragma once
// What both contract moves share: the tool bar with "Move!" and "Close"
// (Esc, closes without OK), the contracts front made on first use, and the
// close with OK once the server has made the move.
#include "shell/base/fm_ControlBar.h"
#include "core/controls/un_ResourceHelper.h"

#include <memory>

class QToolBar;
class TOrvoContracts;
class TSecureAction;

class TfmContractMoveBase : public TfmControlBar {
    Q_OBJECT
public:
    static inline const QString CompletedText = QStringLiteral("Move completed!");

    explicit TfmContractMoveBase(QWidget* AOwner = nullptr);
    ~TfmContractMoveBase() override;

    // "Move!"; a move that fails raises and leaves the dialog open.
    virtual void Move() = 0;

    QToolBar* tbMain = nullptr;
    TSecureAction* secaMove = nullptr;
    TSecureAction* secaClose = nullptr;
    TImageList ImageList;

protected:
    TOrvoContracts& Contracts();
    // Says "Move completed!" and closes with OK.
    void MoveCompleted();

private:
    std::unique_ptr<TOrvoContracts> FContracts;
};
