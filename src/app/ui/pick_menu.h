#pragma once

#include <QWidget>

#include <functional>

class QAbstractItemView;
class QAction;
class QLineEdit;
class QMenu;

namespace veltrix {

class Catalogue;

// `MeNu1`: a hidden holder of the pop-up menus that other windows show at the mouse. The
// pickers set a Program parameter through whatever the owner wires in; the bank menus only hold
// their items, and the bank windows connect to the actions.
class PickMenuHolder : public QWidget {
    Q_OBJECT
public:
    enum class BankItem { Copy, Paste, Save, Load, Initialize };

    // The store operation that applies a value to the part being edited.
    using ApplyParameter = std::function<void(int parameter, int value)>;
    // Opens envelope editor 1 (filter), 2 (VCA) or 3.
    using OpenEnvelopeEditor = std::function<void(int envelope)>;

    explicit PickMenuHolder(const Catalogue& catalogue, QWidget* parent = nullptr);

    void setApplyParameter(ApplyParameter apply) { m_apply = std::move(apply); }
    void setEnvelopeEditorOpener(OpenEnvelopeEditor open) { m_openEnvelope = std::move(open); }

    [[nodiscard]] int targetParameter() const { return m_target; }

    // Fill the picker for a parameter without showing it.
    void prepareValuePicker(int parameter);
    void prepareDestinationPicker(int parameter);
    // Fill and pop up at a screen position; the choice is applied when the user makes it.
    void pickValue(int parameter, const QPoint& globalPos);
    void pickDestination(int parameter, const QPoint& globalPos);

    [[nodiscard]] QMenu* valuePicker() const { return m_valuePicker; }
    [[nodiscard]] QMenu* destinationPicker() const { return m_destinationPicker; }
    [[nodiscard]] QMenu* sequencerGroup() const { return m_sequencerGroup; }
    [[nodiscard]] QMenu* soundMenu() const { return m_soundMenu; }
    [[nodiscard]] QMenu* comboMenu() const { return m_comboMenu; }
    [[nodiscard]] QAction* soundAction(BankItem item) const;
    [[nodiscard]] QAction* comboAction(BankItem item) const;

    // Group captions hand their index here; only the three envelope captions open anything.
    void showEnvelopeEditor(int captionIndex) const;

    // Lays the box over the grid's current cell with the text, remembers the row in the box's
    // "tag" property and gives it the focus. Returns false when the grid has no current cell.
    static bool placeRenameBox(QLineEdit* box, QAbstractItemView* grid, const QString& text);

private:
    void buildDestinationPicker();
    QMenu* buildBankMenu(const QString& title, const char* objectName, const char* const captions[],
                         QAction* actions[]);
    void apply(int value) const;

    const Catalogue& m_catalogue;
    int m_target = 0;
    ApplyParameter m_apply;
    OpenEnvelopeEditor m_openEnvelope;
    QMenu* m_valuePicker = nullptr;
    QMenu* m_destinationPicker = nullptr;
    QMenu* m_sequencerGroup = nullptr;
    QMenu* m_soundMenu = nullptr;
    QMenu* m_comboMenu = nullptr;
    QAction* m_soundActions[5] = {};
    QAction* m_comboActions[5] = {};
};

} // namespace veltrix
