/*
 * Builds a window of kCcSlidersVisible slider lines that form a moving view onto the kCcSliderRows
 * table: m_offset is the first row shown, m_values keeps each row's last sent value, and showRows
 * copies rows into the lines. Moving a slider sends a control change through ShortMessageSender on
 * the channel picked in the combo box, then shows the parameter's value read from the edit buffer.
 * The scroll bar drives setOffset. showRows and reset move sliders while m_filling is set, so
 * refilling never sends. While the window exists it is registered as m_ctx.views.ccSliders.
 */
#include "controllers/ui/cc_sliders_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include "app/ui/display_text.h"
#include "app/ui/theme.h"
#include "controllers/keyboard_player.h"
#include "editors/ui/keyboard_preview.h"
#include "instrument/editor_context.h"
#include "instrument/main_settings_store.h"

namespace veltrix {

namespace {

constexpr int kChannelCount = 16;
constexpr int kControllerMaximum = 127;
constexpr std::uint8_t kControlChange = 0xB0;

} // namespace

CcSlidersWindow::CcSlidersWindow(EditorContext& context, ShortMessageSender& sender,
                                 MainSettingsStore& mainSettings, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_sender(sender), m_mainSettings(mainSettings) {
    setObjectName(QStringLiteral("CCEmu"));
    setWindowTitle(QStringLiteral("Continuous Controllers"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    theme::setSection(this, theme::Section::Controls);

    auto* outer = new QHBoxLayout(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("scrRows"));
    // Row m_offset + k indexes kCcSliderRows, so the scroll range and setOffset share the bound
    // kCcSlidersMaxOffset.
    m_scroll->setRange(0, kCcSlidersMaxOffset);
    m_scroll->setPageStep(kCcSlidersVisible);
    m_scroll->setToolTip(QStringLiteral("Scroll through the 43 controllers"));
    m_scroll->setAccessibleName(QStringLiteral("Controller rows"));
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) { setOffset(v); });
    outer->addWidget(m_scroll);

    auto* right = new QVBoxLayout();
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(theme::metrics(1.0).columnSpacing + 4);
    for (int k = 0; k < kCcSlidersVisible; ++k) {
        Line& line = m_lines[static_cast<std::size_t>(k)];
        const QString index = QString::number(k);
        line.caption = new QLabel(this);
        line.caption->setObjectName(QStringLiteral("lblCaption_") + index);
        theme::setFontRole(line.caption, theme::Font::Caption);
        line.caption->setMinimumWidth(170);
        line.controller = new QLabel(this);
        line.controller->setObjectName(QStringLiteral("lblController_") + index);
        theme::setFontRole(line.controller, theme::Font::Small);
        line.slider = new QSlider(Qt::Horizontal, this);
        line.slider->setObjectName(QStringLiteral("sldCC_") + index);
        line.slider->setRange(0, kControllerMaximum);
        // Page Up and Page Down move a tenth of the range, the arrows one step.
        line.slider->setPageStep((kControllerMaximum + 9) / 10);
        line.slider->setMinimumWidth(theme::metrics(1.0).sliderMinimumLength + 60);
        theme::makePlayable(line.slider);
        line.value = new QLabel(QStringLiteral("0"), this);
        line.value->setObjectName(QStringLiteral("lblValue_") + index);
        line.value->setMinimumWidth(28);
        line.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        theme::setFontRole(line.value, theme::Font::Value);
        line.text = new QLabel(this);
        line.text->setObjectName(QStringLiteral("lblText_") + index);
        line.text->setMinimumWidth(110);
        theme::setFontRole(line.text, theme::Font::Value);
        // A change made while the thumb is held counts as unfinished; keyboard, wheel and track
        // clicks arrive with the slider not down and count as finished. The release then sends the
        // final value once more as finished.
        connect(line.slider, &QSlider::valueChanged, this,
                [this, k](int v) { sliderMoved(k, v, !m_lines[k].slider->isSliderDown()); });
        connect(line.slider, &QSlider::sliderReleased, this,
                [this, k] { sliderMoved(k, m_lines[k].slider->value(), true); });
        grid->addWidget(line.caption, k, 0);
        grid->addWidget(line.controller, k, 1);
        grid->addWidget(line.slider, k, 2);
        grid->addWidget(line.value, k, 3);
        grid->addWidget(line.text, k, 4);
    }
    grid->setColumnStretch(2, 1);
    right->addLayout(grid);

    auto* bottom = new QHBoxLayout();
    m_channel = new QComboBox(this);
    m_channel->setObjectName(QStringLiteral("cboChannel"));
    m_channel->setToolTip(QStringLiteral("The channel these sliders send on"));
    m_channel->setAccessibleName(QStringLiteral("Sending channel"));
    // The combo's index is the 0-based channel: "Channel 1" is index 0.
    for (int c = 0; c < kChannelCount; ++c) {
        m_channel->addItem(QStringLiteral("Channel %1").arg(c + 1));
    }
    bottom->addWidget(m_channel);
    bottom->addSpacing(12);
    auto* mainLabel = new QLabel(QStringLiteral("Main Midi Chn."), this);
    mainLabel->setObjectName(QStringLiteral("lblMainChannelCaption"));
    bottom->addWidget(mainLabel);
    m_mainChannel = new QLabel(QStringLiteral("---"), this);
    m_mainChannel->setObjectName(QStringLiteral("lblMainChannel"));
    m_mainChannel->setToolTip(QStringLiteral("The instrument's MIDI channel (Main Settings)"));
    theme::setFontRole(m_mainChannel, theme::Font::Value);
    m_mainChannel->setMinimumWidth(
        m_mainChannel->fontMetrics().horizontalAdvance(QStringLiteral("ALL CHN")) + 8);
    bottom->addWidget(m_mainChannel);
    bottom->addStretch(1);
    auto* resetButton = new QPushButton(QStringLiteral("&Reset"), this);
    resetButton->setObjectName(QStringLiteral("cmdReset"));
    resetButton->setToolTip(QStringLiteral("All sliders back to 0; nothing is sent"));
    connect(resetButton, &QPushButton::clicked, this, [this] { reset(); });
    bottom->addWidget(resetButton);
    right->addLayout(bottom);
    outer->addLayout(right, 1);

    (new KeyboardPreview({}, this))->watch(this);
    // Registered for the CcSlidersView calls; the destructor clears the entry only if it still
    // points to this window.
    m_ctx.views.ccSliders = this;
    showRows();
}

CcSlidersWindow::~CcSlidersWindow() {
    if (m_ctx.views.ccSliders == this) {
        m_ctx.views.ccSliders = nullptr;
    }
}

void CcSlidersWindow::open() {
    // Asked once per window object; later opens do not ask again.
    if (!m_asked) {
        m_asked = true;
        m_mainSettings.requestMainSettings();
    }
}

int CcSlidersWindow::channel() const {
    // 0..15 from the 16 items, added to 0xB0 in sliderMoved.
    return m_channel->currentIndex();
}

int CcSlidersWindow::currentValue(int parameter) const {
    const EditorState& st = m_ctx.state();
    // Outside combo mode part 0's edit buffer is read, whatever currentPart holds.
    const int part = st.inComboMode() ? st.currentPart : 0;
    return m_ctx.data
        .editBuffers[static_cast<std::size_t>(part)][static_cast<std::size_t>(parameter)];
}

void CcSlidersWindow::showRows() {
    // The setValue calls below emit valueChanged, which sliderMoved ignores while this is set.
    m_filling = true;
    for (int k = 0; k < kCcSlidersVisible; ++k) {
        const int row = m_offset + k;
        // With offset 5 the first line shows row 5 and the last shows row 5 + kCcSlidersVisible -
        // 1.
        const CcSliderRow& r = kCcSliderRows[static_cast<std::size_t>(row)];
        Line& line = m_lines[static_cast<std::size_t>(k)];
        line.caption->setText(displayText(ccSliderRowCaption(m_ctx.catalogue, row)));
        line.controller->setText(displayText(ccSliderControllerText(row)));
        // A screen reader names the slider by its parameter and the controller it sends; its
        // description stays the gestures, as on every slider.
        line.slider->setAccessibleName(displayText(m_ctx.catalogue.name(r.parameter)) +
                                       QStringLiteral(", ") + line.controller->text());
        // The slider shows the row's last sent value; the parameter's current value is the text on
        // the right.
        const int value = m_values[static_cast<std::size_t>(row)];
        line.slider->setValue(value);
        line.slider->setToolTip(QStringLiteral("Sends controller %1").arg(r.controller));
        line.value->setText(QString::number(value));
        line.text->setText(displayText(
            parameterValueText(m_ctx.catalogue, r.parameter, currentValue(r.parameter))));
    }
    m_filling = false;
}

void CcSlidersWindow::setOffset(int offset) {
    m_offset = std::clamp(offset, 0, kCcSlidersMaxOffset);
    if (m_scroll->value() != m_offset) {
        m_scroll->setValue(m_offset); // comes back here once
        return;
    }
    // Reached when the scroll bar already holds the offset, including the re-entered call.
    showRows();
}

void CcSlidersWindow::reset() {
    // Refilled under m_filling, so nothing is sent; m_lastMoved keeps its value.
    m_values.fill(0);
    showRows();
}

void CcSlidersWindow::sliderMoved(int k, int value, bool completed) {
    if (m_filling) {
        return;
    }
    // While dragging, a position is sent once; a finished change always is.
    if (!completed && value == m_lastMoved) {
        return;
    }
    // The row comes from the current offset, so after scrolling the same line sends a different
    // controller.
    const int row = m_offset + k;
    const CcSliderRow& r = kCcSliderRows[static_cast<std::size_t>(row)];
    Line& line = m_lines[static_cast<std::size_t>(k)];
    // Channel index 2 gives status 0xB2. The sender passes the change to the controller map before
    // returning.
    m_sender.send(static_cast<std::uint8_t>(kControlChange + channel()),
                  static_cast<std::uint8_t>(r.controller), static_cast<std::uint8_t>(value));
    line.value->setText(QString::number(value));
    // Read after the send, once the controller map has been given the change.
    line.text->setText(
        displayText(parameterValueText(m_ctx.catalogue, r.parameter, currentValue(r.parameter))));
    // Stored per row, so scrolling away and back shows the slider where it was left.
    m_values[static_cast<std::size_t>(row)] = value;
    m_lastMoved = value;
}

void CcSlidersWindow::setMainChannelText(const std::string& text) {
    m_mainChannel->setText(displayText(text));
}

} // namespace veltrix
