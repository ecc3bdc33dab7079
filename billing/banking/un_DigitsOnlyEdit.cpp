/*
 * Limits a line edit to digits and a maximum length, using a validator the edit owns.
 */
#include "un_DigitsOnlyEdit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void AcceptDigitsOnly(QLineEdit& Edit, int MaxLength)
{
    Edit.setMaxLength(MaxLength);
    Edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &Edit));
}
