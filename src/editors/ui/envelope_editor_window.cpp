/*
 * Edits one envelope's parameters for the current part through three linked inputs: handles on an
 * EnvelopeDrawing, one slider and value field per parameter, and a group slider that moves attack,
 * decay and release together. Each input sets sliders, and each slider change redraws the drawing
 * and applies its value to the ProgramStore. When the displayOnly state is set, as it is inside
 * DisplayOnlyScope, slider changes only display values, so refreshes from the edit buffer do not
 * apply them again. Activation takes a Restore/Compare snapshot and reloads the controls;
 * deactivation and slider releases redraw the Program editor's thumbnail.
 */
#include "editors/ui/envelope_editor_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <utility>

#include "app/ui/accessibility.h"
#include "app/ui/pick_menu.h"
#include "app/ui/slider_feel.h"
#include "app/ui/theme.h"
#include "editors/envelope_kind.h"
#include "editors/ui/close_or_hide.h"
#include "editors/ui/envelope_drawing.h"
#include "editors/ui/keyboard_preview.h"
#include "editors/ui/value_field.h"
#include "editors/value_rules.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"

namespace veltrix {

namespace {

constexpr int kGroupSliderMaximum = 127;
constexpr int kSliderMinimumWidth = 110;

// The byte count is passed explicitly, so the whole std::string is converted, including any
// embedded zero bytes.
QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

EnvelopeEditorWindow::EnvelopeEditorWindow(int number, EditorContext& context, ProgramStore& store,
                                           KeyboardPlayerCallbacks keys, PickMenuHolder& menus,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window), m_kind(envelopeKind(number)), m_ctx(context), m_store(store),
      m_menus(menus) {
    // The object name carries the envelope's number from its EnvelopeKind.
    setObjectName(QStringLiteral("CN_env%1").arg(m_kind.number));
    theme::setSection(this, theme::Section::Envelopes);
    m_preview = new KeyboardPreview(std::move(keys), this);
    // build must run first, because showStoredValues fills m_controls' widgets and redraw uses
    // m_drawing.
    build();
    m_preview->watch(this);
    updateCaption();
    showStoredValues();
    redraw();
    // The window registers itself in slot number - 1, so number must be 1 to 3 for the slot to
    // exist.
    m_ctx.views.envelopes[static_cast<std::size_t>(m_kind.number - 1)] = this;
}

EnvelopeEditorWindow::~EnvelopeEditorWindow() {
    auto& slot = m_ctx.views.envelopes[static_cast<std::size_t>(m_kind.number - 1)];
    // The slot is cleared only if it still names this window, so a newer window registered for the
    // same envelope is left in place.
    if (slot == this) {
        slot = nullptr;
    }
}

int EnvelopeEditorWindow::number() const {
    return m_kind.number;
}

// --- building -----------------------------------------------------------------------------

void EnvelopeEditorWindow::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    m_drawing = new EnvelopeDrawing;
    // The sliders under the drawing change the same values from the keyboard.
    accessibility::nameControl(m_drawing, spokenCaption() + QStringLiteral(" drawing"),
                               QAccessible::Graphic);
    connect(m_drawing, &EnvelopeDrawing::handleDragged, this,
            &EnvelopeEditorWindow::onHandleDragged);
    // The thumbnail is redrawn once when a drag ends, not on every drag step.
    connect(m_drawing, &EnvelopeDrawing::handleReleased, this, [this] { UpdateSndMEnv(); });
    outer->addWidget(m_drawing, 1);

    auto* panels = new QHBoxLayout;
    auto* times = new QGroupBox(QStringLiteral("Envelope"));
    auto* timesGrid = new QVBoxLayout(times);
    timesGrid->setSpacing(2);
    // These are the four parameters whose sliders sliderValues reads for the drawing.
    const std::pair<const char*, int> stages[] = {{"Attack", m_kind.attack},
                                                  {"Decay", m_kind.decay()},
                                                  {"Sustain", m_kind.sustain()},
                                                  {"Release", m_kind.release()}};
    for (const auto& [caption, p] : stages) {
        timesGrid->addWidget(buildRow(caption, p));
    }
    panels->addWidget(times, 1);

    auto* extras = new QGroupBox(QString());
    auto* extrasGrid = new QVBoxLayout(extras);
    extrasGrid->setSpacing(2);
    // The destination row comes first in the second group, followed by the kind's extras.
    if (m_kind.destination) {
        extrasGrid->addWidget(buildRow(m_kind.destination->caption, m_kind.destination->parameter));
    }
    for (const auto& e : m_kind.extras) {
        extrasGrid->addWidget(buildRow(e.caption, e.parameter));
    }
    extrasGrid->addStretch(1);
    panels->addWidget(extras, 1);
    outer->addLayout(panels);

    auto* bottom = new QHBoxLayout;
    auto* groupLabel = new QLabel(QStringLiteral("Group Time"));
    m_groupSlider = new QSlider(Qt::Horizontal);
    m_groupSlider->setObjectName(QStringLiteral("HSlider1"));
    m_groupSlider->setToolTip(QStringLiteral("Group Time Slider"));
    m_groupSlider->setAccessibleName(QStringLiteral("Group Time"));
    m_groupSlider->setFocusPolicy(Qt::StrongFocus);
    accessibility::setKeyboardSteps(m_groupSlider);
    m_groupSlider->setRange(0, kGroupSliderMaximum);
    m_groupSlider->setValue(0);
    // The filter lets onGroupPressed record the starting point before the slider handles the
    // press.
    m_groupSlider->installEventFilter(this);
    theme::setSliderGestures(m_groupSlider,
                             QStringLiteral("Drag to move attack, decay and release together; "
                                            "right-click: all three take the slider's position"));
    connect(m_groupSlider, &QSlider::valueChanged, this, &EnvelopeEditorWindow::onGroupChanged);
    m_restoreCompare = new QPushButton(QStringLiteral("Restore/Compare"));
    m_restoreCompare->setObjectName(QStringLiteral("RestoreCompare"));
    connect(m_restoreCompare, &QPushButton::clicked, this, &EnvelopeEditorWindow::restoreCompare);
    m_done = new QPushButton(QStringLiteral("Done"));
    m_done->setObjectName(QStringLiteral("Done"));
    // Done closes the window, which passes through closeEvent and closeOrHide rather than
    // destroying it directly.
    connect(m_done, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(groupLabel);
    bottom->addWidget(m_groupSlider, 1);
    bottom->addSpacing(12);
    bottom->addWidget(m_restoreCompare);
    bottom->addWidget(m_done);
    outer->addLayout(bottom);
}

QString EnvelopeEditorWindow::spokenCaption() const {
    return latin1(m_kind.caption).trimmed();
}

QWidget* EnvelopeEditorWindow::buildRow(const std::string& caption, int p) {
    // operator[] creates the entry, so a parameter given a second row would have its first row's
    // widgets replaced in the map.
    Controls& c = m_controls[p];
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    c.label = new QLabel(latin1(caption));
    c.label->setObjectName(QStringLiteral("qSd_%1").arg(p));
    theme::setFontRole(c.label, theme::Font::Caption);
    theme::setTextColour(c.label, theme::Colour::CaptionText);
    // The width fits the word Destination, so captions line up in both groups.
    c.label->setMinimumWidth(
        c.label->fontMetrics().horizontalAdvance(QStringLiteral("Destination")) + 4);
    c.label->setToolTip(latin1(m_ctx.catalogue.name(p)));
    c.field = new ValueField;
    c.field->setObjectName(QStringLiteral("qSp_%1").arg(p));
    c.field->reserveWidthFor(m_ctx.catalogue, p);
    const QString name = spokenCaption() + QLatin1Char(' ') + latin1(caption);
    c.field->setAccessibleName(name);
    h->addWidget(c.label);
    h->addWidget(c.field);
    const bool pressGesture = m_kind.destination.has_value();
    // In windows that have a destination, fields react to a left press instead of a click.
    if (pressGesture) {
        connect(c.field, &ValueField::pressed, this, [this, p](Qt::MouseButton b) {
            if (b == Qt::LeftButton) {
                onFieldGesture(p);
            }
        });
    } else {
        connect(c.field, &ValueField::clicked, this, [this, p] { onFieldGesture(p); });
    }
    const bool isDestination = m_kind.destination && p == m_kind.destination->parameter;
    c.field->setGestures(isDestination ? ValueField::Gesture::ClickOpensList
                                       : ValueField::Gesture::ClickCycles);
    if (isDestination) {
        c.field->setTextColour(theme::Colour::DestinationText);
        c.field->setCursor(Qt::PointingHandCursor);
        h->addStretch(1);
        // The destination row has no slider; its Controls keeps a null slider, which setSlider and
        // restoreCompare check for.
        return row;
    }
    c.slider = new QSlider(Qt::Horizontal);
    c.slider->setObjectName(QStringLiteral("qSv_%1").arg(p));
    // The slider range comes from the catalogue, and QSlider clamps values to it.
    c.slider->setRange(m_ctx.catalogue.minimum(p), m_ctx.catalogue.maximum(p));
    c.slider->setMinimumWidth(std::max(kSliderMinimumWidth, theme::metrics().sliderMinimumLength));
    c.slider->setAccessibleName(name);
    c.slider->setFocusPolicy(Qt::StrongFocus);
    accessibility::setKeyboardSteps(c.slider);
    accessibility::setSliderValueText(c.slider, [this, p](int v) {
        const auto text = m_ctx.catalogue.textOfValue(p, v);
        // Screen readers hear the catalogue's text for a value, or the bare number when it has
        // none.
        return text ? latin1(*text) : QString::number(v);
    });
    theme::makePlayable(c.slider);
    // The filter lets a release on this slider redraw the Program editor's thumbnail.
    c.slider->installEventFilter(this);
    connect(c.slider, &QSlider::valueChanged, this, [this, p](int v) { onSliderChanged(p, v); });
    h->addWidget(c.slider, 1);
    return row;
}

// --- values -------------------------------------------------------------------------------

int EnvelopeEditorWindow::storedValue(int p) const {
    const auto part = static_cast<std::size_t>(m_ctx.data.state.currentPart);
    // This reads the edit buffer of the current part, not the sliders, so it can differ from what
    // a slider shows.
    return m_ctx.data.editBuffers[part][static_cast<std::size_t>(p)];
}

EnvelopeValues EnvelopeEditorWindow::sliderValues() const {
    // at() requires all four stage parameters to have rows with sliders, which build creates.
    const auto value = [this](int p) { return m_controls.at(p).slider->value(); };
    return {value(m_kind.attack), value(m_kind.decay()), value(m_kind.sustain()),
            value(m_kind.release())};
}

void EnvelopeEditorWindow::setSlider(int p, int v) {
    if (QSlider* s = m_controls.at(p).slider) {
        // QSlider emits valueChanged only when the value really changes, so setting the current
        // value applies nothing.
        s->setValue(v); // applies through onSliderChanged unless a display-only refresh runs
    }
}

void EnvelopeEditorWindow::apply(int p, int v) {
    m_store.applyParameter(m_ctx.state().currentPart, p, v);
}

void EnvelopeEditorWindow::redraw() {
    m_drawing->setValues(sliderValues());
}

void EnvelopeEditorWindow::updateCaption() {
    QString caption = latin1(m_kind.caption);
    if (m_ctx.state().inComboMode()) {
        // In combo mode the caption gives the part number counted from 1.
        caption += QStringLiteral(" Part: %1").arg(m_ctx.state().currentPart + 1);
    }
    setWindowTitle(caption);
}

// --- gestures -----------------------------------------------------------------------------

void EnvelopeEditorWindow::onSliderChanged(int p, int v) {
    // Callers that refresh under DisplayOnlyScope call redraw themselves.
    if (m_ctx.state().displayOnly) {
        return;
    }
    redraw();
    apply(p, v);
}

void EnvelopeEditorWindow::onHandleDragged(int handle, double x, double y) {
    const EnvelopeValues before = sliderValues();
    // dragHandle computes the new times from the sliders as they stand before this step.
    const EnvelopeValues after = dragHandle(before, handle, x, y);
    // Each slider applies its own value, so the instrument follows the drag value by value.
    setSlider(m_kind.attack, after.attack);
    setSlider(m_kind.sustain(), after.sustain);
    setSlider(m_kind.decay(), after.decay);
    setSlider(m_kind.release(), after.release);
}

void EnvelopeEditorWindow::onGroupPressed(Qt::MouseButton button) {
    m_groupStart = m_groupSlider->value();
    m_groupPosition = m_groupStart;
    m_groupFrom = sliderValues();
    // With a right press, attack, decay and release all snap to the slider's current position. For
    // example, with the slider at 40, all three become 40 and each is applied.
    if (button == Qt::RightButton) {
        setSlider(m_kind.attack, m_groupStart);
        setSlider(m_kind.decay(), m_groupStart);
        setSlider(m_kind.release(), m_groupStart);
    }
}

void EnvelopeEditorWindow::onGroupChanged(int position) {
    // The position is recorded even in displayOnly mode, so the next non-drag move measures from
    // where the slider really is.
    const int previous = std::exchange(m_groupPosition, position);
    if (m_ctx.state().displayOnly) {
        return;
    }
    // A key, the wheel or a click beside the handle moves the slider without a drag: each such
    // move starts a change of its own, from the times as they are now, so edits made since
    // the last press are not undone.
    if (!m_groupSlider->isSliderDown()) {
        m_groupStart = previous;
        m_groupFrom = sliderValues();
    }
    // During a drag every step is computed from the times captured at the press, not from the
    // previous step, so the steps never compound. For example, a press at 20 and a drag to 30
    // shift from the press-time values by the whole way from 20 to 30.
    const EnvelopeValues shifted = groupTimeShift(m_groupFrom, m_groupStart, position);
    setSlider(m_kind.attack, shifted.attack);
    setSlider(m_kind.decay(), shifted.decay);
    setSlider(m_kind.release(), shifted.release);
}

void EnvelopeEditorWindow::onFieldGesture(int p) {
    if (m_kind.destination && p == m_kind.destination->parameter) {
        const ValueField* f = m_controls.at(p).field;
        // The destination list opens at the field's lower left corner in screen coordinates.
        m_menus.pickDestination(p, f->mapToGlobal(QPoint(0, f->height())));
        return;
    }
    QSlider* s = m_controls.at(p).slider;
    // The change applies through onSliderChanged. The value is read back from the slider so the
    // note reports what the slider now shows.
    s->setValue(cycledValue(s->value(), s->minimum(), s->maximum()));
    const int v = s->value();
    m_ctx.views.showFieldB(cycleNote(m_ctx.catalogue.name(p),
                                     m_ctx.catalogue.textOfValueOrNoText(p, v), v, s->minimum(),
                                     s->maximum(), "click"));
}

void EnvelopeEditorWindow::restoreCompare() {
    auto& snapshot =
        m_ctx.data.envelopeSnapshot[static_cast<std::size_t>(m_ctx.state().currentPart)];
    std::map<int, int> restored;
    // Each kept value is swapped with the stored one, so pressing the button again returns to the
    // edit. For example, attack stored at 50 with 30 kept becomes 30, and 50 is kept.
    for (int p : m_kind.snapshot) {
        auto& kept = snapshot[static_cast<std::size_t>(p)];
        restored[p] = kept;
        kept = static_cast<std::int16_t>(storedValue(p));
    }
    // Outside display-only mode: each slider that moves applies and sends its value.
    for (const auto& [p, v] : restored) {
        if (m_controls.at(p).slider != nullptr) {
            setSlider(p, v);
        } else if (storedValue(p) != v) {
            apply(p, v);
        }
    }
    redraw();
}

// --- refreshes ----------------------------------------------------------------------------

void EnvelopeEditorWindow::showParameterText(int p, const std::string& text) {
    const auto it = m_controls.find(p);
    // Parameters this window has no row for are ignored.
    if (it == m_controls.end()) {
        return;
    }
    it->second.field->setText(latin1(text));
    // A change made elsewhere (the Program editor, a knob on the instrument) must not leave
    // this window's slider and drawing behind while it is visible.
    if (QSlider* s = it->second.slider; s != nullptr && s->value() != storedValue(p)) {
        // The slider is resynced quietly, so the value that came from the store is not applied and
        // sent back.
        DisplayOnlyScope quiet(m_ctx.state());
        s->setValue(storedValue(p));
        redraw();
    }
}

void EnvelopeEditorWindow::UpdateSndMEnv() {
    // Without an open Program editor there is no thumbnail, and nothing happens.
    if (m_ctx.views.programEditor != nullptr) {
        m_ctx.views.programEditor->redrawEnvelopeThumbnail(m_kind.number);
    }
}

void EnvelopeEditorWindow::open() {
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
}

void EnvelopeEditorWindow::showStoredValues() {
    // No redraw happens here; the constructor and activate redraw afterwards.
    DisplayOnlyScope quiet(m_ctx.state());
    for (auto& [p, c] : m_controls) {
        setSlider(p, storedValue(p));
        // A value with no catalogue text leaves the field's text as it was.
        if (const auto text = m_ctx.catalogue.textOfValue(p, storedValue(p))) {
            c.field->setText(latin1(*text));
        }
    }
}

void EnvelopeEditorWindow::activate() {
    m_active = true;
    m_hasBeenShown = true;
    const auto part = static_cast<std::size_t>(m_ctx.state().currentPart);
    for (int p : m_kind.snapshot) {
        // The snapshot is the edit buffer at activation, and restoreCompare swaps against it.
        m_ctx.data.envelopeSnapshot[part][static_cast<std::size_t>(p)] =
            static_cast<std::int16_t>(storedValue(p));
    }
    updateCaption();
    showStoredValues();
    // The group slider's baseline is reset, so its first move after activation measures from the
    // values just loaded.
    m_groupStart = m_groupSlider->value();
    m_groupPosition = m_groupStart;
    m_groupFrom = sliderValues();
    redraw();
}

void EnvelopeEditorWindow::deactivate() {
    UpdateSndMEnv();
    m_active = false;
}

// --- window events ------------------------------------------------------------------------

bool EnvelopeEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_groupSlider && event->type() == QEvent::MouseButtonPress) {
        onGroupPressed(static_cast<QMouseEvent*>(event)->button());
        // Returning false lets the slider still handle the press itself.
        return false;
    }
    // The group slider is excluded from this thumbnail refresh on release.
    if (qobject_cast<QSlider*>(watched) != nullptr && watched != m_groupSlider &&
        event->type() == QEvent::MouseButtonRelease) {
        UpdateSndMEnv();
    }
    return false;
}

void EnvelopeEditorWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // m_active prevents a repeated activation change from taking a new snapshot or
        // deactivating twice.
        if (isActiveWindow() && !m_active) {
            activate();
        } else if (!isActiveWindow() && m_active) {
            deactivate();
        }
    }
    QWidget::changeEvent(event);
}

void EnvelopeEditorWindow::closeEvent(QCloseEvent* event) {
    closeOrHide(*this, *event, m_active);
}

} // namespace veltrix
