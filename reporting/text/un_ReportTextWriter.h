#pragma once
// One buffered writer for the text outputs of reports: each line is appended
// once with its CR LF and the text goes to the file in large pieces, each
// encoded in the ANSI code page by AnsiBytes. The code page maps character by
// character and a piece ends at a line end, so the bytes are those of the
// whole text encoded at once.
//
//   TReportTextWriter out(FileName);
//   out.WriteLines(header);
//   for (...) out.WriteLine(line);
//   out.Close();
#include <QFile>
#include <QString>
#include <QStringList>

class TReportTextWriter {
public:
    // "Cannot create file "<name>". <reason>" when the file cannot be made.
    explicit TReportTextWriter(const QString& FileName);
    void WriteLine(const QString& Line);
    void WriteLines(const QStringList& Lines);
    // Writes what is pending and closes the file; a failed write raises the same error.
    void Close();

private:
    void Flush();
    [[noreturn]] void Fail();
    QFile FFile;
    QString FPending;
};
