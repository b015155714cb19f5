#pragma once

#include <QDialog>

#include "app/ui/message_dialogs.h"

class QLabel;
class QPushButton;

namespace veltrix {

// `msbo`: a bold notice with "OK" and, when the caller wants a choice, "Cancel".
class NoticeBox : public QDialog {
    Q_OBJECT
public:
    explicit NoticeBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setButtons(NoticeButtons buttons);
    int ask();
    [[nodiscard]] int answer() const { return m_answer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_answer = 0;
};

} // namespace veltrix
