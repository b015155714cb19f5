/*
 * Connects DPF's host callbacks to the RecallEngine. Parameters map one-to-one onto engine
 * controls, and two state keys carry the held sound and a request to load a file. Each run block
 * hands the incoming MIDI and the transport's playing flag to the engine, which writes its
 * outgoing MIDI back through a sink wrapping writeMidiEvent.
 */
#include "recall_plugin.hpp"

#include <string>
#include <vector>

#include "extra/Base64.hpp"

START_NAMESPACE_DISTRHO

namespace {

using veltrix::recall::Control;

// Adapts the engine's MidiSink to DPF output: a message that fits MidiEvent's inline data is
// copied, a longer one is passed by pointer through dataExt.
class DpfMidiSink : public veltrix::recall::MidiSink {
public:
    explicit DpfMidiSink(Plugin& plugin) : m_plugin(plugin) {}
    void write(uint32_t offset, const uint8_t* data, std::size_t size) override {
        MidiEvent ev{};
        ev.frame = offset;
        ev.size = static_cast<uint32_t>(size);
        if (size <= MidiEvent::kDataSize) {
            std::memcpy(ev.data, data, size);
            ev.dataExt = nullptr;
        } else {
            ev.dataExt = data;
        }
        m_plugin.writeMidiEvent(ev);
    }

private:
    Plugin& m_plugin;
};

} // namespace

// kControlCount parameters, no programs and two states (sound and load); the engine starts at the
// host's rate here, and sampleRateChanged keeps it current.
RecallPlugin::RecallPlugin()
    : Plugin(veltrix::recall::kControlCount, 0, 2),
      m_engine(static_cast<std::uint32_t>(getSampleRate())) {}

void RecallPlugin::initParameter(uint32_t index, Parameter& parameter) {
    const auto& info = veltrix::recall::controlInfo(static_cast<Control>(index));
    parameter.symbol = info.symbol;
    parameter.name = info.name;
    // Trigger controls are momentary presses and the rest are on/off switches, all on 0 to 1 with
    // 0 as default.
    parameter.hints =
        kParameterIsAutomatable | (info.trigger ? kParameterIsTrigger : kParameterIsBoolean);
    parameter.ranges.min = 0.0F;
    parameter.ranges.max = 1.0F;
    parameter.ranges.def = 0.0F;
}

float RecallPlugin::getParameterValue(uint32_t index) const {
    return m_engine.control(static_cast<Control>(index));
}

void RecallPlugin::setParameterValue(uint32_t index, float value) {
    // Indexes outside the control range are ignored rather than cast to a Control.
    if (index < veltrix::recall::kControlCount) {
        m_engine.setControl(static_cast<Control>(index), value);
    }
}

void RecallPlugin::initState(uint32_t index, State& state) {
    // Index 0 is the held sound; every other index is the load key.
    if (index == 0) {
        state.key = VELTRIX_RECALL_STATE_SOUND;
        state.label = "Sound";
        state.hints = kStateIsOnlyForDSP | kStateIsBase64Blob;
    } else {
        state.key = VELTRIX_RECALL_STATE_LOAD;
        state.label = "Load file";
        state.hints = kStateIsOnlyForDSP;
    }
    state.defaultValue = "";
}

// Only the sound key has a saved value, and holding nothing saves as an empty string instead of
// base64 of no bytes.
String RecallPlugin::getState(const char* key) const {
    if (std::strcmp(key, VELTRIX_RECALL_STATE_SOUND) != 0) {
        return String();
    }
    const veltrix::Bytes bytes = m_engine.saveState();
    if (bytes.empty()) {
        return String();
    }
    return String::asBase64(bytes.data(), bytes.size());
}

void RecallPlugin::setState(const char* key, const char* value) {
    if (std::strcmp(key, VELTRIX_RECALL_STATE_SOUND) == 0) {
        // The decoded bytes go to the engine whatever their content; the engine decides whether to
        // take them.
        const std::vector<uint8_t> bytes = d_getChunkFromBase64String(value);
        m_engine.restoreState(veltrix::Bytes(bytes.begin(), bytes.end()));
    } else if (std::strcmp(key, VELTRIX_RECALL_STATE_LOAD) == 0 && value != nullptr &&
               value[0] != '\0') {
        // The window writes "index\npath"; without a newline the whole text is the path and index
        // 0 is used, e.g. "2\n/x/bank.syx" asks for the third sound of that file.
        const std::string text(value);
        const auto newline = text.find('\n');
        if (newline == std::string::npos) {
            m_engine.loadFile(text, 0);
        } else {
            m_engine.loadFile(text.substr(newline + 1),
                              static_cast<std::size_t>(std::stoul(text.substr(0, newline))));
        }
    }
}

void RecallPlugin::run(const float**, float**, uint32_t frames, const MidiEvent* midiEvents,
                       uint32_t midiEventCount) {
    // At most 64 incoming events per block are handed on; any further ones in the same block are
    // not forwarded.
    veltrix::recall::MidiInEvent in[64];
    std::size_t count = 0;
    for (uint32_t i = 0; i < midiEventCount && count < 64; ++i) {
        const MidiEvent& ev = midiEvents[i];
        // Long events are read through dataExt, short ones from the inline data, mirroring
        // DpfMidiSink.
        in[count++] = {ev.frame, ev.size > MidiEvent::kDataSize ? ev.dataExt : ev.data, ev.size};
    }
    DpfMidiSink sink(*this);
    // The host's playing flag is passed every block so the engine can see the transport start for
    // Send on play.
    m_engine.process(frames, getTimePosition().playing, in, count, sink);
}

void RecallPlugin::sampleRateChanged(double newSampleRate) {
    m_engine.setSampleRate(static_cast<std::uint32_t>(newSampleRate));
}

Plugin* createPlugin() {
    return new RecallPlugin();
}

END_NAMESPACE_DISTRHO
