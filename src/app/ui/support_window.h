#pragma once

#include <QDialog>

namespace veltrix {

// Where to get help and news: an e-mail address and the project's home page. It goes away on
// its own when the user turns to something else, the browser the link opened included.
class SupportWindow : public QDialog {
    Q_OBJECT
public:
    explicit SupportWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_wasActive = false;
};

} // namespace veltrix
