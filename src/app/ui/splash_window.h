#pragma once

#include <QWidget>

namespace veltrix {

// `intr`: the picture shown while the editor reads its data and builds the main window. No
// title bar and no task-bar entry; the start-up sequence closes it.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    [[nodiscard]] static QString versionLine();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace veltrix
