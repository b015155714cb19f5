#pragma once

// A step caption of the sequencer window (qSH_n): the step's value text, orange on dark teal,
// bold while its step is selected. It reports presses and double-clicks to the window.

#include <QWidget>

namespace veltrix {

class SequencerStepCaption : public QWidget {
    Q_OBJECT
public:
    explicit SequencerStepCaption(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] const QString& text() const { return m_text; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void pressed(Qt::MouseButton button);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_text;
    bool m_selected = false;
};

} // namespace veltrix
