/*
 * Builds the Main Settings window from three groups: Program and Combo, each with a slot slider,
 * its value field and numbered bank buttons, and a settings group of sliders, check boxes and
 * choice fields. Each control is kept in a map under its Main Settings index. User input goes
 * through apply to the store by that index, and the store shows values back through the
 * MainSettingsView setters under the same index. Programmatic slider moves run inside a
 * DisplayOnlyScope on the editor state, which the slider handlers check so that those moves are
 * not applied again. The window registers itself in the context's views when built and clears that
 * entry on destruction only if it still points here.
 */
#include "editors/ui/main_settings_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/ui/theme.h"
#include "editors/ui/close_or_hide.h"
#include "editors/ui/value_field.h"
#include "instrument/editor_context.h"
#include "instrument/main_settings_store.h"

namespace veltrix {

namespace {

using namespace mainsetting;

constexpr int kTransposeRange = 72;
constexpr int kTempoMinimum = 20;
constexpr int kTempoMaximum = 250;
constexpr int kInputGainRange = 8;
constexpr int kFineTuneRange = 100;
constexpr int kVolumeRange = 100;
constexpr int kChannelRange = 16;
constexpr int kVisiblePolyChainItems = 2; // the third exists but is not offered

// Uses the string's own size rather than stopping at a nul, and maps each byte to one character.
QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Object names are the name, an underscore and the index: indexed("qSv", 7) gives "qSv_7".
QString indexed(const char* name, int index) {
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

struct ChoiceList {
    const std::string_view* items;
    int count;
};

// Any index other than the three named cases gets the receive/transmit captions, which is what the
// MIDI Receive and MIDI Transmit fields rely on.
ChoiceList choicesOf(int index) {
    switch (index) {
    case kClockDivide:
        return {kClockDivideCaptions.data(), static_cast<int>(kClockDivideCaptions.size())};
    case kMidiClockSelect:
        return {kMidiClockCaptions.data(), static_cast<int>(kMidiClockCaptions.size())};
    case kPolyChain:
        return {kPolyChainCaptions.data(), static_cast<int>(kPolyChainCaptions.size())};
    default:
        return {kMidiReceiveTransmitCaptions.data(),
                static_cast<int>(kMidiReceiveTransmitCaptions.size())};
    }
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    theme::setFontRole(l, theme::Font::Caption);
    return l;
}

} // namespace

MainSettingsWindow::MainSettingsWindow(EditorContext& context, MainSettingsStore& store,
                                       QWidget* parent)
    : QWidget(parent), m_ctx(context), m_store(store) {
    setObjectName(QStringLiteral("Glb"));
    setWindowTitle(QStringLiteral("Main Settings"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildBankGroup(QStringLiteral(" Program"), "grpProgram",
                                  QStringLiteral("Program "), kProgramSlot, kProgramBank, "PrgBank",
                                  m_programBanks),
                   1);
    // Kept so showModelRows can enable or disable the whole Combo group by model.
    m_comboGroup = buildBankGroup(QStringLiteral(" Combi"), "grpCombi", QStringLiteral("Combo"),
                                  kComboSlot, kComboBank, "CmbBank", m_comboBanks);
    top->addWidget(m_comboGroup, 1);
    column->addLayout(top);
    column->addWidget(buildSettingsGroup());
    column->addStretch(1);
    m_ctx.views.mainSettings = this;
    // The bank marks come from the editor state rather than the stored Main Settings values, which
    // is why the loop below skips both bank indices.
    markProgramBank(m_ctx.state().currentProgramBank);
    markComboBank(m_ctx.state().currentComboBank);
    showModelRows();
    // Show what the editor holds until the instrument's answer arrives. The bank selections
    // are the editor state's own and are marked above.
    const DisplayOnlyScope quiet(m_ctx.state());
    // kHidden is skipped along with the bank indices; every other index up to kMainSettingsPoly is
    // pushed through the store while display-only is set.
    for (int i = 0; i < kMainSettingsPoly; ++i) {
        if (i != kProgramBank && i != kComboBank && i != kHidden) {
            m_store.applyValue(i, m_ctx.data.mainSettings[static_cast<std::size_t>(i)]);
        }
    }
}

MainSettingsWindow::~MainSettingsWindow() {
    if (m_ctx.views.mainSettings == this) {
        m_ctx.views.mainSettings = nullptr;
    }
}

QSlider* MainSettingsWindow::addSlider(int index, int minimum, int maximum,
                                       Qt::Orientation orientation) {
    auto* s = new QSlider(orientation, this);
    s->setObjectName(indexed("qSv", index));
    s->setRange(minimum, maximum);
    {
        // The window starts at the values the editor holds, without sending them.
        const DisplayOnlyScope quiet(m_ctx.state());
        // The stored value is clamped into the slider's range before it is shown.
        s->setValue(std::clamp<int>(m_ctx.data.mainSettings[static_cast<std::size_t>(index)],
                                    minimum, maximum));
    }
    theme::makePlayable(s);
    // Qt reports a value only when it changes, so a drag applies each new value once.
    connect(s, &QSlider::valueChanged, this, [this, index](int v) {
        // Moves made by setSlider or the constructor run with displayOnly set and stop here; only
        // the user's own moves reach apply.
        if (!m_ctx.state().displayOnly) {
            apply(index, v);
        }
    });
    m_sliders[index] = s;
    return s;
}

// Each field is wide enough for the widest text it will show plus 12 pixels, e.g. "888" for a slot
// number or "250 BPM" for the tempo.
ValueField* MainSettingsWindow::addField(int index, const QString& widestText) {
    auto* f = new ValueField(this);
    f->setObjectName(indexed("qSp", index));
    f->setGestures(ValueField::Gesture::SliderBeside);
    f->setColumnWidth(QFontMetrics(f->font()).horizontalAdvance(widestText) + 12);
    m_fields[index] = f;
    return f;
}

// Builds a popup menu holding the first visibleItems captions for this index. Choosing item n
// applies n as the value, so the stored value is the caption's position in its table.
void MainSettingsWindow::addChoiceField(int index, const QString& text, int row, QGridLayout* grid,
                                        int visibleItems) {
    const ChoiceList list = choicesOf(index);
    QString widest;
    auto* menu = new QMenu(this);
    menu->setObjectName(indexed("mnuChoice", index));
    for (int n = 0; n < visibleItems; ++n) {
        const QString item =
            QString::fromLatin1(list.items[n].data(), static_cast<qsizetype>(list.items[n].size()));
        // Items are shown as captions, not as access keys.
        QAction* a = menu->addAction(QString(item).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setObjectName(indexed("mnuChoice", index) + QLatin1Char('_') + QString::number(n));
        connect(a, &QAction::triggered, this, [this, index, n] { apply(index, n); });
        // The widest caption is judged by its character count, not its drawn width, and it sizes
        // the field.
        if (item.size() > widest.size()) {
            widest = item;
        }
    }
    m_menus[index] = menu;
    QLabel* c = caption(text, this);
    ValueField* f = addField(index, widest);
    f->setCursor(Qt::PointingHandCursor);
    f->setGestures(ValueField::Gesture::ClickOpensList);
    // The accessible name is the caption without surrounding blanks or a trailing colon: "Midi
    // Receive:" would become "Midi Receive".
    QString name = text.trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    f->setAccessibleName(name);
    // The menu opens just below the field's lower left corner.
    connect(f, &ValueField::clicked, this,
            [this, f, menu] { menu->popup(f->mapToGlobal(QPoint(0, f->height()))); });
    grid->addWidget(c, row, 0);
    // The field spans the slider and value columns and stays left-aligned, so choice rows line up
    // with the slider rows around them.
    grid->addWidget(f, row, 1, 1, 2, Qt::AlignLeft);
    // Receive fills slots 0 and 1 and transmit fills slots 2 and 3 (caption, then field), which
    // showModelRows hides or shows together.
    if (index == kMidiReceive || index == kMidiTransmit) {
        const std::size_t at = index == kMidiReceive ? 0 : 2;
        m_receiveTransmitRow[at] = c;
        m_receiveTransmitRow[at + 1] = f;
    }
}

// Row 0 holds the slot slider (0 to kSlotsPerBank - 1) with its field. Row 1 holds one button per
// span entry, labelled from 1. The span writes into the caller's array, which the bank-marking
// methods colour later.
QGroupBox* MainSettingsWindow::buildBankGroup(const QString& title, const char* name,
                                              const QString& slotCaption, int slotIndex,
                                              int bankIndex, const char* buttonName,
                                              std::span<QPushButton*> buttons) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QString::fromLatin1(name));
    theme::setSection(box, theme::Section::Controls);
    auto* grid = new QGridLayout(box);
    grid->addWidget(caption(slotCaption, box), 0, 0);
    grid->addWidget(addSlider(slotIndex, 0, kSlotsPerBank - 1, Qt::Horizontal), 0, 1);
    grid->addWidget(addField(slotIndex, QStringLiteral("888")), 0, 2);
    grid->addWidget(caption(QStringLiteral("Bank"), box), 1, 0);
    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        auto* b = new QPushButton(QString::number(n), box);
        b->setObjectName(indexed(buttonName, n));
        // A fixed width fitting a two-digit label plus 20 pixels keeps every bank button the same
        // size.
        b->setFixedWidth(QFontMetrics(b->font()).horizontalAdvance(QStringLiteral("88")) + 20);
        // Buttons are numbered from 1 on screen but apply a bank value from 0: button "3" applies
        // 2.
        connect(b, &QPushButton::clicked, this, [this, bankIndex, n] { apply(bankIndex, n - 1); });
        buttons[i] = b;
        row->addWidget(b);
    }
    row->addStretch(1);
    grid->addLayout(row, 1, 1, 1, 2);
    return box;
}

QGroupBox* MainSettingsWindow::buildSettingsGroup() {
    auto* box = new QGroupBox(QStringLiteral(" Settings"), this);
    box->setObjectName(QStringLiteral("grpSettings"));
    theme::setSection(box, theme::Section::Controls);
    // The settings group is the upright volume column on the left and a three-column grid on the
    // right (caption, slider, value field) whose rows are numbered by the running row counter.
    auto* outer = new QHBoxLayout(box);

    // The master volume stands on its own, upright, as on the instrument's panel.
    auto* volume = new QVBoxLayout;
    volume->addWidget(caption(QStringLiteral(" Master Volume"), box), 0, Qt::AlignHCenter);
    QSlider* v = addSlider(kMasterVolume, 0, kVolumeRange, Qt::Vertical);
    v->setMinimumHeight(theme::metrics().sliderMinimumLength);
    volume->addWidget(v, 1, Qt::AlignHCenter);
    volume->addWidget(addField(kMasterVolume, QStringLiteral("100")), 0, Qt::AlignHCenter);
    outer->addLayout(volume);

    auto* grid = new QGridLayout;
    // Column 1 is at least one and a half minimum slider lengths, so horizontal sliders are longer
    // than the upright one.
    grid->setColumnMinimumWidth(1, theme::metrics().sliderMinimumLength * 3 / 2);
    outer->addLayout(grid, 1);
    int row = 0;
    // Both helpers place a row at the current counter and then advance it; addChoiceField is
    // passed row++ for the same effect, so the order of calls below is the order of rows.
    const auto sliderRow = [&](int index, const QString& text, int minimum, int maximum,
                               const QString& widest) {
        grid->addWidget(caption(text, box), row, 0);
        grid->addWidget(addSlider(index, minimum, maximum, Qt::Horizontal), row, 1);
        grid->addWidget(addField(index, widest), row, 2);
        ++row;
    };
    const auto checkRow = [&](int index, const QString& text) {
        auto* c = new QCheckBox(text, box);
        c->setObjectName(indexed("Check", index));
        // The initial state is set before connecting. Qt emits clicked only for user clicks, not
        // for setChecked, so later setCheckBox calls are not applied again.
        c->setChecked(m_ctx.data.mainSettings[static_cast<std::size_t>(index)] != 0);
        connect(c, &QCheckBox::clicked, this, [this, index](bool on) { apply(index, on ? 1 : 0); });
        m_checks[index] = c;
        grid->addWidget(c, row, 0, 1, 3);
        ++row;
    };
    // The widest texts only size the value fields; the slider ranges are the stored values
    // themselves.
    sliderRow(kTranspose, QStringLiteral("Transpose"), 0, kTransposeRange, QStringLiteral("-36"));
    sliderRow(kTempo, QStringLiteral("Tempo"), kTempoMinimum, kTempoMaximum,
              QStringLiteral("250 BPM"));
    addChoiceField(kClockDivide, QStringLiteral("Clock Divide"), row++, grid,
                   static_cast<int>(kClockDivideCaptions.size()));
    checkRow(kUseProgramTempo, QStringLiteral("Use Program Tempo"));
    addChoiceField(kMidiClockSelect, QStringLiteral("Midi Clock Select"), row++, grid,
                   static_cast<int>(kMidiClockCaptions.size()));
    checkRow(kLockSequence, QStringLiteral("Lock Sequence"));
    addChoiceField(kPolyChain, QStringLiteral("Poly Chain"), row++, grid, kVisiblePolyChainItems);
    sliderRow(kInputGain, QStringLiteral("Input Gain"), 0, kInputGainRange,
              QStringLiteral("24 dB"));
    sliderRow(kFineTune, QStringLiteral("Master Fine Tune"), 0, kFineTuneRange,
              QStringLiteral("-50"));
    addChoiceField(kMidiReceive, QStringLiteral("Midi Receive"), row++, grid,
                   static_cast<int>(kMidiReceiveTransmitCaptions.size()));
    addChoiceField(kMidiTransmit, QStringLiteral("Midi Transmit"), row++, grid,
                   static_cast<int>(kMidiReceiveTransmitCaptions.size()));
    sliderRow(kMidiChannel, QStringLiteral("Midi Channel"), 0, kChannelRange,
              QStringLiteral("ALL CHN"));
    return box;
}

void MainSettingsWindow::showModelRows() {
    // In Poly mode the Combo group is disabled but stays visible, while the receive/transmit rows
    // are hidden. In the other model it is the reverse.
    const bool poly = m_ctx.state().isPoly();
    m_comboGroup->setEnabled(poly);
    for (QWidget* w : m_receiveTransmitRow) {
        if (w != nullptr) {
            w->setVisible(!poly);
        }
    }
}

void MainSettingsWindow::showEvent(QShowEvent* event) {
    // The model may have changed since the window was made; a model switch closes it.
    showModelRows();
    QWidget::showEvent(event);
}

void MainSettingsWindow::closeEvent(QCloseEvent* event) {
    closeOrHide(*this, *event, true);
}

void MainSettingsWindow::activated() {
    m_store.requestMainSettings();
}

QMenu* MainSettingsWindow::choiceMenu(int index) const {
    // Null for any index that has no choice field.
    const auto it = m_menus.find(index);
    return it == m_menus.end() ? nullptr : it->second;
}

void MainSettingsWindow::apply(int index, int value) {
    m_store.applyValue(index, value);
}

void MainSettingsWindow::setValueText(int index, const std::string& text) {
    // Indices without a value field are ignored, so the store may report any index.
    if (const auto it = m_fields.find(index); it != m_fields.end()) {
        it->second->setText(latin1(text));
    }
}

void MainSettingsWindow::setSlider(int index, int value) {
    if (const auto it = m_sliders.find(index); it != m_sliders.end()) {
        // Without the display-only scope the slider's valueChanged handler would send the shown
        // value straight back through apply.
        const DisplayOnlyScope quiet(m_ctx.state());
        it->second->setValue(value);
    }
}

void MainSettingsWindow::setCheckBox(int index, bool on) {
    // No scope is needed here: setChecked does not emit clicked, the only signal the check box
    // handler listens to.
    if (const auto it = m_checks.find(index); it != m_checks.end()) {
        it->second->setChecked(on);
    }
}

// The bank is 0-based, like the values the bank buttons apply: bank 2 colours the button labelled
// "3". A bank outside the range leaves every button in the other colour.
void MainSettingsWindow::markProgramBank(int bank) {
    for (std::size_t i = 0; i < m_programBanks.size(); ++i) {
        theme::setTextColour(m_programBanks[i], static_cast<int>(i) == bank
                                                    ? theme::Colour::BankIndicatorChosen
                                                    : theme::Colour::BankIndicatorOther);
    }
}

void MainSettingsWindow::markComboBank(int bank) {
    for (std::size_t i = 0; i < m_comboBanks.size(); ++i) {
        theme::setTextColour(m_comboBanks[i], static_cast<int>(i) == bank
                                                  ? theme::Colour::BankIndicatorChosen
                                                  : theme::Colour::BankIndicatorOther);
    }
}

} // namespace veltrix
