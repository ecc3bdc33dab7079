#pragma once
// Stand-in of the attachment web service: plain HTTP on 127.0.0.1 over the
// back-office database's attachment table (dbo.Attachments), checking basic
// credentials against the log-in stand-in's accounts.
//
//   POST <base>/<CustID>             multipart/form-data: "subject", optional
//                                    "typeId", file part "filename"
//        201 + Location              <base>/<new attachment ID>
//        404                         no such customer
//   GET  <base>/download/<AttachID>  200 the content (gzip-encoded when the
//                                    client accepts gzip), 204 when it has no
//                                    content, 404 when there is no such row
//   bad credentials                  401 with a body saying "contact" is null
//
// Nothing about a request is logged; bodies are bounded.
#include <QString>
#include <memory>

class TLoginStandIn;

class TAttachmentStandIn {
public:
    static constexpr const char* BasePath = "/Vosk/customer/attachmentsNew";
    // The answer to bad credentials, as the service words it.
    static constexpr const char* BadCredentialsBody = R"(Cannot find the user because "contact" is null)";

    struct TLimits {
        int MaxBodyBytes = 32 * 1024 * 1024;   // a bigger upload answers 413
        int DelayMs = 0;                        // waited before each answer (tests: slow answers)
        int ChunkBytes = 64 * 1024;             // a download is sent in pieces of this size
        int ChunkDelayMs = 0;                   // waited between the pieces
    };

    // The store is reached through a connection on this definition; the
    // log-in stand-in answers for the credentials and must outlive this one.
    explicit TAttachmentStandIn(TLoginStandIn& logins,
                                QString connectionDefName = QStringLiteral("SqlServerPooledForOrvo"));
    ~TAttachmentStandIn();
    TAttachmentStandIn(const TAttachmentStandIn&) = delete;
    TAttachmentStandIn& operator=(const TAttachmentStandIn&) = delete;

    // Listens on 127.0.0.1; port 0 takes a free port. Returns the bound port;
    // raises EOrvoException when it cannot listen.
    int Start(int port = 0);
    void Stop();
    bool Running() const;
    int Port() const;
    void SetLimits(const TLimits& limits);   // may be called while running
    QString UploadURL() const;               // "http://127.0.0.1:<port>/Vosk/customer/attachmentsNew"
    QString DownloadURL() const;             // UploadURL() + "/download"

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};
