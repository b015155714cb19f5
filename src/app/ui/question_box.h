#pragma once

#include <QDialog>

class QLabel;

namespace veltrix {

// `MesQ`: a question answered OK (1), NO (2) or Cancel (0).
class QuestionBox : public QDialog {
    Q_OBJECT
public:
    explicit QuestionBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    // The answer starts at Cancel so that any way of closing without a button means Cancel.
    int ask();
    [[nodiscard]] int answer() const { return m_answer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text = nullptr;
    int m_answer = 0;
};

} // namespace veltrix
