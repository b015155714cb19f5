#pragma once

#include <QHash>
#include <QSize>
#include <QWidget>

class QTextBrowser;
class QToolButton;
class QUrl;

namespace veltrix {

// The editor's help: the user manual, one Markdown page per window with its pictures, shipped
// inside the program. Links between pages stay in this window; addresses on the web go to the
// user's browser. Back and Forward walk the pages seen, Contents opens the contents page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a page by name ("program-editor"), or the contents when the program has no such
    // page, and brings the window to the front. Returns the page shown.
    QString showPage(const QString& page);
    // Shows the page of a numbered topic. Returns the topic shown (the contents' for a number
    // without a page).
    int showTopic(int topic);
    // The page shown, by name, and the topic number that opens it (-1 for a page no number
    // opens).
    [[nodiscard]] QString currentPage() const;
    [[nodiscard]] int currentTopic() const;
    [[nodiscard]] QTextBrowser* browser() const { return m_browser; }

    // Runs a click on a link of the page shown.
    void followLink(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pageChanged();
    // Pictures wider than the page are shown at the page's width, so nothing is cut off.
    void fitPictures();
    [[nodiscard]] QSize pictureSize(const QString& name);
    void showPageList();
    // Keeps the window usable above a modal dialog: while one runs, the window belongs to it.
    void stayAboveModalDialog();

    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_contents = nullptr;
    QHash<QString, QSize> m_pictureSizes; // natural sizes, by the address in the page
    bool m_listShown = false;             // the list of pages stands in for a missing contents page
};

} // namespace veltrix
