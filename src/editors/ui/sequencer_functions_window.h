#pragma once

// "Sequencer Functions" (SeqFun): chords, edit functions and a relative transposition over a
// range of steps of one sequence. It sets the sequencer window's step sliders, which apply
// each changed step; it never talks to the store itself.

#include <QWidget>
#include <array>

#include "editors/sequencer_functions.h"

class QListWidget;
class QPushButton;
class QSlider;

namespace veltrix {

class ValueField;

class SequencerFunctionsWindow : public QWidget {
    Q_OBJECT
public:
    // The sliders (the sequencer window) and the random source outlive the window.
    SequencerFunctionsWindow(StepSliders& sliders, RandomSource& random, QWidget* parent = nullptr);

    // Opened by a row's "Function" button, with that row selected.
    void open(int row);
    [[nodiscard]] const SequencerFunctions& functions() const { return m_functions; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showRange();
    void showScaleNote(int note);
    void updateUndo();

    SequencerFunctions m_functions;
    QListWidget* m_chords = nullptr;
    QListWidget* m_functionList = nullptr;
    std::array<QPushButton*, kSequenceCount> m_rowButtons{};
    QSlider* m_from = nullptr;
    QSlider* m_to = nullptr;
    ValueField* m_fromField = nullptr;
    ValueField* m_toField = nullptr;
    QSlider* m_scale = nullptr;
    ValueField* m_scaleField = nullptr;
    QPushButton* m_undo = nullptr;
};

} // namespace veltrix
