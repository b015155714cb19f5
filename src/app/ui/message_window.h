#pragma once

#include "app/ui/message_dialog_frame.h"

namespace veltrix {

// `Mesx`: a plain message with one "OK".
class MessageWindow : public MessageDialogFrame {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const;
};

} // namespace veltrix
