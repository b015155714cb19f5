/*
 * Builds the joystick window's controller list and turns points pressed on the pad into pad
 * values. The list starts with a numbered entry for each built-in controller, with the named ones
 * from kNamed written over their slots. joystickControllerList then appends the lines of the text
 * it is given. joystickScales derives a divisor for each axis from the range, and joystickPosition
 * uses these divisors to turn a press point into pad values.
 */
#include "controllers/joystick_controls.h"

#include <algorithm>

namespace veltrix {

namespace {

struct NamedController {
    int number;
    const char* text;
};

// The controllers with a name of their own; 1, 2 and 64 carry a closing quote, as the list
// always showed them.
constexpr NamedController kNamed[] = {
    {0, "0:Bank Change"},     {1, "1:Modulation Wh\""}, {2, "2:Breath Control\""},
    {3, "3:Early DX7 Aft"},   {4, "4:Foot Control"},    {5, "5:Portamento Tm"},
    {6, "6:Data Slider"},     {7, "7:Main Volume"},     {8, "8:BALANCE"},
    {10, "10:Panpot"},        {11, "11:Expression"},    {32, "32: BankSelLSB"},
    {64, "64:Sustain Ped\""}, {65, "65:Portamento"},    {66, "66:Sustenuto P"},
    {67, "67:Soft Pedal"},    {69, "69:Hold 2"},        {92, "92:Tremolo Depth"},
    {93, "93:Chorus Depth"},  {94, "94:Celeste Depth"}, {95, "95:Phase Depth"},
    {96, "96:Data Incr"},     {97, "97:Data Decr"},
};

// A zero or negative scale would divide by zero or reverse the direction, so 1 is used instead.
int positiveOr1(int value) {
    return value > 0 ? value : 1;
}

int padValue(int value) {
    return std::clamp(value, 0, kPadMaximum);
}

} // namespace

std::vector<std::string> builtInJoystickControllers() {
    std::vector<std::string> list;
    list.reserve(kJoystickBuiltInControllers);
    for (int n = 0; n < kJoystickBuiltInControllers; ++n) {
        list.push_back(std::to_string(n) + ": CC");
    }
    for (const NamedController& c : kNamed) {
        // The number indexes the list directly, so every number in kNamed must be below
        // kJoystickBuiltInControllers.
        list[static_cast<std::size_t>(c.number)] = c.text;
    }
    return list;
}

std::string joycntFileText() {
    std::string text;
    for (const std::string& entry : builtInJoystickControllers()) {
        text += entry + "\r\n";
    }
    return text;
}

std::vector<std::string> joystickControllerList(std::string_view content) {
    std::vector<std::string> list = builtInJoystickControllers();
    const std::size_t builtIn = list.size();
    // Only the first kJoycntReadLimit characters are read, and the list stops growing at
    // kJoystickListLimit entries.
    content = content.substr(0, std::min(content.size(), kJoycntReadLimit));
    std::size_t line = 0;
    std::size_t from = 0;
    while (from < content.size() && static_cast<int>(list.size()) < kJoystickListLimit) {
        std::size_t end = content.find('\n', from);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        std::string_view text = content.substr(from, end - from);
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        // Entries at positions below the built-in count are still the built-in ones.
        const bool asWritten = line < builtIn && text == list[line];
        if (!asWritten) {
            list.emplace_back(text);
        }
        ++line;
        from = end + 1;
    }
    return list;
}

JoystickScales joystickScales(const JoystickRange& r) {
    // Divides each span by kPadMaximum and rounds to the nearest whole number by adding half of
    // kPadMaximum first.
    auto rounded = [](int span) { return positiveOr1((span + kPadMaximum / 2) / kPadMaximum); };
    return {rounded(r.maxX - r.minX), rounded(r.maxY - r.minY)};
}

std::optional<PadValues> joystickPosition(int button, int x, int y, const JoystickRange& r,
                                          const JoystickScales& s) {
    const int scaleX = positiveOr1(s.x);
    const int scaleY = positiveOr1(s.y);
    if (button == 1) {
        // Button 1 maps the whole range: x grows to the right, and y is flipped so that the
        // range's minimum y gives the largest value.
        return PadValues{padValue((x - r.minX) / scaleX), padValue((r.maxY - y) / scaleY)};
    }
    if (button == 2) {
        const int middleX = (r.minX + r.maxX) / 2;
        const int middleY = (r.minY + r.maxY) / 2;
        // Button 2 takes only points left of the middle in x and past the middle in y, measured
        // from the middle at half the scale, so that quarter covers the whole pad; any other point
        // gives no position.
        if (x >= middleX || y <= middleY) {
            return std::nullopt;
        }
        return PadValues{padValue((middleX - x) / positiveOr1(scaleX / 2)),
                         padValue((y - middleY) / positiveOr1(scaleY / 2))};
    }
    // Any other button gives no position.
    return std::nullopt;
}

} // namespace veltrix
