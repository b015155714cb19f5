#pragma once

// The port layer's hand-off to the UI thread in the app: tasks are queued to the event loop of
// the thread that owns context. context must outlive the port layer that uses the function.

#include <QObject>

#include "midi/port_layer.h"

namespace veltrix {

PortLayer::Post uiThreadPost(QObject* context);

} // namespace veltrix
