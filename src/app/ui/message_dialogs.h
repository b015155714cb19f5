#pragma once

// What the rest of the editor calls to tell the user something or ask a simple question. Every
// dialog is modal, owned by the main window, centred on the screen, and never the platform's own
// message box, so texts, buttons and answers are the same everywhere.

#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace veltrix {

// Answers of the question box.
inline constexpr int kAnswerCancel = 0;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerNo = 2;

enum class NoticeButtons { Ok, OkCancel };

// The message window: one text, waits for "OK".
void showMessage(QWidget* parent, const QString& text);

// The question box: 1 for OK, 2 for NO, 0 for Cancel or a close by the title bar.
int askQuestion(QWidget* parent, const QString& text);

// At exit, files that could not be written: kUnwrittenRetry, kUnwrittenOtherFolder or
// kUnwrittenQuitAnyway (unwritten_files_box.h).
int askAboutUnwrittenFiles(QWidget* parent, const QString& text);

// The notice box: 1 for OK, 0 for Cancel or a close by the title bar.
int showNotice(QWidget* parent, const QString& text, NoticeButtons buttons = NoticeButtons::Ok);

void showAboutBox(QWidget* parent);
void showSupportWindow(QWidget* parent);

// Opens a web address in the user's browser; anything but an http or https address is refused.
bool openWebAddress(const QString& address);

// Hooks for the sound and the browser, so tests can observe them without side effects.
// Passing an empty function restores the default.
void setBeepHandler(std::function<void()> beep);
void setUrlOpener(std::function<bool(const QUrl&)> opener);

namespace dialogdetail {
void beep();
// Centres a dialog on the screen its owner stands on (its own screen when it has none).
void centre(QWidget* dialog);
} // namespace dialogdetail

} // namespace veltrix
