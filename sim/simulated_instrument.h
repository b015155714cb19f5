#pragma once

// A model of the instrument that speaks its SysEx protocol from the instrument's side. It
// holds its own memory (4 Program banks with names, 3 Combo banks, Main Settings, 32 user Wave
// Shapes, the edit buffers), answers every request with a dump of the right length, stores
// every dump and name sent to it, applies single changes to its edit buffers, and can play
// the knob moves a user makes on its panel. It serves as test and benchmark peer and as a demo
// instrument for users without hardware.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr const char* kSimulatorName = "Veltrix Simulator";
inline constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
inline constexpr std::uint8_t kAllDevices = 0x7F;

class SimulatedInstrument {
public:
    using Sender = std::function<void(const Bytes&)>;
    // Software version bytes as they travel in positions 11..14 of the inquiry reply.
    using Version = std::array<std::uint8_t, 4>;
    static constexpr Version kDefaultVersion = {2, 5, 1, 3}; // PIC 5.2 / DSP 3.1

    explicit SimulatedInstrument(InstrumentModel model = InstrumentModel::PolyVeltrix);

    // Where the instrument's MIDI out goes.
    void setSender(Sender send) { m_send = std::move(send); }
    void setModel(InstrumentModel model) { m_model = model; }
    [[nodiscard]] InstrumentModel model() const { return m_model; }
    void setVersion(Version version) { m_version = version; }
    [[nodiscard]] const Version& version() const { return m_version; }
    // The byte in position 7 of the inquiry reply; normally the model's (32 or 33).
    void setModelByteOverride(int byte) { m_modelByteOverride = byte; }
    // A test switch: every Program dump stored into this slot from now on keeps a wrong value
    // in its first parameter, as a failing memory cell would, so the editor's verification has
    // something to find. A bank of -1 switches it off.
    void corruptSlot(int bank, int slot) {
        m_corruptBank = bank;
        m_corruptSlot = slot;
    }

    // One message arriving at the instrument's MIDI in. An operating-system update arrives in
    // pieces cut anywhere, so SysEx bytes are gathered across calls until each message ends.
    void receive(const Bytes& message);

    // --- memory ---
    [[nodiscard]] const ProgramRecord& program(int bank, int slot) const;
    void setProgram(int bank, int slot, const ProgramRecord& program);
    [[nodiscard]] const ComboRecord& combo(int bank, int slot) const;
    [[nodiscard]] const EditBuffer& editBuffer(int part) const;
    [[nodiscard]] const ComboEditBuffer& comboEditBuffer() const { return m_comboEdit; }
    [[nodiscard]] const MainSettings& mainSettings() const { return m_main; }
    [[nodiscard]] const std::string& userWave(int wave) const; // wave number 96..127
    // Every Program bank, Combo bank and user Wave Shape into an editor's store, as a receive
    // of everything leaves them: test and benchmark files start from in-range, named sounds.
    void copyMemoryTo(InstrumentData& data) const;
    [[nodiscard]] int comboMode() const { return m_comboMode; }
    [[nodiscard]] int currentPart() const { return m_part; }
    [[nodiscard]] bool sequencerRunning() const { return m_running; }
    [[nodiscard]] int sequencerResets() const { return m_resets; }
    // Messages that were neither understood nor of the right length.
    [[nodiscard]] int ignoredMessages() const { return m_ignored; }

    // --- the panel: each applies the change and sends it as the instrument does ---
    void turnParameter(int parameter, int value);
    void changeStep(int step, int value);
    void changeMainSetting(int index, int value);
    void changeCombo(int section, int setting, int value);
    void pressMode(int comboMode);
    void pressPart(int part);

private:
    struct PendingUpdate {
        int family = 0;
        int part = 0;
        Version version{};
        std::size_t blocks = 0;
        std::size_t received = 0;
        bool broken = false;
    };

    void receiveWhole(const Bytes& message);
    void gather(const Bytes& bytes);
    // An update header or block (os_update_check.h): the new version is taken once every
    // announced block has arrived whole, for this model.
    bool takeUpdate(const Bytes& message);
    void send(const Bytes& message);
    void answerRequest(std::uint8_t op, const Bytes& message);
    bool applyFamilyMessage(const Bytes& message);
    void answerDeviceInquiry();
    EditBuffer& activeBuffer();
    void loadProgramIntoBuffer(int part, int bank, int slot);
    void switchMode(int comboMode);
    void applyMainSetting(int index, int value);
    [[nodiscard]] int mainSettingsCount() const;

    Sender m_send;
    InstrumentModel m_model;
    Version m_version = kDefaultVersion;
    int m_modelByteOverride = -1;
    int m_corruptBank = -1;
    int m_corruptSlot = -1;

    std::vector<ProgramBank> m_programs; // 4 banks
    std::vector<ComboBank> m_combos;     // 3 banks
    EditBuffers m_edit{};
    ComboEditBuffer m_comboEdit{};
    MainSettings m_main{};
    std::array<std::string, kUserWaveCount> m_waves;
    int m_comboMode = 0;
    int m_part = 0;
    bool m_running = false;
    int m_resets = 0;
    int m_ignored = 0;
    Bytes m_partial; // a SysEx message whose end has not arrived yet
    PendingUpdate m_update;
};

} // namespace veltrix
