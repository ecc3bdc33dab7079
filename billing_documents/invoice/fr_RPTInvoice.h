#pragma once
// The tax invoice's options for the customer report consoles: a billing
// month or a date range, and the customer's invoices of it to choose from
// (one or more), as copies or not, archived ones on request.
#include "reporting/frames/fr_RPTProperties.h"
#include "customers/front/un_OrvoCustomers.h"
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// One row of the invoice list.
class IOrvoInvoiceServiceInfoView : public IOrvoInvoiceServiceInfo {
public:
    virtual int GetBillID() const = 0;
    virtual QString GetInvoiceNo() const = 0;
    virtual QString GetServiceDesc() const = 0;
    virtual bool GetSelected() const = 0;
};
using IOrvoInvoiceServiceInfoPtr = std::shared_ptr<IOrvoInvoiceServiceInfoView>;

class TOrvoInvoiceServiceInfo : public IOrvoInvoiceServiceInfoView {
public:
    explicit TOrvoInvoiceServiceInfo(QTreeWidgetItem& Item) : FItem(Item) {}
    int GetBillID() const override;
    void SetBillID(int Value) override;
    QString GetInvoiceNo() const override;
    void SetInvoiceNo(const QString& Value) override;
    QString GetServiceDesc() const override;
    void SetServiceDesc(const QString& Value);
    void SetService(const QString& Value) override { SetServiceDesc(Value); }
    bool GetSelected() const override;

private:
    QTreeWidgetItem& FItem;
};

// The rows of the list, as the customers front fills them.
class TOrvoInvoiceServiceInfoList : public IOrvoInvoiceServiceInfoList {
public:
    explicit TOrvoInvoiceServiceInfoList(QTreeWidget& List) : FList(List) {}
    int Count() const;
    IOrvoInvoiceServiceInfo& Add() override;
    IOrvoInvoiceServiceInfoPtr Item(int Index) const;
    void Clear() override;

private:
    QTreeWidget& FList;
    std::vector<std::unique_ptr<TOrvoInvoiceServiceInfo>> FAdded;
};

class TfrRPTInvoice : public TfrRPTAccDateRange {
    Q_OBJECT
public:
    explicit TfrRPTInvoice(QWidget* AOwner = nullptr);
    ~TfrRPTInvoice() override;

    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    bool IsValid() override;
    // The selected rows, in list order; made anew on every call.
    std::vector<IOrvoInvoiceServiceInfoPtr> GetSelectedInvoices() const;
    bool IsCopyOfInvoice() const;
    bool IncludeArchived() const;
    void Reload();

    QCheckBox* chkCopyOfInvoice = nullptr;
    QCheckBox* chkIncludeArchived = nullptr;
    TSecureAction* secaAllowIncludeArchived = nullptr;
    QTreeWidget* lvInvoices = nullptr;

private:
    int FCustID = -1;
};
