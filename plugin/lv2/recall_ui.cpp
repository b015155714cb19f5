// The recall plugin's window, drawn with DPF's own toolkit: what the plugin holds, a status
// line, the buttons "Fetch", "Send" and "Load File…", and the switches "Send on play", "Verify"
// and "Fetch a Combo". A file with several sounds (a bank) shows a chooser for the slot.
// Tab and Shift+Tab move the keyboard focus; Space or Return presses the focused control.

#include <string>
#include <vector>

#include "DistrhoUI.hpp"
#include "plugin/core/recall_engine.h"
#include "plugin/core/sound_file.h"
#include "recall_plugin.hpp"

START_NAMESPACE_DISTRHO

namespace {

using veltrix::recall::Control;

// Every control the window can press, in keyboard focus order; Count is the number of items.
// Previous, Next and Take exist only while a chooser is shown.
enum class Item { Fetch, Send, Load, SendOnPlay, Verify, FetchCombo, Previous, Next, Take, Count };

// A rectangle in window pixels; contains is half-open, so a point on the shared edge of two boxes
// belongs to only one.
struct Box {
    float x, y, w, h;
    [[nodiscard]] bool contains(double px, double py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

} // namespace

class RecallUI : public UI {
public:
    RecallUI() : UI(DISTRHO_UI_DEFAULT_WIDTH, DISTRHO_UI_DEFAULT_HEIGHT) {
        loadSharedResources();
        // Reads the plugin's view before the first paint so the status line is filled at once.
        refresh();
    }

protected:
    // Mirrors the host's values so the switches draw their state; toggle reads this mirror too.
    void parameterChanged(uint32_t index, float value) override {
        if (index < veltrix::recall::kControlCount) {
            m_controls[index] = value;
            repaint();
        }
    }

    // The window does not follow state changes; it reads the held sound through the plugin's view
    // in uiIdle instead.
    void stateChanged(const char*, const char*) override {}

    // Polls the plugin on every idle tick and repaints only when something shown has changed.
    void uiIdle() override {
        if (refresh()) {
            repaint();
        }
    }

    // A null name means the browser was cancelled. The file is read here only to list its sounds;
    // the real load goes through the load state key, where the plugin reads the file itself. One
    // sound loads at once, several open the chooser on the first, none shows the refusal.
    void uiFileBrowserSelected(const char* filename) override {
        if (filename == nullptr) {
            return;
        }
        m_path = filename;
        m_choices.clear();
        const auto found = veltrix::recall::readSoundsFromFile(m_path);
        if (found.sounds.empty()) {
            m_note = "Load File refused: " + found.refusal;
        } else if (found.sounds.size() == 1) {
            loadChoice(0);
        } else {
            for (const auto& s : found.sounds) {
                m_choices.push_back(s.label);
            }
            m_choice = 0;
            m_note.clear();
        }
        repaint();
    }

    void onNanoDisplay() override {
        const float w = static_cast<float>(getWidth());
        beginPath();
        rect(0, 0, w, static_cast<float>(getHeight()));
        fillColor(Color(34, 38, 46));
        fill();

        fontSize(20.0F);
        fillColor(Color(240, 240, 240));
        textAlign(ALIGN_LEFT | ALIGN_TOP);
        text(16, 12, m_view.holding ? m_view.name.c_str() : "(nothing held)", nullptr);
        fontSize(14.0F);
        fillColor(Color(170, 180, 195));
        // The second line shows kind, model and checksum, or a placeholder when nothing is held.
        const std::string line = m_view.holding ? m_view.kind + " for the " + m_view.model +
                                                      "   checksum " + m_view.checksum
                                                : std::string("No sound yet");
        text(16, 40, line.c_str(), nullptr);

        drawButton(Item::Fetch, "Fetch");
        drawButton(Item::Send, "Send");
        drawButton(Item::Load, "Load File…");
        drawSwitch(Item::SendOnPlay, "Send on play", on(Control::SendOnPlay));
        drawSwitch(Item::Verify, "Verify", on(Control::Verify));
        drawSwitch(Item::FetchCombo, "Fetch a Combo", on(Control::FetchCombo));
        // The chooser row is drawn only while choices are pending, matching visible().
        if (!m_choices.empty()) {
            fontSize(14.0F);
            fillColor(Color(240, 240, 240));
            textAlign(ALIGN_LEFT | ALIGN_MIDDLE);
            text(16, box(Item::Previous).y + 13, "Slot:", nullptr);
            drawButton(Item::Previous, "<");
            drawButton(Item::Next, ">");
            fillColor(Color(240, 240, 240));
            textAlign(ALIGN_LEFT | ALIGN_MIDDLE);
            // The chosen sound's label sits to the right of the Next button.
            text(box(Item::Next).x + 40, box(Item::Next).y + 13, m_choices[m_choice].c_str(),
                 nullptr);
            drawButton(Item::Take, "Take");
        }
        fontSize(13.0F);
        // The status is amber while the engine is busy and green otherwise.
        fillColor(m_view.busy ? Color(240, 200, 90) : Color(150, 220, 160));
        textAlign(ALIGN_LEFT | ALIGN_TOP);
        // A note from the window, such as a load refusal, shows instead of the plugin's status
        // until the next activation or load clears it.
        const std::string status = m_note.empty() ? m_view.status : m_note;
        textBox(16, static_cast<float>(getHeight()) - 44, w - 32, status.c_str(), nullptr);
    }

    // Only left-button presses count; the first visible item whose box holds the point takes the
    // focus and is activated.
    bool onMouse(const MouseEvent& ev) override {
        if (ev.button != 1 || !ev.press) {
            return false;
        }
        for (int i = 0; i < static_cast<int>(Item::Count); ++i) {
            const auto item = static_cast<Item>(i);
            if (visible(item) && box(item).contains(ev.pos.getX(), ev.pos.getY())) {
                m_focus = i;
                activate(item);
                repaint();
                return true;
            }
        }
        return false;
    }

    bool onKeyboard(const KeyboardEvent& ev) override {
        if (!ev.press) {
            return false;
        }
        const int count = static_cast<int>(Item::Count);
        if (ev.key == '\t') {
            do {
                // Adding count - 1 steps back by one without going negative; e.g. with 9 items and
                // focus on Fetch (0), Shift+Tab lands on Take (8), or on FetchCombo (5) after
                // skipping the hidden chooser items. The loop ends because the first six items are
                // always visible.
                m_focus = (m_focus + ((ev.mod & kModifierShift) != 0 ? count - 1 : 1)) % count;
            } while (!visible(static_cast<Item>(m_focus)));
            repaint();
            return true;
        }
        // Focus can still rest on Previous, Next or Take after the chooser closes, which is why
        // activate checks m_choices for those items.
        if (ev.key == ' ' || ev.key == '\r') {
            activate(static_cast<Item>(m_focus));
            repaint();
            return true;
        }
        return false;
    }

private:
    // A control counts as on from 0.5 upward.
    [[nodiscard]] bool on(Control c) const { return m_controls[static_cast<int>(c)] >= 0.5F; }

    [[nodiscard]] bool visible(Item item) const {
        return !(item == Item::Previous || item == Item::Next || item == Item::Take) ||
               !m_choices.empty();
    }

    // A fixed layout for the default window size; Count gets an empty box that no point is inside.
    [[nodiscard]] static Box box(Item item) {
        switch (item) {
        case Item::Fetch:
            return {16, 72, 110, 30};
        case Item::Send:
            return {136, 72, 110, 30};
        case Item::Load:
            return {256, 72, 130, 30};
        case Item::SendOnPlay:
            return {16, 114, 150, 24};
        case Item::Verify:
            return {176, 114, 100, 24};
        case Item::FetchCombo:
            return {286, 114, 150, 24};
        case Item::Previous:
            return {60, 148, 26, 26};
        case Item::Next:
            return {92, 148, 26, 26};
        case Item::Take:
            return {430, 148, 70, 26};
        case Item::Count:
            break;
        }
        return {0, 0, 0, 0};
    }

    // The ring is drawn 3 pixels outside the box, and only around the focused item.
    void focusRing(const Box& b, Item item) {
        if (m_focus != static_cast<int>(item)) {
            return;
        }
        beginPath();
        roundedRect(b.x - 3, b.y - 3, b.w + 6, b.h + 6, 6);
        strokeColor(Color(120, 180, 255));
        strokeWidth(2.0F);
        stroke();
    }

    void drawButton(Item item, const char* caption) {
        const Box b = box(item);
        beginPath();
        roundedRect(b.x, b.y, b.w, b.h, 4);
        fillColor(Color(70, 80, 98));
        fill();
        focusRing(b, item);
        fontSize(15.0F);
        fillColor(Color(245, 245, 245));
        textAlign(ALIGN_CENTER | ALIGN_MIDDLE);
        text(b.x + b.w / 2, b.y + b.h / 2, caption, nullptr);
    }

    void drawSwitch(Item item, const char* caption, bool isOn) {
        const Box b = box(item);
        beginPath();
        roundedRect(b.x, b.y + 4, 16, 16, 3);
        fillColor(isOn ? Color(90, 170, 110) : Color(60, 66, 78));
        fill();
        strokeColor(Color(150, 160, 175));
        strokeWidth(1.0F);
        stroke();
        focusRing(b, item);
        fontSize(14.0F);
        fillColor(Color(230, 230, 230));
        textAlign(ALIGN_LEFT | ALIGN_MIDDLE);
        text(b.x + 24, b.y + b.h / 2, caption, nullptr);
    }

    // A momentary press: 1 and then straight back to 0 within one edit gesture, so the control
    // never stays set.
    void press(Control c) {
        const auto index = static_cast<uint32_t>(c);
        editParameter(index, true);
        setParameterValue(index, 1.0F);
        setParameterValue(index, 0.0F);
        editParameter(index, false);
    }

    // The mirror is set first so the switch redraws with its new state even before the host echoes
    // the value back through parameterChanged.
    void toggle(Control c) {
        const auto index = static_cast<uint32_t>(c);
        const float value = on(c) ? 0.0F : 1.0F;
        m_controls[index] = value;
        editParameter(index, true);
        setParameterValue(index, value);
        editParameter(index, false);
    }

    // Hands the plugin "index\npath" on the load key, in the form setState in the plugin parses,
    // and closes the chooser.
    void loadChoice(std::size_t index) {
        setState(VELTRIX_RECALL_STATE_LOAD, (std::to_string(index) + "\n" + m_path).c_str());
        m_choices.clear();
        m_note.clear();
    }

    void activate(Item item) {
        // Any activation clears the window's note so the plugin's status shows again.
        m_note.clear();
        switch (item) {
        case Item::Fetch:
            press(Control::Fetch);
            break;
        case Item::Send:
            press(Control::Send);
            break;
        case Item::Load: {
            FileBrowserOptions options;
            options.title = "Load a Program or Combo";
            openFileBrowser(options);
            break;
        }
        case Item::SendOnPlay:
            toggle(Control::SendOnPlay);
            break;
        case Item::Verify:
            toggle(Control::Verify);
            break;
        case Item::FetchCombo:
            toggle(Control::FetchCombo);
            break;
        case Item::Previous:
            if (!m_choices.empty()) {
                // Adding size - 1 steps back without the unsigned index going below zero; e.g.
                // choice 0 of 5 becomes 4.
                m_choice = (m_choice + m_choices.size() - 1) % m_choices.size();
            }
            break;
        case Item::Next:
            if (!m_choices.empty()) {
                m_choice = (m_choice + 1) % m_choices.size();
            }
            break;
        case Item::Take:
            if (!m_choices.empty()) {
                loadChoice(m_choice);
            }
            break;
        case Item::Count:
            break;
        }
    }

    // Reads the plugin's shown texts; true when they changed.
    bool refresh() {
        // The pointer needs the host's direct instance access and is null when the host gives
        // none. The message is set only once: afterwards status is no longer empty, so this
        // returns false and no repaint follows.
        auto* plugin = static_cast<RecallPlugin*>(getPluginInstancePointer());
        if (plugin == nullptr) {
            if (m_view.status.empty()) {
                m_view.status = "This host gives the window no access to the plugin; its "
                                "controls still work.";
                return true;
            }
            return false;
        }
        veltrix::recall::RecallView v = plugin->view();
        const bool changed = v.status != m_view.status || v.name != m_view.name ||
                             v.checksum != m_view.checksum || v.busy != m_view.busy ||
                             v.holding != m_view.holding;
        m_view = std::move(v);
        return changed;
    }

    veltrix::recall::RecallView m_view;
    // One mirrored value per control, all off at the start.
    float m_controls[veltrix::recall::kControlCount] = {0, 0, 0, 0, 0};
    // An index in Item order; focus starts on Fetch.
    int m_focus = 0;
    // The last file picked in the browser, kept so Take can ask the plugin to load a sound from
    // it.
    std::string m_path;
    std::vector<std::string> m_choices;
    // Index into m_choices of the sound the chooser shows.
    std::size_t m_choice = 0;
    std::string m_note;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecallUI)
};

UI* createUI() {
    return new RecallUI();
}

END_NAMESPACE_DISTRHO
