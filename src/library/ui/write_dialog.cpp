/*
 * Runs the modal dialog that writes the Program or Combo edit buffer to a chosen bank slot under a
 * new name. prepare fills the name, title, bank and slot from the editor state once, during
 * construction; after that a bank change refills the slot list, and bank or slot changes refresh
 * the list of Combos that use the Program at that slot, which only Programs on a poly instrument
 * show. accept writes through writeEditBufferToSlot or writeComboEditBufferToSlot and closes;
 * Cancel closes without writing.
 */
#include "library/ui/write_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/message_dialogs.h"
#include "app/ui/theme.h"
#include "editors/ui/name_field.h"
#include "library/ui/bank_grid.h"
#include "library/write_to_slot.h"

namespace veltrix {

namespace {

// Height of the usage list in text lines; kSlotListRows is how many slots the dropdown shows at
// once.
constexpr int kUsageRows = 6;
constexpr int kSlotListRows = 16;

// The explicit length converts the whole string rather than stopping at the first zero byte.
QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The slot lists are refilled under the busy pointer, as every list of 128 names is.
class BusyPointer {
public:
    // The cursor is restored when the object leaves scope, including early returns; copying is
    // deleted so each set is paired with exactly one restore.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

WriteDialog::WriteDialog(Kind kind, EditorContext& context, Stores& stores, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_ctx(context), m_stores(stores) {
    const bool program = kind == Kind::Program;
    setObjectName(program ? QStringLiteral("writesnd") : QStringLiteral("writeCMB"));
    setModal(true);
    // A small fixed tool window that ends only with OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* destination = new QGroupBox(QStringLiteral("Destination"), this);
    m_bank = new QComboBox(destination);
    m_bank->setObjectName(QStringLiteral("cboBank"));
    m_bank->setToolTip(QStringLiteral("Select destination sound bank"));
    for (int b = 0; b < bankCount(); ++b) {
        // Banks are lettered from A: b = 0 gives "BANK A", b = 1 "BANK B".
        m_bank->addItem(QStringLiteral("BANK %1").arg(QChar(u'A' + b)));
    }
    m_slot = new QComboBox(destination);
    m_slot->setObjectName(QStringLiteral("cboSlot"));
    m_slot->setToolTip(QStringLiteral("Select destination patch location"));
    m_slot->setMaxVisibleItems(kSlotListRows);
    m_slot->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* destinationLayout = new QHBoxLayout(destination);
    destinationLayout->addWidget(m_bank);
    destinationLayout->addWidget(m_slot, 1);

    auto* nameBox = new QGroupBox(QStringLiteral("New Name"), this);
    m_name = new QLineEdit(nameBox);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setToolTip(QStringLiteral("Enter new patch name here"));
    m_name->setMaxLength(kNameLength);
    NameRules::attach(m_name);
    auto* nameLayout = new QHBoxLayout(nameBox);
    nameLayout->addWidget(m_name);

    m_usageLabel = new QLabel(QStringLiteral("This program is used in Combo:"), this);
    m_usageLabel->setObjectName(QStringLiteral("lblUsage"));
    m_usage = new QListWidget(this);
    m_usage->setObjectName(QStringLiteral("lstUsage"));
    m_usage->setAccessibleName(QStringLiteral("Combos using this Program"));
    m_usage->setSelectionMode(QAbstractItemView::NoSelection);
    m_usage->setFixedHeight(m_usage->fontMetrics().height() * kUsageRows);
    // Whether the usage list shows is decided once here, from the instrument state at
    // construction.
    const bool usage = showsUsage();
    m_usageLabel->setVisible(usage);
    m_usage->setVisible(usage);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setToolTip(QStringLiteral("Write Sound to -Q-"));
    // As the default button, OK is triggered by Enter.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_ok, &QPushButton::clicked, this, &WriteDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &WriteDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(destination);
    layout->addWidget(nameBox);
    layout->addWidget(m_usageLabel);
    layout->addWidget(m_usage);
    layout->addLayout(buttons);
    // The mono Veltrix has no Combos: without the usage list the dialog is shorter.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // prepare runs before the index signals are connected, so its own index changes do not trigger
    // fillSlots and refreshUsage a second time; it calls them itself.
    prepare();
    connect(m_bank, &QComboBox::currentIndexChanged, this, [this] {
        fillSlots();
        refreshUsage();
    });
    connect(m_slot, &QComboBox::currentIndexChanged, this, [this] { refreshUsage(); });
}

int WriteDialog::bankCount() const {
    return m_kind == Kind::Program ? kProgramBankCount : kComboBankCount;
}

bool WriteDialog::showsUsage() const {
    return m_kind == Kind::Program && m_ctx.state().isPoly();
}

void WriteDialog::prepare() {
    const EditorState& st = m_ctx.state();
    int bank = 0;
    int slot = 0;
    if (m_kind == Kind::Program) {
        m_name->setText(latin1(m_stores.program.currentName()).trimmed());
        setWindowTitle(
            st.isPoly() && st.inComboMode()
                ? QStringLiteral("Write Program to Veltrix - Channel %1").arg(st.currentPart + 1)
                : QStringLiteral("Write Program to Veltrix."));
        bank = st.currentProgramBank;
        slot = st.currentProgramSlot;
    } else {
        m_name->setText(latin1(m_stores.combo.currentName()).trimmed());
        setWindowTitle(QStringLiteral("Write Combo to Veltrix."));
        bank = st.currentComboBank;
        slot = st.currentComboSlot;
    }
    // A stored bank beyond the last one selects the last bank.
    m_bank->setCurrentIndex(std::clamp(bank, 0, bankCount() - 1));
    fillSlots();
    // A Combo that came from no slot proposes none: the user picks the slot it overwrites.
    if (m_kind == Kind::Combo && !m_stores.combo.shownSlot()) {
        m_slot->setPlaceholderText(QStringLiteral("Choose the slot to write to"));
        m_slot->setCurrentIndex(-1);
        m_ok->setEnabled(false);
        // This connection exists only for a Combo with no slot, enabling OK once a slot is picked;
        // a bank change keeps the index, so -1 leaves OK disabled.
        connect(m_slot, &QComboBox::currentIndexChanged, this,
                [this](int index) { m_ok->setEnabled(index >= 0); });
    } else {
        // The stored slot is clamped into 0 to kSlotsPerBank - 1.
        m_slot->setCurrentIndex(std::clamp(slot, 0, kSlotsPerBank - 1));
    }
    refreshUsage();
}

void WriteDialog::fillSlots() {
    const BusyPointer busy;
    const int b = bank();
    // The old index is kept so switching banks stays on the same slot number; the blocker keeps
    // clear, addItem and the restore from emitting currentIndexChanged, and the bank handler
    // refreshes usage afterwards.
    const int keep = m_slot->currentIndex();
    const QSignalBlocker quiet(m_slot);
    m_slot->clear();
    for (int s = 0; s < kSlotsPerBank; ++s) {
        const std::string& name =
            m_kind == Kind::Program
                ? m_ctx.data.programBanks[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)]
                      .name
                : m_ctx.data.comboBanks[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)]
                      .name;
        // Item text is the slot label, two spaces, then the name.
        m_slot->addItem(QString::fromLatin1(slotLabel(b, s)) + QStringLiteral("  ") + latin1(name));
    }
    m_slot->setCurrentIndex(keep);
}

void WriteDialog::refreshUsage() {
    if (!showsUsage()) {
        return;
    }
    const BusyPointer busy;
    m_usage->clear();
    // bank() and slot() turn -1 into 0, so with no slot chosen the list shows the Combos using
    // slot 0.
    for (const std::string& use : combosUsingProgram(m_ctx.data.comboBanks, bank(), slot())) {
        m_usage->addItem(latin1(use));
    }
}

// Gives 0 when nothing is selected.
int WriteDialog::bank() const {
    return std::max(0, m_bank->currentIndex());
}

int WriteDialog::slot() const {
    return std::max(0, m_slot->currentIndex());
}

void WriteDialog::chooseBank(int bank) {
    m_bank->setCurrentIndex(bank);
}

void WriteDialog::chooseSlot(int slot) {
    m_slot->setCurrentIndex(slot);
}

QStringList WriteDialog::usage() const {
    QStringList lines;
    for (int i = 0; i < m_usage->count(); ++i) {
        lines << m_usage->item(i)->text();
    }
    return lines;
}

void WriteDialog::accept() {
    if (m_slot->currentIndex() < 0) {
        return; // no slot chosen yet: OK waits for one
    }
    // The typed text goes through bankNameFromText before being written.
    const std::string name = bankNameFromText(m_name->text());
    if (m_kind == Kind::Program) {
        writeEditBufferToSlot(m_ctx, m_stores, name, bank(), slot());
    } else {
        writeComboEditBufferToSlot(m_ctx, m_stores, name, bank(), slot());
    }
    // The dialog closes as accepted only after the write call has returned.
    QDialog::accept();
}

void WriteDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred on every show, after the base class has handled it.
    dialogdetail::centre(this);
}

} // namespace veltrix
