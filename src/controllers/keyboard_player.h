#pragma once

// The computer-keyboard player and the virtual piano's notes, with the short-message sender
// that the joystick and the controller sliders use too. Letter keys play notes from the octave
// base, other keys pick octave, velocity and play channel, silence every channel, run the
// instrument's sequencer and open a few windows. Key codes are the standard virtual-key codes
// (letters as their capitals, comma 188, F2 = 113, numeric-pad * = 106).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controllers/controller_map.h"
#include "instrument/outgoing.h"
#include "instrument/views.h"

namespace veltrix {

inline constexpr int kNoteKeyCount = 13;
inline constexpr int kStartOctaveBase = 48; // "Octave 2"
inline constexpr int kPlayChannelMaximum = 15;
inline constexpr int kPlayVelocityMaximum = 127;
inline constexpr int kVelocityStep = 5;
inline constexpr std::size_t kMaxSoundingPianoKeys = 750;
inline constexpr int kPianoKeyCount = 128;

namespace vkey {
inline constexpr int kSpace = 32;
inline constexpr int kMultiply = 106;
inline constexpr int kAdd = 107;
inline constexpr int kSubtract = 109;
inline constexpr int kDivide = 111;
inline constexpr int kF2 = 113;
inline constexpr int kF3 = 114;
inline constexpr int kF7 = 118;
inline constexpr int kF8 = 119;
inline constexpr int kF9 = 120;
inline constexpr int kF10 = 121;
inline constexpr int kF11 = 122;
inline constexpr int kF12 = 123;
inline constexpr int kComma = 188;
inline constexpr int kPeriod = 190;
} // namespace vkey

// What a key does in the player.
struct PlayerKey {
    enum class Kind {
        None,
        Note,   // argument: offset from the octave base, 0..12
        Octave, // argument: the octave base
        AllNotesOff,
        ChannelUp,
        ChannelDown,
        VelocityUp,
        VelocityDown,
        OpenJoystick,
        TogglePiano,
        AddSnapshot,
        ViewSnapshots,
        SequencerStart,
        SequencerReset,
        SequencerStop,
        SequencerContinue,
    };
    Kind kind = Kind::None;
    int argument = 0;
    // The note key's slot among the 13 key-down flags.
    int slot = -1;
};

[[nodiscard]] PlayerKey playerKey(int keyCode);
// "Octave -2" .. "Octave 6" for an octave base of 0 .. 96.
[[nodiscard]] std::string octaveText(int octaveBase);

// The one play channel (0..15) and note velocity (0..127) of the whole editor; they live in the
// settings, and the piano, keyboard, joystick and sliders all read and change them there.
struct PlayValues {
    int& channel;
    int& velocity;
};

// Sends one short message. A control change is also followed by the controller map and shown
// as "CC# B0 1 7F" in the main window's third status field.
class ShortMessageSender {
public:
    ShortMessageSender(Outgoing& outgoing, ControllerMap& map) : m_out(outgoing), m_map(map) {}

    void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void setFieldC(std::function<void(const std::string&)> show) { m_fieldC = std::move(show); }

private:
    Outgoing& m_out;
    ControllerMap& m_map;
    std::function<void(const std::string&)> m_fieldC;
};

class KeyboardPlayer {
public:
    // What the player's keys reach beyond notes. Unset hooks are windows that do not exist.
    struct Hooks {
        std::function<void()> openJoystick;
        std::function<void()> togglePiano;
        std::function<void()> addSnapshot;
        std::function<void()> viewSnapshots;
        std::function<void()> sequencerStart;
        std::function<void()> sequencerStop;
        std::function<void()> sequencerContinue;
        // The SysEx reset, the clock counter back to 0 and the reset pictures.
        std::function<void()> sequencerReset;
        // The piano's channel slider follows the channel keys.
        std::function<void(int channel)> channelChanged;
        // After a panic: the windows that show bent controllers show them at rest.
        std::function<void()> panicked;
        // The notes the computer keyboard holds sounding changed (a key went down or up, or
        // an all-notes-off or panic silenced them): the piano shows them.
        std::function<void()> keyboardNotesChanged;
    };

    KeyboardPlayer(ShortMessageSender& sender, Views& views, PlayValues values);

    [[nodiscard]] Hooks& hooks() { return m_hooks; }

    // True when the key was the player's, so the control under it does not act on it.
    bool keyPressed(int keyCode);
    bool keyReleased(int keyCode);
    // All notes off on every channel: the space bar, shut-down and the MIDI setup's
    // keyboard activation.
    void allNotesOff();
    // Ends every note the player started and has not ended yet, each with a note-off on the
    // channel and note of its note-on: when the application loses the keyboard, or the piano
    // is hidden, no release will come for them.
    void releaseAll();
    // Esc in a play window, the "Panic" menu item and toolbar button: all notes off, all sound
    // off and reset controllers on every channel, then pitch bend, pressure, modulation and
    // breath at rest on the play channel.
    void panic();

    // The virtual piano: the pointer, with the button held, is over key k.
    void pianoDraggedOver(int key);
    // The pointer moved over the piano with no button held: every sounding key ends.
    void pianoHovered();
    [[nodiscard]] std::vector<int> soundingPianoKeys() const;
    // The notes of the computer-keyboard keys held down whose notes still sound, each as its
    // note-on played it (an octave change while a key is held does not move it).
    [[nodiscard]] std::vector<int> keyboardNotes() const;

    [[nodiscard]] int octaveBase() const { return m_octaveBase; }
    // The play channel as the senders use it, always 0..15.
    [[nodiscard]] int channel() const;
    [[nodiscard]] int velocity() const { return m_values.velocity; }
    void setChannel(int channel);
    void setVelocity(int velocity);

private:
    struct HeldNote {
        bool down = false;
        // Cleared by an all-notes-off while the key stays down: the note no longer sounds,
        // yet the key's repeats must not start it again.
        bool sounding = false;
        int note = 0;
        int channel = 0;
    };

    struct SoundingKey {
        int key = 0;
        int channel = 0;
    };

    void noteOn(int note, int channel);
    void noteOff(int note, int channel);
    void showFieldA(const std::string& text) const;
    void keyboardNotesChanged() const { run(m_hooks.keyboardNotesChanged); }
    static void run(const std::function<void()>& hook) {
        if (hook) {
            hook();
        }
    }

    ShortMessageSender& m_sender;
    Views& m_views;
    PlayValues m_values;
    Hooks m_hooks;
    int m_octaveBase = kStartOctaveBase;
    // The note and channel each held key started, so its release ends that note even after an
    // octave or channel change.
    std::array<HeldNote, kNoteKeyCount> m_held{};
    // The piano's keys with the channel each was played on.
    std::vector<SoundingKey> m_sounding;
};

} // namespace veltrix
