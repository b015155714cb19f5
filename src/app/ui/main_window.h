#pragma once

#include <QMainWindow>

namespace veltrix {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace veltrix
