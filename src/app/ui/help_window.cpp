#include "app/ui/help_window.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/startup.h"
#include "app/ui/message_dialogs.h"

// The pages are compiled into a static library; nothing else would pull them into the program.
static void initialiseHelpPages() {
    Q_INIT_RESOURCE(help);
}

namespace veltrix {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 560;

const QRegularExpression& topicPattern() {
    static const QRegularExpression pattern(QStringLiteral("topic_(\\d+)\\.html$"));
    return pattern;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    initialiseHelpPages();
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Veltrix SoundEditor Help"));
    resize(kWidth, kHeight);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpText"));
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            openWebAddress(url.toString());
            return;
        }
        const auto match = topicPattern().match(url.path());
        showTopic(match.hasMatch() ? match.captured(1).toInt() : kHelpContents);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

QString HelpWindow::topicAddress(int topic) {
    return QStringLiteral(":/help/topic_%1.html").arg(topic);
}

bool HelpWindow::hasTopic(int topic) {
    return topic >= 0 && QFile::exists(topicAddress(topic));
}

int HelpWindow::showTopic(int topic) {
    m_topic = hasTopic(topic) ? topic : kHelpContents;
    m_browser->setSource(QUrl(QStringLiteral("qrc") + topicAddress(m_topic)));
    show();
    raise();
    activateWindow();
    return m_topic;
}

} // namespace veltrix
