/*
 * Draws the Combo editor's key zones, velocity zones and part marker, and turns mouse drags on
 * them into signals. ZoneDisplay keeps the drag state both zone pictures share: a left press on a
 * handle (found through the subclass's handleRect) records the part and handle, each later move
 * converts the pointer through the subclass's valueAt and emits dragged only when the value
 * changes, and a release ends the drag. KeyZoneDisplay and VelocityZoneDisplay store each part's
 * low and high value as a two-entry array indexed by at(handle), and work out handle rectangles
 * from the widget's current size whenever they paint or hit-test. Their setters only store and
 * repaint; what a drag changes is left to the receiver of the signal. PartMarker paints an arrow
 * and reports the pointer's height in its parent while it is dragged.
 */
#include "editors/ui/combo_zone_displays.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "app/ui/theme.h"
#include "instrument/catalogue.h"

namespace veltrix {

namespace {

constexpr int kSide = 6;         // margin left and right of the keyboard
constexpr int kStripHeight = 24; // one part's key strip
constexpr int kKeyboardHeight = 36;
constexpr int kHandleWidth = 8; // a key handle; at least a key wide
constexpr int kBarInset = 2;    // the bar starts just right of the low key's edge
constexpr int kMinimumKeyWidth = 3;
constexpr int kVelocityHandleHeight = 7;
constexpr int kVelocityScaleWidth = 18;
constexpr int kVelocityColumn = 64; // one part's scale with its values beside it
// The preferred height: 60 + 2 * 128 = 316 pixels; minimumSizeHint allows 60 + 128.
constexpr int kVelocityHeight = 60 + 2 * 128;
constexpr int kMarkerSize = 14;

// The keyboard pattern from key 0: white, black, white, black, white, white, black, ...
constexpr bool kBlackInOctave[12] = {false, true,  false, true,  false, false,
                                     true,  false, true,  false, true,  false};

// Turns a part into an array index with no range check; setKey and setVelocity check the range
// themselves before using it.
std::size_t at(int part) {
    return static_cast<std::size_t>(part);
}
// Low is entry 0 of a part's pair and every other handle entry 1.
std::size_t at(ZoneHandle h) {
    return h == ZoneHandle::Low ? 0 : 1;
}

QString noteText(int key) {
    return QString::fromLatin1(Catalogue::noteName(key).c_str());
}

} // namespace

// --- shared handle dragging ------------------------------------------------------------------

ZoneDisplay::ZoneDisplay(Qt::CursorShape overHandle, QWidget* parent)
    : QWidget(parent), m_overHandle(overHandle) {
    // Tracking delivers moves with no button held, so the cursor can change while the pointer
    // passes over a handle.
    setMouseTracking(true);
}

// Parts are tried in order and High before Low, so where rectangles overlap the first one found
// wins; part and handle are written only on a hit.
bool ZoneDisplay::handleAt(const QPoint& p, int& part, ZoneHandle& handle) const {
    for (int i = 0; i < kPartCount; ++i) {
        for (const ZoneHandle h : {ZoneHandle::High, ZoneHandle::Low}) {
            if (handleRect(i, h).contains(p)) {
                part = i;
                handle = h;
                return true;
            }
        }
    }
    return false;
}

ZoneDisplay::ZoneColours ZoneDisplay::beginPainting(QPainter& p) const {
    const ZoneColours c{
        theme::colour(theme::Colour::ZoneLowHandle), theme::colour(theme::Colour::ZoneHighHandle),
        theme::colour(theme::Colour::ValueText), theme::colour(theme::Colour::ZoneBackground)};
    p.fillRect(rect(), c.background);
    p.setFont(font());
    return c;
}

void ZoneDisplay::paintGuide(QPainter& p, const QLine& line) const {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    p.drawLine(line);
}

// Starting m_lastValue at the handle's own value means a move that stays on that value emits
// nothing; update shows the guide, since guideVisible follows m_dragPart.
void ZoneDisplay::mousePressEvent(QMouseEvent* event) {
    int part = 0;
    ZoneHandle handle = ZoneHandle::Low;
    if (event->button() == Qt::LeftButton && handleAt(event->position().toPoint(), part, handle)) {
        m_dragPart = part;
        m_dragHandle = handle;
        m_guide = event->position().toPoint();
        m_lastValue = handleValue(part, handle);
        update();
    }
}

void ZoneDisplay::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // With no drag, or once the left button is up, a move only sets the cursor: the display's
    // handle cursor over a handle, the arrow elsewhere.
    if (m_dragPart < 0 || (event->buttons() & Qt::LeftButton) == 0) {
        int part = 0;
        ZoneHandle handle = ZoneHandle::Low;
        setCursor(handleAt(pos, part, handle) ? m_overHandle : Qt::ArrowCursor);
        return;
    }
    m_guide = pos;
    const int v = valueAt(event->position());
    // A move that stays on one value repeats nothing.
    if (v != m_lastValue) {
        m_lastValue = v;
        emit dragged(m_dragPart, m_dragHandle, v);
    }
    update();
}

// Any release ends the drag and hides the guide.
void ZoneDisplay::mouseReleaseEvent(QMouseEvent*) {
    m_dragPart = -1;
    update();
}

// --- key zones -------------------------------------------------------------------------------

KeyZoneDisplay::KeyZoneDisplay(QWidget* parent) : ZoneDisplay(Qt::SizeHorCursor, parent) {
    setObjectName(QStringLiteral("KeyZones"));
    // Every part starts covering the whole key range, 0 to kZoneKeyCount - 1.
    for (auto& part : m_keys) {
        part = {0, kZoneKeyCount - 1};
    }
    theme::setFontRole(this, theme::Font::Small);
}

QSize KeyZoneDisplay::sizeHint() const {
    // The preferred width gives each key 5 pixels plus the side margins; the minimum gives each
    // key kMinimumKeyWidth.
    return {2 * kSide + kZoneKeyCount * 5, kPartCount * kStripHeight + kKeyboardHeight};
}

QSize KeyZoneDisplay::minimumSizeHint() const {
    return {2 * kSide + kZoneKeyCount * kMinimumKeyWidth,
            kPartCount * kStripHeight + kKeyboardHeight};
}

// The usable width shared by the keys, never below 1.0; e.g. width 652 with 128 keys gives 640 /
// 128 = 5.0.
double KeyZoneDisplay::keyWidth() const {
    return std::max(1.0, static_cast<double>(width() - 2 * kSide) / kZoneKeyCount);
}

// A fractional edge; callers round it, so rounding each edge keeps neighbouring keys touching.
double KeyZoneDisplay::keyLeft(int key) const {
    return kSide + key * keyWidth();
}

int KeyZoneDisplay::stripTop(int part) const {
    return part * kStripHeight;
}

// A part out of range is ignored; the key is clamped into the keyboard, but low is not kept at or
// below high.
void KeyZoneDisplay::setKey(int part, ZoneHandle handle, int key) {
    if (part < 0 || part >= kPartCount) {
        return;
    }
    m_keys[at(part)][at(handle)] = std::clamp(key, 0, kZoneKeyCount - 1);
    update();
}

int KeyZoneDisplay::key(int part, ZoneHandle handle) const {
    return m_keys[at(part)][at(handle)];
}

QRect KeyZoneDisplay::handleRect(int part, ZoneHandle handle) const {
    // A handle is at least kHandleWidth wide, or one key rounded up when keys are wider.
    const int w = std::max(kHandleWidth, static_cast<int>(std::ceil(keyWidth())));
    const int x = static_cast<int>(std::lround(keyLeft(key(part, handle))));
    // The high handle stands in the lower half of the strip, so the two ends of a one-key
    // zone can both be grabbed.
    const int half = kStripHeight / 2;
    // Low takes the strip's upper half and High its lower half, each half - 1 = 11 pixels tall;
    // e.g. part 2 has top 48, low handle at y 49, high handle at y 60.
    const int y = stripTop(part) + (handle == ZoneHandle::Low ? 1 : half);
    return {x, y, w, half - 1};
}

// The pointer's x, the left margin and the key width go to keyAt, which picks the key.
int KeyZoneDisplay::valueAt(const QPointF& at) const {
    return keyAt(at.x(), kSide, keyWidth());
}

void KeyZoneDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ZoneColours c = beginPainting(p);
    const QColor& low = c.low;
    const QColor& high = c.high;
    const QColor& text = c.text;
    for (int part = 0; part < kPartCount; ++part) {
        const int top = stripTop(part);
        const QRect lowHandle = handleRect(part, ZoneHandle::Low);
        const QRect highHandle = handleRect(part, ZoneHandle::High);
        // The bar runs from just right of the low key's edge to the high key's edge.
        const int from = lowHandle.left() + kBarInset;
        const int to = highHandle.left();
        // The bar is drawn only when the high handle starts more than kBarInset right of the low
        // one; a one-key zone gives to - from = -2 and no bar.
        if (to > from) {
            p.fillRect(QRect(from, top + kStripHeight / 2 - 2, to - from, 4),
                       theme::mix(low, high, 0.5));
        }
        p.fillRect(lowHandle, low);
        p.fillRect(highHandle, high);
        p.setPen(text);
        const QString lowName = noteText(key(part, ZoneHandle::Low));
        const QString highName = noteText(key(part, ZoneHandle::High));
        // The low name is right-aligned in a 60-pixel box ending 3 pixels left of its handle.
        const int lowTextRight = lowHandle.left() - 3;
        const QRect lowText(lowTextRight - 60, lowHandle.top(), 60, lowHandle.height());
        // A name that would fall off the left edge goes right of its handle.
        if (lowTextRight - p.fontMetrics().horizontalAdvance(lowName) < 0) {
            p.drawText(lowHandle.translated(lowHandle.width() + 3, 0).adjusted(0, 0, 60, 0),
                       Qt::AlignLeft | Qt::AlignVCenter, lowName);
        } else {
            p.drawText(lowText, Qt::AlignRight | Qt::AlignVCenter, lowName);
        }
        const int highTextLeft = highHandle.right() + 3;
        // The high name goes 3 pixels right of its handle unless it would pass the widget's right
        // edge; then it fills a 60-pixel box ending 3 pixels left of the handle.
        if (highTextLeft + p.fontMetrics().horizontalAdvance(highName) > width()) {
            p.drawText(QRect(highHandle.left() - 63, highHandle.top(), 60, highHandle.height()),
                       Qt::AlignRight | Qt::AlignVCenter, highName);
        } else {
            p.drawText(QRect(highTextLeft, highHandle.top(), 60, highHandle.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, highName);
        }
        // A faint line, 70% text colour, separates one part's strip from the next.
        p.setPen(theme::mix(text, c.background, 0.7));
        p.drawLine(0, top + kStripHeight - 1, width(), top + kStripHeight - 1);
        p.setPen(text);
        // Parts are numbered from 1 in each strip's left margin.
        p.drawText(QRect(2, top, kSide + 10, kStripHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(part + 1));
    }
    const int keysTop = kPartCount * kStripHeight;
    // The keyboard is painted only after loadKeyPictures has been called.
    if (m_keysLoaded) {
        const QColor white = theme::colour(theme::Colour::ValueText);
        const QColor black = theme::colour(theme::Colour::ValueBackground);
        for (int k = 0; k < kZoneKeyCount; ++k) {
            const int x0 = static_cast<int>(std::lround(keyLeft(k)));
            const int x1 = static_cast<int>(std::lround(keyLeft(k + 1)));
            const bool isBlack = kBlackInOctave[k % 12];
            // Each key's width is at least 1 pixel, even when rounding puts both edges at the same
            // x.
            p.fillRect(QRect(x0, keysTop, std::max(1, x1 - x0), kKeyboardHeight),
                       isBlack ? black : white);
            p.setPen(black);
            p.drawLine(x0, keysTop, x0, keysTop + kKeyboardHeight);
        }
    }
    if (guideVisible()) {
        // The guide stands in the middle of the key under the pointer.
        const int key = valueAt(guide());
        // E.g. key width 5 and key 10: 6 + 50 + 2.5 = 58.5, which lround makes 59.
        const int x = static_cast<int>(std::lround(keyLeft(key) + keyWidth() / 2));
        paintGuide(p, QLine(x, 0, x, height()));
    }
}

// --- velocity zones --------------------------------------------------------------------------

VelocityZoneDisplay::VelocityZoneDisplay(QWidget* parent) : ZoneDisplay(Qt::SizeVerCursor, parent) {
    setObjectName(QStringLiteral("VelZones"));
    // Every part starts covering kVelocityBottom to kVelocityTop.
    for (auto& part : m_velocities) {
        part = {kVelocityBottom, kVelocityTop};
    }
    theme::setFontRole(this, theme::Font::Small);
}

QSize VelocityZoneDisplay::sizeHint() const {
    return {kPartCount * kVelocityColumn, kVelocityHeight};
}

QSize VelocityZoneDisplay::minimumSizeHint() const {
    return {kPartCount * kVelocityColumn, 60 + 128};
}

double VelocityZoneDisplay::scale() const {
    // The pixels per velocity step follow the widget's current height through velocityScale.
    return velocityScale(height());
}

int VelocityZoneDisplay::scaleTop() const {
    return static_cast<int>(kVelocityPanelMargin / 2);
}

QRect VelocityZoneDisplay::scaleRect(int part) const {
    // Each scale is centred in its part's 64-pixel column and then moved 10 pixels left, leaving
    // room for the values on its right: (64 - 18) / 2 - 10 = 13, so part 1's scale starts at x 77.
    const int x = part * kVelocityColumn + (kVelocityColumn - kVelocityScaleWidth) / 2 - 10;
    return {x, scaleTop(), kVelocityScaleWidth,
            static_cast<int>(std::lround(scale() * (kVelocityTop + 1)))};
}

// A part out of range is ignored; unlike setKey, the velocity is stored as given.
void VelocityZoneDisplay::setVelocity(int part, ZoneHandle handle, int velocity) {
    if (part < 0 || part >= kPartCount) {
        return;
    }
    m_velocities[at(part)][at(handle)] = velocity;
    update();
}

int VelocityZoneDisplay::velocity(int part, ZoneHandle handle) const {
    return m_velocities[at(part)][at(handle)];
}

QRect VelocityZoneDisplay::handleRect(int part, ZoneHandle handle) const {
    const int low = velocity(part, ZoneHandle::Low);
    int v = velocity(part, handle);
    // A high end below the low end is drawn on the low end.
    if (handle == ZoneHandle::High && v < low) {
        v = low;
    }
    const QRect s = scaleRect(part);
    // The handle's line sits at the value's offset below the scale's top, rounded to a pixel.
    const int y = s.top() + static_cast<int>(std::lround(velocityOffset(v, scale())));
    // The high handle sits above its line, the low one below, so both stay grabbable.
    const int top = handle == ZoneHandle::High ? y - kVelocityHandleHeight : y;
    // A handle reaches 4 pixels past the scale on each side.
    return {s.left() - 4, top, s.width() + 8, kVelocityHandleHeight};
}

int VelocityZoneDisplay::valueAt(const QPointF& at) const {
    // The pointer's height is measured from the scale's top before velocityAt turns it into a
    // velocity.
    return velocityAt(at.y() - scaleTop(), scale());
}

void VelocityZoneDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ZoneColours c = beginPainting(p);
    const QColor& low = c.low;
    const QColor& high = c.high;
    const QColor& text = c.text;
    for (int part = 0; part < kPartCount; ++part) {
        const QRect s = scaleRect(part);
        p.setPen(theme::mix(text, c.background, 0.6));
        p.drawRect(s.adjusted(0, 0, -1, -1));
        const QRect hi = handleRect(part, ZoneHandle::High);
        const QRect lo = handleRect(part, ZoneHandle::Low);
        // The zone fill is drawn only when there is a gap between the high handle's bottom and the
        // low handle's top, and it is inset 4 pixels within the scale.
        if (lo.top() > hi.bottom()) {
            p.fillRect(QRect(s.left() + 4, hi.bottom(), s.width() - 8, lo.top() - hi.bottom()),
                       theme::mix(low, high, 0.5));
        }
        p.fillRect(hi, high);
        p.fillRect(lo, low);
        p.setPen(text);
        // Each value stands right of its handle in a box 4 pixels taller at each end, centred on
        // the handle.
        p.drawText(QRect(hi.right() + 3, hi.top() - 4, 30, hi.height() + 8),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(velocity(part, ZoneHandle::High)));
        p.drawText(QRect(lo.right() + 3, lo.top() - 4, 30, lo.height() + 8),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(velocity(part, ZoneHandle::Low)));
        // The part number, counting from 1, is centred above its scale in the space above
        // scaleTop.
        p.drawText(QRect(s.left() - 10, 0, s.width() + 20, scaleTop()), Qt::AlignCenter,
                   QString::number(part + 1));
    }
    if (guideVisible()) {
        // Unlike the key guide, this line follows the pointer's exact height rather than snapping
        // to a value.
        paintGuide(p, QLine(0, guide().y(), width(), guide().y()));
    }
}

// --- part marker -----------------------------------------------------------------------------

PartMarker::PartMarker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InsIm"));
    setCursor(Qt::SizeVerCursor);
    setToolTip(QStringLiteral("Drag to choose the part to edit"));
    // The marker takes its 14-pixel square size at once.
    resize(sizeHint());
}

QSize PartMarker::sizeHint() const {
    return {kMarkerSize, kMarkerSize};
}

void PartMarker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // A triangle pointing right, from the left corners to the middle of the right edge.
    arrow.moveTo(1, 1);
    arrow.lineTo(width() - 1, height() / 2.0);
    arrow.lineTo(1, height() - 1);
    arrow.closeSubpath();
    p.fillPath(arrow, theme::colour(theme::Colour::BankCurrentText));
}

void PartMarker::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0) {
        // The position is mapped into the parent, because the marker itself moves as it is
        // dragged; nothing is emitted unless the left button is held.
        emit dragged(mapToParent(event->position().toPoint()).y());
    }
}

} // namespace veltrix
