#pragma once
// The modal dialog "Sub-industry": a sub-industry's text and the industry it
// belongs to. It stores nothing; on OK the caller reads SubIndustry and
// SelectedObject.
#include "shell/base/fm_ControlBar.h"
#include "platform/rtl/StringList.h"
#include "core/controls/un_ResourceHelper.h"

class QComboBox;
class QLineEdit;
class QToolBar;
class TSecureAction;

class TfmEditSubindustry : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmEditSubindustry(QWidget* AOwner = nullptr);

    QComboBox* cboSubindustry = nullptr;
    QLineEdit* edtDescription = nullptr;
    QToolBar* tbMain = nullptr;
    QAction* tbtRefresh = nullptr;
    QAction* tbtClose = nullptr;
    TSecureAction* secaSave = nullptr;
    TSecureAction* secaCancel = nullptr;
    TImageList ImageList;

    // The industries offered, each with the caller's object.
    rtl::TStringList GetIndustryList() const;
    void SetIndustryList(const rtl::TStringList& Value);
    int GetSelectedIndex() const;
    void SetSelectedIndex(int Value);
    // 0 (nil) when nothing is selected.
    rtl::TStringList::ObjectSlot GetSelectedObject() const;
    template <class T> T* SelectedObjectAs() const { return reinterpret_cast<T*>(GetSelectedObject()); }
    QString GetSubIndustry() const;
    void SetSubIndustry(const QString& Value);
};
