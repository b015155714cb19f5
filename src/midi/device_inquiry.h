#pragma once

// What the MIDI setup window shows after polling the instrument with a device inquiry.

#include <string>

#include "instrument/bytes.h"

namespace veltrix {

inline constexpr const char* kPollingCaption = "Midi Setup";
inline constexpr const char* kUnknownDeviceCaption = "Device Unknown";

// The window caption for a device inquiry reply: the model and its software version, or
// "Device Unknown". Returns the empty string when the message is not an inquiry reply.
std::string deviceInquiryCaption(const Bytes& reply);

} // namespace veltrix
