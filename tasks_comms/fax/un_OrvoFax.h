#pragma once
// Faxes: the fax job of a report (recipients, delivery time, resolution), the
// operations that load a job into the fax server and bracket the capture of a
// printed report, and the sender of a ready file (the console's route).
//
//   TFaxObject fax = CreateFaxObject();
//   InitFaxObject(fax, Info);
//   StartFaxPrintCapture(fax);  ... print to fax->CapturePrinterName() ...
//   WaitForFaxPrint(fax); EndFaxPrintCapture(fax);
//   if (GetFaxAttachmentCount(fax)) SendFaxObject(fax);
#include "core/domain/un_NullDateTime.h"
#include "platform/office/office_Fax.h"
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TOrvoFaxRecipient {
public:
    QString Company, Department, EmailAddr, FaxNo, FirstName, LastName, PhoneNo;
    void Assign(const TOrvoFaxRecipient& Source) { *this = Source; }
    bool operator==(const TOrvoFaxRecipient&) const = default;
};

class TOrvoFaxRecipientList {
public:
    TOrvoFaxRecipient& Add()
    {
        FItems.emplace_back();
        return FItems.back();
    }
    int Count() const { return int(FItems.size()); }
    TOrvoFaxRecipient& Items(int Index) { return FItems.at(Index); }
    const TOrvoFaxRecipient& Items(int Index) const { return FItems.at(Index); }
    void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
    void Clear() { FItems.clear(); }
    void Assign(const TOrvoFaxRecipientList& Source) { FItems = Source.FItems; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TOrvoFaxRecipient> FItems;
};

class TOrvoFaxInfo {
public:
    TOrvoFaxInfo() = default;
    // Delivery time, recipients and subject (as the job's copy always did).
    void Assign(const TOrvoFaxInfo& Source);
    void Clear();

    // Null: at once. Setting copies the value into the job's own.
    INullDateTimePtr GetDeliveryTime();
    void SetDeliveryTime(const INullDateTimePtr& Value);
    TOrvoFaxRecipientList& GetRecipientList() { return FRecipientList; }
    void SetRecipientList(const TOrvoFaxRecipientList& Value) { FRecipientList.Assign(Value); }
    QString Subject;
    QString Body;
    bool HighRes = true;
    // The setting "Faxmaker_CoverPage", read on first need and kept.
    QString GetCoverPage();

private:
    INullDateTimePtr FDeliveryTime;
    TOrvoFaxRecipientList FRecipientList;
    std::optional<QString> FCoverPage;
};

// The fax-server object a report or a batch holds.
using TFaxObject = office::FaxServerPtr;

// Which server and its settings: the installation settings "Fax/Server"
// ("spool", the default, or "hylafax"), "Fax/Host", "Fax/Program" (default
// "sendfax") and "Fax/SpoolFolder" (default the folder "Fax" of the user's
// data folder).
TFaxObject NewConfiguredFaxServer();
// Installed by: none in the program (NewConfiguredFaxServer serves); tests replace it.
inline std::function<TFaxObject()> FaxServerMaker;

// "The correct version of Faxmaker is not installed." when no server can be made.
TFaxObject CreateFaxObject();
void InitFaxObject(const TFaxObject& FaxObject, TOrvoFaxInfo& FaxInfo);
void StartFaxPrintCapture(const TFaxObject& FaxObject);
void WaitForFaxPrint(const TFaxObject& FaxObject);
void EndFaxPrintCapture(const TFaxObject& FaxObject);
int GetFaxAttachmentCount(const TFaxObject& FaxObject);
void SendFaxObject(const TFaxObject& FaxObject);

// Sends a ready file (a PDF) to one number on a new server object, with the
// job's subject and resolution, and shows the server's result code
// afterwards, also after a failure.
class TBasicWHFCFax {
public:
    void SendFax(const QString& FaxFilePath, const QString& TelephoneNo, const QString& Subject = {}, bool HighRes = true);
};
