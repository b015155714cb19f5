#pragma once

#include <QDialog>

namespace veltrix {

// A borderless picture with the version line and an "OK" that closes it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    [[nodiscard]] static QString versionLine();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace veltrix
