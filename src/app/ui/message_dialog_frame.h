#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace veltrix {

// What the message window, question box and notice box have in common: a modal dialog without
// a help button, centred when it shows, with one plain centred text above a centred row of
// buttons. A button records its answer before it closes the dialog; any other way of closing
// leaves the answer at Cancel (0).
class MessageDialogFrame : public QDialog {
    Q_OBJECT
protected:
    // For the dialogs that answer: shows the dialog and waits for the answer.
    int ask();
    [[nodiscard]] int answer() const { return m_answer; }

    enum class ShowSound { Silent, Beep };

    MessageDialogFrame(QWidget* parent, const QString& objectName, const QString& title,
                       ShowSound sound);

    QLabel* textLabel() const { return m_text; }
    // Texts written for the instrument's home platform break lines with CR LF.
    void setTextWithPlainLineBreaks(const QString& text);
    // Added to the right of the buttons so far. closesAccepted picks accept() or reject().
    QPushButton* addAnswerButton(const QString& caption, const QString& objectName, int answer,
                                 bool closesAccepted = true);

    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    ShowSound m_sound;
    int m_answer = 0;
};

} // namespace veltrix
