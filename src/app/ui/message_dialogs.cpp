/*
 * Each public function creates its dialog on the stack, fills it, runs it modally and returns its
 * answer, so every call gets a fresh dialog that is destroyed when the call returns. Two
 * process-wide hooks held in function-local statics can replace the beep and the browser opener.
 * When a hook is empty, dialogdetail::beep falls back to QApplication::beep and openWebAddress
 * falls back to QDesktopServices. The frame's showEvent calls dialogdetail::centre and
 * dialogdetail::beep.
 */
#include "app/ui/message_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include "app/ui/about_box.h"
#include "app/ui/message_window.h"
#include "app/ui/notice_box.h"
#include "app/ui/question_box.h"
#include "app/ui/support_window.h"
#include "app/ui/unwritten_files_box.h"

namespace veltrix {

namespace {

std::function<void()>& beepHandler() {
    // A function-local static is created on first use, so setting a hook works whatever the order
    // of static initialisation.
    static std::function<void()> handler;
    return handler;
}

std::function<bool(const QUrl&)>& urlOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

} // namespace

void showMessage(QWidget* parent, const QString& text) {
    // The message window has no ask, so exec's result is dropped and the call simply returns once
    // the user closes it.
    MessageWindow box(parent);
    box.setText(text);
    box.exec();
}

int askQuestion(QWidget* parent, const QString& text) {
    QuestionBox box(parent);
    box.setText(text);
    return box.ask();
}

int askAboutUnwrittenFiles(QWidget* parent, const QString& text) {
    UnwrittenFilesBox box(parent);
    box.setText(text);
    return box.ask();
}

int showNotice(QWidget* parent, const QString& text, NoticeButtons buttons) {
    NoticeBox box(parent);
    box.setText(text);
    box.setButtons(buttons);
    return box.ask();
}

void showAboutBox(QWidget* parent) {
    AboutBox box(parent);
    box.exec();
}

void showSupportWindow(QWidget* parent) {
    SupportWindow window(parent);
    window.exec();
}

bool openWebAddress(const QString& address) {
    // StrictMode makes QUrl reject malformed input, which leaves isValid false.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The address is handed to the system's document opener; anything but a web page there
    // could start a program or open a local file.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        return false;
    }
    if (urlOpener()) {
        // An installed opener replaces the desktop service entirely, and its result is returned as
        // the call's result.
        return urlOpener()(url);
    }
    return QDesktopServices::openUrl(url);
}

void setBeepHandler(std::function<void()> beep) {
    beepHandler() = std::move(beep);
}

void setUrlOpener(std::function<bool(const QUrl&)> opener) {
    urlOpener() = std::move(opener);
}

namespace dialogdetail {

void beep() {
    if (beepHandler()) {
        beepHandler()();
    } else {
        QApplication::beep();
    }
}

void centre(QWidget* dialog) {
    // Centred on the screen the owner stands on, not on the owner.
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QScreen* screen = owner != nullptr ? owner->screen() : dialog->screen();
    if (screen == nullptr) {
        // With no screen found, the dialog stays where the window system placed it.
        return;
    }
    QRect frame = dialog->frameGeometry();
    // availableGeometry leaves out task bars and docks, so the dialog is centred in the usable
    // part of the screen.
    frame.moveCenter(screen->availableGeometry().center());
    dialog->move(frame.topLeft());
}

} // namespace dialogdetail

} // namespace veltrix
