#pragma once

// `writesnd` and `writeCMB`: store the sound being edited into a slot of the instrument under
// a new name. The Program one writes the current part's edit buffer into a Program slot and
// lists the Combos that play the slot (Poly-Veltrix), so the user sees what will sound
// different; the Combo one writes the Combo edit buffer into a Combo slot. Both are modal,
// fixed and centred, without a close box: they end with "OK" or "Cancel".
//
//   WriteDialog dialog(WriteDialog::Kind::Program, context, stores, mainWindow);
//   dialog.exec(); // OK has written; Cancel has changed nothing

#include <QDialog>

#include "instrument/editor_context.h"
#include "instrument/stores.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace veltrix {

class WriteDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Program, Combo };

    WriteDialog(Kind kind, EditorContext& context, Stores& stores, QWidget* parent = nullptr);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The destination as chosen in the lists.
    [[nodiscard]] int bank() const;
    [[nodiscard]] int slot() const;
    void chooseBank(int bank);
    void chooseSlot(int slot);
    [[nodiscard]] QStringList usage() const;

    // "OK": writes, then closes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare();
    void fillSlots();
    void refreshUsage();
    [[nodiscard]] int bankCount() const;
    [[nodiscard]] bool showsUsage() const;

    Kind m_kind;
    EditorContext& m_ctx;
    Stores& m_stores;
    QComboBox* m_bank = nullptr;
    QComboBox* m_slot = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_usageLabel = nullptr;
    QListWidget* m_usage = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace veltrix
