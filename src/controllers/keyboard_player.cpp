/*
 * Maps virtual-key codes to player actions and turns them into MIDI short messages through
 * ShortMessageSender. The sender passes every message to the outgoing port; only control changes
 * also go to the controller map and the third status field. KeyboardPlayer keeps two separate
 * records of what sounds: m_held, one slot per note key with the note and channel of its note-on,
 * and m_sounding, the piano's keys in play order. Key releases, allNotesOff, releaseAll and panic
 * send first, then update these records, and call keyboardNotesChanged only when the keyboard's
 * sounding notes changed (panic always calls it).
 */
#include "controllers/keyboard_player.h"

#include <algorithm>
#include <cstdio>

#include "instrument/catalogue.h"

namespace veltrix {

namespace {

// Status high nibbles; the senders add a channel 0..15 into the low four bits, so a note-on on
// channel 2 is 0x92.
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
// Channel-mode controller numbers, sent with value 0 by allNotesOff and panic.
constexpr std::uint8_t kAllNotesOffController = 123;
constexpr std::uint8_t kAllSoundOffController = 120;
constexpr std::uint8_t kResetControllersController = 121;
constexpr std::uint8_t kModulationController = 1;
constexpr std::uint8_t kBreathController = 2;
constexpr std::uint8_t kPitchBend = 0xE0;
constexpr std::uint8_t kChannelPressure = 0xD0;
// Pitch-bend MSB; with LSB 0 the 14-bit bend is 64 * 128 = 8192, its centre.
constexpr std::uint8_t kBendCentre = 64;
constexpr int kChannelCount = 16;
// The velocity keys step only while the value is below 122 or above 4: from 100 the up key stops
// at 125, and from 9 the down key stops at 4.
constexpr int kVelocityUpBelow = 122;
constexpr int kVelocityDownAbove = 4;
constexpr int kOctave = 12;
// Octave label of base 0, so base 48 reads 48 / 12 - 2 = "Octave 2".
constexpr int kLowestOctaveNumber = -2;

// The note keys in the order of their offsets from the octave base.
constexpr int kNoteKeys[kNoteKeyCount] = {'X', 'D', 'C', 'F', 'V',          'B',          'H',
                                          'N', 'J', 'M', 'K', vkey::kComma, vkey::kPeriod};
// Index times 12 gives the base: Q is 0, E is 24, O is 96.
constexpr int kOctaveKeys[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O'};

// No zero padding: 0x01 prints "1", 0xB0 prints "B0".
std::string hexByte(int value) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(value));
    return buf;
}

// Keeps the low 8 bits of sums such as 0x90 + channel.
std::uint8_t byte(int value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

// Note keys are checked first; a note key's argument and slot are both its index, so 'X' is offset
// 0 and the period offset 12. Unknown codes give Kind::None.
PlayerKey playerKey(int code) {
    using Kind = PlayerKey::Kind;
    for (int i = 0; i < kNoteKeyCount; ++i) {
        if (kNoteKeys[i] == code) {
            return {Kind::Note, i, i};
        }
    }
    for (int i = 0; i < static_cast<int>(std::size(kOctaveKeys)); ++i) {
        if (kOctaveKeys[i] == code) {
            return {Kind::Octave, i * kOctave};
        }
    }
    switch (code) {
    case vkey::kSpace:
        return {Kind::AllNotesOff};
    case vkey::kMultiply:
        return {Kind::ChannelUp};
    case vkey::kDivide:
        return {Kind::ChannelDown};
    case vkey::kAdd:
        return {Kind::VelocityUp};
    case vkey::kSubtract:
        return {Kind::VelocityDown};
    case vkey::kF2:
        return {Kind::OpenJoystick};
    case vkey::kF3:
        return {Kind::TogglePiano};
    case vkey::kF7:
        return {Kind::AddSnapshot};
    case vkey::kF8:
        return {Kind::ViewSnapshots};
    case vkey::kF9:
        return {Kind::SequencerStart};
    case vkey::kF10:
        return {Kind::SequencerReset};
    case vkey::kF11:
        return {Kind::SequencerStop};
    case vkey::kF12:
        return {Kind::SequencerContinue};
    default:
        return {};
    }
}

std::string octaveText(int octaveBase) {
    return "Octave " + std::to_string(octaveBase / kOctave + kLowestOctaveNumber);
}

void ShortMessageSender::send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    m_out.sendShort(status, data1, data2);
    // Only control changes, on any channel, go on to the map and the status field; note, bend and
    // pressure messages stop here.
    if ((status & 0xF0) != kControlChange) {
        return;
    }
    // The low nibble is the channel the map receives: status 0xB3 applies to channel 3.
    m_map.apply(status & 0x0F, data1, data2);
    if (m_fieldC) {
        m_fieldC("CC# " + hexByte(status) + " " + hexByte(data1) + " " + hexByte(data2));
    }
}

KeyboardPlayer::KeyboardPlayer(ShortMessageSender& sender, Views& views, PlayValues values)
    : m_sender(sender), m_views(views), m_values(values) {}

void KeyboardPlayer::showFieldA(const std::string& text) const {
    if (m_views.status != nullptr) {
        m_views.status->showFieldA(text);
    }
}

void KeyboardPlayer::setChannel(int channel) {
    m_values.channel = std::clamp(channel, 0, kPlayChannelMaximum);
}

void KeyboardPlayer::setVelocity(int velocity) {
    m_values.velocity = std::clamp(velocity, 0, kPlayVelocityMaximum);
}

void KeyboardPlayer::allNotesOff() {
    for (int n = 0; n < kChannelCount; ++n) {
        // Sent on all 16 channels, whatever the play channel; the piano's m_sounding list is left
        // as it is.
        m_sender.send(byte(kControlChange + n), kAllNotesOffController, 0);
    }
    bool silenced = false;
    // Down flags stay set, so auto-repeat does not restart the note and the release still sends a
    // note-off.
    for (HeldNote& held : m_held) {
        silenced = silenced || held.sounding;
        held.sounding = false;
    }
    if (silenced) {
        keyboardNotesChanged();
    }
}

int KeyboardPlayer::channel() const {
    // The setting is shared by reference and can change without setChannel, so each read clamps
    // it.
    return std::clamp(m_values.channel, 0, kPlayChannelMaximum);
}

void KeyboardPlayer::noteOn(int note, int channel) {
    const int velocity = std::clamp(m_values.velocity, 0, kPlayVelocityMaximum);
    m_sender.send(byte(kNoteOn + channel), byte(note), byte(velocity));
}

void KeyboardPlayer::noteOff(int note, int channel) {
    m_sender.send(byte(kNoteOff + channel), byte(note), 0);
}

// Only keys still down get a note-off, with their stored note and channel; pianoHovered then ends
// the piano's keys.
void KeyboardPlayer::releaseAll() {
    bool released = false;
    for (HeldNote& held : m_held) {
        if (held.down) {
            noteOff(held.note, held.channel);
            released = released || held.sounding;
            held.down = false;
            held.sounding = false;
        }
    }
    pianoHovered();
    if (released) {
        keyboardNotesChanged();
    }
}

void KeyboardPlayer::panic() {
    // Three controllers on 16 channels is 48 control changes, each also passing through the
    // controller map.
    for (int n = 0; n < kChannelCount; ++n) {
        for (std::uint8_t controller :
             {kAllNotesOffController, kAllSoundOffController, kResetControllersController}) {
            m_sender.send(byte(kControlChange + n), controller, 0);
        }
    }
    const int c = channel();
    // Bend, pressure, modulation and breath are reset only on the current play channel.
    m_sender.send(byte(kPitchBend + c), 0, kBendCentre);
    m_sender.send(byte(kChannelPressure + c), 0, 0);
    m_sender.send(byte(kControlChange + c), kModulationController, 0);
    m_sender.send(byte(kControlChange + c), kBreathController, 0);
    // Every note is off now: a key released later has nothing left to end.
    for (HeldNote& held : m_held) {
        held.down = false;
        held.sounding = false;
    }
    // The piano list is emptied without per-key note-offs, after the channel-wide messages above.
    m_sounding.clear();
    keyboardNotesChanged();
    run(m_hooks.panicked);
}

bool KeyboardPlayer::keyPressed(int code) {
    using Kind = PlayerKey::Kind;
    const PlayerKey key = playerKey(code);
    switch (key.kind) {
    case Kind::None:
        return false;
    case Kind::Note: {
        // A Note kind's slot is 0..12, a valid index into the 13 held slots.
        HeldNote& held = m_held[static_cast<std::size_t>(key.slot)];
        if (held.down) {
            return true; // the keyboard's auto-repeat
        }
        // With the starting base 48, 'X' plays note 48 and the period plays 60.
        const int note = m_octaveBase + key.argument;
        const int channel = this->channel();
        noteOn(note, channel);
        held = {true, true, note, channel};
        keyboardNotesChanged();
        // The shown channel is 1-based: channel 0 reads "Play Chn: 1".
        showFieldA("Play Chn: " + std::to_string(channel + 1) + " Key: " +
                   Catalogue::noteName(note) + " Vel: " + std::to_string(m_values.velocity));
        return true;
    }
    case Kind::Octave:
        // Held keys keep their stored notes; only later presses use the new base.
        m_octaveBase = key.argument;
        showFieldA(octaveText(m_octaveBase));
        return true;
    case Kind::AllNotesOff:
        allNotesOff();
        return true;
    case Kind::ChannelUp:
    case Kind::ChannelDown:
        // setChannel clamps, so ChannelUp at 15 stays 15; the hook gets the clamped 0-based
        // channel.
        setChannel(m_values.channel + (key.kind == Kind::ChannelUp ? 1 : -1));
        showFieldA("Play Chn: " + std::to_string(m_values.channel + 1));
        if (m_hooks.channelChanged) {
            m_hooks.channelChanged(m_values.channel);
        }
        return true;
    case Kind::VelocityUp:
        if (m_values.velocity < kVelocityUpBelow) {
            m_values.velocity += kVelocityStep;
        }
        showFieldA("Note Velocity: " + std::to_string(m_values.velocity));
        return true;
    case Kind::VelocityDown:
        if (m_values.velocity > kVelocityDownAbove) {
            m_values.velocity -= kVelocityStep;
        }
        showFieldA("Note Velocity: " + std::to_string(m_values.velocity));
        return true;
    case Kind::OpenJoystick:
        run(m_hooks.openJoystick);
        return true;
    case Kind::TogglePiano:
        run(m_hooks.togglePiano);
        return true;
    case Kind::AddSnapshot:
        run(m_hooks.addSnapshot);
        return true;
    case Kind::ViewSnapshots:
        run(m_hooks.viewSnapshots);
        return true;
    case Kind::SequencerStart:
        run(m_hooks.sequencerStart);
        showFieldA("Seqencer START");
        return true;
    case Kind::SequencerReset:
        run(m_hooks.sequencerReset);
        showFieldA("Seqencer RESET");
        return true;
    case Kind::SequencerStop:
        run(m_hooks.sequencerStop);
        showFieldA("Seqencer STOP");
        return true;
    case Kind::SequencerContinue:
        run(m_hooks.sequencerContinue);
        showFieldA("Seqencer CONTINUE");
        return true;
    }
    // Reached only for a kind value outside the listed enumerators.
    return false;
}

bool KeyboardPlayer::keyReleased(int code) {
    const PlayerKey key = playerKey(code);
    // Non-note key releases are not claimed and go on to the control under them.
    if (key.kind != PlayerKey::Kind::Note) {
        return false;
    }
    HeldNote& held = m_held[static_cast<std::size_t>(key.slot)];
    // A note key's release is claimed even when there is no note to end.
    if (!held.down) {
        return true;
    }
    // The note-off goes out even after an all-notes-off cleared sounding; only the hook depends on
    // wasSounding.
    noteOff(held.note, held.channel);
    const bool wasSounding = held.sounding;
    held.down = false;
    held.sounding = false;
    if (wasSounding) {
        keyboardNotesChanged();
    }
    return true;
}

std::vector<int> KeyboardPlayer::keyboardNotes() const {
    std::vector<int> notes;
    for (const HeldNote& held : m_held) {
        if (held.down && held.sounding) {
            notes.push_back(held.note);
        }
    }
    return notes;
}

std::vector<int> KeyboardPlayer::soundingPianoKeys() const {
    std::vector<int> keys;
    keys.reserve(m_sounding.size());
    for (const SoundingKey& s : m_sounding) {
        keys.push_back(s.key);
    }
    return keys;
}

void KeyboardPlayer::pianoDraggedOver(int key) {
    // Out-of-range keys and a repeat of the last played key are ignored, so dragging within one
    // key plays it once; returning to an earlier key plays it again and adds a second entry.
    if (key < 0 || key >= kPianoKeyCount || (!m_sounding.empty() && m_sounding.back().key == key)) {
        return;
    }
    showFieldA(" Key: " + Catalogue::noteName(key));
    const int c = channel();
    if (m_sounding.size() >= kMaxSoundingPianoKeys) {
        // The list is full: the key that makes room is ended first, so no note outlives the
        // list that remembers it.
        noteOff(m_sounding.back().key, m_sounding.back().channel);
        m_sounding.pop_back();
    }
    // Uses the play channel at this moment and stores it, so the key ends on that channel later.
    noteOn(key, c);
    m_sounding.push_back({key, c});
}

void KeyboardPlayer::pianoHovered() {
    // Each key ends on the channel it was played on, whatever the channel is now.
    for (const SoundingKey& s : m_sounding) {
        noteOff(s.key, s.channel);
    }
    m_sounding.clear();
}

} // namespace veltrix
