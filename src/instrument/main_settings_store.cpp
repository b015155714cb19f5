/*
 * Applies Main Settings values to the shared data and passes each one on to history, the Main
 * Settings window and the instrument. applyValue writes the cell, records the change, lets
 * showValue format it and update the Program and Combo selection, and then sends it unless
 * DisplayOnly is set. receiveDump runs every value of an incoming dump through applyValue inside a
 * DisplayOnlyScope, then calls the after-dump callback once.
 */
#include "instrument/main_settings_store.h"

#include <array>
#include <cstdio>

#include "instrument/messages.h"

namespace veltrix {

namespace {

// Values start right after the five header bytes F0 01 20 01 0F. Value k takes bytes 5+2k and
// 6+2k, so in a 42-byte dump value 17 ends at byte 40, just before the closing F7.
constexpr std::size_t kDumpValuesStart = 5; // position 6
// A stored 36 shows as "0" and 24 as "-12"; kFineTuneZero works the same way around 50.
constexpr int kTransposeZero = 36;
constexpr int kFineTuneZero = 50;
// A stored 4 shows as "12 dB".
constexpr int kInputGainStepDb = 3;

// Pads with zeros to three digits; callers pass the slot plus one, so slot 0 shows as "001".
std::string threeDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

// Returns nullptr for a value outside the list, so the caller can leave the shown text unchanged.
template <std::size_t N>
const std::string_view* caption(const std::array<std::string_view, N>& list, int value) {
    if (value < 0 || static_cast<std::size_t>(value) >= N) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(value)];
}

} // namespace

std::string MainSettingsStore::channelText(int value) {
    return value == 0 ? std::string("ALL CHN") : std::to_string(value) + " Chn.";
}

// Any index outside 0..17 gets "Main Setting". This name is also the label userChange records in
// history.
std::string_view mainSettingName(int index) {
    static constexpr std::array<std::string_view, kMainSettingsPoly> kNames = {
        "Program",       "Bank",          "Master Volume",     "Transpose",
        "Tempo",         "Clock Divide",  "Use Program Tempo", "Midi Clock Select",
        "Lock Sequence", "Poly Chain",    "Input Gain",        "Master Fine Tune",
        "Midi Receive",  "Midi Transmit", "Midi Channel",      "Main Setting 16",
        "Combo",         "Combo Bank"};
    if (index < 0 || index >= kMainSettingsPoly) {
        return "Main Setting";
    }
    return kNames[static_cast<std::size_t>(index)];
}

void MainSettingsStore::applyValue(int i, int v) {
    // Cells 15 and 18..20 pass this test; they are stored, recorded and sent but never shown.
    if (i < 0 || i >= kMainSettingsCells) {
        return;
    }
    m_ctx.beforeUserEdit();
    EditorState& st = m_ctx.state();
    const int old = m_ctx.data.mainSettings[i];
    m_ctx.data.mainSettings[i] = static_cast<std::int16_t>(v);
    const HistoryId id{HistoryObject::MainSettings, 0};
    // In DisplayOnly, history gets only an outside change, and only when the value really differs.
    // Otherwise the edit is recorded with old value, new value and caption.
    if (st.displayOnly) {
        if (old != v) {
            m_ctx.history.outsideChange(id);
        }
    } else {
        m_ctx.history.userChange(id, i, old, v, std::string(mainSettingName(i)));
    }
    showValue(i, v, st.displayOnly);
    if (!st.displayOnly) {
        m_ctx.outgoing.sendIfOnline(msg::mainSettingsChange(i, v));
    }
}

void MainSettingsStore::showValue(int i, int v, bool displayOnly) {
    using namespace mainsetting;
    EditorState& st = m_ctx.state();
    MainSettingsView* w = m_ctx.views.mainSettings;
    // Each helper does nothing while the Main Settings window is closed, but the value is still
    // stored and sent.
    const auto text = [w, i](const std::string& t) {
        if (w != nullptr) {
            w->setValueText(i, t);
        }
    };
    // Sliders and check boxes are moved only for DisplayOnly values; a user edit leaves them as
    // they are.
    const auto slider = [w, i, v, displayOnly]() {
        if (w != nullptr && displayOnly) {
            w->setSlider(i, v);
        }
    };
    const auto choice = [&text](const std::string_view* c) {
        if (c != nullptr) {
            text(std::string(*c));
        }
    };

    switch (i) {
    case kProgramSlot:
        // Only a user edit within 0..127 changes the current Program slot. The bank case below
        // changes its selection in every case.
        text(threeDigits(v + 1));
        slider();
        if (!displayOnly && v >= 0 && v < kSlotsPerBank) {
            st.currentProgramSlot = v;
        }
        break;
    case kProgramBank:
        selectProgramBank(v);
        break;
    case kMasterVolume:
        text(std::to_string(v));
        slider();
        break;
    case kTranspose:
        text(std::to_string(v - kTransposeZero));
        slider();
        break;
    case kTempo:
        text(std::to_string(v) + " BPM");
        slider();
        break;
    case kClockDivide:
        choice(caption(kClockDivideCaptions, v));
        break;
    case kUseProgramTempo:
    case kLockSequence:
        if (w != nullptr && displayOnly) {
            w->setCheckBox(i, v != 0);
        }
        break;
    case kMidiClockSelect:
        choice(caption(kMidiClockCaptions, v));
        break;
    case kPolyChain:
        choice(caption(kPolyChainCaptions, v));
        break;
    case kInputGain:
        text(std::to_string(v * kInputGainStepDb) + " dB");
        slider();
        break;
    case kFineTune:
        text(std::to_string(v - kFineTuneZero));
        slider();
        break;
    case kMidiReceive:
    case kMidiTransmit:
        choice(caption(kMidiReceiveTransmitCaptions, v));
        break;
    case kMidiChannel:
        // The CC sliders window also gets the channel text if it is open. The stored channel
        // changes for user edits and dumps alike.
        text(channelText(v));
        if (CcSlidersView* cc = m_ctx.views.openCcSliders()) {
            cc->setMainChannelText(channelText(v));
        }
        m_mainMidiChannel = v;
        slider();
        break;
    case kComboSlot:
        text(threeDigits(v + 1));
        slider();
        if (!displayOnly && v >= 0 && v < kSlotsPerBank) {
            st.currentComboSlot = v;
        }
        break;
    case kComboBank:
        selectComboBank(v);
        break;
    default: // index 15 and the unused cells are held and sent, never shown
        break;
    }
}

// A bank the editor has no table for keeps the old selection.
void MainSettingsStore::selectProgramBank(int bank) {
    if (bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    m_ctx.state().currentProgramBank = bank;
    if (m_ctx.views.programBank != nullptr) {
        m_ctx.views.programBank->showCurrentBank(bank);
    }
    if (m_ctx.views.mainSettings != nullptr) {
        m_ctx.views.mainSettings->markProgramBank(bank);
    }
}

void MainSettingsStore::selectComboBank(int bank) {
    // Only banks 0..2 are accepted, so the fourth table in ComboBanks is never selected.
    if (bank < 0 || bank >= kComboBankCount) {
        return;
    }
    m_ctx.state().currentComboBank = bank;
    if (m_ctx.views.comboBank != nullptr) {
        m_ctx.views.comboBank->showCurrentBank(bank);
    }
    if (m_ctx.views.mainSettings != nullptr) {
        m_ctx.views.mainSettings->markComboBank(bank);
    }
}

void MainSettingsStore::receiveDump(const Bytes& message) {
    int count = 0;
    // The count follows the length alone, whatever model is chosen. Other lengths are dropped
    // without notice, and a 38-byte dump leaves cells 16..20 as they were.
    if (message.size() == msglen::kMainSettingsVeltrix) {
        count = kMainSettingsVeltrix;
    } else if (message.size() == msglen::kMainSettingsPoly) {
        count = kMainSettingsPoly;
    } else {
        return;
    }
    {
        const DisplayOnlyScope quiet(m_ctx.state());
        for (int k = 0; k < count; ++k) {
            const std::size_t at = kDumpValuesStart + 2 * static_cast<std::size_t>(k);
            // For example, k=1 joins the nibbles at bytes 7 and 8.
            applyValue(k, joinValue(message[at], message[at + 1]));
        }
    }
    // Runs once per accepted dump, after the scope has closed.
    if (m_afterDump) {
        m_afterDump();
    }
}

void MainSettingsStore::requestMainSettings() {
    m_ctx.outgoing.sendIfOnline(msg::requestMainSettings());
}

} // namespace veltrix
