#pragma once

// Which page of the user manual belongs to which window, and the F1 key that opens it. The
// manual's pages are compiled into the program under :/manual/ as <page>.md with their
// pictures in :/manual/images/; a page is named by its file name without ".md".

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace veltrix {

inline constexpr const char* kHelpContentsPage = "index";

// The page of a numbered help topic (the Help menu's items, the windows' Help buttons); the
// contents for a number that has no page.
[[nodiscard]] QString helpPageOfTopic(int topic);
// The number that opens a page, or -1 when no number does.
[[nodiscard]] int helpTopicOfPage(const QString& page);
// The page of the window with this object name, or an empty string.
[[nodiscard]] QString helpPageOfWindowName(const QString& objectName);
// The page of the innermost window around widget that has one: the window itself, the
// sub-window of the main window it sits in, or the dialog. Empty when only the main window
// holds it (its own help is the contents).
[[nodiscard]] QString helpPageOf(const QWidget* widget);
// The window that F1 speaks about: the focused control, else the modal dialog or the active
// window.
[[nodiscard]] QWidget* helpSubject();

// The resource address of a page and whether the program carries it.
[[nodiscard]] QString manualPageAddress(const QString& page);
[[nodiscard]] bool manualHasPage(const QString& page);

// Sees F1 everywhere in the application, also inside a modal dialog's own event loop, before
// any shortcut: it opens the page of the window that has the focus, and the contents where no
// window inside the main window has a page of its own.
class HelpKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit HelpKeyFilter(std::function<void(const QString& page)> showPage,
                           QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_showPage;
};

} // namespace veltrix
