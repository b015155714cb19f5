// The CLAP side of the recall plugin, written straight on the CLAP C headers: one MIDI port
// in and one out (raw MIDI, SysEx included), the controls as parameters, the held sound as the
// plugin's state in the same bytes the LV2 plugin saves, and the host's transport for "Send on
// play". It has no window: every action is a parameter a host shows or automates.
//
// Threads: process() runs on the audio thread; the state calls and a flush while the plugin
// does not process run on the main thread. One mutex keeps the engine to one of them at a time;
// the main thread holds it only for a state's decode or a few parameter values.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "clap/entry.h"
#include "clap/ext/note-ports.h"
#include "clap/ext/params.h"
#include "clap/ext/state.h"
#include "clap/plugin-factory.h"
#include "clap/plugin-features.h"
#include "clap/process.h"
#include "instrument/messages.h"
#include "plugin/core/recall_engine.h"

namespace {

using veltrix::Bytes;
using veltrix::recall::Control;
using veltrix::recall::controlInfo;
using veltrix::recall::kControlCount;
using veltrix::recall::MidiInEvent;
using veltrix::recall::RecallEngine;

// The id factoryCreate compares against, and the one the descriptor gives the host.
constexpr const char* kPluginId = "org.veltrix-soundeditor.recall";

// CLAP reads the feature list up to its null pointer.
const char* kFeatures[] = {CLAP_PLUGIN_FEATURE_NOTE_EFFECT, CLAP_PLUGIN_FEATURE_UTILITY, nullptr};

const clap_plugin_descriptor_t kDescriptor = {
    CLAP_VERSION_INIT,
    kPluginId,
    "Veltrix Recall",
    "Veltrix SoundEditor",
    "https://veltrix-soundeditor.invalid/",
    "",
    "",
    "0.1.0",
    "Keeps a Veltrix Program or Poly-Veltrix Combo in the project and sends it to the "
    "instrument's edit buffer when asked.",
    kFeatures,
};

// Every parameter is on/off: 0.5 and above is on, so 0.49 is off.
bool on(double value) {
    return value >= 0.5;
}

// Out-going messages: the SysEx bytes an event points to must stay valid until the end of the
// process call, so each block's messages are copied here and dropped at the next block.
class ClapMidiSink : public veltrix::recall::MidiSink {
public:
    // keep is the plugin's m_sent, which holds SysEx copies until the next block clears it.
    ClapMidiSink(const clap_output_events_t* out, std::deque<Bytes>& keep)
        : m_out(out), m_keep(keep) {}

    void write(std::uint32_t offset, const std::uint8_t* data, std::size_t size) override {
        if (m_out == nullptr || size == 0) {
            return;
        }
        // Messages of up to three bytes that do not start SysEx go as plain MIDI events. SysEx,
        // and anything longer, goes as a SysEx event pointing at a kept copy.
        if (size <= 3 && data[0] != veltrix::kSysExStart) {
            clap_event_midi_t ev{};
            ev.header = {sizeof ev, offset, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0};
            ev.port_index = 0;
            // Only size bytes are copied, and the rest of data stays zero from the
            // value-initialised event.
            std::memcpy(ev.data, data, size);
            m_out->try_push(m_out, &ev.header);
            return;
        }
        // A deque's emplace_back leaves earlier elements in place, so buffers handed out for this
        // block stay valid.
        const Bytes& kept = m_keep.emplace_back(data, data + size);
        clap_event_midi_sysex_t ev{};
        ev.header = {sizeof ev, offset, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI_SYSEX, 0};
        ev.port_index = 0;
        ev.buffer = kept.data();
        ev.size = static_cast<std::uint32_t>(kept.size());
        m_out->try_push(m_out, &ev.header);
    }

private:
    const clap_output_events_t* m_out;
    std::deque<Bytes>& m_keep;
};

// The bytes a raw MIDI message takes, from its status byte.
std::size_t midiLength(const std::uint8_t* data) {
    // Examples: 0x90 (note on) gives 3, 0xC5 (program change) gives 2, 0xF2 gives 3, and 0xF8
    // (clock) gives 1. A data byte in the status position gives 0, so the event carries no bytes.
    const std::uint8_t status = data[0];
    if (status < 0x80) {
        return 0;
    }
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 2;
    case 0xF0:
        if (status == 0xF1 || status == 0xF3) {
            return 2;
        }
        if (status == 0xF2) {
            return 3;
        }
        return 1;
    default:
        return 3;
    }
}

// Owns the clap_plugin_t handed to the host. Its plugin_data points back to this object, and each
// host call arrives through a captureless lambda or static function that finds the object with
// self(). factoryCreate creates it with new, and the host's destroy call deletes it.
class RecallClap {
public:
    RecallClap() {
        m_plugin.desc = &kDescriptor;
        m_plugin.plugin_data = this;
        m_plugin.init = [](const clap_plugin_t*) { return true; };
        m_plugin.destroy = [](const clap_plugin_t* p) { delete self(p); };
        m_plugin.activate = [](const clap_plugin_t* p, double rate, std::uint32_t, std::uint32_t) {
            const std::lock_guard lock(self(p)->m_lock);
            // Rounded to whole hertz: 47999.6 gives 48000. The lock is needed because activation
            // runs on the main thread.
            self(p)->m_engine.setSampleRate(static_cast<std::uint32_t>(rate + 0.5));
            return true;
        };
        m_plugin.deactivate = [](const clap_plugin_t*) {};
        m_plugin.start_processing = [](const clap_plugin_t*) { return true; };
        m_plugin.stop_processing = [](const clap_plugin_t*) {};
        m_plugin.reset = [](const clap_plugin_t*) {};
        m_plugin.process = [](const clap_plugin_t* p, const clap_process_t* process) {
            return self(p)->process(*process);
        };
        // Only the three static tables are offered, and every other extension id gets nullptr.
        m_plugin.get_extension = [](const clap_plugin_t*, const char* id) -> const void* {
            if (std::strcmp(id, CLAP_EXT_NOTE_PORTS) == 0) {
                return &kNotePorts;
            }
            if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) {
                return &kParams;
            }
            if (std::strcmp(id, CLAP_EXT_STATE) == 0) {
                return &kState;
            }
            return nullptr;
        };
        m_plugin.on_main_thread = [](const clap_plugin_t*) {};
    }

    const clap_plugin_t* plugin() const { return &m_plugin; }

private:
    static RecallClap* self(const clap_plugin_t* p) {
        return static_cast<RecallClap*>(p->plugin_data);
    }

    clap_process_status process(const clap_process_t& process) {
        // The lock is held for the whole block, so main-thread state and parameter calls wait
        // until it ends.
        const std::lock_guard lock(m_lock);
        // The previous block's SysEx copies are dropped only now, after the host has taken that
        // block's output.
        m_sent.clear();
        // Starts from the block's transport. A transport event inside the block overrides it, and
        // the last one wins.
        bool playing = process.transport != nullptr &&
                       (process.transport->flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
        // clear() keeps the vector's capacity, so later blocks reuse the same storage.
        std::vector<MidiInEvent>& in = m_in;
        in.clear();
        const clap_input_events_t* events = process.in_events;
        const std::uint32_t count = events != nullptr ? events->size(events) : 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const clap_event_header_t* h = events->get(events, i);
            // Only core events are understood, and those of other spaces are passed over.
            if (h == nullptr || h->space_id != CLAP_CORE_EVENT_SPACE_ID) {
                continue;
            }
            switch (h->type) {
            case CLAP_EVENT_PARAM_VALUE:
                // Parameter changes take effect as met, before the engine runs, so all of them
                // apply from the block's start whatever their time.
                setParam(*reinterpret_cast<const clap_event_param_value_t*>(h), process.out_events);
                break;
            case CLAP_EVENT_TRANSPORT:
                playing = (reinterpret_cast<const clap_event_transport_t*>(h)->flags &
                           CLAP_TRANSPORT_IS_PLAYING) != 0;
                break;
            case CLAP_EVENT_MIDI: {
                const auto* ev = reinterpret_cast<const clap_event_midi_t*>(h);
                if (ev->port_index == 0) {
                    // The pointer is into the host's event, which stays valid for this process
                    // call only.
                    in.push_back({h->time, ev->data, midiLength(ev->data)});
                }
                break;
            }
            case CLAP_EVENT_MIDI_SYSEX: {
                const auto* ev = reinterpret_cast<const clap_event_midi_sysex_t*>(h);
                // A SysEx event without a buffer is dropped instead of handing the engine a null
                // pointer.
                if (ev->port_index == 0 && ev->buffer != nullptr) {
                    in.push_back({h->time, ev->buffer, ev->size});
                }
                break;
            }
            default:
                break;
            }
        }
        ClapMidiSink sink(process.out_events, m_sent);
        // The engine gets the whole block's input at once and writes its output through the sink
        // with sample offsets.
        m_engine.process(process.frames_count, playing, in.data(), in.size(), sink);
        // Always asks to keep being processed, even when nothing arrived.
        return CLAP_PROCESS_CONTINUE;
    }

    // A trigger acts when it rises and falls back at once, so the next press acts again; the
    // host hears of the fall so its control shows it.
    void setParam(const clap_event_param_value_t& ev, const clap_output_events_t* out) {
        // Ids beyond the controls are ignored instead of being cast to a Control that does not
        // exist.
        if (ev.param_id >= kControlCount) {
            return;
        }
        const auto c = static_cast<Control>(ev.param_id);
        m_engine.setControl(c, on(ev.value) ? 1.0F : 0.0F);
        // Example: a trigger set to 1.0 is stored as 1, then reset to 0 in the same call, and the
        // host is sent 0 at the same time offset. A non-trigger keeps its 0 or 1.
        if (controlInfo(c).trigger && on(ev.value)) {
            m_engine.setControl(c, 0.0F);
            if (out != nullptr) {
                clap_event_param_value_t back{};
                back.header = {sizeof back, ev.header.time, CLAP_CORE_EVENT_SPACE_ID,
                               CLAP_EVENT_PARAM_VALUE, 0};
                back.param_id = ev.param_id;
                back.cookie = nullptr;
                back.note_id = -1;
                // The -1 values mark the event as not tied to any note, port, channel or key.
                back.port_index = -1;
                back.channel = -1;
                back.key = -1;
                back.value = 0.0;
                out->try_push(out, &back.header);
            }
        }
    }

    // --- note ports: one MIDI port each way

    static std::uint32_t notePortCount(const clap_plugin_t*, bool) { return 1; }
    static bool notePortGet(const clap_plugin_t*, std::uint32_t index, bool isInput,
                            clap_note_port_info_t* info) {
        // Each direction has only port 0. Its id is 0 for input and 1 for output, so the two stay
        // distinct.
        if (index != 0 || info == nullptr) {
            return false;
        }
        *info = {};
        info->id = isInput ? 0 : 1;
        info->supported_dialects = CLAP_NOTE_DIALECT_MIDI;
        info->preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
        std::snprintf(info->name, sizeof info->name, "%s",
                      isInput ? "From the Veltrix" : "To the Veltrix");
        return true;
    }
    static constexpr clap_plugin_note_ports_t kNotePorts = {notePortCount, notePortGet};

    // --- parameters: the controls, with their symbols as ids' order

    static std::uint32_t paramCount(const clap_plugin_t*) {
        return static_cast<std::uint32_t>(kControlCount);
    }
    static bool paramInfo(const clap_plugin_t*, std::uint32_t index, clap_param_info_t* info) {
        if (index >= kControlCount || info == nullptr) {
            return false;
        }
        const auto& c = controlInfo(static_cast<Control>(index));
        *info = {};
        info->id = index;
        // Stepped between 0 and 1, so hosts show the control as a switch.
        info->flags = CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_AUTOMATABLE;
        info->cookie = nullptr;
        std::snprintf(info->name, sizeof info->name, "%s", c.name);
        std::snprintf(info->module, sizeof info->module, "%s", "");
        info->min_value = 0.0;
        info->max_value = 1.0;
        info->default_value = 0.0;
        return true;
    }
    static bool paramValue(const clap_plugin_t* p, clap_id id, double* value) {
        if (id >= kControlCount || value == nullptr) {
            return false;
        }
        // The value is read under the lock because this call comes from the main thread while
        // process() may run.
        const std::lock_guard lock(self(p)->m_lock);
        *value = self(p)->m_engine.control(static_cast<Control>(id));
        return true;
    }
    static bool paramToText(const clap_plugin_t*, clap_id id, double value, char* text,
                            std::uint32_t size) {
        if (id >= kControlCount || text == nullptr || size == 0) {
            return false;
        }
        std::snprintf(text, size, "%s", on(value) ? "On" : "Off");
        return true;
    }
    static bool paramFromText(const clap_plugin_t*, clap_id id, const char* text, double* value) {
        if (id >= kControlCount || text == nullptr || value == nullptr) {
            return false;
        }
        // Comparison ignores case, so "ON" and "On" are accepted. Anything but on/off/1/0 is
        // refused.
        std::string t(text);
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        if (t == "on" || t == "1") {
            *value = 1.0;
        } else if (t == "off" || t == "0") {
            *value = 0.0;
        } else {
            return false;
        }
        return true;
    }
    static void paramFlush(const clap_plugin_t* p, const clap_input_events_t* in,
                           const clap_output_events_t* out) {
        // Called while the plugin is not processing. Only parameter value events are applied,
        // through the same setParam as process(), so triggers report their fall here too.
        if (in == nullptr) {
            return;
        }
        const std::lock_guard lock(self(p)->m_lock);
        const std::uint32_t count = in->size(in);
        for (std::uint32_t i = 0; i < count; ++i) {
            const clap_event_header_t* h = in->get(in, i);
            if (h != nullptr && h->space_id == CLAP_CORE_EVENT_SPACE_ID &&
                h->type == CLAP_EVENT_PARAM_VALUE) {
                self(p)->setParam(*reinterpret_cast<const clap_event_param_value_t*>(h), out);
            }
        }
    }
    static constexpr clap_plugin_params_t kParams = {paramCount,  paramInfo,     paramValue,
                                                     paramToText, paramFromText, paramFlush};

    // --- state: the engine's saved form, byte for byte

    static bool stateSave(const clap_plugin_t* p, const clap_ostream_t* stream) {
        const Bytes bytes = self(p)->m_engine.saveState();
        std::size_t at = 0;
        // A stream may take fewer bytes than offered, so writing repeats from where it stopped. A
        // result of zero or less fails the save.
        while (at < bytes.size()) {
            const std::int64_t n = stream->write(stream, bytes.data() + at, bytes.size() - at);
            if (n <= 0) {
                return false;
            }
            at += static_cast<std::size_t>(n);
        }
        return true;
    }
    // A refused state is not restored: the host hears so, and the plugin says why.
    static bool stateLoad(const clap_plugin_t* p, const clap_istream_t* stream) {
        Bytes bytes;
        std::uint8_t chunk[4096];
        // Reads 4096 bytes at a time until the stream reports its end (0). A negative read fails
        // the load before the engine is touched.
        for (;;) {
            const std::int64_t n = stream->read(stream, chunk, sizeof chunk);
            if (n < 0) {
                return false;
            }
            if (n == 0) {
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        // The lock is taken only after all bytes are in, so the audio thread is never held up by
        // the host's stream.
        const std::lock_guard lock(self(p)->m_lock);
        // The engine's verdict goes to the host unchanged.
        return self(p)->m_engine.restoreState(bytes);
    }
    static constexpr clap_plugin_state_t kState = {stateSave, stateLoad};

    clap_plugin_t m_plugin{};
    std::mutex m_lock;
    RecallEngine m_engine;
    // Reused each block for the incoming MIDI. Its entries point into host events and mean nothing
    // after the block.
    std::vector<MidiInEvent> m_in;
    std::deque<Bytes> m_sent; // this block's out-going SysEx, valid until the next block
};

// --- the factory and the entry

std::uint32_t factoryCount(const clap_plugin_factory_t*) {
    // One plugin, with its descriptor at index 0 only.
    return 1;
}

const clap_plugin_descriptor_t* factoryDescriptor(const clap_plugin_factory_t*,
                                                  std::uint32_t index) {
    return index == 0 ? &kDescriptor : nullptr;
}

const clap_plugin_t* factoryCreate(const clap_plugin_factory_t*, const clap_host_t* host,
                                   const char* id) {
    // A missing host or id, an incompatible CLAP version or any other id gets no plugin.
    if (host == nullptr || id == nullptr || !clap_version_is_compatible(host->clap_version) ||
        std::strcmp(id, kPluginId) != 0) {
        return nullptr;
    }
    // With nothrow, an allocation failure gives the host nullptr instead of an exception crossing
    // the C interface.
    auto* plugin = new (std::nothrow) RecallClap();
    return plugin != nullptr ? plugin->plugin() : nullptr;
}

const clap_plugin_factory_t kFactory = {factoryCount, factoryDescriptor, factoryCreate};

bool entryInit(const char*) {
    return true;
}

void entryDeinit() {}

// Only the plugin factory is offered, and every other factory id gets nullptr.
const void* entryFactory(const char* id) {
    return std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr;
}

} // namespace

// The exported symbol a CLAP host looks up after loading the library.
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = {CLAP_VERSION_INIT, entryInit,
                                                               entryDeinit, entryFactory};
