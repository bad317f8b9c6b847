// Opening documents and web pages, and starting programs, behind an interface tests replace.
#pragma once

#include <QString>
#include <QStringList>

class IShell {
public:
    virtual ~IShell() = default;
    virtual bool OpenUrl(const QString& url) = 0;
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
};

// The system shell unless a test installed another.
IShell& Shell();
void SetShell(IShell* shell);
