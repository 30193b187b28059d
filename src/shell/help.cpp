/*
 * Finds the help pages on disk and shows them in one reusable window. OpenHelp asks HelpUrl for
 * the page of a command; HelpUrl takes the folder from HelpFolder and prefers the English page
 * when that language is set. The window and the replaceable opener live in function-local statics,
 * so they last between calls. When no page is found, or the desktop's browser does not open one,
 * the user gets a numbered message.
 */
#include "shell/help.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "objects/ui_services.h"
#include "shell/language.h"

namespace {
constexpr int kHelpMissingMessage = 2099;
constexpr int kNoBrowserMessage = 2098;
constexpr const char* kContentsPage = "index.html";
// The English pages, in a folder of the same names below the Japanese ones.
constexpr const char* kEnglishFolder = "en";

// An empty function here means that OpenInBrowser uses QDesktopServices.
std::function<bool(const QUrl&)>& Opener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

QString PageOf(HelpCommand command) {
    switch (command) {
    case HelpCommand::Contents:
        return QString::fromLatin1(kContentsPage);
    case HelpCommand::KeywordSearch:
        return QStringLiteral("keywords.html");
    case HelpCommand::UsingHelp:
        return QStringLiteral("using_help.html");
    }
    // Reached when the value is none of the enumerators; the contents page serves then too.
    return QString::fromLatin1(kContentsPage);
}

// An empty name has to be refused first: QDir takes it as the current directory, so an unset
// environment variable would let any index.html there pass as the help.
bool IsHelpFolder(const QString& dir) {
    return !dir.isEmpty() && QFileInfo(QDir(dir).filePath(kContentsPage)).isFile();
}

// The pages in a browser of the program's own: back, forward, contents, and
// the page handed to the desktop's browser on request.
class CHelpWindow : public QWidget {
public:
    // Qt::Window makes this a top-level window although it has a parent; the parent still owns and
    // deletes it.
    explicit CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
        setObjectName(QStringLiteral("help-window"));
        // Closing hides it; it goes with the main window.
        browser_ = new QTextBrowser(this);
        // Links to the web go to the desktop's browser, while links between the local pages stay
        // in this window.
        browser_->setOpenExternalLinks(true);
        auto* bar = new QToolBar(this);
        QAction* back = bar->addAction(QCoreApplication::translate("Mobra", "戻る"), browser_,
                                       &QTextBrowser::backward);
        QAction* forward = bar->addAction(QCoreApplication::translate("Mobra", "進む"), browser_,
                                          &QTextBrowser::forward);
        // The history starts empty, and the two signals below report later changes, so the initial
        // state is set by hand.
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        bar->addAction(QCoreApplication::translate("Mobra", "目次"), this,
                       [this] { ShowPage(HelpUrl(HelpCommand::Contents)); });
        QAction* toBrowser = bar->addAction(QCoreApplication::translate("Mobra", "ブラウザで開く"),
                                            this, [this] { OpenInBrowser(); });
        toBrowser->setObjectName(QStringLiteral("help-browser"));
        connect(browser_, &QTextBrowser::sourceChanged, this,
                [this] { setWindowTitle(browser_->documentTitle()); });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(bar);
        layout->addWidget(browser_);
        resize(760, 600);
        // Without a window manager these are the only way to close it.
        for (const QKeySequence& key :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
            connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    }

    void ShowPage(const QUrl& url) {
        browser_->setSource(url);
        // Placed only when it comes up from hidden; a window already open stays where the user
        // moved it while its page changes.
        if (!isVisible())
            PlaceOverParent();
        show();
        raise();
        activateWindow();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        // Without a window manager nobody else gives the main window the
        // keys back.
        if (event->isAccepted() && parentWidget())
            parentWidget()->activateWindow();
    }

private:
    // Centred over the main window and within its screen: without a window
    // manager nothing else places it, and at the screen's corner it covered
    // the main window's menus.
    void PlaceOverParent() {
        const QWidget* over = parentWidget();
        if (!over)
            return;
        QRect r(QPoint(0, 0), size());
        // Besides making the window fit, this keeps the ranges below valid: std::clamp needs its
        // lower bound not to exceed the upper one.
        if (const QScreen* screen = over->screen())
            r.setSize(r.size().boundedTo(screen->availableGeometry().size()));
        r.moveCenter(over->geometry().center());
        if (const QScreen* screen = over->screen()) {
            const QRect area = screen->availableGeometry();
            // QRect::right() is left + width - 1, hence the + 1. On an area from 0 with width
            // 1920, right() is 1919, and a window 760 wide may start anywhere from 0 to 1160.
            r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
            r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
        }
        setGeometry(r);
    }

    void OpenInBrowser() {
        const QUrl url = browser_->source();
        const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
        if (!opened)
            ShowStringMessage(kNoBrowserMessage);
    }

    QTextBrowser* browser_;
};

// The QPointer becomes null when the window is deleted, whether by its parent or by OpenHelp, so
// no dangling pointer is left here.
QPointer<CHelpWindow>& TheWindow() {
    static QPointer<CHelpWindow> window;
    return window;
}

} // namespace

QString HelpFolder() {
    // The order is the priority, as the first folder with a contents page wins: the environment
    // variable, then places relative to the program, then the source tree if compiled in.
    QStringList candidates;
    candidates << qEnvironmentVariable("MOBRA_HELP_DIR");
    // applicationDirPath() needs an application object; without one the relative places are left
    // out.
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        candidates << app + "/help" << app + "/docs/help";
#ifdef MOBRA_INSTALLED_HELP_DIR
        candidates << app + "/" MOBRA_INSTALLED_HELP_DIR;
#endif
        candidates << app + "/../share/mobra/help" << app + "/../docs/help";
    }
#ifdef MOBRA_SOURCE_HELP_DIR
    candidates << QString::fromUtf8(MOBRA_SOURCE_HELP_DIR);
#endif
    for (const QString& dir : candidates)
        if (IsHelpFolder(dir))
            return QDir(dir).canonicalPath();
    return QString();
}

// Gives an invalid URL when there is no help folder. A page missing in English falls back to the
// Japanese one, whose existence is not checked here.
QUrl HelpUrl(HelpCommand command) {
    const QString dir = HelpFolder();
    if (dir.isEmpty())
        return QUrl();
    const QString page = PageOf(command);
    if (CurrentLanguage() == UiLanguage::English) {
        const QString english =
            QDir(dir).filePath(QString::fromLatin1(kEnglishFolder) + '/' + page);
        if (QFileInfo(english).isFile())
            return QUrl::fromLocalFile(english);
    }
    return QUrl::fromLocalFile(QDir(dir).filePath(page));
}

bool OpenHelp(HelpCommand command, QWidget* parent) {
    const QUrl url = HelpUrl(command);
    // The second test is needed because HelpFolder looks for the contents page alone; the keyword
    // page, say, can still be missing.
    if (!url.isValid() || !QFileInfo(url.toLocalFile()).isFile()) {
        ShowStringMessage(kHelpMissingMessage);
        return false;
    }
    QPointer<CHelpWindow>& window = TheWindow();
    // The window is centred over its parent and dies with it, so a call with another parent needs
    // a new window. Deleting the old one clears the QPointer, which makes the next test create it.
    if (window && window->parentWidget() != parent)
        delete window.data();
    if (!window)
        window = new CHelpWindow(parent);
    window->ShowPage(url);
    return true;
}

// An empty function brings the desktop's browser back.
void SetHelpOpener(std::function<bool(const QUrl&)> opener) {
    Opener() = std::move(opener);
}
