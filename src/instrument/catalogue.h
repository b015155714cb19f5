#pragma once

// The editor's fixed vocabulary for the instrument: names, ranges and value texts of every
// Program parameter (0..127) and sequencer step (128..191), note and controller names, and the
// settings of a Combo part. Built once at start-up for the Poly-Veltrix; only the LFO amount
// entries change when the user picks the other model.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "instrument/instrument_data.h"

namespace veltrix {

using TextList = std::vector<std::string>;

inline constexpr int kParameterTableSize = 401; // 0..191 used; 192..207 hold name chars' range
inline constexpr int kNoteCount = 132;
inline constexpr int kLfoAmountParameters[] = {42, 46, 106, 110};

struct ComboSettingInfo {
    std::string name;
    std::string shortName;
    int gridRow = 0;
    int minimum = 0;
    int maximum = 0;
    int sliderFigure = 0;
    std::shared_ptr<TextList> longTexts;  // null: no texts
    std::shared_ptr<TextList> shortTexts; // null: no texts
};

class Catalogue {
public:
    Catalogue(); // builds the catalogue for the Poly-Veltrix

    // Replaces the LFO amount list and the maxima of parameters 42, 46, 106 and 110.
    void rebuildModelEntries(InstrumentModel model);

    [[nodiscard]] const std::string& name(int parameter) const;
    [[nodiscard]] int minimum(int parameter) const;
    [[nodiscard]] int maximum(int parameter) const;

    // Entry v of the text list of parameter p (0..191), or nothing where the list has no entry.
    [[nodiscard]] std::optional<std::string> textOfValue(int parameter, int value) const;
    // The same, with "no text" standing in for a missing entry.
    [[nodiscard]] std::string textOfValueOrNoText(int parameter, int value) const;
    // The list object itself; parameters that share a list return the same object.
    [[nodiscard]] std::shared_ptr<const TextList> valueTexts(int parameter) const;

    [[nodiscard]] static std::string noteName(int note);     // 0..131
    [[nodiscard]] static std::string controllerName(int cc); // 0..127

    [[nodiscard]] const ComboSettingInfo& comboSetting(int setting) const; // 0..15
    [[nodiscard]] std::optional<std::string> comboLongText(int setting, int value) const;
    [[nodiscard]] std::optional<std::string> comboShortText(int setting, int value) const;

private:
    std::array<std::string, kParameterTableSize> m_names;
    std::array<int, kParameterTableSize> m_minimum{};
    std::array<int, kParameterTableSize> m_maximum{};
    std::array<std::shared_ptr<TextList>, kProgramDataSize> m_texts;
    std::array<ComboSettingInfo, kComboSettingsPerPart> m_combo;
};

} // namespace veltrix
