/*
 * Builds the holder's pop-up menus once: a value picker that is refilled for each parameter, a
 * destination picker built from the full destination tree, and two bank menus of five actions
 * each. Preparing a picker stores the parameter in m_target. Each picker action's lambda passes
 * its own value to apply, which hands m_target and the value to the wired-in ApplyParameter.
 * pickValue and pickDestination therefore prepare before popping up. A choice made with no
 * callback wired does nothing.
 */
#include "app/ui/pick_menu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "app/pick_menus.h"
#include "instrument/catalogue.h"

namespace veltrix {

namespace {

// Five items per bank menu, matching BankItem and the two action arrays; the caption and key
// arrays are indexed the same way.
constexpr int kBankItemCount = 5;

// Value texts are data, not captions: an ampersand in one must not turn into a mnemonic.
QString menuText(const std::string& text) {
    QString t = QString::fromLatin1(text.c_str());
    // "Bass & Lead" becomes "Bass && Lead", which the menu shows with one literal ampersand.
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return t;
}

QString withoutAmpersand(const char* caption) {
    // Object names drop the mnemonic marker, so "&Copy Program" becomes the object name "Copy
    // Program".
    return QString::fromLatin1(caption).remove(QLatin1Char('&'));
}

} // namespace

PickMenuHolder::PickMenuHolder(const Catalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    setObjectName(QStringLiteral("MeNu1"));
    hide();

    m_valuePicker = new QMenu(this);
    m_valuePicker->setObjectName(QStringLiteral("mnuValue"));
    buildDestinationPicker();

    static const char* const kSound[kBankItemCount] = {
        "&Copy Program", "&Paste Program", "Save Program to Disk", "Load Program from Disk",
        "Initialize Program"};
    static const char* const kCombo[kBankItemCount] = {
        "&Copy Combo", "&Paste Combo", "&Save Combo to Disk", "&Load Combo from Disk",
        "&Initialize Combo"};
    m_soundMenu = buildBankMenu(QStringLiteral("Sound"), "mnuSound", kSound, m_soundActions);
    m_comboMenu = buildBankMenu(QStringLiteral("Combo"), "mnuCombo", kCombo, m_comboActions);
    // The bank window owns these keys; the menu only shows them beside the items.
    const QKeySequence keys[kBankItemCount] = {QKeySequence(Qt::CTRL | Qt::Key_C),
                                               QKeySequence(Qt::CTRL | Qt::Key_V),
                                               {},
                                               {},
                                               QKeySequence(Qt::CTRL | Qt::Key_I)};
    // Only the sound actions get keys, and empty sequences leave the two disk items without one.
    // WidgetShortcut limits each key to the menu that holds the action, so the menu does not
    // compete with the bank window's own keys.
    for (int i = 0; i < kBankItemCount; ++i) {
        m_soundActions[i]->setShortcut(keys[i]);
        m_soundActions[i]->setShortcutContext(Qt::WidgetShortcut);
    }
}

QMenu* PickMenuHolder::buildBankMenu(const QString& title, const char* objectName,
                                     const char* const captions[], QAction* actions[]) {
    auto* menu = new QMenu(title, this);
    menu->setObjectName(QString::fromLatin1(objectName));
    for (int i = 0; i < kBankItemCount; ++i) {
        // Copy and paste, then the disk items, then initialise, each run set off by a line.
        if (i == 2 || i == 4) {
            // Index 2 (Save) and index 4 (Initialize) each start a new run, giving Copy, Paste |
            // Save, Load | Initialize.
            menu->addSeparator();
        }
        // The caller's array receives the actions and must hold kBankItemCount entries.
        actions[i] = menu->addAction(QString::fromLatin1(captions[i]));
        actions[i]->setObjectName(withoutAmpersand(captions[i]));
    }
    return menu;
}

void PickMenuHolder::buildDestinationPicker() {
    m_destinationPicker = new QMenu(this);
    m_destinationPicker->setObjectName(QStringLiteral("mnuDestination"));
    // The full tree; the sequencer group is hidden or shown for each parameter.
    for (const DestinationGroup& g : destinationTree(kFirstSequencerDestination)) {
        QMenu* target = m_destinationPicker;
        // A group with an empty name puts its items straight into the top menu instead of a
        // submenu.
        if (!g.group.empty()) {
            target = m_destinationPicker->addMenu(QString::fromLatin1(g.group.c_str()));
            target->setObjectName(QString::fromLatin1(g.group.c_str()));
            if (g.group == "SEQUENCER") {
                // The group named exactly "SEQUENCER" is remembered so prepareDestinationPicker
                // can show or hide it.
                m_sequencerGroup = target;
            }
        }
        for (const DestinationItem& item : g.items) {
            QAction* a = target->addAction(menuText(item.caption));
            const int value = item.value;
            a->setData(value);
            // The value is captured by copy, while m_target is read only when the action fires, so
            // the same action serves whichever parameter was prepared last.
            connect(a, &QAction::triggered, this, [this, value] { apply(value); });
        }
    }
}

void PickMenuHolder::prepareValuePicker(int parameter) {
    m_target = parameter;
    // Each item's index in this list is the value its action applies.
    const std::vector<std::string> items = valuePickerItems(m_catalogue, parameter);
    // Reuse the items that exist and add or drop the rest, so the count always matches.
    QList<QAction*> actions = m_valuePicker->actions();
    // With 7 existing actions and 4 items, actions 4 to 6 are deleted and 0 to 3 are renamed. A
    // reused action keeps the value it was given at creation, which equals its index.
    while (actions.size() > static_cast<qsizetype>(items.size())) {
        QAction* extra = actions.takeLast();
        m_valuePicker->removeAction(extra);
        delete extra;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i < static_cast<std::size_t>(actions.size())) {
            actions[static_cast<qsizetype>(i)]->setText(menuText(items[i]));
            continue;
        }
        // With 2 existing actions and 4 items, items 2 and 3 get new actions with values 2 and 3.
        QAction* a = m_valuePicker->addAction(menuText(items[i]));
        const int value = static_cast<int>(i);
        a->setData(value);
        connect(a, &QAction::triggered, this, [this, value] { apply(value); });
    }
}

void PickMenuHolder::prepareDestinationPicker(int parameter) {
    m_target = parameter;
    // Only the sequencer submenu's visibility changes; the rest of the tree stays as built.
    m_sequencerGroup->menuAction()->setVisible(isSequencerDestination(parameter));
}

void PickMenuHolder::pickValue(int parameter, const QPoint& globalPos) {
    prepareValuePicker(parameter);
    // popup does not block; the choice arrives later through the action's triggered signal.
    m_valuePicker->popup(globalPos);
}

void PickMenuHolder::pickDestination(int parameter, const QPoint& globalPos) {
    prepareDestinationPicker(parameter);
    m_destinationPicker->popup(globalPos);
}

QAction* PickMenuHolder::soundAction(BankItem item) const {
    // BankItem's order, Copy to Initialize, maps onto indexes 0 to 4, the same order the captions
    // were built in.
    return m_soundActions[static_cast<int>(item)];
}

QAction* PickMenuHolder::comboAction(BankItem item) const {
    return m_comboActions[static_cast<int>(item)];
}

void PickMenuHolder::showEnvelopeEditor(int captionIndex) const {
    // A caption index with no envelope yields nothing, and then nothing opens; the same happens
    // when no opener is wired.
    const std::optional<int> envelope = envelopeForCaption(captionIndex);
    if (envelope && m_openEnvelope) {
        m_openEnvelope(*envelope);
    }
}

bool PickMenuHolder::placeRenameBox(QLineEdit* box, QAbstractItemView* grid, const QString& text) {
    const QModelIndex current = grid->currentIndex();
    QWidget* area = box->parentWidget();
    // Without a current cell or a parent for the box, nothing is moved and the caller learns so
    // from false.
    if (!current.isValid() || area == nullptr) {
        return false;
    }
    const QRect cell = grid->visualRect(current);
    // visualRect is in viewport coordinates, so the viewport's top-left is mapped through global
    // coordinates into the box's parent to give the offset for the cell.
    const QPoint gridOrigin = area->mapFromGlobal(grid->viewport()->mapToGlobal(QPoint(0, 0)));
    const CellRect r = renameBoxPlacement({gridOrigin.x(), gridOrigin.y(), 0, 0},
                                          {cell.x(), cell.y(), cell.width(), cell.height()});
    box->setGeometry(r.x, r.y, r.width, r.height);
    box->setText(text);
    // The row is kept on the box so whoever handles the edit knows which row to rename.
    box->setProperty("tag", current.row());
    // raise puts the box above its siblings, so it is not hidden behind the grid when they share a
    // parent.
    box->raise();
    box->show();
    box->setFocus();
    return true;
}

void PickMenuHolder::apply(int value) const {
    if (m_apply) {
        // With no apply callback wired, the choice is dropped.
        m_apply(m_target, value);
    }
}

} // namespace veltrix
