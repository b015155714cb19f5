// The built CLAP module in a minimal host: loaded with dlopen, created through its factory,
// run block by block with event lists in front of the simulated instrument at cable timing,
// and saved and loaded through its state extension.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "cable_instrument.h"
#include "clap/entry.h"
#include "clap/ext/note-ports.h"
#include "clap/ext/params.h"
#include "clap/ext/state.h"
#include "clap/plugin-factory.h"
#include "clap/process.h"
#include "midi/midi_wire.h"
#include "plugin/core/recall_engine.h"

namespace veltrix::recall {
namespace {

using testing::CableInstrument;

// Owns the loaded module for the life of a test: the dlopen handle, the entry point and the plugin
// factory. On any failure factory() stays null and error() says why, so each test asserts on
// factory() before using it.
class ClapModule {
public:
    ClapModule() {
        // RTLD_NOW resolves every symbol at load, so an unresolved symbol fails here rather than
        // in the middle of a test; RTLD_LOCAL keeps the module's symbols out of later lookups.
        m_handle = dlopen(VELTRIX_RECALL_CLAP, RTLD_NOW | RTLD_LOCAL);
        if (m_handle == nullptr) {
            m_error = dlerror();
            return;
        }
        m_entry = static_cast<const clap_plugin_entry_t*>(dlsym(m_handle, "clap_entry"));
        // init gets the same path the module was loaded from. Clearing m_entry on failure keeps
        // the destructor from calling deinit on an entry whose init did not succeed.
        if (m_entry == nullptr || !m_entry->init(VELTRIX_RECALL_CLAP)) {
            m_error = "no clap_entry, or its init failed";
            m_entry = nullptr;
            return;
        }
        m_factory =
            static_cast<const clap_plugin_factory_t*>(m_entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    }
    // deinit runs before dlclose because the entry's code lives in the module and must still be
    // mapped when it is called.
    ~ClapModule() {
        if (m_entry != nullptr) {
            m_entry->deinit();
        }
        if (m_handle != nullptr) {
            dlclose(m_handle);
        }
    }
    // A copy would deinit and dlclose the same module a second time.
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    [[nodiscard]] const clap_plugin_factory_t* factory() const { return m_factory; }
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    void* m_handle = nullptr;
    const clap_plugin_entry_t* m_entry = nullptr;
    const clap_plugin_factory_t* m_factory = nullptr;
    std::string m_error;
};

// The host every plugin is created against. It has no host data and offers no extensions, since
// get_extension returns null for any id, and its three request callbacks do nothing. The plugin is
// driven only by the test's own process calls.
const clap_host_t kHost = {
    CLAP_VERSION_INIT,
    nullptr,
    "veltrix test host",
    "",
    "",
    "0",
    [](const clap_host_t*, const char*) -> const void* { return nullptr; },
    [](const clap_host_t*) {},
    [](const clap_host_t*) {},
    [](const clap_host_t*) {},
};

// One block's input events, in time order.
class InputEvents {
public:
    // The bytes are copied into m_bytes first and the event points into that copy. A deque keeps
    // element addresses stable on emplace_back, so earlier buffers and headers stay valid as more
    // events are added.
    void sysex(std::uint32_t time, const Bytes& bytes) {
        const Bytes& kept = m_bytes.emplace_back(bytes);
        auto& ev = m_sysex.emplace_back();
        // The header holds size, time in frames from the block start, space, type and flags.
        ev.header = {sizeof ev, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI_SYSEX, 0};
        ev.port_index = 0;
        ev.buffer = kept.data();
        ev.size = static_cast<std::uint32_t>(kept.size());
        // m_order keeps the call order, and the plugin reads events in that order. Nothing sorts
        // them, so callers must add events in time order.
        m_order.push_back(&ev.header);
    }
    void param(std::uint32_t time, Control c, double value) {
        auto& ev = m_params.emplace_back();
        ev.header = {sizeof ev, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
        // Parameter ids are the Control values, matching the ids the params extension reports in
        // the first test.
        ev.param_id = static_cast<clap_id>(c);
        // The -1 in note id, port, channel and key makes the change apply to the parameter as a
        // whole.
        ev.note_id = -1;
        ev.port_index = -1;
        ev.channel = -1;
        ev.key = -1;
        ev.value = value;
        m_order.push_back(&ev.header);
    }
    [[nodiscard]] const clap_input_events_t* list() const { return &m_list; }

private:
    // size and get are the list's callbacks. ctx is this object, as set in m_list.
    static std::uint32_t size(const clap_input_events_t* l) {
        return static_cast<std::uint32_t>(static_cast<InputEvents*>(l->ctx)->m_order.size());
    }
    static const clap_event_header_t* get(const clap_input_events_t* l, std::uint32_t i) {
        // at() throws on an index past the end instead of reading beyond the list.
        return static_cast<InputEvents*>(l->ctx)->m_order.at(i);
    }
    std::deque<Bytes> m_bytes;
    std::deque<clap_event_midi_sysex_t> m_sysex;
    std::deque<clap_event_param_value_t> m_params;
    std::vector<const clap_event_header_t*> m_order;
    // m_list holds this, so the object must not be copied or moved while the plugin reads list().
    // block() keeps it as a local for the whole process call.
    clap_input_events_t m_list{this, size, get};
};

// What the plugin pushes during one process call. SysEx is read only after the call has
// returned: its bytes must still be there.
class OutputEvents {
public:
    // Keeps only the pointer the plugin handed over, without copying the bytes. block() reads them
    // after process has returned, which checks that the plugin's buffer outlives the call.
    struct Sysex {
        std::uint32_t time;
        const std::uint8_t* buffer;
        std::uint32_t size;
    };
    std::vector<Sysex> sysex;
    std::vector<std::pair<clap_id, double>> params;
    // times gets every pushed event's time, whatever its type. others counts the events that are
    // neither SysEx nor parameter values.
    std::vector<std::uint32_t> times;
    int others = 0;

    [[nodiscard]] const clap_output_events_t* list() const { return &m_list; }

private:
    static bool push(const clap_output_events_t* l, const clap_event_header_t* h) {
        auto* self = static_cast<OutputEvents*>(l->ctx);
        self->times.push_back(h->time);
        if (h->type == CLAP_EVENT_MIDI_SYSEX) {
            const auto* ev = reinterpret_cast<const clap_event_midi_sysex_t*>(h);
            self->sysex.push_back({h->time, ev->buffer, ev->size});
        } else if (h->type == CLAP_EVENT_PARAM_VALUE) {
            const auto* ev = reinterpret_cast<const clap_event_param_value_t*>(h);
            self->params.emplace_back(ev->param_id, ev->value);
        } else {
            ++self->others;
        }
        // Every push is accepted, so the plugin never sees a full queue.
        return true;
    }
    clap_output_events_t m_list{this, push};
};

class ClapInstance {
public:
    // The instrument is held by reference and must outlive the instance. If any step from create
    // to start_processing fails, m_plugin is left null, so ready() is false and the destructor
    // does nothing.
    ClapInstance(const ClapModule& module, CableInstrument& cable) : m_cable(cable) {
        m_plugin = module.factory()->create_plugin(module.factory(), &kHost,
                                                   "org.veltrix-soundeditor.recall");
        // Activated at the instrument's rate with block sizes from 1 to 4096 frames, which is the
        // range block() may ask for.
        if (m_plugin == nullptr || !m_plugin->init(m_plugin) ||
            !m_plugin->activate(m_plugin, CableInstrument::kRate, 1, 4096) ||
            !m_plugin->start_processing(m_plugin)) {
            m_plugin = nullptr;
            return;
        }
        m_params = static_cast<const clap_plugin_params_t*>(
            m_plugin->get_extension(m_plugin, CLAP_EXT_PARAMS));
        m_state = static_cast<const clap_plugin_state_t*>(
            m_plugin->get_extension(m_plugin, CLAP_EXT_STATE));
    }
    // Takes the plugin down in the reverse order of setup.
    ~ClapInstance() {
        if (m_plugin != nullptr) {
            m_plugin->stop_processing(m_plugin);
            m_plugin->deactivate(m_plugin);
            m_plugin->destroy(m_plugin);
        }
    }
    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    // The extensions are checked here rather than in the constructor. A plugin without params or
    // state then shows as not ready, and value() or save() is never reached with a null extension.
    [[nodiscard]] bool ready() const { return m_plugin != nullptr && m_params && m_state; }

    // A control change for the next block.
    void set(Control c, double value) { m_pending.emplace_back(c, value); }

    // One block: the instrument's replies and pending control changes in, the plugin's
    // messages out onto the cable.
    OutputEvents block() {
        // Every input event sits at frame 0: pending control changes first, then each reply that
        // reached the host end of the cable since the last block.
        InputEvents in;
        for (const auto& [c, v] : m_pending) {
            in.param(0, c, v);
        }
        // A change goes out once; call set() again to send it again.
        m_pending.clear();
        for (const Bytes& reply : m_cable.takeArrived()) {
            in.sysex(0, reply);
        }
        clap_event_transport_t transport{};
        // A transport event goes with every block, and the playing flag is its only state. The
        // plugin therefore sees a start or stop on the first block after playing changes.
        transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
        transport.flags = playing ? CLAP_TRANSPORT_IS_PLAYING : 0;
        OutputEvents out;
        clap_process_t process{};
        // steady_time and frames_count come from the cable, so the plugin's sample clock is the
        // cable's clock.
        process.steady_time = static_cast<std::int64_t>(m_cable.blockStart());
        process.frames_count = m_cable.blockFrames();
        process.transport = &transport;
        process.in_events = in.list();
        process.out_events = out.list();
        EXPECT_EQ(m_plugin->process(m_plugin, &process), CLAP_PROCESS_CONTINUE);
        // Each SysEx is copied from the plugin's buffer onto the cable at its frame within the
        // block. A time at or past frames_count would belong to the next block.
        for (const auto& ev : out.sysex) {
            EXPECT_LT(ev.time, process.frames_count);
            m_cable.fromPlugin(ev.time, Bytes(ev.buffer, ev.buffer + ev.size));
        }
        // endBlock comes after the plugin's messages have been handed to the cable. It moves the
        // cable on to its next block.
        m_cable.endBlock();
        return out;
    }
    void run(int blocks) {
        for (int i = 0; i < blocks; ++i) {
            block();
        }
    }

    // Saves through a writer that takes at most 100 bytes a call, so the plugin must keep writing
    // after a partial write. A 250-byte state takes three calls: 100, 100 and 50.
    [[nodiscard]] Bytes save() const {
        Bytes out;
        clap_ostream_t stream{
            &out,
            [](const clap_ostream_t* s, const void* data, std::uint64_t size) -> std::int64_t {
                // A short writer: at most 100 bytes a call.
                const auto n = std::min<std::uint64_t>(size, 100);
                auto* bytes = static_cast<const std::uint8_t*>(data);
                static_cast<Bytes*>(s->ctx)->insert(static_cast<Bytes*>(s->ctx)->end(), bytes,
                                                    bytes + n);
                return static_cast<std::int64_t>(n);
            }};
        EXPECT_TRUE(m_state->save(m_plugin, &stream));
        return out;
    }
    bool load(const Bytes& bytes) {
        // Tracks the read position in the given bytes, which must outlive the load call.
        struct Reader {
            const Bytes* bytes;
            std::size_t at;
        } reader{&bytes, 0};
        clap_istream_t stream{
            &reader, [](const clap_istream_t* s, void* data, std::uint64_t size) -> std::int64_t {
                auto* r = static_cast<Reader*>(s->ctx);
                // A short reader: at most 64 bytes a call.
                const auto n = std::min<std::uint64_t>({size, 64, r->bytes->size() - r->at});
                std::memcpy(data, r->bytes->data() + r->at, n);
                r->at += n;
                return static_cast<std::int64_t>(n);
            }};
        // The plugin's own answer is returned, so a refused state shows as false.
        return m_state->load(m_plugin, &stream);
    }
    [[nodiscard]] double value(Control c) const {
        // If get_value fails, -1 is returned along with the recorded failure.
        double v = -1;
        EXPECT_TRUE(m_params->get_value(m_plugin, static_cast<clap_id>(c), &v));
        return v;
    }
    [[nodiscard]] const clap_plugin_t* plugin() const { return m_plugin; }

    bool playing = false;

private:
    CableInstrument& m_cable;
    const clap_plugin_t* m_plugin = nullptr;
    const clap_plugin_params_t* m_params = nullptr;
    const clap_plugin_state_t* m_state = nullptr;
    // Changes queued by set(), sent and cleared on the next block.
    std::vector<std::pair<Control, double>> m_pending;
};

// Runs blocks until the plugin's state holds a sound, at most maxBlocks.
std::optional<RecallSound> runUntilHolding(ClapInstance& plugin, int maxBlocks) {
    // Each block is followed by a save and a decode. The result is the first non-empty sound the
    // state holds, or nullopt if none appears within maxBlocks.
    for (int i = 0; i < maxBlocks; ++i) {
        plugin.block();
        const StateResult held = decodeState(plugin.save());
        if (held.sound && !held.sound->empty()) {
            return held.sound;
        }
    }
    return std::nullopt;
}

TEST(ClapHost, TheModuleOffersOnePluginWithAMidiPortEachWayAndTheControlsAsParameters) {
    const ClapModule module;
    ASSERT_NE(module.factory(), nullptr) << module.error();
    // The module offers exactly one plugin, and create_plugin with any other id must return null.
    ASSERT_EQ(module.factory()->get_plugin_count(module.factory()), 1U);
    const clap_plugin_descriptor_t* desc =
        module.factory()->get_plugin_descriptor(module.factory(), 0);
    ASSERT_NE(desc, nullptr);
    EXPECT_STREQ(desc->id, "org.veltrix-soundeditor.recall");
    EXPECT_EQ(module.factory()->create_plugin(module.factory(), &kHost, "org.other.plugin"),
              nullptr);

    CableInstrument cable(5);
    ClapInstance instance(module, cable);
    ASSERT_TRUE(instance.ready());
    const clap_plugin_t* p = instance.plugin();
    const auto* ports =
        static_cast<const clap_plugin_note_ports_t*>(p->get_extension(p, CLAP_EXT_NOTE_PORTS));
    ASSERT_NE(ports, nullptr);
    // Checks both directions: one port each way, with MIDI supported and preferred.
    for (const bool input : {true, false}) {
        SCOPED_TRACE(input ? "in" : "out");
        ASSERT_EQ(ports->count(p, input), 1U);
        clap_note_port_info_t info{};
        ASSERT_TRUE(ports->get(p, 0, input, &info));
        EXPECT_NE(info.supported_dialects & CLAP_NOTE_DIALECT_MIDI, 0U);
        EXPECT_EQ(info.preferred_dialect, CLAP_NOTE_DIALECT_MIDI);
    }
    const auto* params =
        static_cast<const clap_plugin_params_t*>(p->get_extension(p, CLAP_EXT_PARAMS));
    ASSERT_EQ(params->count(p), kControlCount);
    // Each parameter's index and id equal its Control value, and its name comes from controlInfo.
    for (std::uint32_t i = 0; i < kControlCount; ++i) {
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(p, i, &info));
        EXPECT_EQ(info.id, i);
        EXPECT_STREQ(info.name, controlInfo(static_cast<Control>(i)).name);
        EXPECT_NE(info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0U);
    }
}

TEST(ClapHost, FetchesThroughSysExEventsAtCableTimingAndSendsBackOnPlayAndOnEachPress) {
    const ClapModule module;
    ASSERT_NE(module.factory(), nullptr) << module.error();
    CableInstrument cable(5);
    cable.sim.changeMainSetting(1, 2); // bank C
    cable.sim.changeMainSetting(0, 5); // slot 6
    ClapInstance plugin(module, cable);
    ASSERT_TRUE(plugin.ready());
    // Ten blocks run before the edit buffer is read as the sound a fetch should bring back.
    plugin.run(10);
    const std::string wanted = cable.editBufferData();

    plugin.set(Control::Fetch, 1.0);
    const OutputEvents first = plugin.block();
    // The trigger falls back at once and says so, so that the next press acts again.
    EXPECT_NE(std::find(first.params.begin(), first.params.end(),
                        std::pair<clap_id, double>{static_cast<clap_id>(Control::Fetch), 0.0}),
              first.params.end());
    EXPECT_EQ(plugin.value(Control::Fetch), 0.0);
    // The fetch proceeds through replies that arrive over many blocks, so the state is polled for
    // up to 1000 blocks.
    const std::optional<RecallSound> held = runUntilHolding(plugin, 1000);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->program.data, wanted);
    EXPECT_EQ(held->name(), padName(cable.sim.program(2, 5).name));

    // Each message leaves only once the one before it has crossed the cable.
    for (std::size_t i = 1; i < cable.sent.size(); ++i) {
        const auto& before = cable.sent[i - 1];
        // The time the previous message takes on the wire, in frames, rounded up: microseconds
        // times the rate, plus 999999, divided by a million. For example, 1000 µs at a rate of
        // 48000 gives (48000000 + 999999) / 1000000 = 48 frames.
        const std::uint64_t wire =
            (static_cast<std::uint64_t>(wireUs(before.bytes.size())) * CableInstrument::kRate +
             999999) /
            1000000;
        EXPECT_GE(cable.sent[i].frame, before.frame + wire) << "message " << i;
    }

    // Each step first moves the instrument off the held sound, then turns its control on and
    // checks that the sound came back.
    struct Step {
        const char* what;
        Control control; // turned on for the step
        bool playing;
    };
    // SendOnPlay stays on through all steps, so in the first step the transport start is what
    // sends.
    plugin.set(Control::SendOnPlay, 1.0);
    int knob = 90;
    // The third step stops the transport, so only the press can send.
    for (const Step& step : {Step{"transport starts", Control::SendOnPlay, true},
                             Step{"Send pressed", Control::Send, true},
                             Step{"Send pressed again", Control::Send, false}}) {
        SCOPED_TRACE(step.what);
        // knob goes up each step so the edit buffer differs every time.
        cable.sim.turnParameter(10, knob++);
        cable.sim.changeStep(3, 17);
        plugin.run(20);
        // Confirms the instrument really moved, or the equality after the send would prove
        // nothing.
        ASSERT_NE(cable.editBufferData(), wanted);
        plugin.playing = step.playing;
        plugin.set(step.control, 1.0);
        plugin.run(200);
        EXPECT_EQ(cable.editBufferData(), wanted);
    }
    // No message was dropped on the cable across the whole test.
    EXPECT_EQ(cable.link.counters().messagesLost, 0);
}

TEST(ClapHost, StateLoadsIntoANewInstanceByteForByteAndNothingIsSentWhileItLoads) {
    const ClapModule module;
    ASSERT_NE(module.factory(), nullptr) << module.error();
    for (const auto& c : testing::soundCases()) {
        SCOPED_TRACE(c.what);
        // The state is built directly from each sound case rather than fetched.
        const Bytes saved = encodeState(c.sound);
        CableInstrument firstCable(5);
        ClapInstance first(module, firstCable);
        ASSERT_TRUE(first.ready());
        // A fresh instance holds nothing and saves an empty state.
        EXPECT_TRUE(first.save().empty());
        ASSERT_TRUE(first.load(saved));
        // Saving right after a load must give back the loaded bytes unchanged.
        EXPECT_EQ(first.save(), saved);

        // A project opens while the song plays and the plugin is set to send on play.
        CableInstrument cable(5);
        ClapInstance second(module, cable);
        ASSERT_TRUE(second.ready());
        // Playing and SendOnPlay are both on before the load, so the load itself must not count as
        // a transport start.
        second.playing = true;
        second.set(Control::SendOnPlay, 1.0);
        second.run(20);
        ASSERT_TRUE(second.load(first.save()));
        second.run(300);
        EXPECT_TRUE(cable.sent.empty());
        EXPECT_EQ(second.save(), saved);

        // The next start of the transport sends what was restored.
        second.playing = false;
        second.run(2);
        second.playing = true;
        // A Combo is given far more blocks than a single program to finish sending.
        second.run(c.sound.kind == SoundKind::Combo ? 6000 / 5 : 100);
        if (c.sound.kind == SoundKind::Combo) {
            // For a Combo, both the combo data and part 1's edit buffer are compared.
            EXPECT_EQ(testing::comboEditData(cable.sim), c.sound.comboData);
            EXPECT_EQ(cable.editBufferData(1), c.sound.parts[1].data);
        } else {
            EXPECT_EQ(cable.editBufferData(), c.sound.program.data);
        }
    }
}

TEST(ClapHost, ARefusedStateIsReportedToTheHostAndSendsNothing) {
    const ClapModule module;
    ASSERT_NE(module.factory(), nullptr) << module.error();
    Bytes damaged = encodeState(testing::soundCases().front().sound);
    // Flips one bit at byte 20, and the test expects the plugin to refuse the result.
    damaged[20] ^= 0x40;
    CableInstrument cable(5);
    ClapInstance plugin(module, cable);
    ASSERT_TRUE(plugin.ready());
    plugin.set(Control::SendOnPlay, 1.0);
    EXPECT_FALSE(plugin.load(damaged));
    // The host's next save keeps what it could not take.
    EXPECT_EQ(plugin.save(), damaged);
    plugin.playing = true;
    plugin.set(Control::Send, 1.0);
    plugin.run(100);
    // With nothing taken in, neither the Send press nor the transport start with SendOnPlay sends
    // anything.
    EXPECT_TRUE(cable.sent.empty());
}

} // namespace
} // namespace veltrix::recall
