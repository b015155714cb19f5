#pragma once

// The parameter-level difference of two Programs: one row per differing parameter with its
// catalogue name and both value texts, under the group captions of the Program editor. A
// reusable widget: the instrument comparison shows the selected slot in it, and
// ProgramCompareWindow puts it in a window of its own for any two records.

#include <QString>
#include <QWidget>

#include "editors/program_compare.h"

class QLabel;
class QTreeWidget;

namespace veltrix {

class ProgramCompareView : public QWidget {
    Q_OBJECT
public:
    explicit ProgramCompareView(const Catalogue& catalogue, QWidget* parent = nullptr);

    // Shows what differs between a and b; the captions head the two value columns.
    void compare(const ProgramRecord& a, const QString& captionA, const ProgramRecord& b,
                 const QString& captionB);
    void clear();

    [[nodiscard]] const ProgramComparison& comparison() const { return m_comparison; }
    [[nodiscard]] QTreeWidget* tree() const { return m_tree; }
    // The one line above the list: how many parameters differ, or that nothing does.
    [[nodiscard]] QString summary() const;

private:
    const Catalogue& m_catalogue;
    ProgramComparison m_comparison;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_tree = nullptr;
};

// A tool window holding one compare view, for "Compare With…" of the bank window and the
// snapshots.
class ProgramCompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgramCompareWindow(const Catalogue& catalogue, QWidget* parent = nullptr);

    void compare(const ProgramRecord& a, const QString& captionA, const ProgramRecord& b,
                 const QString& captionB);
    [[nodiscard]] ProgramCompareView* view() const { return m_view; }

private:
    ProgramCompareView* m_view = nullptr;
};

} // namespace veltrix
