/*
 * A line edit shown over whatever is being renamed; open() stores the callback, and finish(),
 * reached by Enter, by losing the focus or by a new open(), hides the box and hands the text to
 * that callback once.
 */
#include "library/ui/rename_box.h"

#include <QKeyEvent>

#include "editors/ui/name_field.h"

namespace veltrix {

RenameBox::RenameBox(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("renameBox"));
    setToolTip(QStringLiteral("Press -Enter- when finished"));
    setAccessibleName(QStringLiteral("New name"));
    NameRules::attach(this);
    hide();
}

void RenameBox::open(const QRect& area, const QString& text,
                     std::function<void(const QString&)> done) {
    // A rename still open gets its text before its callback is replaced.
    finish();
    m_done = std::move(done);
    setGeometry(area);
    setText(text);
    show();
    raise();
    setFocus();
    selectAll();
}

void RenameBox::finish() {
    if (!m_done) {
        return;
    }
    // Taken out first: what the rename does may move the focus, which would end it again.
    auto done = std::move(m_done);
    m_done = nullptr;
    hide();
    done(text());
}

void RenameBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    finish();
}

void RenameBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finish();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace veltrix
