#pragma once

// The one MIME form of a Program drag, shared by every window that starts or takes one.

#include <QMimeData>

#include <memory>
#include <optional>

#include "library/program_drag.h"

namespace veltrix {

inline constexpr const char* kProgramDragMimeType = "application/x-veltrix-program-drag";

[[nodiscard]] std::unique_ptr<QMimeData> programDragMime(const ProgramDrag& drag);
// Empty for anything that is not a Program drag of this program.
[[nodiscard]] std::optional<ProgramDrag> programDragFrom(const QMimeData* mime);

} // namespace veltrix
