#pragma once

#include "app/ui/message_dialog_frame.h"

namespace veltrix {

// Answers of the box; closing it any other way (Escape, the title bar) means try again, so
// nothing is given up without the user saying so.
inline constexpr int kUnwrittenRetry = 0;
inline constexpr int kUnwrittenOtherFolder = 1;
inline constexpr int kUnwrittenQuitAnyway = 2;

// `ExitWrite`: at exit, the files that could not be written and why, with "Retry", "Choose
// Another Folder…" and "Quit Anyway".
class UnwrittenFilesBox : public MessageDialogFrame {
    Q_OBJECT
public:
    explicit UnwrittenFilesBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    using MessageDialogFrame::answer;
    using MessageDialogFrame::ask;
};

} // namespace veltrix
