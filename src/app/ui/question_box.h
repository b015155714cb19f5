#pragma once

#include "app/ui/message_dialog_frame.h"

namespace veltrix {

// `MesQ`: a question answered OK (1), NO (2) or Cancel (0).
class QuestionBox : public MessageDialogFrame {
    Q_OBJECT
public:
    explicit QuestionBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    // The answer starts at Cancel so that any way of closing without a button means Cancel.
    using MessageDialogFrame::answer;
    using MessageDialogFrame::ask;
};

} // namespace veltrix
