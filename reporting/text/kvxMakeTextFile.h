#pragma once
// The text-file writer reports build their text outputs with: header, detail
// and footer lines appended to one list in that order, then saved with CR LF
// line ends in the ANSI code page.
//
//   TkvxMakeTextFile t;
//   t.SetFileName(FileName);
//   t.SetHeader({"Title", "-----"});
//   t.SetDetail(lines);
//   t.Execute();
#include <QString>
#include <QStringList>
#include <functional>

class TkvxMakeTextFile {
public:
    using TNotifyEvent = std::function<void(TkvxMakeTextFile&)>;
    virtual ~TkvxMakeTextFile() = default;

    QString GetFileName() const { return FFileName; }
    // "Path <folder> does not exist." when the folder is missing.
    virtual void SetFileName(const QString& Value);
    const QStringList& GetHeader() const { return FHeader; }
    void SetHeader(const QStringList& Value) { FHeader = Value; }
    const QStringList& GetDetail() const { return FDetail; }
    void SetDetail(const QStringList& Value) { FDetail = Value; }
    const QStringList& GetFooter() const { return FFooter; }
    void SetFooter(const QStringList& Value) { FFooter = Value; }
    QStringList& Header() { return FHeader; }
    QStringList& Detail() { return FDetail; }
    QStringList& Footer() { return FFooter; }
    // Everything written so far (Execute does not clear it).
    const QStringList& Lines() const { return FLines; }

    TNotifyEvent OnBeforeWriteHeader, OnAfterWriteHeader, OnBeforeWriteDetail, OnAfterWriteDetail, OnBeforeWriteFooter,
        OnAfterWriteFooter;

    virtual void WriteHeader();
    virtual void WriteDetail();
    virtual void WriteFooter();
    virtual void SaveToFile();
    // True when the file existed and was deleted.
    virtual bool DeleteFile();
    void Execute();

private:
    void Write(const TNotifyEvent& Before, const QStringList& Part, const TNotifyEvent& After);
    QString FFileName;
    QStringList FHeader, FDetail, FFooter, FLines;
};
