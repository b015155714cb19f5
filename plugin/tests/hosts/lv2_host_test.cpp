// The built LV2 bundle in a host made with lilv: loaded from the build tree, instantiated,
// run block by block with atom sequences in front of the simulated instrument at cable timing,
// and saved and restored through lilv's state calls, through the text a project file keeps.

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cable_instrument.h"
#include "plugin/core/recall_engine.h"

namespace veltrix::recall {
namespace {

using testing::CableInstrument;

// The URI the plugin is looked up by in the loaded bundle.
constexpr const char* kPluginUri = "urn:veltrix-soundeditor:recall";

// The host's URID map. Each new URI gets the next id, counting from 1, so 0 never names a URI and
// the same URI always gets the same id. Id n is stored at index n - 1 of m_uris.
class UridMap {
public:
    LV2_URID map(const char* uri) {
        const auto it = m_ids.find(uri);
        if (it != m_ids.end()) {
            return it->second;
        }
        m_uris.emplace_back(uri);
        const auto id = static_cast<LV2_URID>(m_uris.size());
        m_ids.emplace(uri, id);
        return id;
    }
    const char* unmap(LV2_URID id) const {
        // Any id out of range, including 0, unmaps to null.
        return id >= 1 && id <= m_uris.size() ? m_uris[id - 1].c_str() : nullptr;
    }

    // The feature structs carry this as their handle, so the map must not move once the plugin has
    // them. It lives inside Lv2Host, which cannot be copied.
    LV2_URID_Map mapFeature{this, [](LV2_URID_Map_Handle h, const char* uri) {
                                return static_cast<UridMap*>(h)->map(uri);
                            }};
    LV2_URID_Unmap unmapFeature{this, [](LV2_URID_Unmap_Handle h, LV2_URID id) {
                                    return static_cast<UridMap*>(h)->unmap(id);
                                }};

private:
    std::map<std::string, LV2_URID> m_ids;
    std::vector<std::string> m_uris;
};

// Decodes base64, skipping padding and line breaks wherever they occur. Any other character
// outside the alphabet makes it return nullopt. Each character adds 6 bits, and a byte is emitted
// whenever 8 or more are buffered. For example, "TWE=" gives 19, 22 and 4: after the second
// character there are 12 bits, so one byte goes out and 4 bits stay; after the third there are 10,
// so a second byte goes out and 2 stay.
std::optional<Bytes> fromBase64(const std::string& text) {
    static const std::string kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char ch : text) {
        if (ch == '=' || ch == '\n' || ch == '\r') {
            continue;
        }
        const auto at = kAlphabet.find(ch);
        if (at == std::string::npos) {
            return std::nullopt;
        }
        // acc keeps shifting left, and high bits lost from the 32-bit value do no harm, because at
        // most bits + 6 low bits are ever read.
        acc = (acc << 6) | static_cast<std::uint32_t>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// The world with the bundle from the build tree, and the features a host gives the plugin.
class Lv2Host {
public:
    // Only the bundle in the build tree is loaded, not the system's LV2 path, so the plugin found
    // is the one under test. m_plugin is null if the bundle lacks the URI.
    Lv2Host() {
        m_world = lilv_world_new();
        // A bundle URI names a directory and is written with a trailing slash.
        LilvNode* bundle = lilv_new_file_uri(m_world, nullptr, VELTRIX_RECALL_LV2_BUNDLE "/");
        lilv_world_load_bundle(m_world, bundle);
        lilv_node_free(bundle);
        LilvNode* uri = lilv_new_uri(m_world, kPluginUri);
        m_plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(m_world), uri);
        lilv_node_free(uri);

        const LV2_URID intType = urids.map(LV2_ATOM__Int);
        const LV2_URID floatType = urids.map(LV2_ATOM__Float);
        // The options point at member fields, so the plugin reads the values stored in this
        // object. The final entry, with a zero key, ends the list.
        m_options = {{
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int), intType,
             &m_maxBlock},
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int),
             intType, &m_nominalBlock},
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_PARAMETERS__sampleRate), sizeof(float),
             floatType, &m_rate},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        }};
        // boundedBlockLength has no data. m_features gets one pointer per feature plus a closing
        // null, which is why it holds six entries for five features.
        m_featureList = {{
            {LV2_URID__map, &urids.mapFeature},
            {LV2_URID__unmap, &urids.unmapFeature},
            {LV2_OPTIONS__options, m_options.data()},
            {LV2_WORKER__schedule, &m_schedule},
            {LV2_BUF_SIZE__boundedBlockLength, nullptr},
        }};
        for (std::size_t i = 0; i < m_featureList.size(); ++i) {
            m_features[i] = &m_featureList[i];
        }
        // The closing null that ends the feature list.
        m_features.back() = nullptr;
    }
    // The world owns the plugin record, so any instance must be freed before the host. The tests
    // declare the host first, so its destructor runs last.
    ~Lv2Host() { lilv_world_free(m_world); }
    Lv2Host(const Lv2Host&) = delete;
    Lv2Host& operator=(const Lv2Host&) = delete;

    [[nodiscard]] LilvWorld* world() const { return m_world; }
    [[nodiscard]] const LilvPlugin* plugin() const { return m_plugin; }
    [[nodiscard]] const LV2_Feature* const* features() const { return m_features.data(); }

    UridMap urids;

private:
    LilvWorld* m_world = nullptr;
    const LilvPlugin* m_plugin = nullptr;
    int m_maxBlock = 4096;
    int m_nominalBlock = 240;
    float m_rate = CableInstrument::kRate;
    // Nothing here runs work in the background: the plugin's state needs none.
    LV2_Worker_Schedule m_schedule{nullptr, [](LV2_Worker_Schedule_Handle, uint32_t, const void*) {
                                       return LV2_WORKER_ERR_UNKNOWN;
                                   }};
    std::array<LV2_Options_Option, 4> m_options{};
    std::array<LV2_Feature, 5> m_featureList{};
    std::array<const LV2_Feature*, 6> m_features{};
};

class Lv2Instance {
public:
    // 64 KiB per atom buffer. The buffers are stored as uint64 values so that they start 8-byte
    // aligned, which is why their element count is the capacity divided by 8.
    static constexpr std::size_t kAtomCapacity = 64 * 1024;

    // Ports are connected by symbol. The two event ports get the atom buffers, and every other
    // port is treated as a float control connected to its own slot in m_controls.
    Lv2Instance(Lv2Host& host, CableInstrument& cable) : m_host(host), m_cable(cable) {
        m_in.resize(kAtomCapacity / 8);
        m_out.resize(kAtomCapacity / 8);
        m_instance =
            lilv_plugin_instantiate(host.plugin(), CableInstrument::kRate, host.features());
        if (m_instance == nullptr) {
            return;
        }
        const std::uint32_t ports = lilv_plugin_get_num_ports(host.plugin());
        // Every port gets a control slot, the atom ports included, so a port's index is also its
        // slot.
        m_controls.assign(ports, 0.0F);
        for (std::uint32_t i = 0; i < ports; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(host.plugin(), i);
            const std::string symbol =
                lilv_node_as_string(lilv_port_get_symbol(host.plugin(), port));
            m_index[symbol] = i;
            if (symbol == "lv2_events_in") {
                lilv_instance_connect_port(m_instance, i, m_in.data());
            } else if (symbol == "lv2_events_out") {
                lilv_instance_connect_port(m_instance, i, m_out.data());
            } else {
                lilv_instance_connect_port(m_instance, i, &m_controls[i]);
            }
        }
        // Activated only once every port has been connected.
        lilv_instance_activate(m_instance);
    }
    ~Lv2Instance() {
        if (m_instance != nullptr) {
            lilv_instance_deactivate(m_instance);
            lilv_instance_free(m_instance);
        }
    }
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    // Requires the ports this host drives. Without a fetch port, press("fetch") would throw from
    // at().
    [[nodiscard]] bool ready() const {
        return m_instance != nullptr && m_index.count("lv2_events_in") != 0 &&
               m_index.count("lv2_events_out") != 0 && m_index.count("fetch") != 0;
    }

    // at() throws on an unknown symbol or index.
    void set(const std::string& symbol, float value) { m_controls.at(m_index.at(symbol)) = value; }
    // A trigger is on for one block, as a host's button.
    void press(const std::string& symbol) {
        set(symbol, 1.0F);
        // The block runs with the control at 1, and the control returns to 0 afterwards, so the
        // next press starts from 0 again.
        block();
        set(symbol, 0.0F);
    }

    // Each block rebuilds the input sequence from scratch at the start of m_in.
    void block() {
        UridMap& u = m_host.urids;
        LV2_Atom_Forge forge;
        lv2_atom_forge_init(&forge, &u.mapFeature);
        lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(m_in.data()),
                                  kAtomCapacity);
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head(&forge, &sequence, 0);
        // A position goes out on the first block and afterwards only when playing changes. Its
        // frame is the cable's block start, and its speed is 1 or 0.
        if (!m_transportSent || m_sentPlaying != playing) {
            // The host's transport, as a time position: speed 1 while it rolls.
            LV2_Atom_Forge_Frame position;
            lv2_atom_forge_frame_time(&forge, 0);
            lv2_atom_forge_object(&forge, &position, 0, u.map(LV2_TIME__Position));
            lv2_atom_forge_key(&forge, u.map(LV2_TIME__frame));
            lv2_atom_forge_long(&forge, static_cast<std::int64_t>(m_cable.blockStart()));
            lv2_atom_forge_key(&forge, u.map(LV2_TIME__speed));
            lv2_atom_forge_float(&forge, playing ? 1.0F : 0.0F);
            lv2_atom_forge_pop(&forge, &position);
            m_transportSent = true;
            m_sentPlaying = playing;
        }
        const LV2_URID midiType = u.map(LV2_MIDI__MidiEvent);
        for (const Bytes& reply : m_cable.takeArrived()) {
            // Each reply becomes a MIDI event at frame 0. It is padded to 8 bytes so the next
            // event starts aligned.
            lv2_atom_forge_frame_time(&forge, 0);
            lv2_atom_forge_atom(&forge, static_cast<std::uint32_t>(reply.size()), midiType);
            lv2_atom_forge_write(&forge, reply.data(), static_cast<std::uint32_t>(reply.size()));
            lv2_atom_forge_pad(&forge, static_cast<std::uint32_t>(reply.size()));
        }
        lv2_atom_forge_pop(&forge, &sequence);

        // Before each run the output sequence header offers the buffer's whole capacity as a
        // Chunk, which the plugin overwrites with the sequence it writes.
        auto* out = reinterpret_cast<LV2_Atom_Sequence*>(m_out.data());
        out->atom.size = kAtomCapacity - sizeof(LV2_Atom);
        out->atom.type = u.map(LV2_ATOM__Chunk);

        lilv_instance_run(m_instance, m_cable.blockFrames());

        // Only MIDI events go onto the cable; any other atoms the plugin writes are skipped.
        LV2_ATOM_SEQUENCE_FOREACH(out, ev) {
            if (ev->body.type != midiType) {
                continue;
            }
            // An event's frame must fall within the block. Its bytes are copied onto the cable at
            // that frame.
            EXPECT_LT(ev->time.frames, m_cable.blockFrames());
            const auto* data = static_cast<const std::uint8_t*>(LV2_ATOM_BODY_CONST(&ev->body));
            m_cable.fromPlugin(static_cast<std::uint32_t>(ev->time.frames),
                               Bytes(data, data + ev->body.size));
        }
        m_cable.endBlock();
    }
    void run(int blocks) {
        for (int i = 0; i < blocks; ++i) {
            block();
        }
    }

    // The held sound's saved form, as the plugin's state interface hands it to a host.
    [[nodiscard]] Bytes soundBytes() {
        // The plugin's save calls store once for each property. Only the key whose URI ends in
        // "sound", after the last ':' or '#', is kept and decoded from base64. Without such a key
        // the result is empty.
        const auto* iface = static_cast<const LV2_State_Interface*>(
            lilv_instance_get_extension_data(m_instance, LV2_STATE__interface));
        struct Found {
            UridMap* urids;
            std::optional<Bytes> bytes;
        } found{&m_host.urids, std::nullopt};
        auto store = [](LV2_State_Handle h, uint32_t key, const void* value, size_t size,
                        uint32_t type, uint32_t) -> LV2_State_Status {
            auto* f = static_cast<Found*>(h);
            const std::string k = f->urids->unmap(key);
            // DPF names a state key by a URN ending in the key.
            if (k.substr(k.find_last_of(":#") + 1) == "sound") {
                const auto* bytes = static_cast<const char*>(value);
                std::string text(bytes, size);
                // A String atom's size counts its closing null. The null is dropped here because
                // fromBase64 would refuse it.
                if (type == f->urids->map(LV2_ATOM__String) && !text.empty() &&
                    text.back() == '\0') {
                    text.pop_back();
                }
                // Text that is not base64 leaves bytes as nullopt, which ends up as empty bytes.
                f->bytes = fromBase64(text);
            }
            return LV2_STATE_SUCCESS;
        };
        // A plugin without the state interface counts as a failed save as well.
        if (iface == nullptr || iface->save(lilv_instance_get_handle(m_instance), store, &found,
                                            LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                            m_host.features()) != LV2_STATE_SUCCESS) {
            ADD_FAILURE() << "the plugin did not save its state";
            return {};
        }
        return found.bytes.value_or(Bytes{});
    }

    // The project's text for the instance, as a host writes it into a session.
    [[nodiscard]] std::string saveToText() {
        // lilv gathers the plugin's state and each port's value through portValue, then writes
        // them as Turtle text with the session URI as its subject.
        LilvState* state = lilv_state_new_from_instance(
            m_host.plugin(), m_instance, &m_host.urids.mapFeature, nullptr, nullptr, nullptr,
            nullptr, &Lv2Instance::portValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
            m_host.features());
        if (state == nullptr) {
            ADD_FAILURE() << "lilv made no state";
            return {};
        }
        char* text = lilv_state_to_string(m_host.world(), &m_host.urids.mapFeature,
                                          &m_host.urids.unmapFeature, state,
                                          "urn:veltrix-test:session", nullptr);
        // A null result from lilv becomes empty text.
        std::string out = text != nullptr ? text : "";
        lilv_free(text);
        lilv_state_free(state);
        return out;
    }
    bool restoreFromText(const std::string& text) {
        // Returns false only when the text does not parse. The restore reports nothing, so tests
        // check the outcome with later saves. Port values come back through setPortValue.
        LilvState* state =
            lilv_state_new_from_string(m_host.world(), &m_host.urids.mapFeature, text.c_str());
        if (state == nullptr) {
            return false;
        }
        lilv_state_restore(state, m_instance, &Lv2Instance::setPortValue, this, 0,
                           m_host.features());
        lilv_state_free(state);
        return true;
    }

    bool playing = false;

private:
    // Atom ports and unknown symbols report no value, using size 0, type 0 and null. Controls are
    // reported as Float atoms pointing at their slot.
    static const void* portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type) {
        auto* me = static_cast<Lv2Instance*>(self);
        const auto it = me->m_index.find(symbol);
        if (it == me->m_index.end() || symbol == std::string("lv2_events_in") ||
            symbol == std::string("lv2_events_out")) {
            *size = 0;
            *type = 0;
            return nullptr;
        }
        *size = sizeof(float);
        *type = me->m_host.urids.map(LV2_ATOM__Float);
        return &me->m_controls[it->second];
    }
    static void setPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                             uint32_t type) {
        auto* me = static_cast<Lv2Instance*>(self);
        const auto it = me->m_index.find(symbol);
        // Only Float values of float size are taken; any other value, or an unknown symbol, is
        // ignored.
        if (it != me->m_index.end() && size == sizeof(float) &&
            type == me->m_host.urids.map(LV2_ATOM__Float)) {
            std::memcpy(&me->m_controls[it->second], value, sizeof(float));
        }
    }

    Lv2Host& m_host;
    CableInstrument& m_cable;
    LilvInstance* m_instance = nullptr;
    std::vector<std::uint64_t> m_in; // 8-byte aligned atom buffers
    std::vector<std::uint64_t> m_out;
    std::vector<float> m_controls;
    std::map<std::string, std::uint32_t> m_index;
    // What block() last told the plugin about the transport, so a position is sent only when it
    // changes.
    bool m_transportSent = false;
    bool m_sentPlaying = false;
};

TEST(Lv2Host, FetchesThroughMidiAtomsAtCableTimingAndSendsBackWhenTheTransportStarts) {
    Lv2Host host;
    ASSERT_NE(host.plugin(), nullptr) << "no plugin in " << VELTRIX_RECALL_LV2_BUNDLE;
    CableInstrument cable(5);
    cable.sim.changeMainSetting(1, 2); // bank C
    cable.sim.changeMainSetting(0, 5); // slot 6
    Lv2Instance plugin(host, cable);
    ASSERT_TRUE(plugin.ready());
    plugin.run(10);
    const std::string wanted = cable.editBufferData();
    // A new instance holds no sound.
    EXPECT_TRUE(plugin.soundBytes().empty());

    plugin.press("fetch");
    std::optional<RecallSound> held;
    // Polls for up to 1000 blocks, decoding the saved sound after each one.
    for (int i = 0; i < 1000 && !held; ++i) {
        plugin.block();
        const StateResult r = decodeState(plugin.soundBytes());
        if (r.sound && !r.sound->empty()) {
            held = r.sound;
        }
    }
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->program.data, wanted);
    EXPECT_EQ(held->name(), padName(cable.sim.program(2, 5).name));

    cable.sim.turnParameter(10, 99);
    cable.sim.changeStep(3, 17);
    plugin.run(20);
    ASSERT_NE(cable.editBufferData(), wanted);
    // send_on_play is turned on just before playing starts. The position sent on that change then
    // triggers the send.
    plugin.set("send_on_play", 1.0F);
    plugin.playing = true;
    plugin.run(200);
    EXPECT_EQ(cable.editBufferData(), wanted);
    EXPECT_EQ(cable.link.counters().messagesLost, 0);
}

// Fetches into a new instance until it holds a sound; the sound's saved form.
Bytes fetchInto(Lv2Instance& plugin, bool combo) {
    // fetch_combo is set before the press so the fetch sees it. Waits up to 2000 blocks and
    // returns empty bytes if no sound arrives.
    plugin.set("fetch_combo", combo ? 1.0F : 0.0F);
    plugin.press("fetch");
    for (int i = 0; i < 2000; ++i) {
        plugin.block();
        Bytes bytes = plugin.soundBytes();
        if (!bytes.empty()) {
            return bytes;
        }
    }
    return {};
}

TEST(Lv2Host, AProjectRestoresIntoANewInstanceByteForByteAndNothingIsSentWhileItRestores) {
    Lv2Host host;
    ASSERT_NE(host.plugin(), nullptr) << "no plugin in " << VELTRIX_RECALL_LV2_BUNDLE;
    struct Case {
        const char* what;
        InstrumentModel model;
        bool combo;
    };
    for (const Case& c : {Case{"mono Program", InstrumentModel::Veltrix, false},
                          Case{"Poly Program", InstrumentModel::PolyVeltrix, false},
                          Case{"Combo with its parts", InstrumentModel::PolyVeltrix, true}}) {
        SCOPED_TRACE(c.what);
        CableInstrument firstCable(5, c.model);
        Lv2Instance first(host, firstCable);
        ASSERT_TRUE(first.ready());
        const Bytes saved = fetchInto(first, c.combo);
        const StateResult held = decodeState(saved);
        ASSERT_TRUE(held.sound.has_value()) << held.refusal;
        ASSERT_EQ(held.sound->kind, c.combo ? SoundKind::Combo : SoundKind::Program);
        // Turned on after the fetch and before the save, so send_on_play is stored in the session
        // text as a port value.
        first.set("send_on_play", 1.0F);
        const std::string session = first.saveToText();

        // The project opens while the song plays, in front of an instrument that has moved on.
        CableInstrument cable(5, c.model);
        if (c.combo) {
            // Moves the instrument off the held sound, so the later send can be seen in its data.
            cable.sim.changeCombo(0, 5, 3);
        } else {
            cable.sim.turnParameter(10, 99);
        }
        Lv2Instance second(host, cable);
        ASSERT_TRUE(second.ready());
        second.playing = true;
        second.run(20);
        // Drops anything sent during the first 20 blocks, so only messages sent after the restore
        // are counted.
        cable.sent.clear();
        ASSERT_TRUE(second.restoreFromText(session));
        second.run(300);
        EXPECT_TRUE(cable.sent.empty());
        EXPECT_EQ(second.soundBytes(), saved);
        // Port values and state both round-trip, giving text equal to the saved session.
        EXPECT_EQ(second.saveToText(), session);

        // The next start of the transport sends what was restored (Send on play came back
        // with the project).
        second.playing = false;
        second.run(2);
        // Captured while stopped, so the test can show the instrument differed from the held sound
        // before the send.
        const std::string comboBefore = testing::comboEditData(cable.sim);
        const std::string programBefore = cable.editBufferData();
        second.playing = true;
        // A Combo is given far more blocks than a single program to finish sending.
        second.run(c.combo ? 6000 / 5 : 100);
        if (c.combo) {
            EXPECT_NE(comboBefore, held.sound->comboData);
            EXPECT_EQ(testing::comboEditData(cable.sim), held.sound->comboData);
        } else {
            EXPECT_NE(programBefore, held.sound->program.data);
            EXPECT_EQ(cable.editBufferData(), held.sound->program.data);
        }
    }
}

} // namespace
} // namespace veltrix::recall
