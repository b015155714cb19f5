/*
 * Wraps each posted task in a queued invokeMethod, so it runs later on context's thread.
 */
#include "midi/ui/ui_thread_post.h"

#include <QMetaObject>

namespace veltrix {

PortLayer::Post uiThreadPost(QObject* context) {
    return [context](PortLayer::Task task) {
        QMetaObject::invokeMethod(context, std::move(task), Qt::QueuedConnection);
    };
}

} // namespace veltrix
