/*
 * Builds the Sequencer Functions panel and hands each user action to the SequencerFunctions object
 * it owns, which works on the sequencer's step sliders and keeps the row, the range, the scale and
 * the undo state. The window only mirrors that state: showRange, showScaleNote and updateUndo read
 * it back after each action. open() activates a row and must come before use. Closing calls
 * close() on the functions and hides the window, so it is ready to open again. Enter on the two
 * lists and presses on the scale slider arrive through eventFilter.
 */
#include "editors/ui/sequencer_functions_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "app/ui/accessibility.h"
#include "app/ui/theme.h"
#include "editors/ui/value_field.h"
#include "instrument/catalogue.h"

namespace veltrix {

namespace {
// The scale slider runs 0..100 and starts in the middle.
constexpr int kScaleMaximum = 100;
constexpr int kScaleStart = 50; // room to transpose both ways
// The index of the last step. The range sliders run 0..kLastStep and show each value plus one.
constexpr int kLastStep = kStepsPerSequence - 1;
} // namespace

// Both references go straight into m_functions, which does all the work on the sliders.
SequencerFunctionsWindow::SequencerFunctionsWindow(StepSliders& sliders, RandomSource& random,
                                                   QWidget* parent)
    : QWidget(parent), m_functions(sliders, random) {
    setObjectName(QStringLiteral("SeqFun"));
    setWindowTitle(QStringLiteral("Sequencer Functions"));
    build();
}

void SequencerFunctionsWindow::build() {
    const theme::Metrics m = theme::metrics();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(m.groupMargin, m.groupMargin, m.groupMargin, m.groupMargin);
    outer->setSpacing(m.groupSpacing);
    auto* panel = new QGroupBox(QString());
    theme::setSection(panel, theme::Section::Sequencer);
    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(m.columnSpacing * 2);

    // The sequence the functions work on.
    auto* rows = new QHBoxLayout;
    // A QButtonGroup is exclusive by default, so checking one row's button unchecks the one before
    // it.
    auto* rowGroup = new QButtonGroup(this);
    for (int r = 0; r < kSequenceCount; ++r) {
        auto* b = new QPushButton(QStringLiteral("Seq %1").arg(r + 1));
        b->setObjectName(QStringLiteral("SeqRow_%1").arg(r));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAccessibleName(QStringLiteral("Sequence %1").arg(r + 1));
        rowGroup->addButton(b, r);
        rows->addWidget(b);
        m_rowButtons[static_cast<std::size_t>(r)] = b;
        // This is connected to clicked, not toggled. open() checks a button with setChecked, which
        // toggles it without a click, so opening does not call selectRow a second time.
        connect(b, &QPushButton::clicked, this, [this, r] { m_functions.selectRow(r); });
        // The chosen sequence reads at a glance, in either look.
        connect(b, &QPushButton::toggled, b, [b](bool on) {
            QFont font = b->font();
            font.setBold(on);
            b->setFont(font);
        });
    }
    grid->addLayout(rows, 0, 0, 1, 3);

    // Builds a caption above a list and hands the new list back through the reference parameter,
    // which fills m_chords or m_functionList.
    auto list = [this](const QString& caption, const char* name, QListWidget*& widget) {
        auto* column = new QVBoxLayout;
        auto* label = new QLabel(caption);
        theme::setFontRole(label, theme::Font::Caption);
        widget = new QListWidget;
        widget->setObjectName(QString::fromLatin1(name));
        // "Chords:" reads as "Chords"; Enter applies the current row as a click does.
        widget->setAccessibleName(caption.chopped(caption.endsWith(QLatin1Char(':')) ? 1 : 0));
        widget->setAccessibleDescription(
            QStringLiteral("A click or Enter applies it to the chosen sequence"));
        // The filter lets eventFilter turn Enter into a click.
        widget->installEventFilter(this);
        column->addWidget(label);
        column->addWidget(widget, 1);
        return column;
    };
    grid->addLayout(list(QStringLiteral("Chords:"), "Chords", m_chords), 1, 0);
    // Items are added in the order of chords(), so a clicked item's row is the index that
    // applyChord expects.
    for (const Chord& c : chords()) {
        m_chords->addItem(
            QString::fromLatin1(c.name.data(), static_cast<qsizetype>(c.name.size())));
    }
    connect(m_chords, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Every change can add an undo step, so the Undo button is checked again right after.
        m_functions.applyChord(m_chords->row(item));
        updateUndo();
    });
    grid->addLayout(list(QStringLiteral("Functions:"), "Functions", m_functionList), 1, 1);
    // Items follow the enum order 0..kSequencerFunctionCount-1, so casting the row back gives the
    // matching function.
    for (int f = 0; f < kSequencerFunctionCount; ++f) {
        const std::string_view name = functionName(static_cast<SequencerFunction>(f));
        m_functionList->addItem(
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    connect(m_functionList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_functions.applyFunction(static_cast<SequencerFunction>(m_functionList->row(item)));
        updateUndo();
    });

    // Relative scale: a vertical slider and the note of the range's first step.
    auto* scale = new QVBoxLayout;
    m_scaleField = new ValueField;
    m_scaleField->setObjectName(QStringLiteral("ScaleNote"));
    m_scaleField->setGestures(ValueField::Gesture::SliderBeside);
    m_scaleField->setMinimumWidth(m.sliderThickness * 3);
    m_scale = new QSlider(Qt::Vertical);
    m_scale->setObjectName(QStringLiteral("RelativeScale"));
    m_scale->setToolTip(QStringLiteral("Relative Scale"));
    m_scale->setAccessibleName(QStringLiteral("Relative Scale"));
    m_scale->setFocusPolicy(Qt::StrongFocus);
    m_scaleField->setAccessibleName(QStringLiteral("Scale note"));
    m_scale->setRange(0, kScaleMaximum);
    m_scale->setValue(kScaleStart);
    m_scale->setMinimumHeight(m.sliderMinimumLength);
    theme::makePlayable(m_scale);
    m_scale->installEventFilter(this);
    // moveScale returns a note only when the move yields one, and only then is the note field
    // updated.
    connect(m_scale, &QSlider::valueChanged, this, [this](int position) {
        if (const auto note = m_functions.moveScale(position)) {
            showScaleNote(*note);
        }
    });
    // Release ends the scale gesture. Its start is recorded by eventFilter on press, key or wheel.
    connect(m_scale, &QSlider::sliderReleased, this, [this] { m_functions.releaseScale(); });
    auto* scaleCaption = new QLabel(QStringLiteral("Scale"));
    theme::setFontRole(scaleCaption, theme::Font::Caption);
    scale->addWidget(scaleCaption, 0, Qt::AlignHCenter);
    scale->addWidget(m_scaleField, 0, Qt::AlignHCenter);
    scale->addWidget(m_scale, 1, Qt::AlignHCenter);
    grid->addLayout(scale, 1, 2);

    auto* ranges = new QGridLayout;
    ranges->setColumnStretch(2, 1);
    // Builds one labelled range row (caption, value field, slider) and hands the slider and field
    // back through the reference parameters.
    auto range = [this, &m, ranges](int row, const QString& caption, const char* name,
                                    QSlider*& slider, ValueField*& field) {
        auto* label = new QLabel(caption);
        theme::setFontRole(label, theme::Font::Caption);
        slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QString::fromLatin1(name));
        // The range is zero-based, from the first step to kLastStep.
        slider->setRange(0, kLastStep);
        slider->setMinimumWidth(m.sliderMinimumLength);
        slider->setAccessibleName(caption);
        slider->setFocusPolicy(Qt::StrongFocus);
        // Steps count from 1 on the screen.
        accessibility::setSliderValueText(slider, [](int v) { return QString::number(v + 1); });
        theme::makePlayable(slider);
        field = new ValueField;
        field->setObjectName(QString::fromLatin1(name) + QStringLiteral("Value"));
        field->setGestures(ValueField::Gesture::SliderBeside);
        field->setAccessibleName(caption);
        field->setMinimumWidth(m.sliderThickness * 2);
        ranges->addWidget(label, row, 0);
        ranges->addWidget(field, row, 1);
        ranges->addWidget(slider, row, 2);
    };
    range(0, QStringLiteral("From Step"), "FromStep", m_from, m_fromField);
    range(1, QStringLiteral("To Step"), "ToStep", m_to, m_toField);
    grid->addLayout(ranges, 2, 0, 1, 3);
    // The functions may correct the new From, for instance to keep it below To. showRange then
    // writes back what they keep.
    connect(m_from, &QSlider::valueChanged, this, [this](int v) {
        m_functions.setFrom(v);
        showRange();
    });
    connect(m_to, &QSlider::valueChanged, this, [this](int v) {
        m_functions.setTo(v);
        showRange();
    });
    outer->addWidget(panel, 1);

    auto* buttons = new QHBoxLayout;
    m_undo = new QPushButton(QStringLiteral("Undo"));
    m_undo->setObjectName(QStringLiteral("Undo"));
    // Undo can empty the stack, so the button's enabled state is read again.
    connect(m_undo, &QPushButton::clicked, this, [this] {
        m_functions.undo();
        updateUndo();
    });
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OK"));
    // OK closes through closeEvent, which hides the window instead of destroying it.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(m_undo);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    outer->addLayout(buttons);
    // Sets the starting state of the Undo button.
    updateUndo();
}

// The button to check is read back from m_functions after activate, so the check follows the row
// the functions actually hold.
void SequencerFunctionsWindow::open(int row) {
    m_functions.activate(row);
    m_rowButtons[static_cast<std::size_t>(m_functions.row())]->setChecked(true);
    showRange();
    showScaleNote(m_functions.scaleNote());
    updateUndo();
}

void SequencerFunctionsWindow::showRange() {
    // The functions have kept From below To; the sliders only follow.
    const QSignalBlocker fromQuiet(m_from);
    // The blockers keep these setValue calls from reaching setFrom and setTo again, which would
    // loop through showRange.
    const QSignalBlocker toQuiet(m_to);
    m_from->setValue(m_functions.from());
    m_to->setValue(m_functions.to());
    // The fields are 1-based, so a slider at 0 shows "1".
    m_fromField->setText(QString::number(m_functions.from() + 1));
    m_toField->setText(QString::number(m_functions.to() + 1));
}

void SequencerFunctionsWindow::showScaleNote(int note) {
    m_scaleField->setText(QString::fromLatin1(Catalogue::noteName(note).c_str()));
}

void SequencerFunctionsWindow::updateUndo() {
    m_undo->setEnabled(m_functions.canUndo());
}

bool SequencerFunctionsWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Enter with a current item emits itemClicked, so the lambdas connected in build() apply the
    // chord or function as a mouse click would. The key is then consumed. Other keys, and Enter
    // with no current item, pass on to the list.
    if ((watched == m_chords || watched == m_functionList) && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* list = static_cast<QListWidget*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list->currentItem() != nullptr) {
            emit list->itemClicked(list->currentItem());
            return true;
        }
        return false;
    }
    // A press, key or wheel notch on the scale slider records its position as the gesture's start
    // before the slider moves. The event is not consumed, so the slider still handles it.
    if (watched == m_scale &&
        (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel)) {
        m_functions.pressScale(m_scale->value());
    }
    return false;
}

void SequencerFunctionsWindow::closeEvent(QCloseEvent* event) {
    // Row and range stay for the next opening; the undo stack and the range marks go.
    m_functions.close();
    updateUndo();
    // Ignoring the close keeps the widget alive, and hide() takes it off the screen.
    event->ignore();
    hide();
}

} // namespace veltrix
