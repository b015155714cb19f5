#pragma once

// The whole editor with the simulated Poly-Veltrix, switched to Combo mode where a test asks,
// and the gestures the Combo windows take: mouse drags with the button held, grid clicks.

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSlider>
#include <QTableWidget>

#include "editors/ui/combo_editor_window.h"
#include "instrument/messages.h"
#include "tests/gui/shell/shell_fixture.h"

namespace veltrix::testing {

inline constexpr int kReplyTimeoutMs = 2000;

class ComboShell : public Shell {
public:
    // Changes of a kind the instrument received since `from`, as (index, value).
    [[nodiscard]] std::vector<std::pair<int, int>> receivedChanges(MessageKind kind,
                                                                   std::size_t from = 0) const {
        std::vector<std::pair<int, int>> out;
        for (std::size_t i = from; i < received.size(); ++i) {
            const ParsedMessage m = parseMessage(received[i]);
            if (m.kind == kind) {
                out.emplace_back(m.index, m.value);
            }
        }
        return out;
    }

    // Waits until the editor has taken in what the instrument sent.
    static bool settle(const std::function<bool()>& done) {
        return QTest::qWaitFor(done, kReplyTimeoutMs);
    }

    // On-line, as a user would, it waits for the Combo the instrument plays to arrive before
    // the test goes on, so that Combo does not land on top of what the test sets up.
    ComboEditorWindow& enterComboMode() {
        trigger("modeML");
        QApplication::processEvents();
        if (harness->stores().combo.fetchingCurrentCombo()) {
            EXPECT_TRUE(settle([this] { return harness->stores().combo.shownSlot().has_value(); }))
                << "the instrument's Combo did not arrive";
        }
        ComboEditorWindow* editor = harness->comboEditor();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    ComboEditorWindow& expandedEditor() {
        ComboEditorWindow& editor = enterComboMode();
        if (!editor.isExpanded()) {
            QTest::mouseClick(editor.findChild<QWidget*>(QStringLiteral("EditBut")),
                              Qt::LeftButton);
        }
        QApplication::processEvents();
        return editor;
    }

    // Clicks a cell of the part grid: row 2..5 are parts 1..4.
    static void clickCell(ComboEditorWindow& editor, int row, int column,
                          Qt::MouseButton button = Qt::LeftButton) {
        QTableWidget* grid = editor.grid();
        grid->scrollToItem(grid->item(row, column));
        const QRect r = grid->visualItemRect(grid->item(row, column));
        QTest::mouseClick(grid->viewport(), button, {}, r.center());
        QApplication::processEvents();
    }

    static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const QPointF local(at);
        QMouseEvent e(type, local, w->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(w, &e);
    }

    // Presses at `from`, moves through every point to `to` in steps of one pixel along x or
    // y, and releases there.
    static void drag(QWidget* w, QPoint from, QPoint to) {
        mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
        QPoint p = from;
        while (p != to) {
            p.rx() += (to.x() > p.x()) - (to.x() < p.x());
            p.ry() += (to.y() > p.y()) - (to.y() < p.y());
            mouse(w, QEvent::MouseMove, p, Qt::LeftButton);
        }
        mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
        QApplication::processEvents();
    }

    static QRect frameOf(QWidget* w) {
        for (QWidget* p = w; p != nullptr; p = p->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
                return sub->isVisible() ? sub->geometry() : QRect();
            }
        }
        return {};
    }
};

} // namespace veltrix::testing
