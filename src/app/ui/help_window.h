#pragma once

#include <QWidget>

class QTextBrowser;

namespace veltrix {

// The editor's help: one page per topic number, shipped inside the program. Links between
// pages stay in this window; addresses on the web go to the user's browser.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page of the topic, or the contents when the topic has no page. Returns the
    // topic shown.
    int showTopic(int topic);
    [[nodiscard]] int currentTopic() const { return m_topic; }
    [[nodiscard]] QTextBrowser* browser() const { return m_browser; }

    [[nodiscard]] static QString topicAddress(int topic);
    [[nodiscard]] static bool hasTopic(int topic);

private:
    QTextBrowser* m_browser = nullptr;
    int m_topic = -1;
};

} // namespace veltrix
