/*
 * Shows the manual pages compiled into the program in a QTextBrowser, with Back, Forward and
 * Contents buttons. showPage and followLink pick what to load: a manual page, the contents when a
 * page is missing, or a generated list of every page when even the contents is missing. Web and
 * mail links leave the window. After each page change, pageChanged fits wide pictures to the
 * viewport and retitles the window, and viewport resizes refit them, reading natural sizes once
 * into a cache. While a modal dialog runs, the window is reparented under it so it stays usable,
 * and it is released when a QDialog finishes.
 */
#include "app/ui/help_window.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QPixmap>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/startup.h"
#include "app/ui/help_pages.h"
#include "app/ui/message_dialogs.h"

namespace veltrix {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 640;
constexpr int kPictureMargin = 8; // between a fitted picture and the scroll bar
const QString kTitle = QStringLiteral("Veltrix SoundEditor Help");

// manualPageAddress gives ":/manual/<page>.md", so this is "qrc:/manual/<page>.md", a URL the
// browser can resolve relative links against and pageOfUrl can read back.
QUrl pageUrl(const QString& page) {
    return QUrl(QStringLiteral("qrc") + manualPageAddress(page));
}

// The page's name from its address: qrc:/manual/program-editor.md -> program-editor.
QString pageOfUrl(const QUrl& url) {
    // Any other scheme, folder or suffix gives an empty name, which callers take as "not a page of
    // the manual".
    const QString path = url.path();
    if (url.scheme() != QLatin1String("qrc") || !path.startsWith(QLatin1String("/manual/")) ||
        !path.endsWith(QLatin1String(".md"))) {
        return {};
    }
    // completeBaseName drops only the last suffix: "/manual/a.b.md" gives "a.b".
    return QFileInfo(path).completeBaseName();
}

// The first-level heading of a page, which names it in the title bar.
QString headingOf(const QString& page) {
    // Empty when the page cannot be opened or has no "# " line; "## " lines never match, so only a
    // first-level heading counts.
    QFile file(manualPageAddress(page));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("# "))) {
            return line.mid(2).trimmed();
        }
    }
    return {};
}

// Each button gets strong focus so the constructor's tab order reaches it by keyboard.
QToolButton* navigationButton(QWidget* parent, const QString& name, const QString& caption,
                              QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setAccessibleName(caption);
    b->setToolTip(tip);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(kTitle);
    setAccessibleName(kTitle);
    resize(kWidth, kHeight);

    m_back = navigationButton(this, QStringLiteral("helpBack"), QStringLiteral("Back"),
                              QStyle::SP_ArrowBack, QStringLiteral("The page before (Alt+Left)"));
    m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_forward =
        navigationButton(this, QStringLiteral("helpForward"), QStringLiteral("Forward"),
                         QStyle::SP_ArrowForward, QStringLiteral("The page after (Alt+Right)"));
    m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    m_contents = navigationButton(this, QStringLiteral("helpContents"), QStringLiteral("Contents"),
                                  QStyle::SP_FileDialogContentsView,
                                  QStringLiteral("Every page of the manual"));
    // The buttons stay off until the browser reports history through backwardAvailable and
    // forwardAvailable.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    m_browser->setAccessibleName(QStringLiteral("Help page"));
    m_browser->setOpenExternalLinks(false);
    // The browser never navigates on its own: every click comes to followLink through
    // anchorClicked.
    m_browser->setOpenLinks(false);
    m_browser->setFocusPolicy(Qt::StrongFocus);
    // fitPictures rewrites image formats on every page change and resize; without this, each
    // rewrite would be kept as an undo step.
    m_browser->document()->setUndoRedoEnabled(false);
    // Resizes of the viewport reach eventFilter, which refits the pictures.
    m_browser->viewport()->installEventFilter(this);

    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    // Back and Forward change the page through the browser's own history.
    connect(m_browser, &QTextBrowser::historyChanged, this, [this] { pageChanged(); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, this,
            [this] { showPage(QString::fromLatin1(kHelpContentsPage)); });

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_contents);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(m_browser);
    setTabOrder(m_back, m_forward);
    setTabOrder(m_forward, m_contents);
    setTabOrder(m_contents, m_browser);
}

// showPage("no-such") looks for "index" instead; if "index" is missing too, the generated list is
// shown and "index" is still returned.
QString HelpWindow::showPage(const QString& page) {
    const QString contents = QString::fromLatin1(kHelpContentsPage);
    const QString shown = manualHasPage(page) ? page : contents;
    if (!manualHasPage(shown)) {
        showPageList();
    } else if (currentPage() != shown || m_browser->source().hasFragment()) {
        m_browser->setSource(pageUrl(shown));
        pageChanged();
    }
    // This runs before show(), because reparenting hides the window, so show() comes after it.
    stayAboveModalDialog();
    show();
    raise();
    activateWindow();
    return shown;
}

void HelpWindow::showPageList() {
    // A program built without the contents page still lists what it carries.
    QString html = QStringLiteral("<h1>%1</h1><ul>").arg(kTitle);
    // The list is read from the resources themselves. Each link is a qrc page address, so a click
    // goes through followLink like any other.
    const QStringList files =
        QDir(QStringLiteral(":/manual")).entryList({QStringLiteral("*.md")}, QDir::Files);
    for (const QString& file : files) {
        const QString page = QFileInfo(file).completeBaseName();
        const QString heading = headingOf(page);
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                    .arg(pageUrl(page).toString(),
                         (heading.isEmpty() ? page : heading).toHtmlEscaped());
    }
    html += QStringLiteral("</ul>");
    m_browser->setHtml(html);
    // The browser's source still names the page shown before; this flag makes currentPage report
    // the contents.
    m_listShown = true;
    setWindowTitle(kTitle);
}

int HelpWindow::showTopic(int topic) {
    // A number without a page opens the contents, so the result is the contents' topic, not the
    // number asked for.
    showPage(helpPageOfTopic(topic));
    return currentTopic();
}

QString HelpWindow::currentPage() const {
    if (m_listShown) {
        return QString::fromLatin1(kHelpContentsPage);
    }
    return pageOfUrl(m_browser->source());
}

int HelpWindow::currentTopic() const {
    const QString page = currentPage();
    if (page.isEmpty()) {
        return -1;
    }
    return helpTopicOfPage(page);
}

void HelpWindow::followLink(const QUrl& url) {
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        openWebAddress(url.toString());
        return;
    }
    if (scheme == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
        return;
    }
    // Relative links resolve against the page shown: "envelope-editor.md" on
    // qrc:/manual/program-editor.md becomes qrc:/manual/envelope-editor.md.
    const QUrl target = m_browser->source().resolved(url);
    const QString page = pageOfUrl(target);
    if (page.isEmpty() || !manualHasPage(page)) {
        // Not a page of the manual (a picture, a missing page): the contents, never a blank.
        showPage(QString::fromLatin1(kHelpContentsPage));
        return;
    }
    m_browser->setSource(target);
    pageChanged();
}

void HelpWindow::pageChanged() {
    // Runs both after setSource and from historyChanged, when Back or Forward load a page; either
    // way a real page has replaced the list.
    m_listShown = false;
    fitPictures();
    const QString heading = headingOf(currentPage());
    setWindowTitle(heading.isEmpty() ? kTitle : heading + QStringLiteral(" - ") + kTitle);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_browser->viewport() && event->type() == QEvent::Resize) {
        fitPictures();
    }
    // The resize is not consumed, so the viewport still handles it.
    return QWidget::eventFilter(watched, event);
}

QSize HelpWindow::pictureSize(const QString& name) {
    // The cache key is the resolved address, so the same picture reached from different pages is
    // measured once.
    const QUrl url = m_browser->source().resolved(QUrl(name));
    const QString key = url.toString();
    if (const auto found = m_pictureSizes.constFind(key); found != m_pictureSizes.constEnd()) {
        return *found;
    }
    const QVariant data = m_browser->document()->resource(QTextDocument::ImageResource, QUrl(name));
    QSize size;
    if (data.typeId() == QMetaType::QImage) {
        size = data.value<QImage>().size();
    } else if (data.typeId() == QMetaType::QPixmap) {
        size = data.value<QPixmap>().size();
    } else {
        // Only the header is read: the size without decoding the whole picture.
        QByteArray bytes = data.toByteArray();
        QBuffer buffer(&bytes);
        size = QImageReader(&buffer).size();
    }
    // A size that could not be read is cached too, so the picture is not read again, and
    // fitPictures skips it.
    m_pictureSizes.insert(key, size);
    return size;
}

void HelpWindow::fitPictures() {
    QTextDocument* doc = m_browser->document();
    // Viewport 700 and document margin 4 give 700 - 8 - 8 = 684; a 1000x500 picture becomes
    // 684x342, and a 300-wide one keeps 300.
    const qreal room = m_browser->viewport()->width() - 2 * doc->documentMargin() - kPictureMargin;
    // Zero or less before the viewport is laid out: nothing to fit yet.
    if (room <= 0) {
        return;
    }
    struct Fit {
        int from;
        int length;
        QTextImageFormat format;
    };
    // Changes are gathered first and applied after the walk, because setting formats while
    // iterating would change the fragments being walked.
    std::vector<Fit> fits;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                continue;
            }
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QSize natural = pictureSize(image.name());
            if (natural.isEmpty()) {
                continue;
            }
            const qreal width = std::min<qreal>(natural.width(), room);
            // Pictures already at the wanted width are left alone, so repeated resizes do no
            // edits; a wider viewport widens them again up to their natural size.
            if (image.hasProperty(QTextFormat::ImageWidth) && qFuzzyCompare(image.width(), width)) {
                continue;
            }
            image.setWidth(width);
            image.setHeight(natural.height() * width / natural.width());
            fits.push_back({fragment.position(), fragment.length(), image});
        }
    }
    for (const Fit& fit : fits) {
        QTextCursor cursor(doc);
        cursor.setPosition(fit.from);
        cursor.setPosition(fit.from + fit.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fit.format);
    }
}

void HelpWindow::stayAboveModalDialog() {
    // A modal dialog blocks every window but its own: the help about it must be one of them.
    QWidget* modal = QApplication::activeModalWidget();
    // Nothing to do when no modal dialog runs, or the window is the dialog, contains it or already
    // belongs to it.
    if (modal == nullptr || modal == this || isAncestorOf(modal) || parentWidget() == modal) {
        return;
    }
    // The position is kept across setParent so the window stays where the reader put it.
    const QPoint place = pos();
    setParent(modal, Qt::Window);
    move(place);
    // Only a QDialog reports its end; under any other modal widget the window stays its child.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        connect(
            dialog, &QDialog::finished, this,
            [this, dialog] {
                // Another dialog may have taken the window since; then that one's handler releases
                // it.
                if (parentWidget() != dialog) {
                    return;
                }
                // Still open when the dialog ends: the reader keeps the page.
                const bool shown = isVisible();
                const QPoint at = pos();
                setParent(nullptr, Qt::Window);
                move(at);
                if (shown) {
                    show();
                }
            },
            Qt::SingleShotConnection);
    }
}

} // namespace veltrix
