#include "library/ui/view_keys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace veltrix {

namespace {

class EnterFilter : public QObject {
public:
    EnterFilter(QAbstractItemView* view, std::function<void(int row)> entered)
        : QObject(view), m_view(view), m_entered(std::move(entered)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if (enter && mods == Qt::NoModifier && m_view->currentIndex().isValid()) {
                m_entered(m_view->currentIndex().row());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* m_view;
    std::function<void(int row)> m_entered;
};

// Tells the moves of the current row that a key press makes, and no others: a click or the
// window's own choice moves it too.
class KeyMoves : public QObject {
public:
    KeyMoves(QAbstractItemView* view, std::function<void(int row)> chosen)
        : QObject(view), m_view(view), m_chosen(std::move(chosen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view && event->type() == QEvent::KeyPress &&
            m_view->selectionModel() != nullptr) {
            // The view handles the key here, once (the application's filters have seen it);
            // a move of the current row then is the key's.
            const QModelIndex before = m_view->currentIndex();
            static_cast<QObject*>(m_view)->event(event);
            const QModelIndex after = m_view->currentIndex();
            if (after.isValid() && after.row() != before.row()) {
                m_chosen(after.row());
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* m_view;
    std::function<void(int row)> m_chosen;
};

} // namespace

void followKeyboard(QAbstractItemView* view, std::function<void(int row)> chosen) {
    auto* filter = new KeyMoves(view, std::move(chosen));
    view->installEventFilter(filter);
}

void onEnter(QAbstractItemView* view, std::function<void(int row)> entered) {
    view->installEventFilter(new EnterFilter(view, std::move(entered)));
}

} // namespace veltrix
