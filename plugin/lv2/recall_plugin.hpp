#pragma once

// The LV2 side of the recall plugin: DPF moves controls, MIDI, the transport and the state
// between the host and the engine, and nothing else.

#include "DistrhoPlugin.hpp"
#include "plugin/core/recall_engine.h"

START_NAMESPACE_DISTRHO

class RecallPlugin : public Plugin {
public:
    RecallPlugin();

    // Read by the window through the host's instance access.
    [[nodiscard]] veltrix::recall::RecallView view() const { return m_engine.view(); }

protected:
    const char* getLabel() const override { return "VeltrixRecall"; }
    const char* getDescription() const override {
        return "Keeps a Veltrix Program or Poly-Veltrix Combo in the project and sends it to the "
               "instrument's edit buffer when asked.";
    }
    const char* getMaker() const override { return "Veltrix SoundEditor"; }
    const char* getHomePage() const override { return "https://veltrix-soundeditor.invalid/"; }
    const char* getLicense() const override { return "GPL-3.0-or-later"; }
    uint32_t getVersion() const override { return d_version(0, 1, 0); }
    int64_t getUniqueId() const override { return d_cconst('V', 'x', 'R', 'c'); }

    void initParameter(uint32_t index, Parameter& parameter) override;
    float getParameterValue(uint32_t index) const override;
    void setParameterValue(uint32_t index, float value) override;

    void initState(uint32_t index, State& state) override;
    String getState(const char* key) const override;
    void setState(const char* key, const char* value) override;

    void run(const float**, float**, uint32_t frames, const MidiEvent* midiEvents,
             uint32_t midiEventCount) override;
    void sampleRateChanged(double newSampleRate) override;

private:
    veltrix::recall::RecallEngine m_engine;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecallPlugin)
};

END_NAMESPACE_DISTRHO
