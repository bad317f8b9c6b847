#include "platform/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

class SystemShell : public IShell {
public:
    bool OpenUrl(const QString& url) override {
        return QDesktopServices::openUrl(QUrl::fromUserInput(url));
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

IShell* installed = nullptr;

} // namespace

IShell& Shell() {
    static SystemShell system;
    return installed ? *installed : system;
}

void SetShell(IShell* shell) {
    installed = shell;
}
