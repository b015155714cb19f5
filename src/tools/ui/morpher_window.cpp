/*
 * Drives the Morpher window, which blends a base Program into a target Program chosen from the
 * Program banks at a slider position. Get copies the edit buffer into m_morpher as the base,
 * choosing a bank and slot sets the target, and each option change reruns recompute on the
 * catalogue. Slider moves reach the cable only through m_sender's request and resend, never
 * directly. While the window is shown and active, followsController lets a matching controller on
 * a matching channel move the slider through setMorphPosition. The window registers itself as the
 * context's Morpher view for its lifetime.
 */
#include "tools/ui/morpher_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/display_text.h"
#include "app/ui/theme.h"
#include "editors/ui/close_or_hide.h"
#include "editors/ui/on_off_picture.h"
#include "instrument/program_store.h"
#include "library/program_library.h"

namespace veltrix {

namespace {

// The slider runs from 0 to kMorphSteps - 1, so every slider value names one morph step and
// kMorphSteps positions exist in all.
constexpr int kMaxPercent = kMorphSteps - 1;
// Each controller number 0 to 127 is one entry in the controller combo, so the combo index is the
// controller number.
constexpr int kControllerCount = 128;
constexpr int kChannelCount = 16;

// A caption that toggles its option when clicked, as the picture beside it does.
class OptionCaption : public QLabel {
public:
    OptionCaption(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), m_clicked(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The click counts only if the button is released inside the caption, so pressing and dragging
    // off the label toggles nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
            m_clicked();
        }
    }

private:
    std::function<void()> m_clicked;
};

// Builds one combo entry from the bank's slot label, two spaces and the padded name, passed
// through displayText; updateCaption reuses it trimmed.
QString bankEntry(const ProgramRecord& record, int bank, int slot) {
    return displayText(slotLabel(bank, slot) + "  " + padName(record.name));
}

} // namespace

// The order matters: build must create every widget before setExpanded, Get and listBank touch
// them, and the kPreserveSequencer option starts on for each new window.
MorpherWindow::MorpherWindow(EditorContext& context, ProgramStore& store, Scheduler& scheduler,
                             int controllerSetting, int channel, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_store(store),
      m_sender(context, store, scheduler, m_morpher) {
    setObjectName(QStringLiteral("Morpher"));
    setWindowTitle(QStringLiteral("Morpher"));
    build(morphControllerFromSetting(controllerSetting), channel);
    setExpanded(false);
    Get();
    setOption(kPreserveSequencer, true);
    listBank(0);
    m_ctx.views.morpher = this;
}

// The view slot is cleared only if it still points here, so a newer Morpher that has registered
// since is left in place.
MorpherWindow::~MorpherWindow() {
    if (m_ctx.views.morpher == this) {
        m_ctx.views.morpher = nullptr;
    }
}

void MorpherWindow::build(int controller, int channel) {
    auto* outer = new QVBoxLayout(this);

    m_caption = new QLabel(QStringLiteral("Morph"), this);
    m_caption->setObjectName(QStringLiteral("lblMorph"));
    theme::setFontRole(m_caption, theme::Font::GroupTitle);
    outer->addWidget(m_caption);

    auto* slideRow = new QHBoxLayout();
    auto* get = new QPushButton(QStringLiteral("&Get"), this);
    get->setObjectName(QStringLiteral("cmdGet"));
    get->setToolTip(QStringLiteral("Apply current Program as a Morph base"));
    connect(get, &QPushButton::clicked, this, [this] { Get(); });
    slideRow->addWidget(get);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("sldMorph"));
    m_slider->setRange(0, kMaxPercent);
    m_slider->setPageStep(10);
    m_slider->setAccessibleName(QStringLiteral("Morph position"));
    theme::makePlayable(m_slider);
    // A drag asks for every position it passes; the cable takes the latest one whenever the
    // last has gone, and the position the drag ends on always arrives.
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { sliderChanged(v); });
    slideRow->addWidget(m_slider, 1);
    m_percent = new QLabel(QStringLiteral("0 %"), this);
    m_percent->setObjectName(QStringLiteral("lblPercent"));
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slideRow->addWidget(m_percent);
    outer->addLayout(slideRow);

    auto* bankRow = new QHBoxLayout();
    bankRow->addWidget(new QLabel(QStringLiteral("Bank:"), this));
    for (int b = 0; b < kProgramBankCount; ++b) {
        auto* button = new QPushButton(QString::number(b + 1), this);
        button->setObjectName(QStringLiteral("cmdBank_%1").arg(b + 1));
        button->setToolTip(
            QStringLiteral("Program Bank %1").arg(QLatin1Char(static_cast<char>('A' + b))));
        button->setAccessibleName(
            QStringLiteral("Target bank %1").arg(QLatin1Char(static_cast<char>('A' + b))));
        // Every bank button gets the width of three digits plus 12 pixels, so all buttons are the
        // same size whatever their number.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 12);
        connect(button, &QPushButton::clicked, this, [this, b] { chooseBank(b); });
        m_banks[static_cast<std::size_t>(b)] = button;
        bankRow->addWidget(button);
    }
    bankRow->addStretch(1);
    outer->addLayout(bankRow);

    auto* programRow = new QHBoxLayout();
    programRow->addWidget(new QLabel(QStringLiteral("Program:"), this));
    m_programs = new QComboBox(this);
    m_programs->setObjectName(QStringLiteral("cboProgram"));
    m_programs->setMaxVisibleItems(20);
    m_programs->setAccessibleName(QStringLiteral("Target Program"));
    connect(m_programs, &QComboBox::activated, this, [this](int slot) { chooseTarget(slot); });
    programRow->addWidget(m_programs, 1);
    outer->addLayout(programRow);

    auto* buttons = new QHBoxLayout();
    m_addToLib = new QPushButton(QStringLiteral("&Add to Lib"), this);
    m_addToLib->setObjectName(QStringLiteral("cmdAddToLib"));
    m_addToLib->setToolTip(QStringLiteral("Add the current result to librarianto Lib"));
    connect(m_addToLib, &QPushButton::clicked, this, [this] { addToLibrary(); });
    auto* more = new QPushButton(QStringLiteral("&More"), this);
    more->setObjectName(QStringLiteral("cmdMore"));
    connect(more, &QPushButton::clicked, this, [this] { setExpanded(true); });
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, [this] {
        setExpanded(false);
        hide();
    });
    buttons->addWidget(m_addToLib);
    buttons->addWidget(more);
    buttons->addWidget(close);
    outer->addLayout(buttons);

    m_options = new QWidget(this);
    m_options->setObjectName(QStringLiteral("fraOptions"));
    theme::setSection(m_options, theme::Section::Controls);
    auto* grid = new QGridLayout(m_options);
    grid->setContentsMargins(0, 6, 0, 0);
    const auto& captions = morphOptionCaptions();
    for (int o = 0; o < kMorphOptionCount; ++o) {
        // The picture, its caption and the keyboard filter all flip the same option through
        // setOption, so the morpher and the pictures stay in step whichever is used.
        auto toggle = [this, o] { setOption(o, !m_morpher.option(o)); };
        auto* picture = new OnOffPicture(m_options);
        picture->setObjectName(QStringLiteral("picOption_%1").arg(o));
        picture->setToolTip(QStringLiteral("ON/OFF"));
        picture->setAccessibleName(QString::fromLatin1(captions[static_cast<std::size_t>(o)]));
        // Tab reaches every option; Space or Enter toggles it as a click does.
        picture->setFocusPolicy(Qt::StrongFocus);
        // eventFilter uses this property to tell option pictures apart from other watched objects
        // and to learn which option a key press toggles.
        picture->setProperty("morphOption", o);
        picture->installEventFilter(this);
        connect(picture, &OnOffPicture::clicked, this, toggle);
        auto* caption = new OptionCaption(
            QString::fromLatin1(captions[static_cast<std::size_t>(o)]), toggle, m_options);
        caption->setObjectName(QStringLiteral("lblOption_%1").arg(o));
        m_pictures[static_cast<std::size_t>(o)] = picture;
        grid->addWidget(picture, o, 0);
        grid->addWidget(caption, o, 1);
    }
    const int row = kMorphOptionCount;
    m_controller = new QComboBox(m_options);
    m_controller->setObjectName(QStringLiteral("cboController"));
    for (int c = 0; c < kControllerCount; ++c) {
        m_controller->addItem(QString::fromStdString(Catalogue::controllerName(c)));
    }
    m_controller->setAccessibleName(QStringLiteral("Morph controller"));
    m_controller->setCurrentIndex(
        controller >= 0 && controller < kControllerCount ? controller : kDefaultMorphController);
    m_channel = new QComboBox(m_options);
    m_channel->setObjectName(QStringLiteral("cboChannel"));
    for (int c = 0; c < kChannelCount; ++c) {
        m_channel->addItem(QStringLiteral("Chn. %1").arg(c + 1));
    }
    m_channel->setAccessibleName(QStringLiteral("Morph controller channel"));
    m_channel->setCurrentIndex(channel >= 0 && channel < kChannelCount ? channel : 0);
    // Both combos report the pair together, so a change of either one hands the listener the
    // current controller and channel.
    auto tell = [this] {
        if (controllerChosen) {
            controllerChosen(morphControllerSetting(this->controller()), this->channel());
        }
    };
    connect(m_controller, &QComboBox::currentIndexChanged, this, tell);
    connect(m_channel, &QComboBox::currentIndexChanged, this, tell);
    auto* controllerRow = new QHBoxLayout();
    controllerRow->addWidget(m_controller, 1);
    controllerRow->addWidget(m_channel);
    grid->addLayout(controllerRow, row, 0, 1, 2);
    auto* hideButton = new QPushButton(QStringLiteral("&Hide"), m_options);
    hideButton->setObjectName(QStringLiteral("cmdHide"));
    connect(hideButton, &QPushButton::clicked, this, [this] { setExpanded(false); });
    grid->addWidget(hideButton, row + 1, 0, 1, 2, Qt::AlignRight);
    outer->addWidget(m_options);
    outer->addStretch(1);
}

// Space, Return and Enter on a focused option picture toggle it and are consumed; any other key or
// object goes on to QWidget's normal handling.
bool MorpherWindow::eventFilter(QObject* watched, QEvent* event) {
    const QVariant option = watched->property("morphOption");
    if (option.isValid() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            setOption(option.toInt(), !m_morpher.option(option.toInt()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- MorpherView ------------------------------------------------------------------------------

bool MorpherWindow::followsController(int channel, int controller) const {
    // The controller is followed only while the window is active and the use-controller option is
    // on; a hidden window has been deactivated and so ignores the controller.
    return m_active && m_morpher.option(kUseController) && channel == this->channel() &&
           controller == this->controller();
}

void MorpherWindow::setMorphPosition(int percent) {
    // Values are clamped to the slider's range; setValue emits valueChanged only when the value
    // changes, so a new position goes out through sliderChanged as a drag would.
    m_slider->setValue(std::clamp(percent, 0, kMaxPercent));
}

// --- Commands ---------------------------------------------------------------------------------

void MorpherWindow::Get() {
    m_morpher.setBase(m_store.editBufferData(), m_store.currentName());
    updateCaption();
    recompute();
}

void MorpherWindow::listBank(int bank) {
    // m_filling makes chooseTarget return at once while the combo is cleared and refilled.
    m_filling = true;
    m_listedBank = bank;
    m_programs->clear();
    const ProgramBank& programs = m_ctx.data.programBanks[static_cast<std::size_t>(bank)];
    for (int s = 0; s < kSlotsPerBank; ++s) {
        m_programs->addItem(bankEntry(programs[static_cast<std::size_t>(s)], bank, s));
    }
    // The target shows as selected only when its own bank is listed; for example, with the target
    // in bank 2 slot 5, listing bank 0 leaves the combo blank.
    m_programs->setCurrentIndex(bank == m_targetBank ? m_targetSlot : -1);
    for (int b = 0; b < kProgramBankCount; ++b) {
        theme::setTextColour(m_banks[static_cast<std::size_t>(b)],
                             b == bank ? theme::Colour::BankCurrentText
                                       : theme::Colour::BankOtherText);
    }
    m_filling = false;
}

void MorpherWindow::chooseBank(int bank) {
    if (bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    // Picking a bank immediately makes its first slot the target, so the bank buttons always
    // change the target as well as the list.
    listBank(bank);
    m_programs->setCurrentIndex(0);
    chooseTarget(0);
}

void MorpherWindow::chooseTarget(int slot) {
    if (m_filling || slot < 0 || slot >= kSlotsPerBank) {
        return;
    }
    const ProgramRecord& target =
        m_ctx.data
            .programBanks[static_cast<std::size_t>(m_listedBank)][static_cast<std::size_t>(slot)];
    // setTarget refuses a slot with nothing to morph into; the combo is then put back to the
    // previous target's entry, under m_filling, before the message is shown.
    if (!m_morpher.setTarget(target)) {
        // Nothing to morph into: the last target stays, and so does its entry in the list.
        m_filling = true;
        m_programs->setCurrentIndex(m_listedBank == m_targetBank ? m_targetSlot : -1);
        m_filling = false;
        if (showMessage) {
            showMessage(QStringLiteral("No Data, Dump the Program first!"));
        }
        return;
    }
    m_targetBank = m_listedBank;
    m_targetSlot = slot;
    m_programs->setCurrentIndex(slot);
    updateCaption();
    recompute();
    {
        // The blocker keeps the jump to the end from emitting valueChanged and calling request;
        // the label is set by hand and resend sends the end step itself.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(kMaxPercent);
    }
    m_percent->setText(QStringLiteral("%1 %").arg(kMaxPercent));
    m_sender.resend(kMaxPercent); // a new target: its entry 100 goes even if 100 went last
}

void MorpherWindow::setOption(int option, bool on) {
    // setOption's result gates the recompute, so a toggle that setOption reports false for does
    // not recompute, while the pictures are refreshed in every case.
    if (m_morpher.setOption(option, on)) {
        recompute(); // nothing is sent until the slider moves
    }
    updateOptionPictures();
}

void MorpherWindow::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_options->setVisible(expanded);
    fitFrame();
}

void MorpherWindow::fitFrame() {
    // Activating the layout first makes adjustSize use the size with the options area shown or
    // hidden, and the MDI frame, when there is one, is then fitted around the new size.
    layout()->activate();
    adjustSize();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->adjustSize();
    }
}

void MorpherWindow::activate() {
    m_active = true;
    // Relisting keeps the current bank and reselects the target entry only if it is in that bank.
    listBank(m_listedBank); // names may have changed in the banks meanwhile
    updateCaption();
    updateOptionPictures();
}

void MorpherWindow::deactivate() {
    m_active = false;
}

int MorpherWindow::controller() const {
    return m_controller->currentIndex();
}

int MorpherWindow::channel() const {
    return m_channel->currentIndex();
}

void MorpherWindow::addToLibrary() {
    // An open library window adds the edit buffer itself and shows it; otherwise the record is
    // added straight into the library data in the first category.
    if (m_ctx.views.library != nullptr) {
        m_ctx.views.library->addEditBuffer(); // the open library shows it at once
        return;
    }
    // The library lives with the banks whether or not its window was ever opened; the window
    // shows the entry when it opens. Until then its current category is the first.
    ProgramRecord record;
    record.data = m_store.editBufferData();
    record.name = m_store.currentName();
    ProgramLibrary library(m_ctx.data);
    // The message is shown only when add fails and a showMessage callback is set.
    if (!library.add(record, 0) && showMessage) {
        showMessage(QStringLiteral("The library is full: 0 of 1 Programs were added."));
    }
}

// --- Morphing ---------------------------------------------------------------------------------

void MorpherWindow::recompute() {
    m_morpher.recompute(m_ctx.catalogue);
}

void MorpherWindow::updateCaption() {
    // A negative target bank means no target has been chosen yet, so the caption keeps its plain
    // title.
    if (m_targetBank < 0) {
        m_caption->setText(QStringLiteral("Morph"));
        return;
    }
    const ProgramRecord& target = m_ctx.data.programBanks[static_cast<std::size_t>(m_targetBank)]
                                                         [static_cast<std::size_t>(m_targetSlot)];
    m_caption->setText(displayText(m_morpher.base().name).trimmed() + QStringLiteral(" to -> ") +
                       bankEntry(target, m_targetBank, m_targetSlot).trimmed());
}

void MorpherWindow::updateOptionPictures() {
    for (int o = 0; o < kMorphOptionCount; ++o) {
        m_pictures[static_cast<std::size_t>(o)]->setOn(m_morpher.option(o));
    }
}

void MorpherWindow::sliderChanged(int percent) {
    m_percent->setText(QStringLiteral("%1 %").arg(percent));
    // Every slider value reaches the sender, which decides what goes out; the percent label always
    // shows the slider's value.
    m_sender.request(percent);
}

// --- Window -----------------------------------------------------------------------------------

void MorpherWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Deactivating on hide makes followsController return false until activate runs again.
    deactivate(); // a hidden Morpher is no longer the active window
}

void MorpherWindow::closeEvent(QCloseEvent* event) {
    // The options area is collapsed first, so the window next appears in its short form.
    setExpanded(false);
    closeOrHide(*this, *event, true);
}

} // namespace veltrix
