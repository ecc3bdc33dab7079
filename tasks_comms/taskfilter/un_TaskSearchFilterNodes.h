#pragma once
// The node objects of the task search filter's check-box tree: one per tree
// item, owned by the item, each knowing its caption, tag name and ID and how
// to load its children (offices, departments, persons; categories,
// sub-categories) from the database when the user opens it.
#include <QString>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>

class TOrvoIDStringList;

// The office list lives in a library this one does not link.
struct TTaskSearchFilterSeams {
    // Fills the list with every office (name, ID) for the search text "%".
    // Installed by: customers' Init unit (over TOrvoOffices); empty: no offices.
    static inline std::function<void(TOrvoIDStringList& List)> GetOffices;
};

class TTaskSearchFilterNode;

class ITaskSearchFilterNode {
public:
    virtual ~ITaskSearchFilterNode() = default;
    virtual void CheckChanged() = 0;
    virtual void SelectionChanging() = 0;
    virtual void Unused() = 0;
    virtual void SelectionChanged() = 0;
    virtual ITaskSearchFilterNode* GetParentNode() const = 0;
    virtual QString GetCaption() const = 0;
    virtual void SetCaption(const QString& Value) = 0;
    virtual QString GetTagName() const = 0;
    virtual int GetID() const = 0;
    virtual ITaskSearchFilterNode* SetID(int Value) = 0;
    virtual void LoadChildren() = 0;
    virtual QString GetNodeClass() const = 0;
    virtual QString GetAsXml() const = 0;
};

// A tree item that owns its node; the node lives as long as the item.
class TTaskSearchFilterItem : public QTreeWidgetItem {
public:
    explicit TTaskSearchFilterItem(std::unique_ptr<TTaskSearchFilterNode> ANode);
    ~TTaskSearchFilterItem() override;
    TTaskSearchFilterNode* Node() const { return FNode.get(); }

private:
    std::unique_ptr<TTaskSearchFilterNode> FNode;
};

class TTaskSearchFilterNode : public ITaskSearchFilterNode {
public:
    TTaskSearchFilterNode() = default;
    void CheckChanged() override {}
    void SelectionChanging() override {}
    void Unused() override {}
    void SelectionChanged() override {}
    ITaskSearchFilterNode* GetParentNode() const override;
    QString GetCaption() const override;
    void SetCaption(const QString& Value) override;
    QString GetTagName() const override { return GetNodeClass(); }
    int GetID() const override { return FID; }
    ITaskSearchFilterNode* SetID(int Value) override;
    // Clears the children inside one tree update, adds the node's own and
    // drops the open button; the update ends also when a list query fails.
    void LoadChildren() override;
    QString GetNodeClass() const override { return QStringLiteral("TTaskSearchFilterNode"); }
    QString GetAsXml() const override;

    QTreeWidgetItem* Item() const { return FItem; }
    void SetItem(QTreeWidgetItem* Value) { FItem = Value; }
    // Whether opening the node loads children.
    virtual bool CanHaveChildren() const { return false; }
    // Node of an item (null for an item without one).
    static TTaskSearchFilterNode* Of(const QTreeWidgetItem* Item);
    // Appends a child item for the node, with the parent's check state and,
    // when it can load children, an open button; returns the node.
    TTaskSearchFilterNode* AddChild(std::unique_ptr<TTaskSearchFilterNode> Child, const QString& Caption, int ID);

protected:
    virtual void AddChildren() {}

private:
    QTreeWidgetItem* FItem = nullptr;
    int FID = 0;
};

class TRootTaskSearchFilterNode : public TTaskSearchFilterNode {
public:
    QString GetTagName() const override { return QStringLiteral("taskfilter"); }
    QString GetNodeClass() const override { return QStringLiteral("TRootTaskSearchFilterNode"); }
    bool CanHaveChildren() const override { return true; }
    static QString Caption() { return QStringLiteral("Filter on.."); }

protected:
    void AddChildren() override;
};

class TRootOfficeTaskSearchFilterNode : public TTaskSearchFilterNode {
public:
    QString GetTagName() const override { return QStringLiteral("offices"); }
    QString GetNodeClass() const override { return QStringLiteral("TRootOfficeTaskSearchFilterNode"); }
    bool CanHaveChildren() const override { return true; }

protected:
    void AddChildren() override;
};

class TOfficeTaskSearchFilterNode : public TTaskSearchFilterNode {
public:
    QString GetTagName() const override { return QStringLiteral("office"); }
    QString GetNodeClass() const override { return QStringLiteral("TOfficeTaskSearchFilterNode"); }
    bool CanHaveChildren() const override { return true; }

protected:
    void AddChildren() override;
};

class TDepartmentTaskSearchFilterNode : public TTaskSearchFilterNode {
public:
    QString GetTagName() const override { return QStringLiteral("department"); }
    QString GetNodeClass() const override { return QStringLiteral("TDepartmentTaskSearchFilterNode"); }
    bool CanHaveChildren() const override { return true; }

protected:
    void AddChildren() override;
};

class TPersonInDeptTaskSearchFilterNode : public TTaskSearchFilterNode {
public:
    QString GetTagName() const override { return QStringLiteral("person"); }
    QString GetNodeClass() const override { return QStringLiteral("TPersonInDeptTaskSearchFilterNode"); }
};

class TRootCategoryTaskSearchFilterNode : public TTaskSearchFilterNode {
public:
    QString GetTagName() const override { return QStringLiteral("categories"); }
    QString GetNodeClass() const override { return QStringLiteral("TRootCategoryTaskSearchFilterNode"); }
    bool CanHaveChildren() const override { return true; }

protected:
    void AddChildren() override;
};

class TCategoryTaskSearchFilterNode : public TTaskSearchFilterNode {
public:
    QString GetTagName() const override { return QStringLiteral("category"); }
    QString GetNodeClass() const override { return QStringLiteral("TCategoryTaskSearchFilterNode"); }
    bool CanHaveChildren() const override { return true; }

protected:
    void AddChildren() override;
};

class TSubcategoryTaskSearchFilterNode : public TTaskSearchFilterNode {
public:
    QString GetTagName() const override { return QStringLiteral("subcategory"); }
    QString GetNodeClass() const override { return QStringLiteral("TSubcategoryTaskSearchFilterNode"); }
};
