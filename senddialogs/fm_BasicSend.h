#pragma once
// The modal send dialog of a document: Send and Cancel over one detail page,
// the e-mail page or the fax page by FormType. It only collects and
// validates; the caller reads the page after OK and sends.
//
//   std::unique_ptr<TfmBasicSend> f(TfmBasic::Create<TfmBasicSend>());
//   f->SetFormType(TFormType::ftEMail);
//   f->CustID = custID;
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->EmailForm()->GetToAddress());
#include "shell/base/fm_ControlBar.h"
#include "core/controls/un_ResourceHelper.h"
#include <functional>

class QLabel;
class QToolBar;
class TSecureAction;
class TfmBasicCustDetail;
class TfmEmail;
class TfmFax;

enum class TFormType { ftEMail, ftFax };

class TfmBasicSend : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmBasicSend(QWidget* AOwner = nullptr);

    // The customer the document belongs to; -1: none.
    int CustID = -1;
    TFormType GetFormType() const { return FFormType; }
    // Replaces the detail page; "Unknown fm_BasicSend.TFormType" for a value
    // outside the two.
    void SetFormType(TFormType Value);
    TfmBasicCustDetail* DetailForm() const { return FDetailForm; }
    // The page as its kind; nullptr when the dialog holds the other one.
    TfmEmail* EmailForm() const;
    TfmFax* FaxForm() const;
    bool GetForInternalUse() const { return FForInternalUse; }
    void SetForInternalUse(bool Value);
    // Runs when Send passed validation, before the dialog closes with OK.
    std::function<void(TfmBasicSend&)> OnSend;

    // Validate on the page (its error is shown and the dialog stays open),
    // then OnSend, then OK.
    void Send();

    QToolBar* tbMain = nullptr;
    TSecureAction* secActSend = nullptr;
    TSecureAction* actCancel = nullptr;
    QLabel* lblInternalUse = nullptr;
    QWidget* pnlClient = nullptr;
    TImageList ImageList;

    static constexpr const char* InternalUseText = "All reports are for internal use, i.e. not to be send to customers.";

protected:
    void AfterConstruction() override;
    void showEvent(QShowEvent* event) override;

private:
    TFormType FFormType = TFormType::ftEMail;
    TfmBasicCustDetail* FDetailForm = nullptr;
    bool FForInternalUse = false;
};
