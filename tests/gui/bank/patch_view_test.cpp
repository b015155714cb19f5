/*
 * Tests the Patch View window, which shows a Program bank's names as text and writes name files
 * for host programs. The PatchViewTest fixture starts the shell and replaces the file chooser with
 * one that records each request and answers with chosen. It then opens the window through its menu
 * item. The tests change names in the harness data, press the window's buttons or menu actions,
 * and compare the shown text and the written file with the export functions applied to the same
 * banks.
 */
#include "library/ui/patch_view_window.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

#include "../shell/shell_fixture.h"
#include "app/ui/help_window.h"
#include "files/patch_name_export.h"

namespace veltrix::testing {
namespace {

class PatchViewTest : public Shell {
protected:
    PatchViewWindow& open() {
        startAndWait();
        // The chooser is replaced before any export is triggered. An empty chosen is the answer of
        // a cancelled dialog.
        harness->setFileChooser([this](const FileDialogRequest& request) {
            requests.push_back(request);
            return chosen;
        });
        trigger("mnuPatchView");
        PatchViewWindow* w = harness->patchView();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        return *w;
    }
    QPushButton* button(const char* name) const {
        return harness->patchView()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    std::vector<FileDialogRequest> requests;
    std::optional<std::filesystem::path> chosen;
};

TEST_F(PatchViewTest, ABankButtonShowsItsNamesAsText) {
    PatchViewWindow& w = open();
    ProgramBanks& banks = harness->data().programBanks;
    banks[1][0].name = padName("Fat Bass");
    // This name holds a zero byte, and the expected text shows it as a blank.
    banks[1][1].name = std::string("Nul\0Name", 8) + std::string(8, ' ');
    // An empty slot still gets its label line, filled with blanks to the width of a name.
    banks[1][2] = ProgramRecord{}; // an empty slot: its label and blanks
    button("cmdBank_1")->click();

    EXPECT_EQ(w.windowTitle(), "Patch View - Bank B");
    const std::string& text = w.text();
    // rfind from position 0 checks that the text starts with the title, a blank line and the first
    // two slot lines, each ending in CR LF.
    ASSERT_EQ(text.rfind("Bank B\r\n\r\nB001  Fat Bass        \r\nB002  Nul Name        \r\n", 0),
              0U);
    EXPECT_NE(text.find("\r\nB003                  \r\n"), std::string::npos);
    EXPECT_NE(text.find("B128  "), std::string::npos);
    // Two newlines for the title and the blank line, plus one for each slot.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + kSlotsPerBank);
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("txtPatches")->toPlainText().section('\n', 2, 2),
              "B001  Fat Bass        ");
}

TEST_F(PatchViewTest, CubaseFirstAsksWhereThenTheButtonWritesAgainWithoutAsking) {
    PatchViewWindow& w = open();
    harness->data().programBanks[0][0].name = padName("First");
    const std::filesystem::path file = folder / "patchnames" / "Poly Veltrix.txt";
    std::filesystem::create_directories(file.parent_path());
    // The first press of the Cubase button is answered with this path inside the test folder.
    chosen = file;
    button("cmdCubase")->click();

    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].title, "Create Cubase Patchname File");
    EXPECT_EQ(requests[0].filter, "Cubase Patchname File (*.txt)|*.txt|");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(),
              "Cubase script should be created in \n...\\CubaseXX\\Scripts\\patchnames folder");
    const std::string written = readText(file);
    EXPECT_EQ(written, cubasePatchNameScript(harness->data().programBanks));
    EXPECT_EQ(w.text(), written);
    // The chosen path is kept in the settings and shown as the button's tooltip, and the next
    // press writes there without asking.
    EXPECT_EQ(harness->settings().cubasePath, file.string());
    EXPECT_EQ(button("cmdCubase")->toolTip(), QString::fromStdString(file.string()));

    harness->data().programBanks[0][0].name = padName("Renamed");
    button("cmdCubase")->click();
    EXPECT_EQ(requests.size(), 1U) << "no dialog once a file is remembered";
    EXPECT_NE(readText(file).find("Renamed"), std::string::npos);

    // The menu item always asks; cancelling writes nothing.
    chosen.reset();
    trigger("mnuPatchView");
    w.findChild<QAction*>("mnuCubase")->trigger();
    EXPECT_EQ(requests.size(), 2U);
    EXPECT_NE(readText(file).find("Renamed"), std::string::npos);
}

TEST_F(PatchViewTest, CakewalkAndTheOtherHostFormatsAreWrittenAndShown) {
    PatchViewWindow& w = open();
    struct Case {
        const char* item;
        const char* name;
        // Each case pairs a menu action and a file name with the export function whose output must
        // match both the file and the shown text.
        std::string (*build)(const ProgramBanks&);
    };
    const Case cases[] = {
        {"mnuCakewalk", "veltrix.ins", &cakewalkInstrumentFile},
        {"mnuMidnam", "veltrix.midnam", [](const ProgramBanks& b) { return midnamDocument(b); }},
        {"mnuReabank", "veltrix.reabank", [](const ProgramBanks& b) { return reabankFile(b); }},
    };
    for (const Case& c : cases) {
        chosen = folder / c.name;
        w.findChild<QAction*>(c.item)->trigger();
        const std::string expected = c.build(harness->data().programBanks);
        EXPECT_EQ(readText(*chosen), expected) << c.item;
        EXPECT_EQ(w.text(), expected) << c.item;
    }
    // Only the Cakewalk path is checked as remembered.
    EXPECT_EQ(harness->settings().cakewalkPath, (folder / "veltrix.ins").string());
    // The Cakewalk button writes the remembered file again without asking.
    const std::size_t asked = requests.size();
    button("cmdCakewalk")->click();
    EXPECT_EQ(requests.size(), asked);
    EXPECT_EQ(w.text(), cakewalkInstrumentFile(harness->data().programBanks));
    // A MIDI Name Document of four banks is longer than the box shows: it ends with the cut
    // marker after exactly 32000 characters.
    chosen = folder / "again.midnam";
    w.findChild<QAction*>("mnuMidnam")->trigger();
    ASSERT_GT(w.text().size(), kPatchTextDisplayLimit);
    const QString shown = w.shownText();
    EXPECT_TRUE(shown.endsWith(QString::fromLatin1(kPatchTextCutMarker.data())));
    // The text box holds patchTextForDisplay of the full text, with CR LF turned into LF.
    EXPECT_EQ(shown, QString::fromLatin1(patchTextForDisplay(w.text())).replace("\r\n", "\n"));
}

TEST_F(PatchViewTest, FontAndPrintGoThroughTheTextAreaAndAPdfPrinter) {
    PatchViewWindow& w = open();
    w.showBank(0);
    QFont chosenFont(QStringLiteral("DejaVu Sans"), 14);
    chosenFont.setBold(true);
    chosenFont.setItalic(true);
    // A cancelled dialog leaves the font; a chosen one is applied whole.
    const QFont before = w.textFont();
    // Two further windows over the same banks get a font chooser that answers nothing and one that
    // answers chosenFont, so no real dialog opens.
    PatchViewWindow fresh(harness->data().programBanks, harness->fileCommands(),
                          harness->settings().cubasePath, harness->settings().cakewalkPath,
                          {[](const QFont&) { return std::optional<QFont>(); }, {}, {}});
    fresh.chooseFont();
    EXPECT_EQ(fresh.textFont(), before);
    PatchViewWindow chosen(
        harness->data().programBanks, harness->fileCommands(), harness->settings().cubasePath,
        harness->settings().cakewalkPath,
        {[&](const QFont&) { return std::optional<QFont>(chosenFont); }, {}, {}});
    chosen.showBank(2);
    chosen.chooseFont();
    EXPECT_TRUE(chosen.textFont().bold());
    EXPECT_TRUE(chosen.textFont().italic());
    EXPECT_EQ(chosen.textFont().pointSize(), 14);

    const QString pdf = QString::fromStdString((folder / "bank.pdf").string());
    // Printing to a PDF file lets the output be checked without a printer. The file must begin
    // with the PDF header and be over 1000 bytes long.
    chosen.printer().setOutputFormat(QPrinter::PdfFormat);
    chosen.printer().setOutputFileName(pdf);
    chosen.print();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_GT(file.size(), 1000);

    // Exit closes the window; the menu opens it again.
    w.findChild<QAction*>("mnuPatchExit")->trigger();
    EXPECT_FALSE(w.isVisible());
    trigger("mnuPatchView");
    EXPECT_TRUE(w.isVisible());
    w.findChild<QAction*>("mnuPatchViewHelp")->trigger();
    ASSERT_NE(harness->helpWindow(), nullptr);
    EXPECT_TRUE(harness->helpWindow()->isVisible());
}

} // namespace
} // namespace veltrix::testing
