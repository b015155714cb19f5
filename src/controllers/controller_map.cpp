/*
 * Turns incoming control changes into Program parameter changes. reset fills a 128-entry
 * controller-to-parameter map from kDefaultMap and precomputes, for every controller and value,
 * the parameter value through columnValue. apply first follows the change inside a
 * DisplayOnlyScope, writing the mapped value to the part and moving the Morpher if it follows that
 * controller. Only when the setup is active does it then apply each matching row's targets through
 * setupTargetValue. applyToPart picks the part and tells steps from parameters.
 */
#include "controllers/controller_map.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "instrument/main_settings_store.h"

namespace veltrix {

namespace {

constexpr int kMaxChannel = 15;
constexpr int kWideRange = 128;

// The instrument's own controller assignments: controller, Program parameter.
constexpr std::pair<int, int> kDefaultMap[] = {
    {12, 103},  {13, 84},  {20, 0},   {21, 4},   {22, 8},   {23, 12},   {24, 3},   {25, 7},
    {26, 11},   {27, 15},  {28, 2},   {29, 6},   {30, 10},  {31, 14},   {40, 73},  {41, 77},
    {42, 75},   {43, 79},  {52, 16},  {53, 22},  {54, 17},  {55, 18},   {56, 19},  {57, 20},
    {58, 21},   {59, 82},  {60, 83},  {61, 23},  {62, 60},  {75, 26},   {76, 27},  {77, 28},
    {78, 29},   {85, 32},  {86, 33},  {102, 35}, {103, 99}, {104, 101}, {105, 36}, {106, 100},
    {107, 102}, {108, 37}, {109, 38},
};

// v, but at most `top`.
int upTo(int v, int top) {
    return std::min(v, top);
}

// The whole part of v x top / 127.
int spread(int v, int top) {
    // Integer division truncates: spread(127, 164) is 164, and spread(64, 164) is 10496 / 127 =
    // 82.
    return v * top / (kControllerValueCount - 1);
}

// a / b to the nearest whole number for b > 0; b is odd wherever this is used, so no value lies
// halfway.
int roundedQuotient(int a, int b) {
    const int q = a / b;
    const int r = a % b;
    // The remainder decides the rounding: for 1 * 100 / 127, q is 0 and r is 100, and 2r = 200 >
    // 127 gives 1; for 127 * 100 the remainder is 0 and the result is exactly 100.
    if (2 * r > b) {
        return q + 1;
    }
    // With a negative a, C++ gives a negative remainder, so this test rounds down to the nearer
    // value.
    if (2 * r < -b) {
        return q - 1;
    }
    return q;
}

// Gives the parameter value for a controller value, by groups of controllers from kDefaultMap; a
// controller outside every group gives 0.
int columnValue(int controller, int v) {
    auto among = [controller](std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), controller) != list.end();
    };
    if (among({12, 13, 24, 25, 26, 27})) {
        return upTo(v, 99);
    }
    if (among({20, 21, 22, 23, 30, 31})) {
        return v;
    }
    if (among({28, 29})) {
        // Values 0..101 pass unchanged; 102..127 all become 102.
        return v <= 101 ? v : 102;
    }
    if (among({40, 41, 42, 43, 53, 57, 59, 60, 61, 62, 77, 86, 105, 106, 107, 108, 109})) {
        return upTo(v, 100);
    }
    if (controller == 52) {
        // The instrument's cutoff scale has two points of its own.
        if (v == 82) {
            return 106;
        }
        if (v == 90) {
            return 115;
        }
        return spread(v, 164);
    }
    if (controller == 54) {
        // Offsets into the upper range: 0..99 become 99..198, and anything above 99 is 199.
        return v <= 99 ? v + 99 : 199;
    }
    if (among({55, 56, 58, 75, 76, 78})) {
        return v <= 109 ? v : 110;
    }
    if (controller == 85) {
        return upTo(v, 48);
    }
    if (among({102, 103, 104})) {
        return spread(v, 150);
    }
    return 0;
}

} // namespace

int setupTargetValue(const Catalogue& catalogue, int parameter, int value) {
    // Parameters from kFirstStepParameter on are sequencer steps; these take the controller value
    // directly, up to kSetupStepMaximum.
    if (parameter >= kFirstStepParameter) {
        return std::min(value, kSetupStepMaximum);
    }
    const int low = catalogue.minimum(parameter);
    const int high = catalogue.maximum(parameter);
    int result = value;
    // Only wide ranges are scaled. For example, low 0, high 200 and value 64 give 12800 / 127 =
    // 100 remainder 100, which rounds to 101.
    if (high >= kWideRange || high < 0) {
        result = roundedQuotient(value * (high - low), kControllerValueCount - 1);
        // Low is added only when positive; a negative low leaves the scaled value counting from 0,
        // and the clamp then bounds it.
        if (low > 0) {
            result += low;
        }
    }
    // min and max order the bounds, because std::clamp needs lo <= hi even for a range whose
    // maximum lies below its minimum.
    return std::clamp(result, std::min(low, high), std::max(low, high));
}

int morphPositionOf(int value) {
    // Value 64 gives 6400 / 127 = 50 remainder 50, and 2r = 100 < 127 gives 50; the min caps the
    // result at the maximum.
    return std::min(roundedQuotient(value * kMorphPositionMaximum, kControllerValueCount - 1),
                    kMorphPositionMaximum);
}

ControllerMap::ControllerMap(EditorContext& context, Stores& stores, const ControllerSetup& setup)
    : m_ctx(context), m_stores(stores), m_setup(setup) {
    // Filled here, so the map and the value table are ready before the first apply.
    reset();
}

void ControllerMap::reset() {
    // Controllers without a default assignment keep kNoParameter.
    m_map.fill(kNoParameter);
    for (const auto& [controller, parameter] : kDefaultMap) {
        m_map[static_cast<std::size_t>(controller)] = parameter;
    }
    // The table covers all 128 controllers, so valueOf needs no lookup in the map; unmapped
    // controllers hold 0.
    for (int c = 0; c < kControllerCount; ++c) {
        for (int v = 0; v < kControllerValueCount; ++v) {
            m_values[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] =
                static_cast<std::int16_t>(columnValue(c, v));
        }
    }
}

int ControllerMap::parameterOf(int controller) const {
    if (controller < 0 || controller >= kControllerCount) {
        return kNoParameter;
    }
    return m_map[static_cast<std::size_t>(controller)];
}

int ControllerMap::valueOf(int controller, int value) const {
    if (controller < 0 || controller >= kControllerCount || value < 0 ||
        value >= kControllerValueCount) {
        return 0;
    }
    return m_values[static_cast<std::size_t>(controller)][static_cast<std::size_t>(value)];
}

void ControllerMap::applyToPart(int parameter, int value) {
    const EditorState& st = m_ctx.state();
    // Outside combo mode every change goes to part 0.
    const int part = st.inComboMode() ? st.currentPart : 0;
    // Step parameters are passed as an index counted from kFirstStepParameter.
    if (parameter >= kFirstStepParameter) {
        m_stores.program.applyStep(part, parameter - kFirstStepParameter, value);
    } else {
        m_stores.program.applyParameter(part, parameter, value);
    }
}

void ControllerMap::apply(int channel, int controller, int value) {
    // Any value out of range is dropped silently, before anything is shown or sent.
    if (channel < 0 || channel > kMaxChannel || controller < 0 || controller >= kControllerCount ||
        value < 0 || value >= kControllerValueCount) {
        return;
    }
    {
        // Followed, not sent: the instrument has the controller already.
        DisplayOnlyScope quiet(m_ctx.state());
        const int parameter = parameterOf(controller);
        const int mainChannel = m_ctx.data.mainSettings[mainsetting::kMidiChannel];
        // A main channel of 0 follows every channel; otherwise only the channel whose 1-based
        // number equals the setting is followed.
        if (parameter != kNoParameter && (mainChannel == 0 || mainChannel == channel + 1)) {
            applyToPart(parameter, valueOf(controller, value));
        }
        if (MorpherView* morpher = m_ctx.views.morpher;
            morpher != nullptr && morpher->followsController(channel, controller)) {
            morpher->setMorphPosition(morphPositionOf(value));
        }
    }
    // The display-only scope has ended here, so the changes below are not display-only.
    if (!m_setup.active) {
        return;
    }
    // The setup's rows are the user's own routing: these changes go to the instrument.
    for (const ControllerSetupRow& row : m_setup.rows) {
        if (!row.on || row.controller != controller || row.channel != channel) {
            continue;
        }
        for (int target : row.targets) {
            // Target 0 is an empty slot, and targets above kSetupMaxTarget are skipped.
            if (target == kSetupNoTarget || target > kSetupMaxTarget) {
                continue;
            }
            // Target k stands for parameter index k - 1.
            const int parameter = target - 1;
            applyToPart(parameter, setupTargetValue(m_ctx.catalogue, parameter, value));
        }
    }
}

} // namespace veltrix
