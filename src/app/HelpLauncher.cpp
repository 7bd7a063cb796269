/*
 * Opens a help page in the desktop's default program. It asks xdg-mime for one type at a time and
 * starts the named program detached when its desktop entry is found and does not need a terminal.
 * In every other case the program's own help window shows the page. Each query is a QProcess whose
 * finished or start-failure signal carries the chain on, so nothing waits for it.
 */
#include "app/HelpLauncher.h"

#include "app/DesktopEntry.h"

#include <QDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// A local page is opened as an HTML file; a desktop without a program for those may still name
// one for web addresses.
const QStringList kBrowserTypes = {"text/html", "x-scheme-handler/http"};

} // namespace

HelpLauncher::HelpLauncher(QWidget* owner) : QObject(owner), m_owner(owner) {}

void HelpLauncher::Open(const QString& page) {
    if (QFileInfo(page).isFile())
        AskForBrowser(page, kBrowserTypes);
}

void HelpLauncher::AskForBrowser(const QString& page, QStringList types) {
    if (types.isEmpty()) {
        ShowInWindow(page);
        return;
    }
    // `types` is taken by value, so removing the first type leaves the rest for the next try. For
    // {text/html, x-scheme-handler/http}, a failed first query asks about the second type, and a
    // failed second query opens the help window.
    const QString type = types.takeFirst();
    auto* query = new QProcess(this);
    connect(query, &QProcess::errorOccurred, this, [this, query, page](QProcess::ProcessError error) {
        // A process that fails to start never emits finished, so only that error is handled here;
        // other errors reach the finished handler.
        if (error != QProcess::FailedToStart)
            return;
        query->deleteLater();
        ShowInWindow(page);
    });
    connect(query, &QProcess::finished, this,
            [this, query, page, types](int code, QProcess::ExitStatus status) {
                query->deleteLater();
                const QString desktopId = QString::fromUtf8(query->readAllStandardOutput()).trimmed();
                // A crash, a non-zero exit or an empty answer moves on to the next type.
                if (status == QProcess::NormalExit && code == 0 && !desktopId.isEmpty())
                    OpenWith(page, desktopId);
                else
                    AskForBrowser(page, types);
            });
    query->start(kMimeQuery, {"query", "default", type});
}

void HelpLauncher::OpenWith(const QString& page, const QString& desktopId) {
    const std::optional<DesktopEntry> browser = DesktopEntry::Find(desktopId);
    if (browser && !browser->Terminal()) {
        // The browser is the desktop's own program: it runs on when this program ends.
        const QStringList command = browser->CommandFor(page);
        // The first element is the program and the rest are its arguments; a failed start falls
        // through to the help window.
        if (QProcess::startDetached(command.first(), command.mid(1)))
            return;
    }
    ShowInWindow(page);
}

void HelpLauncher::ShowInWindow(const QString& page) {
    // The window is made once and reused. Because it deletes itself on close, the QPointer turns
    // null and the window is built again the next time it is needed.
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
