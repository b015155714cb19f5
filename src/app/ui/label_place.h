#pragma once

// The place of a label whose text changes all the time: the status fields of the main window,
// the status line of a bulk transfer. A QLabel asks its window to lay out again with every new
// text, and laying out a window measures every widget in it, so a transfer that changes the
// status with each item lays out the whole window with each item. Inside a LabelPlace a new
// text only redraws the label; the window is laid out again only when the text needs another
// height (a wrapping status line that takes more lines, or fewer, than before).
//
//   auto* status = new QLabel;
//   status->setMinimumWidth(320);
//   layout->addWidget(new LabelPlace(status, this));
//
// The place is as wide as the label's minimum width (a layout may make it wider) and as high
// as the label's text needs at the place's width; the label fills it. Hide or show the place,
// not the label.

#include <QWidget>

class QLabel;

namespace veltrix {

class LabelPlace : public QWidget {
    Q_OBJECT
public:
    // Takes the label as its child.
    explicit LabelPlace(QLabel* label, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* label() const { return m_label; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The height the label's text needs at width.
    [[nodiscard]] int neededHeight(int width) const;
    // Measures again; lays the window out again if the place's size hint changed.
    void measure();

    QLabel* m_label;
    QSize m_hint;
};

} // namespace veltrix
