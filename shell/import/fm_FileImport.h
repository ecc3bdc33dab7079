#pragma once
// The modal "Import File:" window around the import frame: the caller names
// the expected columns, shows the window and on OK walks the rows, marking the
// ones it refuses; it may show the window again so the user sees the marks.
#include "shell/base/fm_Basic.h"
#include "fr_FileImport.h"

class QAction;

class TfmFileImport : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmFileImport(QWidget* AOwner = nullptr);
    ~TfmFileImport() override;

    TfrFileImport* frFileImport = nullptr;
    QAction* actEscape = nullptr;

    void SetColumns(const QStringList& Cols) { frFileImport->SetColumns(Cols); }
    int RowCount() const { return frFileImport->RowCount(); }
    TfrFileImport::IRowDataPtr Row(int Index) const { return frFileImport->Row(Index); }
    bool HasError() const { return frFileImport->HasError(); }

    // OK: closes with the OK result unless checked rows do not fit the expected
    // columns; those are marked and the user is told why.
    void OkClicked();
};
