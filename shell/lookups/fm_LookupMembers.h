#pragma once
// The windows of the plain lookup members, and the opener registration of
// their lists with the main window.
#include "fm_Lookup.h"
#include "un_LookupMembers.h"

class TfmJobTitle : public TfmLookupEdit, public virtual IOrvoJobTitle {
    Q_OBJECT
public:
    explicit TfmJobTitle(QWidget* AOwner = nullptr);
};
class TfmViewJobTitles : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewJobTitles(QWidget* AOwner = nullptr);
};

class TfmPersonTitle : public TfmLookupEdit, public virtual IOrvoPersonTitle {
    Q_OBJECT
public:
    explicit TfmPersonTitle(QWidget* AOwner = nullptr);
};
class TfmViewPersonTitles : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewPersonTitles(QWidget* AOwner = nullptr);
};

class TfmPriority : public TfmLookupEdit, public virtual IOrvoPriority {
    Q_OBJECT
public:
    explicit TfmPriority(QWidget* AOwner = nullptr);
};
class TfmViewPriorities : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewPriorities(QWidget* AOwner = nullptr);
};

class TfmTaskCategory : public TfmLookupEdit, public virtual IOrvoTaskCategory {
    Q_OBJECT
public:
    explicit TfmTaskCategory(QWidget* AOwner = nullptr);
};
class TfmViewTaskCategories : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewTaskCategories(QWidget* AOwner = nullptr);
};

// Registers the lists with TfmMain under their class names (the menu rows
// "Job Titles", "Person Titles", "Priorities", "Task Categories").
void RegisterLookupForms();
