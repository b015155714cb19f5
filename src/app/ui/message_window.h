#pragma once

#include <QDialog>

class QLabel;

namespace veltrix {

// `Mesx`: a plain message with one "OK".
class MessageWindow : public QDialog {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text = nullptr;
};

} // namespace veltrix
