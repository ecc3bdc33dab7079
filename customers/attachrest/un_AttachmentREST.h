#pragma once
// The attachment web-service client: uploads a file as a new attachment of a
// customer (multipart POST, the new ID from the "Location" header) and
// downloads one attachment by ID into a file, with the logged-in user's basic
// credentials. It also owns the two attachment size limits.
//
// One object serves one transfer: once cancelled it stays cancelled.
#include "core/session/un_DbSrv.h"
#include "platform/net/un_OrvoRest.h"
#include <QString>
#include <functional>
#include <memory>

class TAttachmentREST {
public:
    // Sender, content length, bytes so far, abort flag (set true to stop).
    using TDataCallback = std::function<void(TAttachmentREST* Sender, qint64 AContentLength, qint64 ACount, bool& AAbort)>;
    using TOrvoRestBasic = TOrvoRest<net::THTTPBasicAuthenticator>;

    static constexpr int BuiltInMaxUploadSize = 20971520;       // 20 MiB
    static constexpr int BuiltInMaxDownloadSize = 148897792;    // 142 MiB

    TAttachmentREST();
    ~TAttachmentREST();
    TAttachmentREST(const TAttachmentREST&) = delete;
    TAttachmentREST& operator=(const TAttachmentREST&) = delete;

    static int MaxAttachmentUploadSize();
    static int MaxAttachmentDownloadSize();
    static void CheckUploadFileSize(const QString& AFileName);
    static void CheckDownLoadFileSize(qint64 AFileSize);

    // The new attachment's ID, or -1 (also when cancelled).
    int Save(int CustID, const QString& subject, int typeId, const QString& filename);
    // Writes the attachment into filename; a cancelled call writes nothing.
    void Load(int AttachId, const QString& filename, bool DoOpen);

    bool Debug = false;
    std::function<bool()> CancelRequestFunc;
    TDataCallback SendDataCallBack;
    TDataCallback ReceiveDataCallBack;
    bool RequestCancelled() const { return FRequestCancelled; }

    TOrvoRestBasic* OrvoRest() const { return FOrvoRest; }
    // Replaces the reference; the old wrapper is not freed here.
    void SetOrvoRest(TOrvoRestBasic* AValue) { FOrvoRest = AValue; }

    // Seams. The settings read (key, default); by default the settings store.
    static inline std::function<int(const QString& AKey, int ADefault)> ReadIntSetting;
    // The server profile whose attachment URLs are called; by default GetDbSrv().
    static inline std::function<TDbSrv()> ServerProfile;
    // Connect, read and request time-out of every call, in ms.
    static inline int CallTimeOutMs = 30000;

private:
    void ApplyCommonSettings();
    void Execute(bool AUpload);
    void OnRequestProtocolError();
    QString DescribeCall() const;

    std::unique_ptr<TOrvoRestBasic> FOwnedRest;
    TOrvoRestBasic* FOrvoRest = nullptr;
    bool FRequestCancelled = false;
};
