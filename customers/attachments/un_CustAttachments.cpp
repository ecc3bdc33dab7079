/*
 * Keeps a customer attachment record on the fields of a data module and names its files by
 * compression type. Most getters and setters of the record work straight on its dataset row, while
 * the path of the local source file is a plain member. Validate looks at both, because a new row
 * is of no use without a file to read. The list class forwards its filters to a data module of its
 * own, and the free functions at the end choose extensions and names.
 */
#include "un_CustAttachments.h"
#include "dm_CustAttachments.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "platform/data/DataSet.h"

#include <QFileInfo>

// Works through the interface alone, so the two sides may be different implementations. Neither
// the ID nor the time stamp is carried over here.
void CopyOrvoCustAttachment(const IOrvoCustAttachment& Source, IOrvoCustAttachment& Destination)
{
    Destination.SetFileName(Source.GetFileName());
    Destination.SetTypeID(Source.GetTypeID());
    Destination.SetAttachmentSize(Source.GetAttachmentSize());
    Destination.SetCustID(Source.GetCustID());
    Destination.SetSubject(Source.GetSubject());
    Destination.SetUserID(Source.GetUserID());
    Destination.SetOriginalFileName(Source.GetOriginalFileName());
    Destination.SetCompressTypeId(Source.GetCompressTypeId());
}

TOrvoCustAttachment::TOrvoCustAttachment() : TOrvoID(DataModuleClassOf<TdmCustAttachments>())
{
    // A default only: CopyOrvoCustAttachment later replaces it with the source's user.
    SetUserID(OrvoGlobals().DBOrvo().getCurrentUser()->GetID());
}

// A null column reads as 0, so callers cannot tell it from a stored 0.
int TOrvoCustAttachment::ZeroForNull(const QString& Name) const
{
    CheckActive();
    const db::Field& field = FieldByName(Name);
    return field.IsNull() ? 0 : field.AsInteger();
}

QString TOrvoCustAttachment::GetFileName() const { return GetFieldStr(QStringLiteral("FileName")); }

void TOrvoCustAttachment::SetFileName(const QString& Value)
{
    // For example /home/a/order.pdf is stored as order.pdf. A path ending in a slash leaves an
    // empty name, which Validate refuses.
    SetFieldStr(QStringLiteral("FileName"), QFileInfo(Value).fileName());
}

void TOrvoCustAttachment::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    const auto* attachment = dynamic_cast<const IOrvoCustAttachment*>(&Source);
    if (!attachment)
        RaiseIntfCastError();
    CopyOrvoCustAttachment(*attachment, *this);
}

void TOrvoCustAttachment::Validate()
{
    TOrvoID::Validate();
    if (GetSubject().trimmed().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Subject"));
    if (GetFileName().trimmed().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("File Name"));
    // Only an insert needs the local file; an edited row has its content stored already and
    // normally carries no path. An unset path on a new record fails here too.
    if (GetDataModule()->GetDataMode() == TUpdateKind::ukInsert && !QFileInfo::exists(GetOriginalFileName().trimmed()))
        throw EOrvoException(QStringLiteral("File does not exist: %1").arg(GetFileName().trimmed()));
}

TOrvoCustAttachments::TOrvoCustAttachments() : TDataInterface(std::make_unique<TdmCustAttachments>()) {}

TdmCustAttachments& TOrvoCustAttachments::Dm() const { return Module<TdmCustAttachments>(); }

int TOrvoCustAttachments::GetCustID() const { return Dm().GetCustID(); }
void TOrvoCustAttachments::SetCustID(int Value) { Dm().SetCustID(Value); }
int TOrvoCustAttachments::GetAttachmentTypeID() const { return Dm().GetAttachmentTypeID(); }
void TOrvoCustAttachments::SetAttachmentTypeID(int Value) { Dm().SetAttachmentTypeID(Value); }
std::uint32_t TOrvoCustAttachments::GetWriteBufferSize() const { return Dm().GetWriteBufferSize(); }
void TOrvoCustAttachments::SetWriteBufferSize(std::uint32_t Value) { Dm().SetWriteBufferSize(Value); }

QString GetCompressTypeExtension(int CompressTypeId)
{
    switch (CompressTypeId) {
    case OrvoCompressionUtils::CompressionZip:
        return QStringLiteral("zip");
    case OrvoCompressionUtils::CompressionGzip:
        return QStringLiteral("gz");
    default:
        return QStringLiteral("*");
    }
}

QString GetCompressTypeFileName(const QString& FileName, int CompressTypeId)
{
    return OrvoCompressionUtils::GetCompressTypeFileName(FileName, CompressTypeId);
}

QString GetCompressTypeTempFileName(const QString& FileName, int CompressTypeId)
{
    return fn::GetOrvoManagedTempFileName(QFileInfo(FileName).fileName(), GetCompressTypeExtension(CompressTypeId));
}
