#pragma once
// Customer attachments: a file of any kind kept against a customer account,
// its content stored compressed by a compression type (1 none, 2 zip,
// 3 gzip). The record, its copy procedure, the data-access front of the
// attachment lists and the file naming by compression type. The data module
// (with the chunked writing of a new attachment's content) is in
// dm_CustAttachments.h.
//
//   auto a = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustAttachment>();
//   a->SetCustID(custID); a->SetSubject("Signed order"); a->SetCompressTypeId(2);
//   a->SetOriginalFileName(path); a->SetFileName(path); a->SetAttachmentSize(size);
//   a->Save();                      // row and compressed content in one transaction
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "platform/rtl/DateTime.h"

#include <memory>

class TdmCustAttachments;

class IOrvoCustAttachment : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{A6967AC3-60D8-4669-928C-29395E2223F2}")};
    // The name part only; a full path given to the setter loses its folders.
    virtual QString GetFileName() const = 0;
    virtual void SetFileName(const QString& Value) = 0;
    // The attachment type; -1 for none.
    virtual int GetTypeID() const = 0;
    virtual void SetTypeID(int Value) = 0;
    // Bytes of the source file, uncompressed.
    virtual int GetAttachmentSize() const = 0;
    virtual void SetAttachmentSize(int Value) = 0;
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual QString GetSubject() const = 0;
    virtual void SetSubject(const QString& Value) = 0;
    // Set by the server when the row is inserted.
    virtual rtl::TDateTime GetTimeStamped() const = 0;
    // The person who stored it.
    virtual int GetUserID() const = 0;
    virtual void SetUserID(int Value) = 0;
    // The local file whose content a new attachment stores; memory only.
    virtual QString GetOriginalFileName() const = 0;
    virtual void SetOriginalFileName(const QString& Value) = 0;
    virtual int GetCompressTypeId() const = 0;
    virtual void SetCompressTypeId(int Value) = 0;
};
using IOrvoCustAttachmentPtr = std::shared_ptr<IOrvoCustAttachment>;

// The eight properties, in the interface's order (TimeStamped is read only).
void CopyOrvoCustAttachment(const IOrvoCustAttachment& Source, IOrvoCustAttachment& Destination);

class TOrvoCustAttachment : public TOrvoID, public virtual IOrvoCustAttachment {
public:
    // A new attachment: ID -1, stored by the current user.
    TOrvoCustAttachment();

    QString GetFileName() const override;
    void SetFileName(const QString& Value) override;
    int GetTypeID() const override { return GetFieldInt(QStringLiteral("TypeID")); }
    void SetTypeID(int Value) override { SetFieldInt(QStringLiteral("TypeID"), Value); }
    int GetAttachmentSize() const override { return ZeroForNull(QStringLiteral("AttachmentSize")); }
    void SetAttachmentSize(int Value) override { SetFieldInt(QStringLiteral("AttachmentSize"), Value); }
    int GetCustID() const override { return ZeroForNull(QStringLiteral("CustID")); }
    void SetCustID(int Value) override { SetFieldInt(QStringLiteral("CustID"), Value); }
    QString GetSubject() const override { return GetFieldStr(QStringLiteral("Subject")); }
    void SetSubject(const QString& Value) override { SetFieldStr(QStringLiteral("Subject"), Value); }
    rtl::TDateTime GetTimeStamped() const override { return GetFieldDateTime(QStringLiteral("Timestamped")); }
    int GetUserID() const override { return ZeroForNull(QStringLiteral("contactID")); }
    void SetUserID(int Value) override { SetFieldInt(QStringLiteral("contactID"), Value); }
    QString GetOriginalFileName() const override { return FOriginalFileName; }
    void SetOriginalFileName(const QString& Value) override { FOriginalFileName = Value; }
    int GetCompressTypeId() const override { return ZeroForNull(QStringLiteral("CompressTypeId")); }
    void SetCompressTypeId(int Value) override { SetFieldInt(QStringLiteral("CompressTypeId"), Value); }

    void Copy_(const IOrvoPersistentObject& Source) override;
    void Validate() override;

private:
    int ZeroForNull(const QString& Name) const;
    QString FOriginalFileName;
};

// A customer's attachments (the workbench's list), over a private TdmCustAttachments.
class TOrvoCustAttachments : public TDataInterface {
public:
    TOrvoCustAttachments();

    // -1: all customers / all types.
    int GetCustID() const;
    void SetCustID(int Value);
    int GetAttachmentTypeID() const;
    void SetAttachmentTypeID(int Value);
    std::uint32_t GetWriteBufferSize() const;
    void SetWriteBufferSize(std::uint32_t Value);

private:
    TdmCustAttachments& Dm() const;
};

// "*" (keep the file's own) for type 1 and any type outside 1..3, "zip", "gz".
QString GetCompressTypeExtension(int CompressTypeId);
// FileName with the type's extension ("*" keeps its own).
QString GetCompressTypeFileName(const QString& FileName, int CompressTypeId);
// A free name in the program's temp folder from the name part of FileName
// and the type's extension; the file is not created.
QString GetCompressTypeTempFileName(const QString& FileName, int CompressTypeId);
