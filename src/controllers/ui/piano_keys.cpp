/*
 * Lays the piano keys out as white slots across the widget's width, finds the key under the
 * pointer, paints the keys and passes presses and moves to the KeyboardPlayer. A left press starts
 * a drag, and each key the pointer then passes goes to pianoDraggedOver. A move with no left
 * button calls pianoHovered to end the sounding notes, which is why mouse tracking is on. Painting
 * reads keyboardNotes and soundingPianoKeys from the player on each repaint, so every change here
 * is followed by update().
 */
#include "controllers/ui/piano_keys.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>

#include "app/ui/accessibility.h"
#include "app/ui/theme.h"
#include "controllers/keyboard_player.h"
#include "instrument/catalogue.h"

namespace veltrix {

namespace {

constexpr int kKeysPerOctave = 12;
constexpr int kWhitePerOctave = 7;
// Position of each pitch among the white keys of its octave; black keys sit after it.
constexpr int kWhiteIndex[kKeysPerOctave] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
// The black keys of an octave are pitches 1, 3, 6, 8 and 10.
constexpr bool kBlack[kKeysPerOctave] = {false, true,  false, true,  false, false,
                                         true,  false, true,  false, true,  false};
constexpr double kBlackWidth = 0.6;  // of a white key
constexpr double kBlackHeight = 0.6; // of the keys' height
// Ten full octaves give 70 white keys, and notes 120 to 127 (C to G) add 5 more, making 75.
constexpr int kWhiteKeyCount = 75;   // in notes 0..127
constexpr int kMinimumWhiteWidth = 8;
constexpr int kPreferredWhiteWidth = 16;
constexpr int kPreferredHeight = 72;
constexpr int kMinimumHeight = 48;
constexpr double kSoundingBorder = 2.5;
constexpr int kLabelFromWidth = 14;

bool isBlack(int key) {
    return kBlack[key % kKeysPerOctave];
}

// Example: key 61 gives 5 * 7 + kWhiteIndex[1] = 35, the same slot as key 60, because a black key
// shares the slot of the white key to its left.
int whiteSlot(int key) {
    return key / kKeysPerOctave * kWhitePerOctave + kWhiteIndex[key % kKeysPerOctave];
}

} // namespace

PianoKeys::PianoKeys(KeyboardPlayer& player, QWidget* parent) : QWidget(parent), m_player(player) {
    setObjectName(QStringLiteral("PianoG"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // the computer keyboard plays from here too
    setAccessibleName(QStringLiteral("Virtual piano"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(QStringLiteral("Virtual Mouse Piano: press and drag across the keys; move "
                              "without a button to end the notes"));
}

QSize PianoKeys::sizeHint() const {
    return {kWhiteKeyCount * kPreferredWhiteWidth, kPreferredHeight};
}

QSize PianoKeys::minimumSizeHint() const {
    return {kWhiteKeyCount * kMinimumWhiteWidth, kMinimumHeight};
}

QRectF PianoKeys::keyRect(int key) const {
    const double white = static_cast<double>(width()) / kWhiteKeyCount;
    const double h = height();
    const double left = whiteSlot(key) * white;
    if (!isBlack(key)) {
        return {left, 0, white, h};
    }
    const double w = white * kBlackWidth;
    return {left + white - w / 2, 0, w, h * kBlackHeight};
}

int PianoKeys::keyAt(const QPointF& p) const {
    if (!rect().contains(p.toPoint())) {
        return -1;
    }
    // Black keys lie over the white ones: they are found first.
    for (int k = 0; k < kPianoKeyCount; ++k) {
        if (isBlack(k) && keyRect(k).contains(p)) {
            return k;
        }
    }
    // Only a point outside every black key gets this far.
    for (int k = 0; k < kPianoKeyCount; ++k) {
        if (!isBlack(k) && keyRect(k).contains(p)) {
            return k;
        }
    }
    return -1;
}

void PianoKeys::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor whiteKey = theme::colour(theme::Colour::PianoWhiteKey);
    const QColor blackKey = theme::colour(theme::Colour::PianoBlackKey);
    const QColor outline = theme::colour(theme::Colour::SliderHandleOutline);
    QFont label = font();
    label.setPixelSize(9);
    p.setFont(label);
    // Keys held on the computer keyboard are drawn pressed down, in the sounding colour.
    std::array<bool, kPianoKeyCount> down{};
    // Notes outside the key range are dropped so they cannot index past the array.
    for (int note : m_player.keyboardNotes()) {
        if (note >= 0 && note < kPianoKeyCount) {
            down[static_cast<std::size_t>(note)] = true;
        }
    }
    const QColor pressed = theme::colour(theme::Colour::PianoKeySounding);
    // Pass 0 draws the white keys and pass 1 the black ones, so each black key paints over the
    // white keys it overlaps.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < kPianoKeyCount; ++k) {
            if (isBlack(k) != (pass == 1)) {
                continue;
            }
            // The half-pixel inset keeps the 1 px outline inside the key's rectangle.
            const QRectF r = keyRect(k).adjusted(0.5, 0.5, -0.5, -0.5);
            p.setPen(QPen(outline, 1));
            p.setBrush(down[static_cast<std::size_t>(k)] ? pressed
                       : pass == 0                       ? whiteKey
                                                         : blackKey);
            p.drawRoundedRect(r, 2, 2);
            // Only C keys get a label, and only when a white key is at least kLabelFromWidth
            // pixels wide.
            if (pass == 0 && k % kKeysPerOctave == 0 && r.width() >= kLabelFromWidth) {
                p.setPen(blackKey);
                p.drawText(r.adjusted(0, 0, 0, -3), Qt::AlignHCenter | Qt::AlignBottom,
                           QString::fromLatin1(Catalogue::noteName(k).c_str()));
            }
        }
    }
    // The sounding outline is drawn after both passes, on top of every key, and inset further so
    // it stays inside the key.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(theme::colour(theme::Colour::PianoKeySounding), kSoundingBorder));
    for (int k : m_player.soundingPianoKeys()) {
        p.drawRoundedRect(keyRect(k).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    }
    // With the focus, a frame round the whole keyboard says the computer keyboard plays here.
    p.end();
    // The painter is ended first because a widget can have only one active QPainter at a time.
    accessibility::paintFocusMark(this);
}

void PianoKeys::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the focus frame appears or goes away.
    update();
}

void PianoKeys::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PianoKeys::dragOver(const QPointF& point) {
    const int key = keyAt(point);
    // A point on no key, such as one outside the widget during a drag, sends nothing and leaves
    // the sounding keys as they are.
    if (key >= 0) {
        m_player.pianoDraggedOver(key);
        update();
    }
}

void PianoKeys::releaseSounding() {
    // Skipped when nothing sounds, so plain hovering does not call the player or repaint on every
    // move.
    if (!m_player.soundingPianoKeys().empty()) {
        m_player.pianoHovered();
        update();
    }
}

void PianoKeys::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_dragging = true;
    dragOver(event->position());
}

void PianoKeys::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && event->buttons().testFlag(Qt::LeftButton)) {
        dragOver(event->position());
        return;
    }
    // Reached by any move without the left button, including moves after a release.
    releaseSounding();
}

void PianoKeys::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A release only ends the drag, and the played keys keep sounding until the next move
        // without a button.
        m_dragging = false;
    }
}

void PianoKeys::hideEvent(QHideEvent* event) {
    // A hidden piano cannot be hovered: its notes, and the computer keyboard's, would sound on
    // with no way to end them.
    m_player.releaseAll();
    // Cleared so that a press made before the hide cannot go on dragging.
    m_dragging = false;
    QWidget::hideEvent(event);
}

} // namespace veltrix
