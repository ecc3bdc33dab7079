#pragma once
// The inbound-to-outbound tariff type links as two trees: on the left every
// tariff type, whose linked outbound tariff types are read when it is first
// expanded; on the right every tariff type, those already linked to the
// selected inbound one hidden. "Remove" (left pop-up) and "Add" (right
// pop-up) save at once, every link of a command in one transaction.
#include "un_TariffTypes.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

namespace ui { class TreeItem; class TreeControl; }

// A link with the tree nodes it came from; the nodes are not owned.
class IEliInOutTariffLink : public virtual IInOutTariffLink {
public:
    static inline const QUuid IID{QStringLiteral("{6A2C9E14-D7B3-4F08-9C51-E83B0F4A2D67}")};
    virtual ui::TreeItem* getParentEli() const = 0;
    virtual void setParentEli(ui::TreeItem* Value) = 0;
    virtual ui::TreeItem* getChildEli() const = 0;
    virtual void setChildEli(ui::TreeItem* Value) = 0;
};
using IEliInOutTariffLinkPtr = std::shared_ptr<IEliInOutTariffLink>;

class TEliInOutTariffLink : public TInOutTariffLink, public virtual IEliInOutTariffLink {
public:
    TEliInOutTariffLink(int InTariffTypeId, int OutTariffTypeId, bool Linked, ui::TreeItem* ParentEli, ui::TreeItem* ChildEli)
        : TInOutTariffLink(InTariffTypeId, OutTariffTypeId, Linked), FParentEli(ParentEli), FChildEli(ChildEli)
    {
    }
    ui::TreeItem* getParentEli() const override { return FParentEli; }
    void setParentEli(ui::TreeItem* Value) override { FParentEli = Value; }
    ui::TreeItem* getChildEli() const override { return FChildEli; }
    void setChildEli(ui::TreeItem* Value) override { FChildEli = Value; }

private:
    ui::TreeItem* FParentEli = nullptr;
    ui::TreeItem* FChildEli = nullptr;
};

class TfrLinkTariffTypes : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrLinkTariffTypes(QWidget* AOwner = nullptr);
    ~TfrLinkTariffTypes() override;

    ui::TreeControl* eltAvailableOutTariffs = nullptr;
    TSecureAction* secaRemoveOutTariffType = nullptr;
    TSecureAction* secaAddOutTariffType = nullptr;

    bool GetActiveOnly() const { return FActiveOnly; }
    void SetActiveOnly(bool Value) { FActiveOnly = Value; }
    // Fills both trees from every tariff type of the active filter.
    void InitTree();
    // The inbound node Add links to: the single selected left node, or its
    // parent when that is an outbound node; nullptr otherwise.
    ui::TreeItem* InboundNodeForAdd() const;
    // The enabled state and caption of Add, and the state of Remove.
    void UpdateCommands();

protected:
    void LoadData() override;

private:
    IOwnedItemList& TariffTypes();
    void LoadChildren(ui::TreeItem* Node);
    void ShowAvailableFor(ui::TreeItem* Node);
    void RemoveOutTariffTypes();
    void AddOutTariffTypes();

    bool FActiveOnly = true;
    IOwnedItemListPtr FTariffTypes;
};
