/*
 * Wraps SDL's joystick API. open starts the joystick subsystem once and opens device 0. poll
 * refreshes SDL's state and reads axes 0 and 1 and buttons 0 and 1. close releases the device and
 * the subsystem together. Reading works without an SDL event loop because poll calls
 * SDL_JoystickUpdate itself.
 */
#include "controllers/ui/sdl_joystick.h"

#include <SDL.h>

namespace veltrix {

namespace {

// SDL axes run from -32768 to 32767, and adding this maps them onto 0..65535.
constexpr int kAxisOffset = 32768;

int axisValue(SDL_Joystick* joystick, int axis) {
    if (axis >= SDL_JoystickNumAxes(joystick)) {
        // An axis the stick does not have reads as the centre.
        return kAxisOffset;
    }
    return SDL_JoystickGetAxis(joystick, axis) + kAxisOffset;
}

bool button(SDL_Joystick* joystick, int index) {
    return index < SDL_JoystickNumButtons(joystick) && SDL_JoystickGetButton(joystick, index) != 0;
}

} // namespace

SdlJoystick::~SdlJoystick() {
    close();
}

bool SdlJoystick::open() {
    // Calling open again while a stick is open does nothing.
    if (m_joystick != nullptr) {
        return true;
    }
    if (!m_subsystem) {
        // The editor has its own handlers for SIGINT and SIGTERM, and no SDL window ever has
        // the focus: the stick must be read all the same.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            return false;
        }
        // The subsystem stays up when no stick is found, so a later open skips the init, and only
        // close shuts it down.
        m_subsystem = true;
    }
    SDL_JoystickUpdate();
    if (SDL_NumJoysticks() < 1) {
        return false;
    }
    m_joystick = SDL_JoystickOpen(0);
    if (m_joystick == nullptr) {
        return false;
    }
    const char* name = SDL_JoystickName(m_joystick);
    m_name = name != nullptr ? name : "";
    return true;
}

void SdlJoystick::close() {
    if (m_joystick != nullptr) {
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
    }
    if (m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        m_subsystem = false;
    }
    m_name.clear();
}

SdlJoystick::State SdlJoystick::poll() {
    State s;
    if (m_joystick == nullptr) {
        return s;
    }
    SDL_JoystickUpdate();
    s.x = axisValue(m_joystick, 0);
    s.y = axisValue(m_joystick, 1);
    s.button1 = button(m_joystick, 0);
    s.button2 = button(m_joystick, 1);
    return s;
}

} // namespace veltrix
