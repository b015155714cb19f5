#pragma once

// The editor's one visual system: the light and dark palettes, the colour of each section of
// the instrument's panel, the colours the windows draw with, fonts, sizes and icons. Every
// window takes its look from here and sets no colour of its own; docs/look-and-feel.md says
// how a new window uses it.
//
//   theme::install(LookChoice::FollowDesktop);          // once, at start
//   theme::setSection(filterBox, theme::Section::Filter);  // titles and slider grooves
//   painter.fillRect(r, theme::colour(theme::Colour::WaveArea));
//   button->setIcon(theme::icon(QStringLiteral("midi-setup")));

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPalette>
#include <QSize>
#include <QString>

#include <vector>

#include "app/look_choice.h"

class QSlider;
class QWidget;

namespace veltrix::theme {

enum class Variant { Light, Dark };

// The sections of the instrument's panel. Each has one accent colour, used on its group
// titles and slider grooves, and a faint tint of it on its panels.
enum class Section {
    None,
    Oscillators,
    Filter,
    Amplifier,
    Envelopes,
    Lfos,
    Modulation,
    Sequencer,
    Controls,
};
inline constexpr int kSectionCount = 9; // None included

// Colours that windows paint with. Those the instrument's windows have always had keep their
// hue (white values on black, the green envelope on black, ...); their lightness may differ
// between the light and the dark look so that they stay legible on each.
enum class Colour {
    // Value fields: white text on black.
    ValueText,
    ValueBackground,
    // Value fields whose text tells a destination (the third envelope's "Destination").
    DestinationText,
    // Program editor step cells: yellow text on a dark blue bar; the reset step's red bar.
    StepText,
    StepBar,
    StepBackground,
    StepResetBar,
    SongPointer,
    // Sequencer editor step captions: orange on dark teal.
    SequencerStepText,
    SequencerStepBackground,
    // Sequencer functions: every step slider dark grey, the chosen range lighter grey.
    SequencerStepDim,
    SequencerStepRange,
    // Program and Combo bank buttons: the current bank orange, the others light grey.
    BankCurrentText,
    BankOtherText,
    // Main Settings bank indicators: the chosen bank red, the others black.
    BankIndicatorChosen,
    BankIndicatorOther,
    // MIDI setup's "Enable " (green when the ports were enabled) and "Disable" (red).
    PortEnabledText,
    PortDisabledText,
    // Envelope drawings and thumbnails: black area, green envelope, cyan base line and axis.
    EnvelopeArea,
    EnvelopeLine,
    EnvelopeBaseLine,
    EnvelopeHandle,
    EnvelopeHandleDragged,
    EnvelopeHandleOutline,
    // The Wave Shape editor's drawing: black area, green wave, blue centre line, grey rubber
    // line of the Line tool.
    WaveArea,
    WaveLine,
    WaveCentreLine,
    WaveRubberLine,
    // Wave Shape thumbnails: the wave in black over an orange centre line.
    ThumbnailBackground,
    ThumbnailWave,
    ThumbnailCentreLine,
    ThumbnailFrame,
    // Combo editor velocity zones: low handle cyan, high handle green.
    ZoneLowHandle,
    ZoneHighHandle,
    ZoneBackground,
    // The joystick window's black pad and its marker lines.
    JoystickPad,
    JoystickMarker,
    // The virtual piano: white and black keys, and the border of a sounding key.
    PianoWhiteKey,
    PianoBlackKey,
    PianoKeySounding,
    // On/off switches (Sync, Grunge).
    LampOn,
    LampOff,
    LampText,
    // Sliders.
    SliderGroove,
    SliderHandle,
    SliderHandleOutline,
    // The main window's work area behind its windows, and the transient status notes.
    WorkArea,
    NoticeBackground,
    NoticeText,
    // Captions of controls (parameter names) on a panel.
    CaptionText,
    // Splash and About pictures.
    PictureBackgroundTop,
    PictureBackgroundBottom,
    PictureText,
    PictureDetail,
    PictureAccent,
    // The mark around the control that has the keyboard focus; custom-painted controls draw
    // it themselves when they have the focus. It stands out on the window and on a black value
    // field alike.
    Focus,
};
inline constexpr int kColourCount = static_cast<int>(Colour::Focus) + 1;

// Text roles; each window sets the role of its labels and the theme picks the font.
enum class Font {
    Body,        // ordinary text, buttons, lists
    Caption,     // parameter captions beside their controls
    Value,       // value fields
    GroupTitle,  // section and group titles
    ProgramName, // the Program's name at the top of the editor
    SlotLabel,   // the slot label beside the name
    Small,       // step captions, status details
    Monospace,   // hexadecimal message dumps
};

// Sizes in logical pixels at a given scale (1 at a 1366 x 768 screen; the Program editor grows
// its scale with its window).
struct Metrics {
    double scale = 1.0;
    int rowHeight = 0;           // value fields, slider rows
    int rowSpacing = 0;          // between rows of one group
    int columnSpacing = 0;       // between caption, value and slider
    int groupMargin = 0;         // inside a group's panel
    int groupSpacing = 0;        // between panels
    int sliderMinimumLength = 0; // never shorter: a musician must be able to play it
    int sliderThickness = 0;     // the slider widget across its groove
    int grooveThickness = 0;
    int sliderHandleLength = 0;
    int envelopeHandle = 0; // side of an envelope editor handle
    int cornerRadius = 0;
    int toolbarIcon = 0;     // toolbar and transport buttons
    int bankNarrowWidth = 0; // the Program bank window in its narrow width
    int valueFieldPadding = 0;
};

// --- the whole application ------------------------------------------------------------------

// Sets the style, palette, fonts and application icon. The first call remembers the desktop's
// own palette, which "follow the desktop" goes by. Calling it again switches the look.
void install(LookChoice choice);
[[nodiscard]] LookChoice choice();
[[nodiscard]] Variant variant();
// Light or dark for a choice; following the desktop takes the lightness of its window colour.
[[nodiscard]] Variant variantFor(LookChoice choice, const QPalette& desktop);
[[nodiscard]] QPalette palette(Variant variant);
// Tells windows that keep pictures drawn in the theme's colours that the look has switched.
class Notifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed();
};
[[nodiscard]] Notifier* notifier();

// --- colours ---------------------------------------------------------------------------------

[[nodiscard]] QColor colour(Colour c);
[[nodiscard]] QColor colour(Colour c, Variant variant);
[[nodiscard]] QColor sectionAccent(Section s);
[[nodiscard]] QColor sectionAccent(Section s, Variant variant);
// The panel behind a section's controls: the window colour with a trace of the accent.
[[nodiscard]] QColor sectionPanel(Section s);
[[nodiscard]] QColor sectionPanel(Section s, Variant variant);
// A section's title when the mouse is over one of its controls: the title's background is the
// accent and its text this colour.
[[nodiscard]] QColor sectionHotText(Section s, Variant variant);

// A widget's text (or background) in a named colour; kept when the look switches.
void setTextColour(QWidget* widget, Colour c);
void setBackgroundColour(QWidget* widget, Colour c);
// Back to the palette's own text colour.
void clearTextColour(QWidget* widget);

// Marks a panel (and everything in it) as belonging to a section.
void setSection(QWidget* widget, Section s);
// The section of the nearest marked ancestor; None when there is none.
[[nodiscard]] Section sectionOf(const QWidget* widget);
// A group box's title shows the hot look while the mouse is over one of its controls.
void setHot(QWidget* groupBox, bool hot);
[[nodiscard]] bool isHot(const QWidget* groupBox);

// Every text colour of the looks against its background, with the contrast it needs: 4.5:1
// for text, 3:1 for indicators whose meaning is their colour.
struct TextPair {
    QString what;
    QColor text;
    QColor background;
    double minimumRatio = 4.5;
};
[[nodiscard]] std::vector<TextPair> textPairs(Variant variant);
// A colour between a and b: t = 0 is a, 1 is b.
[[nodiscard]] QColor mix(const QColor& a, const QColor& b, double t);
// The contrast ratio of two colours, 1 to 21.
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

// --- sizes and fonts -------------------------------------------------------------------------

[[nodiscard]] Metrics metrics(double scale = 1.0);
[[nodiscard]] QFont font(Font role, double scale = 1.0);
// Gives a widget a text role; rescale() keeps its font in that role at the page's scale.
void setFontRole(QWidget* widget, Font role);
// Sets the scale of a page and every widget in it: fonts by their role, and the sizes styles
// and value fields take from metrics(). Returns whether anything changed.
bool rescale(QWidget* page, double scale);
// The scale of the nearest ancestor that rescale() set; 1 when there is none.
[[nodiscard]] double scaleOf(const QWidget* widget);
// The largest scale between minimum and maximum at which a page that needs `needed` pixels
// at scale 1 fits into `available`.
[[nodiscard]] double fittingScale(const QSize& available, const QSize& needed, double minimum,
                                  double maximum);

// --- icons and controls ----------------------------------------------------------------------

// An icon drawn for this program, by the name of its SVG file in resources/icons; drawn from
// its vectors at every size and pixel ratio, in the ink of the current look.
[[nodiscard]] QIcon icon(const QString& name);
[[nodiscard]] QIcon applicationIcon();
// The resource path of an icon's SVG file.
[[nodiscard]] QString iconResource(const QString& name);
inline const QString kApplicationIconName = QStringLiteral("veltrix-soundeditor");

// A slider a musician can play: Shift while dragging moves it at a tenth of the speed, and
// each notch of the mouse wheel steps it by one.
void makePlayable(QSlider* slider);

} // namespace veltrix::theme
