#pragma once
// Ticks, for each entry of a master list, any number of entries of that
// master's detail list. The owner supplies the lists through the callbacks,
// fills InitialDetailSelected, calls Initialise, and reads the ticks back with
// GetDetailList. Each detail list is loaded once, when its master is first chosen.
#include "shell/base/fr_basic.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"

#include <functional>
#include <memory>
#include <vector>

class QSplitter;
class QTableWidget;
class QTreeWidget;

using TOrvoGetIDStringListProc = std::function<void(TOrvoIDStringList& List)>;
using TOrvoIntegerProc = std::function<void(int Value)>;
using TOrvoGetItemListProc = std::function<void(TOrvoItemList& List)>;
using TNoParamProc = std::function<void()>;

class TfrMasterDetail : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrMasterDetail(QWidget* AOwner = nullptr);
    ~TfrMasterDetail() override;

    QTableWidget* sgMaster = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTreeWidget* lvDetail = nullptr;

    TOrvoIDStringList& MasterList();
    TOrvoItemList& InitialDetailSelected();
    QString GetMasterTitle() const;
    void SetMasterTitle(const QString& Value);
    QString GetDetailTitle() const;
    void SetDetailTitle(const QString& Value);
    int MasterIndex() const { return FMasterIndex; }

    TOrvoGetIDStringListProc GetMasterInfo;
    TOrvoIntegerProc RefreshDetailInfo;
    TOrvoGetItemListProc GetDetailInfo;
    TNoParamProc RefreshMasterInfo;

    void Initialise();
    // The detail list of master row Index; its ticked items are those Selected.
    TOrvoItemList& GetDetailList(int Index);
    // Shows master N as a click on its grid row does.
    void ChooseMaster(int Index);

private:
    struct TDetail {
        bool Initialised = false;
        std::unique_ptr<TOrvoItemList> List;
        TOrvoItemList& GetList();
    };
    void RebuildMaster();
    void SizeColumns();
    void StoreTicks();

    std::vector<TDetail> FData;
    std::unique_ptr<TOrvoIDStringList> FMasterList;
    std::unique_ptr<TOrvoItemList> FInitialDetailSelected;
    int FMasterIndex = 0;
};
