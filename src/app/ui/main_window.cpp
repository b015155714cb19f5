#include "app/ui/main_window.h"

#include <QMdiArea>

namespace veltrix {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Qmain"));
    setWindowTitle(QStringLiteral("Veltrix SoundEditor"));
    auto* area = new QMdiArea(this);
    area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area);
    resize(1024, 700);
}

} // namespace veltrix
