#include "editors/ui/program_editor_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSlider>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

#include "app/ui/pick_menu.h"
#include "editors/envelope_kind.h"
#include "editors/program_editor_layout.h"
#include "editors/ui/close_or_hide.h"
#include "editors/ui/envelope_thumbnail.h"
#include "editors/ui/keyboard_preview.h"
#include "editors/ui/on_off_picture.h"
#include "editors/ui/step_area.h"
#include "editors/ui/step_cell.h"
#include "editors/ui/value_field.h"
#include "editors/ui/wave_picture.h"
#include "editors/value_rules.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"

namespace veltrix {

namespace {

constexpr int kOsc3Shape = 10;
constexpr int kOsc4Shape = 14;
constexpr int kEnvTrig = 54;
constexpr int kSync = 65;
constexpr int kSliderMinimumWidth = 40;
constexpr int kHiddenListOffset = -2000; // far outside the window: keys reach it, eyes do not
constexpr int kHiddenListSize = 120;
constexpr QSize kMinimumWindowSize(480, 320); // below this the page scrolls inside the window

// Which groups stand in which column, top to bottom, by caption; the wide groups share the
// band across the bottom. Sized so that everything fits 1366 x 768 without scrolling.
const std::vector<std::vector<std::string>> kColumns{
    {"", "Osc 3 and 4 Mods"},
    {"OSC 1", "OSC 2", "Low-Pass Filter"},
    {"OSC 3", "OSC 4", "LFO 1", "LFO 2"},
    {"Filter Envelope", "VCA Envelope"},
    {"Envelope 3", "LFO 3", "LFO 4"},
    {"Modulation", "Delay"},
};
const std::vector<std::string> kBottomBand{"Controls", "External Input", "Sequencer"};

QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

const LayoutGroup* groupByCaption(const std::string& caption) {
    for (const auto& g : programEditorGroups()) {
        if (g.caption == caption) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace

ProgramEditorWindow::ProgramEditorWindow(EditorContext& context, ProgramStore& store,
                                         KeyboardPlayerCallbacks keys, PickMenuHolder& menus,
                                         QWidget* parent)
    : QWidget(parent), m_ctx(context), m_store(store), m_menus(menus) {
    setObjectName(QStringLiteral("SndM"));
    m_preview = new KeyboardPreview(std::move(keys), this);
    buildWindow();
    m_preview->watch(this);
    showName(m_store.currentName()); // the name the store kept while no editor existed
    m_ctx.views.programEditor = this;
    refreshFromStore();
}

ProgramEditorWindow::~ProgramEditorWindow() {
    if (m_ctx.views.programEditor == this) {
        m_ctx.views.programEditor = nullptr;
    }
}

// --- building ---------------------------------------------------------------------------

void ProgramEditorWindow::buildWindow() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    m_content = new QWidget;
    auto* page = new QVBoxLayout(m_content);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);

    // Slot label and name panel.
    auto* header = new QHBoxLayout;
    m_slotLabel = new QLabel(QStringLiteral("A001"));
    m_slotLabel->setObjectName(QStringLiteral("CurSndN"));
    m_slotLabel->setToolTip(QStringLiteral("Bank and slot of the Program"));
    QFont big = m_slotLabel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    m_slotLabel->setFont(big);
    m_namePanel = new QLabel;
    m_namePanel->setObjectName(QStringLiteral("CurSndT"));
    m_namePanel->setFont(big);
    m_namePanel->setFrameShape(QFrame::StyledPanel);
    m_namePanel->setToolTip(QStringLiteral("Click to rename"));
    m_namePanel->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QString(17, 'W')));
    m_namePanel->setCursor(Qt::IBeamCursor);
    m_namePanel->installEventFilter(this);
    header->addWidget(m_slotLabel);
    header->addSpacing(8);
    header->addWidget(m_namePanel);
    header->addStretch(1);
    page->addLayout(header);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(4);
    for (const auto& column : kColumns) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(4);
        for (const auto& caption : column) {
            if (const LayoutGroup* g = groupByCaption(caption)) {
                stack->addWidget(buildGroup(*g));
            }
        }
        stack->addStretch(1);
        columns->addLayout(stack, 1);
    }
    page->addLayout(columns);
    auto* band = new QHBoxLayout;
    band->setSpacing(6);
    for (const auto& caption : kBottomBand) {
        if (const LayoutGroup* g = groupByCaption(caption)) {
            band->addWidget(buildGroup(*g), g->stepCells ? 1 : 0);
        }
    }
    page->addLayout(band);
    page->addStretch(1);
    scroll->setWidget(m_content);

    // Inline boxes live on the page so that they scroll with the field they cover.
    m_valueBox = new QLineEdit(m_content);
    m_valueBox->setObjectName(QStringLiteral("ValText"));
    m_valueBox->setMaxLength(kValueEntryLength);
    m_valueBox->setAlignment(Qt::AlignCenter);
    m_valueBox->hide();
    m_valueBox->installEventFilter(this);
    connect(m_valueBox, &QLineEdit::textEdited, this, &ProgramEditorWindow::onTyped);
    connect(m_valueBox, &QLineEdit::returnPressed, this, &ProgramEditorWindow::closeValueEntry);

    m_nameBox = new QLineEdit(m_content);
    m_nameBox->setObjectName(QStringLiteral("RenPText"));
    m_nameBox->setMaxLength(kNameLength);
    m_nameBox->setFont(big);
    m_nameBox->hide();
    m_nameBox->installEventFilter(this);
    connect(m_nameBox, &QLineEdit::textEdited, this, &ProgramEditorWindow::onNameEdited);
    connect(m_nameBox, &QLineEdit::returnPressed, this, &ProgramEditorWindow::closeNameBox);

    // The keyboard target for stepping a value; it never needs to be seen.
    m_hiddenList = new QListWidget(this);
    m_hiddenList->setObjectName(QStringLiteral("Comb"));
    m_hiddenList->setGeometry(kHiddenListOffset, kHiddenListOffset, kHiddenListSize,
                              kHiddenListSize);
    m_hiddenList->setFocusPolicy(Qt::ClickFocus);
    connect(m_hiddenList, &QListWidget::currentRowChanged, this,
            &ProgramEditorWindow::onListPosition);

    setMinimumSize(kMinimumWindowSize);
}

QGroupBox* ProgramEditorWindow::buildGroup(const LayoutGroup& group) {
    auto* box = new QGroupBox(latin1(group.caption));
    if (!group.caption.empty()) {
        box->setObjectName(QStringLiteral("grp_") + latin1(group.caption).remove(' '));
    }
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(4, 2, 4, 4);
    outer->setSpacing(2);
    if (group.analog) {
        auto* analog = new QLabel(QStringLiteral("Analog"));
        QFont f = analog->font();
        f.setItalic(true);
        analog->setFont(f);
        analog->setAlignment(Qt::AlignRight);
        outer->addWidget(analog);
    }
    if (group.stepCells) {
        // The four destinations two by two, and under them the step cells across the whole
        // group, wide enough to read.
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
        int i = 0;
        for (const auto& fields : group.columns.front()) {
            const int p = fields.front().parameter;
            buildControls(p, fields.front().caption);
            const Controls& c = m_controls[static_cast<std::size_t>(p)];
            grid->addWidget(c.label, i / 2, (i % 2) * 3);
            grid->addWidget(c.field, i / 2, (i % 2) * 3 + 1, Qt::AlignLeft);
            ++i;
        }
        grid->setColumnMinimumWidth(2, 12);
        grid->setColumnStretch(5, 1);
        outer->addLayout(grid);
        m_steps = new StepArea;
        connect(m_steps, &StepArea::cellClicked, this, [this](int) {
            if (m_openers.sequencer) {
                m_openers.sequencer();
            }
        });
        outer->addWidget(m_steps, 1);
        return box;
    }
    // Groups made of several sections (the modulation slots) stack them, each with its number
    // at the left, so that the group fits one column.
    auto* columns = new QVBoxLayout;
    columns->setSpacing(6);
    for (std::size_t c = 0; c < group.columns.size(); ++c) {
        auto* section = new QHBoxLayout;
        if (c < group.columnCaptions.size()) {
            auto* number = new QLabel(latin1(group.columnCaptions[c]));
            QFont f = number->font();
            f.setBold(true);
            number->setFont(f);
            number->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            section->addWidget(number);
        }
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
        int row = 0;
        for (const auto& fields : group.columns[c]) {
            row += addRows(grid, row, fields);
        }
        grid->setColumnStretch(2, 1);
        section->addLayout(grid, 1);
        columns->addLayout(section);
    }
    outer->addLayout(columns);
    outer->addStretch(1); // rows stay together at the top of a group taller than they need
    if (group.envelope != 0) {
        auto* thumb = new EnvelopeThumbnail;
        const int n = group.envelope;
        thumb->setObjectName(QStringLiteral("envThumb_%1").arg(n));
        thumb->setToolTip(latin1(envelopeKind(n).thumbnailTip));
        thumb->setWhatsThis(QStringLiteral("Click to edit"));
        connect(thumb, &EnvelopeThumbnail::clicked, this, [this, n] {
            if (m_openers.envelopeEditor) {
                m_openers.envelopeEditor(n);
            }
        });
        m_thumbnails[static_cast<std::size_t>(n - 1)] = thumb;
        outer->addWidget(thumb);
        box->setProperty("envelope", n);
        box->installEventFilter(this); // its caption opens the editor too
    }
    return box;
}

int ProgramEditorWindow::addRows(QGridLayout* grid, int row,
                                 const std::vector<LayoutField>& fields) {
    // A captioned field starts a grid row of its own (caption, value, slider), which keeps the
    // columns narrow; a field without caption is an amount's destination and joins its row.
    int used = 0;
    for (const LayoutField& field : fields) {
        buildControls(field.parameter, field.caption);
        Controls& c = m_controls[static_cast<std::size_t>(field.parameter)];
        if (c.label == nullptr && used > 0) {
            grid->addWidget(c.field, row + used - 1, 3, Qt::AlignLeft);
            continue;
        }
        const int r = row + used++;
        grid->addWidget(c.label, r, 0);
        QWidget* value = c.onOff != nullptr ? static_cast<QWidget*>(c.onOff) : c.field;
        if (c.slider == nullptr) {
            grid->addWidget(value, r, 1, 1, 2, Qt::AlignLeft);
            continue;
        }
        grid->addWidget(value, r, 1, Qt::AlignLeft);
        if (c.wave != nullptr) {
            auto* pair = new QHBoxLayout;
            pair->setSpacing(4);
            pair->addWidget(c.slider, 1);
            pair->addWidget(c.wave);
            grid->addLayout(pair, r, 2);
        } else {
            grid->addWidget(c.slider, r, 2);
        }
    }
    return used;
}

void ProgramEditorWindow::buildControls(int p, const std::string& caption) {
    Controls& c = m_controls[static_cast<std::size_t>(p)];
    const ParameterKind kind = parameterKind(p);
    // A destination that shares its amount's row has no caption of its own.
    if (!caption.empty()) {
        c.label = new QLabel(latin1(caption));
        c.label->setObjectName(QStringLiteral("qSd_%1").arg(p));
        c.label->setToolTip(p == kEnvTrig ? QStringLiteral("Env Trigger Sel")
                                          : latin1(m_ctx.catalogue.name(p)));
    }
    if (kind == ParameterKind::OnOff) {
        c.onOff = new OnOffPicture;
        c.onOff->setObjectName(QStringLiteral("qSo_%1").arg(p));
        c.onOff->setToolTip(p == kSync ? QStringLiteral("Sync Osc 2->1")
                                       : QStringLiteral("ON/OFF"));
        connect(c.onOff, &OnOffPicture::clicked, this,
                [this, p] { apply(p, currentValue(p) != 0 ? 0 : 1); });
        return;
    }
    c.field = new ValueField;
    c.field->setObjectName(QStringLiteral("qSp_%1").arg(p));
    c.field->reserveWidthFor(m_ctx.catalogue, p);
    connect(c.field, &ValueField::pressed, this,
            [this, p](Qt::MouseButton b) { onFieldPressed(p, b); });
    connect(c.field, &ValueField::clicked, this, [this, p] { onFieldClicked(p); });
    connect(c.field, &ValueField::doubleClicked, this, [this, p] { onFieldDoubleClicked(p); });
    if (!hasSlider(kind)) {
        c.field->setCursor(Qt::PointingHandCursor);
        return;
    }
    c.slider = new QSlider(Qt::Horizontal);
    c.slider->setObjectName(QStringLiteral("qSv_%1").arg(p));
    c.slider->setRange(m_ctx.catalogue.minimum(p), m_ctx.catalogue.maximum(p));
    c.slider->setMinimumWidth(kSliderMinimumWidth);
    c.slider->setFocusPolicy(Qt::StrongFocus);
    c.slider->installEventFilter(this);
    c.slider->setProperty("parameter", p);
    connect(c.slider, &QSlider::valueChanged, this, [this, p](int v) { onSliderChanged(p, v); });
    if (kind == ParameterKind::Shape) {
        c.wave = new WavePicture;
        c.wave->setObjectName(QStringLiteral("qSw_%1").arg(p));
        const int oscillator = p == kOsc3Shape ? 3 : 4;
        c.wave->setToolTip(QStringLiteral("Click to edit the Wave Shape"));
        connect(c.wave, &WavePicture::clicked, this, [this, oscillator] {
            if (m_openers.waveEditor) {
                m_openers.waveEditor(oscillator);
            }
        });
    }
}

// --- refreshes the store calls ----------------------------------------------------------

void ProgramEditorWindow::refreshParameter(int p, int v, bool) {
    if (p < 0 || p >= kProgramParameterCount) {
        return;
    }
    Controls& c = m_controls[static_cast<std::size_t>(p)];
    if (c.field != nullptr) {
        if (const auto text = m_ctx.catalogue.textOfValue(p, v)) {
            c.field->setText(latin1(*text));
        }
    }
    // The slider follows every stored value, not only received ones: an edit made in another
    // window (an envelope editor, a picker) must not leave this slider showing an old value.
    moveSliderQuietly(p, v);
    if (c.onOff != nullptr) {
        c.onOff->setOn(v != 0);
    }
    if (c.wave != nullptr) {
        c.wave->setWave(v >= 0 && v < kWaveThumbnailCount
                            ? &m_ctx.data.waveThumbnails[static_cast<std::size_t>(v)]
                            : nullptr);
    }
    if (const int env = thumbnailOfParameter(p); env != 0) {
        redrawEnvelopeThumbnail(env);
    }
}

void ProgramEditorWindow::refreshStep(int step, int value) {
    if (step < 0 || step >= kStepCount) {
        return;
    }
    StepCell* cell = m_steps->cell(step);
    const auto text = m_ctx.catalogue.textOfValue(kFirstStepParameter + step, value);
    cell->setStep(value, text ? latin1(*text) : cell->caption());
}

void ProgramEditorWindow::showSlotAndName(const std::string& slotText, const std::string& name) {
    m_slotLabel->setText(latin1(slotText));
    showName(name);
}

void ProgramEditorWindow::showName(const std::string& name) {
    m_namePanel->setText(latin1(name.substr(0, kNameLength)));
}

std::string ProgramEditorWindow::currentName() const {
    return padName(m_namePanel->text().toLatin1().toStdString());
}

void ProgramEditorWindow::redrawEnvelopeThumbnail(int envelope) {
    if (envelope < 1 || envelope > kEnvelopeKindCount) {
        return;
    }
    const EnvelopeKind& k = envelopeKind(envelope);
    m_thumbnails[static_cast<std::size_t>(envelope - 1)]->setValues(
        {currentValue(k.attack), currentValue(k.decay()), currentValue(k.sustain()),
         currentValue(k.release())});
}

void ProgramEditorWindow::placeSongPointer(int step) {
    m_steps->placeSongPointer(step);
}

void ProgramEditorWindow::setSongPointerVisible(bool visible) {
    m_steps->setSongPointerVisible(visible);
}

void ProgramEditorWindow::updateModelRanges() {
    for (int p : kLfoAmountParameters) {
        QSlider* s = m_controls[static_cast<std::size_t>(p)].slider;
        DisplayOnlyScope quiet(m_ctx.state());
        s->setMaximum(m_ctx.catalogue.maximum(p));
    }
}

void ProgramEditorWindow::refreshFromStore() {
    DisplayOnlyScope quiet(m_ctx.state());
    for (int p = 0; p < kProgramParameterCount; ++p) {
        refreshParameter(p, currentValue(p), true);
    }
    for (int s = 0; s < kStepCount; ++s) {
        refreshStep(s, currentValue(kFirstStepParameter + s));
    }
    for (int n = 1; n <= kEnvelopeKindCount; ++n) {
        redrawEnvelopeThumbnail(n);
    }
}

// --- user edits ---------------------------------------------------------------------------

int ProgramEditorWindow::currentValue(int cell) const {
    const EditorState& st = m_ctx.data.state;
    return m_ctx.data
        .editBuffers[static_cast<std::size_t>(st.currentPart)][static_cast<std::size_t>(cell)];
}

void ProgramEditorWindow::apply(int p, int v) {
    m_store.applyParameter(m_ctx.state().currentPart, p, v);
}

void ProgramEditorWindow::moveSliderQuietly(int p, int v) {
    QSlider* s = m_controls[static_cast<std::size_t>(p)].slider;
    if (s != nullptr && s->value() != v) {
        DisplayOnlyScope quiet(m_ctx.state());
        s->setValue(v);
    }
}

void ProgramEditorWindow::onSliderChanged(int p, int v) {
    if (m_ctx.state().displayOnly) {
        return;
    }
    // Qt reports a value only when it changes, so a drag back and forth over one value
    // applies it once per change and never for a repeated notification.
    apply(p, v);
}

void ProgramEditorWindow::onFieldPressed(int p, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        closeNameBox();
        {
            DisplayOnlyScope quiet(m_ctx.state());
            m_listParameter = p;
            m_hiddenList->clear();
            if (const auto texts = m_ctx.catalogue.valueTexts(p)) {
                for (const auto& t : *texts) {
                    m_hiddenList->addItem(latin1(t));
                }
            }
            m_hiddenList->setCurrentRow(currentValue(p));
        }
        m_hiddenList->setFocus(Qt::MouseFocusReason);
        select(p);
    } else if (button == Qt::RightButton && parameterKind(p) == ParameterKind::Slider) {
        select(p);
        openValueEntry(p);
    }
}

void ProgramEditorWindow::onFieldClicked(int p) {
    const ParameterKind kind = parameterKind(p);
    if (kind == ParameterKind::Slider) {
        return;
    }
    closeValueEntry();
    const QWidget* field = m_controls[static_cast<std::size_t>(p)].field;
    const QPoint at = field->mapToGlobal(QPoint(0, field->height()));
    switch (kind) {
    case ParameterKind::Shape:
        if (m_openers.waveEditor) {
            m_openers.waveEditor(p == kOsc3Shape ? 3 : 4);
        }
        break;
    case ParameterKind::Destination:
    case ParameterKind::SequencerDestination:
        m_menus.pickDestination(p, at);
        break;
    case ParameterKind::List:
        m_menus.pickValue(p, at);
        break;
    default:
        break;
    }
}

void ProgramEditorWindow::onFieldDoubleClicked(int p) {
    const ParameterKind kind = parameterKind(p);
    if (kind != ParameterKind::Slider) {
        onFieldClicked(p);
        return;
    }
    QSlider* s = m_controls[static_cast<std::size_t>(p)].slider;
    s->setValue(cycledValue(s->value(), s->minimum(), s->maximum()));
}

void ProgramEditorWindow::onListPosition(int row) {
    if (m_ctx.state().displayOnly || m_listParameter < 0) {
        return;
    }
    const int p = m_listParameter;
    const auto v = steppedValue(row, m_ctx.catalogue.minimum(p), m_ctx.catalogue.maximum(p));
    if (!v) {
        return;
    }
    apply(p, *v);
    moveSliderQuietly(p, *v);
}

void ProgramEditorWindow::onTyped(const QString& text) {
    if (m_typing < 0) {
        return;
    }
    const int p = m_typing;
    const int v =
        typedValue(text.toStdString(), m_ctx.catalogue.minimum(p), m_ctx.catalogue.maximum(p));
    apply(p, v);
    moveSliderQuietly(p, v);
}

void ProgramEditorWindow::onNameEdited(const QString& text) {
    m_namePanel->setText(latin1(padName(text.toLatin1().toStdString())));
}

void ProgramEditorWindow::select(int p) {
    if (m_selected >= 0) {
        if (ValueField* old = m_controls[static_cast<std::size_t>(m_selected)].field) {
            old->setSelected(false);
        }
    }
    closeValueEntry();
    m_selected = p;
    if (ValueField* f = m_controls[static_cast<std::size_t>(p)].field) {
        f->setSelected(true);
    }
}

void ProgramEditorWindow::openValueEntry(int p) {
    ValueField* field = m_controls[static_cast<std::size_t>(p)].field;
    m_typing = p;
    m_valueBox->setGeometry(QRect(field->mapTo(m_content, QPoint(0, 0)), field->size()));
    m_valueBox->setText(QString::number(currentValue(p)));
    m_valueBox->show();
    m_valueBox->raise();
    m_valueBox->setFocus(Qt::MouseFocusReason);
    m_valueBox->selectAll(); // typing replaces the shown number
    m_preview->setEnabled(false);
}

void ProgramEditorWindow::closeValueEntry() {
    if (m_closingBox || !m_valueBox->isVisible()) {
        m_typing = -1;
        return;
    }
    m_closingBox = true;
    m_typing = -1;
    m_valueBox->hide();
    m_preview->setEnabled(true);
    m_closingBox = false;
}

void ProgramEditorWindow::openNameBox() {
    closeValueEntry();
    QString name = m_namePanel->text();
    while (name.endsWith(QLatin1Char(' '))) {
        name.chop(1);
    }
    m_nameBox->setGeometry(QRect(m_namePanel->mapTo(m_content, QPoint(0, 0)), m_namePanel->size()));
    m_nameBox->setText(name);
    m_nameBox->show();
    m_nameBox->raise();
    m_nameBox->setFocus(Qt::MouseFocusReason);
    m_preview->setEnabled(false);
}

void ProgramEditorWindow::closeNameBox() {
    if (m_closingBox || !m_nameBox->isVisible()) {
        return;
    }
    m_closingBox = true;
    m_nameBox->hide();
    m_preview->setEnabled(true);
    m_closingBox = false;
}

// --- window events ------------------------------------------------------------------------

bool ProgramEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (auto* slider = qobject_cast<QSlider*>(watched)) {
        if (type == QEvent::MouseButtonPress || type == QEvent::FocusIn) {
            closeNameBox();
            select(slider->property("parameter").toInt());
        }
        return false;
    }
    if (watched == m_valueBox && type == QEvent::FocusOut) {
        closeValueEntry();
        return false;
    }
    if (watched == m_nameBox && type == QEvent::FocusOut) {
        closeNameBox();
        return false;
    }
    if (watched == m_namePanel && type == QEvent::MouseButtonRelease) {
        openNameBox();
        return true;
    }
    if (auto* box = qobject_cast<QGroupBox*>(watched);
        box != nullptr && type == QEvent::MouseButtonRelease) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (title.contains(mouse->position().toPoint()) && m_openers.envelopeEditor) {
            m_openers.envelopeEditor(box->property("envelope").toInt());
            return true;
        }
    }
    return false;
}

void ProgramEditorWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        setActive(isActiveWindow());
    }
    QWidget::changeEvent(event);
}

void ProgramEditorWindow::setActive(bool active) {
    m_active = active;
    if (!active) {
        closeNameBox();
        closeValueEntry();
    }
}

void ProgramEditorWindow::closeEvent(QCloseEvent* event) {
    closeOrHide(*this, *event, m_active);
}

} // namespace veltrix
