#pragma once

// The instrument's global values. Each applied value is shown in the Main Settings window in
// its own form, keeps the current Program and Combo selection in step and is sent unless
// DisplayOnly is set.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "instrument/bytes.h"
#include "instrument/editor_context.h"

namespace veltrix {

namespace mainsetting {
inline constexpr int kProgramSlot = 0;
inline constexpr int kProgramBank = 1;
inline constexpr int kMasterVolume = 2;
inline constexpr int kTranspose = 3;
inline constexpr int kTempo = 4;
inline constexpr int kClockDivide = 5;
inline constexpr int kUseProgramTempo = 6;
inline constexpr int kMidiClockSelect = 7;
inline constexpr int kLockSequence = 8;
inline constexpr int kPolyChain = 9;
inline constexpr int kInputGain = 10;
inline constexpr int kFineTune = 11;
inline constexpr int kMidiReceive = 12;
inline constexpr int kMidiTransmit = 13;
inline constexpr int kMidiChannel = 14;
inline constexpr int kHidden = 15;
inline constexpr int kComboSlot = 16;
inline constexpr int kComboBank = 17;
} // namespace mainsetting

// The captions of the Main Settings window's choice lists, by value. The window fills its
// menus from these; the store shows the caption of the applied value.
inline constexpr std::array<std::string_view, 13> kClockDivideCaptions = {
    "1/2 Note",           "1/4 Note",           "1/8 Note",   "1/8  Note 1/2 swing",
    "1/8  Note 1 swing",  "1/8  Note triplets", "1/16 Note",  "1/16 Note 1/2 swing",
    "1/16h Note 1 swing", "1/16 Note triplets", "1/32 Notes", "1/32 Notes triplets",
    "1/64 Notes triplets"};
inline constexpr std::array<std::string_view, 7> kMidiClockCaptions = {
    "INTERNAL",
    "INTERNAL w/SEND",
    "EXTERNAL",
    "EXTERNAL w/SEND",
    "EXTERNAL-SEQENCER",
    "MIDI NOTES ADV SEQ",
    "MIDI CLK IN - no Start/Stop"};
// The window offers only the first two; the third is shown when the instrument reports it.
inline constexpr std::array<std::string_view, 3> kPolyChainCaptions = {
    "NORMAL MIDI", "ALL MIDI ECHOED", "MIDI NOTE ECHOED"};
inline constexpr std::array<std::string_view, 4> kMidiReceiveTransmitCaptions = {
    "OFF", "ALL MIDI", "ONLY MIDI PROGRAM", "ONLY PARAMETERS"};

// The caption of an index as the Main Settings window shows it ("Tempo", "Midi Channel").
std::string_view mainSettingName(int index);

class MainSettingsStore {
public:
    explicit MainSettingsStore(EditorContext& context) : m_ctx(context) {}

    void applyValue(int index, int value);
    // Opcode 15 of 38 (16 values) or 42 (18 values) bytes, taken as it arrives.
    void receiveDump(const Bytes& message);
    // Opcode 14; the Main Settings window asks on each activation, the CC sliders on creation.
    void requestMainSettings();
    // Called after every whole dump has been applied (the Combo store follows it to the
    // instrument's current Combo).
    void setAfterDump(std::function<void()> afterDump) { m_afterDump = std::move(afterDump); }

    // The last value applied to the MIDI channel (index 14); the controller windows read it.
    [[nodiscard]] int mainMidiChannel() const { return m_mainMidiChannel; }
    // "ALL CHN" for 0, otherwise the channel followed by " Chn.".
    [[nodiscard]] static std::string channelText(int value);

private:
    void showValue(int index, int value, bool displayOnly);
    void selectProgramBank(int bank);
    void selectComboBank(int bank);

    EditorContext& m_ctx;
    int m_mainMidiChannel = 0;
    std::function<void()> m_afterDump;
};

} // namespace veltrix
