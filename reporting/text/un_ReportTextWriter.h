#pragma once
// One buffered writer for the text outputs of reports: each line is encoded
// in the ANSI code page (rtl::AppendAnsiBytes) straight into one buffer with
// its CR LF, and the buffer goes to the file in large pieces. The code page
// maps character by character, so the bytes are those of the whole text
// encoded at once.
//
//   TReportTextWriter out(FileName);
//   out.WriteLines(header);
//   for (...) out.WriteLine(line);
//   out.Close();
#include <QByteArray>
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
    QByteArray FPending;
};
