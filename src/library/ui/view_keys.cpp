#include "library/ui/view_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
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

} // namespace

void followKeyboard(QAbstractItemView* view, std::function<void(int row)> chosen) {
    auto connectModel = [view, chosen = std::move(chosen)] {
        QItemSelectionModel* selection = view->selectionModel();
        if (selection == nullptr) {
            return;
        }
        QObject::connect(selection, &QItemSelectionModel::currentRowChanged, view,
                         [view, chosen](const QModelIndex& current, const QModelIndex&) {
                             if (current.isValid() && view->hasFocus() &&
                                 QApplication::mouseButtons() == Qt::NoButton) {
                                 chosen(current.row());
                             }
                         });
    };
    connectModel();
}

void onEnter(QAbstractItemView* view, std::function<void(int row)> entered) {
    view->installEventFilter(new EnterFilter(view, std::move(entered)));
}

} // namespace veltrix
