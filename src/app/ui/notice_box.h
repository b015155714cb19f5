#pragma once

#include "app/ui/message_dialog_frame.h"
#include "app/ui/message_dialogs.h"

class QPushButton;

namespace veltrix {

// `msbo`: a bold notice with "OK" and, when the caller wants a choice, "Cancel".
class NoticeBox : public MessageDialogFrame {
    Q_OBJECT
public:
    explicit NoticeBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setButtons(NoticeButtons buttons);
    using MessageDialogFrame::answer;
    using MessageDialogFrame::ask;

private:
    QPushButton* m_cancel = nullptr;
};

} // namespace veltrix
