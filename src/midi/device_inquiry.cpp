/*
 * Builds the MIDI setup window's caption from a device inquiry reply: empty when the message is
 * not such a reply, the unknown-device caption for other models, else the model and its versions.
 */
#include "midi/device_inquiry.h"

#include "instrument/messages.h"

namespace veltrix {

std::string deviceInquiryCaption(const Bytes& reply) {
    const auto parsed = parseDeviceInquiryReply(reply);
    if (!parsed) {
        return {};
    }
    std::string model;
    if (parsed->isVeltrix()) {
        model = "Veltrix";
    } else if (parsed->isPolyVeltrix()) {
        model = "Poly-Veltrix";
    } else {
        return kUnknownDeviceCaption;
    }
    // version[] holds positions 11..14; the PIC version is 12.11, the DSP version 14.13.
    const auto n = [&parsed](std::size_t i) { return std::to_string(parsed->version[i]); };
    // With version {5, 2, 7, 1} this gives "PIC 2.5 / DSP 1.7".
    return " Ombrel - " + model + " Rom Software Version : PIC " + n(1) + "." + n(0) + " / DSP " +
           n(3) + "." + n(2);
}

} // namespace veltrix
