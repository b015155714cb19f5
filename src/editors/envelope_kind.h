#pragma once

// The three envelope editors are one design; this table holds everything in which they differ.

#include <optional>
#include <string>
#include <vector>

namespace veltrix {

inline constexpr int kEnvelopeKindCount = 3;

struct EnvelopeField {
    std::string caption;
    int parameter = 0;
};

struct EnvelopeKind {
    int number = 0;                           // 1 filter, 2 VCA, 3 envelope 3
    std::string caption;                      // window caption, trailing blank included
    std::string thumbnailTip;                 // tooltip of the Program editor's thumbnail
    int attack = 0;                           // decay, sustain and release follow
    std::vector<EnvelopeField> extras;        // extra parameters with a slider
    std::optional<EnvelopeField> destination; // an extra parameter with a value field only
    std::vector<int> snapshot;                // parameters Restore/Compare swaps

    [[nodiscard]] int decay() const { return attack + 1; }
    [[nodiscard]] int sustain() const { return attack + 2; }
    [[nodiscard]] int release() const { return attack + 3; }
    // Every parameter the window shows, in the order its controls are built.
    [[nodiscard]] std::vector<int> parameters() const;
};

const EnvelopeKind& envelopeKind(int number); // 1..3

// The envelope (1..3) whose thumbnail parameter p draws, or 0.
int thumbnailOfParameter(int parameter);
// The envelope editor (1..3) that shows parameter p, or 0.
int envelopeEditorOfParameter(int parameter);

} // namespace veltrix
