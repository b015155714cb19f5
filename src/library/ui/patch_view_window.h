#pragma once

// `PatchView`: the 128 names of a Program bank as plain text to read, print or turn into
// patch-name files for sequencer hosts (Cubase, Cakewalk, and MIDNAM and REAPER bank files
// for the hosts that read those). The window asks for file names and shows what the export
// wrote; the export itself is the file commands' business.

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "instrument/instrument_data.h"

class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace veltrix {

class FileCommands;

inline constexpr int kHelpPatchView = 40;

class PatchViewWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Hooks {
        // A font dialog starting at the current font; nothing when cancelled.
        std::function<std::optional<QFont>(const QFont& current)> chooseFont;
        // The printer dialog for the printer the window prints to.
        std::function<void(QPrinter& printer)> printSetup;
        std::function<void()> showHelp;
    };

    // The remembered Cubase and Cakewalk paths live in the settings (kept from run to run).
    PatchViewWindow(const ProgramBanks& banks, FileCommands& files, std::string& cubasePath,
                    std::string& cakewalkPath, Hooks hooks, QWidget* parent = nullptr);
    ~PatchViewWindow() override;

    // The bank buttons: "Bank A" .. "Bank D".
    void showBank(int bank);
    // The text as built (CR LF line ends), before the display cut.
    [[nodiscard]] const std::string& text() const { return m_text; }
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QFont textFont() const;

    // Menu items (with a dialog) and buttons (without one once a file is remembered).
    void createCubaseScript();
    void createCakewalkFile();
    void createMidnamFile();
    void createReabankFile();
    void cubaseButton();
    void cakewalkButton();

    void chooseFont();
    void printSetup();
    // Prints the text with its font's name, size and boldness.
    void print();
    [[nodiscard]] QPrinter& printer() { return *m_printer; }

    // The two buttons' tool tips name the last file of each kind.
    void refreshTooltips();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void showProduced(const std::string& text);

    const ProgramBanks& m_banks;
    FileCommands& m_files;
    std::string& m_cubasePath;
    std::string& m_cakewalkPath;
    std::string m_midnamPath;  // for this run only
    std::string m_reabankPath; // for this run only
    Hooks m_hooks;
    std::string m_text;
    QPlainTextEdit* m_view = nullptr;
    QPushButton* m_cubase = nullptr;
    QPushButton* m_cakewalk = nullptr;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace veltrix
