#pragma once

// Who the editor is and where its users find help. Kept in one place so the About box, the
// support window and anything else that shows them agree.

#include "veltrix_version.h"

namespace veltrix::appinfo {

inline constexpr const char* kProductName = "Veltrix SoundEditor";

inline constexpr int kVersionMajor = buildinfo::kVersionMajor;
inline constexpr int kVersionMinor = buildinfo::kVersionMinor;
inline constexpr int kVersionRevision = buildinfo::kVersionRevision;
inline constexpr const char* kVersion = buildinfo::kVersion;

// Project addresses, not a person's: the .example domain is reserved and never resolves to
// someone else's site. A packager replaces them with the project's real ones.
inline constexpr const char* kSupportEmail = "support@veltrix-soundeditor.example";
inline constexpr const char* kHomePage = "https://veltrix-soundeditor.example/";

} // namespace veltrix::appinfo
