#include "midi/ui/bulk_transfer_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/accessibility.h"
#include "app/ui/announcer.h"
#include "app/ui/label_place.h"
#include "midi/bulk_pacing.h"

namespace veltrix {

namespace {
constexpr int kStatusWidth = 320;
constexpr int kPacingLabelWidth = 70;
constexpr int kDifferenceRows = 6;
} // namespace

BulkTransferWindow::BulkTransferWindow(const QString& objectName, const QString& title,
                                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(kStatusWidth);
    // A stopped job says why in a sentence; it wraps instead of stretching the window.
    m_status->setWordWrap(true);

    m_waiting = new QLabel(this);
    m_waiting->setObjectName(QStringLiteral("lblWaiting"));
    m_waiting->setTextFormat(Qt::PlainText);
    // Both lines change with every item: in their places a new text redraws the line alone,
    // and the window is laid out again only when the status needs more lines or fewer.
    m_statusPlace = new LabelPlace(m_status, this);
    m_waitingPlace = new LabelPlace(m_waiting, this);
    m_waitingPlace->hide();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgProgress"));
    m_progress->setTextVisible(false);

    const QString tip = QString::fromLatin1(kPacingToolTip);
    m_pacing = new QSlider(Qt::Horizontal, this);
    m_pacing->setObjectName(QStringLiteral("sldPacing"));
    m_pacing->setRange(kPacingMinimum, kPacingMaximum);
    m_pacing->setToolTip(tip);
    m_pacing->setAccessibleName(tip); // what it sets; its label says the time
    // A screen reader says the time as the label shows it, not the slider's number.
    accessibility::setSliderValueText(
        m_pacing, [](int value) { return QString::fromStdString(pacingLabel(value)); });
    m_pacingLabel = new QLabel(this);
    m_pacingLabel->setObjectName(QStringLiteral("lblPacing"));
    m_pacingLabel->setMinimumWidth(kPacingLabelWidth);
    m_pacingLabel->setToolTip(tip);

    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_start->setObjectName(QStringLiteral("cmdStart"));
    m_start->setDefault(true);

    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("cmdStop"));
    m_stop->hide();
    m_verify = new QCheckBox(QStringLiteral("Verify after sending"), this);
    m_verify->setObjectName(QStringLiteral("chkVerify"));
    m_verify->setToolTip(
        QStringLiteral("Read every item back from the Veltrix and compare it with what was sent"));
    m_verify->hide();
    m_differences = new QListWidget(this);
    m_differences->setObjectName(QStringLiteral("lstDifferences"));
    m_differences->setToolTip(QStringLiteral("Slots whose contents differ from what was sent"));
    m_differences->setMaximumHeight(m_differences->sizeHintForRow(0) > 0
                                        ? m_differences->sizeHintForRow(0) * kDifferenceRows
                                        : fontMetrics().height() * (kDifferenceRows + 1));
    m_differences->hide();
    m_announcer = new Announcer(this);

    auto* pacingRow = new QHBoxLayout;
    pacingRow->addWidget(m_pacing, 1);
    pacingRow->addWidget(m_pacingLabel);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(m_verify);
    startRow->addStretch();
    startRow->addWidget(m_start);
    startRow->addWidget(m_stop);
    startRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_statusPlace);
    layout->addWidget(m_waitingPlace);
    layout->addWidget(m_differences);
    layout->addWidget(m_progress);
    layout->addLayout(pacingRow);
    layout->addLayout(startRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_start, &QPushButton::clicked, this, [this] { engineStart(); });
    connect(m_pacing, &QSlider::valueChanged, this, [this](int v) { enginePacing(v); });
    connect(m_stop, &QPushButton::clicked, this, [this] { engineStop(); });
    connect(m_verify, &QCheckBox::toggled, this, [this](bool on) { engineVerify(on); });
}

void BulkTransferWindow::displayChanged() {
    // A job changes the status and the progress with every item and little else: only what
    // changed is handed to the widgets, so an item costs a label and a bar, not the window.
    const BulkDisplay& d = engineDisplay();
    const bool all = !m_drawn.has_value();
    const BulkDisplay& was = all ? d : *m_drawn;
    if (all || d.status != was.status) {
        m_status->setText(QString::fromLatin1(d.status.c_str()));
    }
    if (all || d.waitingFor != was.waitingFor) {
        m_waiting->setText(QString::fromLatin1(d.waitingFor.c_str()));
        m_waitingPlace->setVisible(!d.waitingFor.empty());
    }
    if (all || d.startEnabled != was.startEnabled) {
        m_start->setEnabled(d.startEnabled);
        // The choice applies to the next Start, not to a job half done.
        m_verify->setEnabled(d.startEnabled);
    }
    if (all || d.pacingShown != was.pacingShown) {
        m_progress->setVisible(d.pacingShown);
        m_pacing->setVisible(d.pacingShown);
        m_pacingLabel->setVisible(d.pacingShown);
    }
    if (all || d.progressMinimum != was.progressMinimum ||
        d.progressMaximum != was.progressMaximum) {
        m_progress->setRange(d.progressMinimum, std::max(d.progressMinimum, d.progressMaximum));
    }
    if (all || d.progress != was.progress || m_progress->value() != d.progress) {
        m_progress->setValue(d.progress);
    }
    // The slider and the check box are also the user's: they are compared with what they show.
    if (all || d.pacing != was.pacing || m_pacing->value() != d.pacing) {
        {
            const QSignalBlocker quiet(m_pacing);
            m_pacing->setValue(d.pacing);
        }
        m_pacingLabel->setText(QString::fromStdString(pacingLabel(d.pacing)));
    }
    if (all || d.stopShown != was.stopShown || d.stopEnabled != was.stopEnabled) {
        m_stop->setVisible(d.stopShown);
        m_stop->setEnabled(d.stopEnabled);
    }
    if (all || d.verifyShown != was.verifyShown || m_verify->isChecked() != d.verifyChecked) {
        m_verify->setVisible(d.verifyShown);
        const QSignalBlocker quiet(m_verify);
        m_verify->setChecked(d.verifyChecked);
    }
    if (all || d.differences != was.differences) {
        m_differences->clear();
        for (const std::string& line : d.differences) {
            m_differences->addItem(QString::fromLatin1(line.c_str()));
        }
        m_differences->setVisible(!d.differences.empty());
    }
    m_announcer->sayProgress(m_status->text(), d.progressMinimum, d.progressMaximum, d.progress,
                             all);
    m_drawn = d;
}

void BulkTransferWindow::closeWindow() {
    QDialog::done(QDialog::Accepted);
}

void BulkTransferWindow::reject() {
    if (engineClose()) {
        QDialog::reject();
    }
}

void BulkTransferWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown again for another job: everything is drawn afresh.
    m_drawn.reset();
    engineOpen();
    displayChanged();
}

} // namespace veltrix
