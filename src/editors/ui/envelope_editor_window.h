#pragma once

// One envelope editor (CN_env1 filter, CN_env2 VCA, CN_env3 envelope 3): the envelope as a
// drawing with draggable handles, sliders for its parameters, a group time slider and a
// Restore/Compare button. Every change goes to the Program store for the current part.

#include <QWidget>
#include <map>

#include "editors/envelope_geometry.h"
#include "editors/keyboard_player_callbacks.h"
#include "instrument/views.h"

class QLabel;
class QSlider;
class QPushButton;

namespace veltrix {

struct EditorContext;
struct EnvelopeKind;
class ProgramStore;
class PickMenuHolder;
class KeyboardPreview;
class ValueField;
class EnvelopeDrawing;

class EnvelopeEditorWindow : public QWidget, public EnvelopeView {
    Q_OBJECT
public:
    // number: 1 filter, 2 VCA, 3 envelope 3. Registers itself as that envelope's view.
    EnvelopeEditorWindow(int number, EditorContext& context, ProgramStore& store,
                         KeyboardPlayerCallbacks keys, PickMenuHolder& menus,
                         QWidget* parent = nullptr);
    ~EnvelopeEditorWindow() override;

    [[nodiscard]] int number() const;

    // Shows the window, back from minimised, in front.
    void open();
    // Redraws the Program editor's thumbnail of this envelope from the stored values.
    void UpdateSndMEnv();

    // EnvelopeView
    [[nodiscard]] bool hasBeenShown() const override { return m_hasBeenShown; }
    void showParameterText(int parameter, const std::string& text) override;

    // Activation takes the Restore/Compare snapshot and refills the window; a shell that
    // embeds the window where it gets no activation events calls these itself.
    void activate();
    void deactivate();
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls {
        QLabel* label = nullptr;
        ValueField* field = nullptr;
        QSlider* slider = nullptr;
    };

    void build();
    // The window's caption without its trailing blank, the first word of every control's name.
    [[nodiscard]] QString spokenCaption() const;
    QWidget* buildRow(const std::string& caption, int parameter);
    [[nodiscard]] int storedValue(int parameter) const;
    // Sliders and value fields from the edit buffer, sending nothing.
    void showStoredValues();
    [[nodiscard]] EnvelopeValues sliderValues() const;
    void setSlider(int parameter, int value);
    void apply(int parameter, int value);

    void onSliderChanged(int parameter, int value);
    void onHandleDragged(int handle, double x, double y);
    void onGroupPressed(Qt::MouseButton button);
    void onGroupChanged(int position);
    void onFieldGesture(int parameter);
    void restoreCompare();
    void redraw();
    void updateCaption();

    const EnvelopeKind& m_kind;
    EditorContext& m_ctx;
    ProgramStore& m_store;
    PickMenuHolder& m_menus;
    KeyboardPreview* m_preview = nullptr;

    std::map<int, Controls> m_controls;
    EnvelopeDrawing* m_drawing = nullptr;
    QSlider* m_groupSlider = nullptr;
    QPushButton* m_restoreCompare = nullptr;
    QPushButton* m_done = nullptr;

    // The group slider's position and the times when its change began (a press, or a single
    // move by key, wheel or click), and the position it was last seen at.
    int m_groupStart = 0;
    EnvelopeValues m_groupFrom;
    int m_groupPosition = 0;

    bool m_active = false;
    bool m_hasBeenShown = false;
};

} // namespace veltrix
