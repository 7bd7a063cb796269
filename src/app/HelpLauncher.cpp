#include "app/HelpLauncher.h"

#include <QDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpLauncher::HelpLauncher(QWidget* owner) : QObject(owner), m_owner(owner) {}

void HelpLauncher::Open(const QString& page) {
    if (!QFileInfo(page).isFile())
        return;
    // The opener's exit code tells whether a browser took the page; it is watched, not waited
    // for. A browser it started keeps running when the program ends.
    auto* opener = new QProcess(this);
    connect(opener, &QProcess::errorOccurred, this, [this, opener, page](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        ShowInWindow(page);
    });
    connect(opener, &QProcess::finished, this, [this, opener, page](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            ShowInWindow(page);
    });
    opener->start(kOpener, {page});
}

void HelpLauncher::ShowInWindow(const QString& page) {
    if (!m_window) {
        m_window = new QDialog(m_owner, Qt::Window);
        m_window->setObjectName("m_helpWindow");
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        auto* browser = new QTextBrowser(m_window);
        browser->setObjectName("m_helpBrowser");
        browser->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        m_window->resize(900, 680);
    }
    auto* browser = m_window->findChild<QTextBrowser*>("m_helpBrowser");
    browser->setSource(QUrl::fromLocalFile(page));
    m_window->setWindowTitle(browser->documentTitle());
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
