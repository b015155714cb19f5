#include "editors/ui/clickable_picture.h"

#include <QMouseEvent>

namespace veltrix {

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        emit clicked();
    }
}

} // namespace veltrix
