#pragma once

// What DPF needs to know about the recall plugin: MIDI in and out, no audio, a saved state,
// the transport (for "Send on play") and a window that reads the plugin's shown texts.

#define DISTRHO_PLUGIN_NAME "Veltrix Recall"
#define DISTRHO_PLUGIN_URI "urn:veltrix-soundeditor:recall"
#define DISTRHO_PLUGIN_CLAP_ID "org.veltrix-soundeditor.recall"

#define DISTRHO_PLUGIN_HAS_UI 1
#define DISTRHO_PLUGIN_IS_RT_SAFE 0
#define DISTRHO_PLUGIN_NUM_INPUTS 0
#define DISTRHO_PLUGIN_NUM_OUTPUTS 0
#define DISTRHO_PLUGIN_WANT_MIDI_INPUT 1
#define DISTRHO_PLUGIN_WANT_MIDI_OUTPUT 1
#define DISTRHO_PLUGIN_WANT_STATE 1
#define DISTRHO_PLUGIN_WANT_FULL_STATE 1
#define DISTRHO_PLUGIN_WANT_TIMEPOS 1
#define DISTRHO_PLUGIN_WANT_DIRECT_ACCESS 1
#define DISTRHO_PLUGIN_LV2_CATEGORY "lv2:UtilityPlugin"

#define DISTRHO_UI_USE_NANOVG 1
#define DISTRHO_UI_FILE_BROWSER 1
#define DISTRHO_UI_DEFAULT_WIDTH 520
#define DISTRHO_UI_DEFAULT_HEIGHT 250

// State keys: the held sound (its saved form in base64), and a file to load ("index\npath").
#define VELTRIX_RECALL_STATE_SOUND "sound"
#define VELTRIX_RECALL_STATE_LOAD "load"
