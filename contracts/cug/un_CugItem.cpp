/*
 * Turns the rows it is given into the XML text of one save. It reads them only through ICugItem
 * and does not filter, so the caller must pass just the changed rows.
 */
#include "un_CugItem.h"

#include <QXmlStreamWriter>

QString CugSaveDocument(int DescriptionId, const std::vector<const ICugItem*>& Items)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("root"));
    xml.writeAttribute(QStringLiteral("descriptionId"), QString::number(DescriptionId));
    for (const ICugItem* item : Items) {
        // writeEmptyElement leaves the tag open for the attributes below; the next element or the
        // root's end closes it.
        xml.writeEmptyElement(QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(item->Getid()));
        xml.writeAttribute(QStringLiteral("custId"), QString::number(item->GetCustID()));
        xml.writeAttribute(QStringLiteral("serviceId"), QString::number(item->GetserviceID()));
        xml.writeAttribute(QStringLiteral("selected"), item->GetChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}
