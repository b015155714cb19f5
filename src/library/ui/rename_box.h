#pragma once

// The librarian windows' rename box: opened over the cell or label being renamed with the
// current name, and ended by Enter or by leaving it; the text then goes to whoever opened it.

#include <QLineEdit>

#include <functional>

namespace veltrix {

class RenameBox : public QLineEdit {
    Q_OBJECT
public:
    explicit RenameBox(QWidget* parent);

    // Over `area` (in the parent's coordinates) with `text`; finished(text) when it ends. A
    // rename still open is ended first.
    void open(const QRect& area, const QString& text, std::function<void(const QString&)> done);
    // Ends an open rename as Enter would; nothing when none is open.
    void finish();
    [[nodiscard]] bool isOpen() const { return static_cast<bool>(m_done); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(const QString&)> m_done;
};

} // namespace veltrix
