// Importing Programs into the library through the whole application: several files in one go,
// the question of the category, and the summary the musician reads afterwards.

#include <QAction>
#include <QComboBox>
#include <QLabel>

#include <numeric>
#include <set>

#include "app/ui/message_window.h"
#include "files/atomic_write.h"
#include "files/file_dialog_request.h"
#include "instrument/messages.h"
#include "library/ui/program_library_window.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

constexpr int kPads = 6;
constexpr int kBass = 7;
constexpr int kFirstFreeCategory = 16; // 16..31 have no name at first

// A Program whose 192 values differ from every other seed's.
std::string sound(int seed) {
    std::string data(kProgramDataSize, '\x07');
    data[0] = static_cast<char>(seed % 128);
    data[1] = static_cast<char>(seed / 128);
    return data;
}

Bytes asBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

constexpr int kInLibrary = 300; // the seed of the entry the library holds before the import

struct ImportFile {
    const char* name;
    Bytes bytes;
    int imported;                    // Programs that land in the library
    int duplicates;                  // Programs left out as the same sound again
    const char* refusedAs = nullptr; // the start of the reason a refused file is given
};

std::vector<ImportFile> importTable() {
    std::string rawBank;
    for (int s = 0; s < kSlotsPerBank; ++s) {
        rawBank += sound(s);
    }
    const Bytes single = msg::editBufferDump(sound(200));
    // One new sound, one the library holds, one that the bank above brings in the same import.
    std::string programs;
    for (const auto& [name, seed] :
         {std::pair{"New one", 400}, std::pair{"Known", kInLibrary}, std::pair{"Bank again", 5}}) {
        programs += padName(name) + sound(seed);
    }
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                       0,    0,   1,   0,   0,    0,    1,    0,    8, 6, 0, 0,  0,   0,   0,   0};
    return {
        {"orchestra.qbp", asBytes(rawBank), kSlotsPerBank, 0},
        // A refused file between the others stops nothing after it.
        {"holiday.syx", png, 0, 0, "not a Program file"},
        {"lead.syx", single, 1, 0},
        {"mixed.qls", asBytes(programs), 1, 2},
        {"broken.qvl", Bytes(5000, 0), 0, 0, "damaged"},
    };
}

class LibraryImport : public Shell {
public:
    void SetUp() override {
        Shell::SetUp();
        startAndWait();
        trigger("mnuLibrarian");
        lib = harness->libraryWindow();
        ASSERT_NE(lib, nullptr);
        ProgramRecord known;
        known.name = padName("Old Pad");
        known.data = sound(kInLibrary);
        known.category = std::to_string(kPads);
        harness->data().library.assign(1, known);
        harness->data().libraryCount = 1;
        lib->showCategory(kPads);
        // From here on this test reads the message windows itself.
        messageAnswerer.stop();
    }

    // Writes the files and has the import dialog return them all.
    std::vector<std::filesystem::path> chooseFiles(const std::vector<ImportFile>& table) {
        std::vector<std::filesystem::path> paths;
        for (const auto& f : table) {
            paths.push_back(folder / f.name);
            EXPECT_TRUE(atomicWrite(paths.back(), f.bytes));
        }
        harness->fileCommands().hooks().chooseFiles = [this, paths](const FileDialogRequest& r) {
            requests.push_back(r);
            return paths;
        };
        return paths;
    }

    // Answers the category question with the item of that category (or Cancel when -1), then
    // keeps the summary's text; a picture of it too when a name is given.
    void answerImport(int category, const QString& picture = {}) {
        whenModalShown(QStringLiteral("ImportCategory"), [=, this](QWidget* d) {
            auto* box = d->findChild<QComboBox*>(QStringLiteral("cboCategory"));
            ASSERT_NE(box, nullptr);
            for (int i = 0; i < box->count(); ++i) {
                offered.push_back(box->itemText(i));
            }
            question = d->findChild<QLabel*>(QStringLiteral("lblText"))->text();
            if (category < 0) {
                clickButton(d, "cmdCancel");
                return;
            }
            const int item =
                category == kFirstFreeCategory ? box->count() - 1 : box->findData(category);
            ASSERT_GE(item, 0);
            box->setCurrentIndex(item);
            if (!picture.isEmpty()) {
                saveManualPicture(d->grab().toImage(), QStringLiteral("library_import_question"));
            }
            whenModalShown(QStringLiteral("Mesx"), [this, picture](QWidget* m) {
                summary = static_cast<MessageWindow*>(m)->text();
                if (!picture.isEmpty()) {
                    saveScreenshot(m, picture);
                    saveManualPicture(m->grab().toImage(), picture);
                }
                m->close();
            });
            clickButton(d, "cmdOK");
        });
    }

    [[nodiscard]] std::vector<ProgramRecord> entries() const {
        const InstrumentData& d = harness->data();
        return {d.library.begin(), d.library.begin() + d.libraryCount};
    }

    ProgramLibraryWindow* lib = nullptr;
    std::vector<FileDialogRequest> requests;
    QStringList offered;
    QString question;
    QString summary;
};

TEST_F(LibraryImport, SeveralFilesLandInTheChosenCategoryWithDuplicatesSkippedAndASummary) {
    const std::vector<ImportFile> table = importTable();
    chooseFiles(table);
    answerImport(kBass, QStringLiteral("library_import_summary"));
    lib->findChild<QAction*>(QStringLiteral("mnuImport"))->trigger();

    ASSERT_EQ(requests.size(), 1U);
    EXPECT_TRUE(requests[0].several);
    EXPECT_EQ(requests[0].title, "Load Programs");
    EXPECT_EQ(question, QStringLiteral("Import the Programs of these %1 files into which category?")
                            .arg(table.size()));
    EXPECT_EQ(offered.front(), QStringLiteral("Pads")); // the category shown comes first
    EXPECT_TRUE(offered.contains(QStringLiteral("New category: orchestra")));

    const int imported = std::accumulate(table.begin(), table.end(), 0,
                                         [](int n, const ImportFile& f) { return n + f.imported; });
    const int duplicates = std::accumulate(
        table.begin(), table.end(), 0, [](int n, const ImportFile& f) { return n + f.duplicates; });
    const std::vector<ProgramRecord> library = entries();
    ASSERT_EQ(static_cast<int>(library.size()), 1 + imported);
    std::set<std::string> sounds;
    for (std::size_t i = 1; i < library.size(); ++i) {
        EXPECT_EQ(library[i].category, std::to_string(kBass)) << i;
        EXPECT_TRUE(sounds.insert(library[i].data).second) << "the same sound twice at " << i;
        EXPECT_NE(library[i].data, sound(kInLibrary)) << i;
    }
    EXPECT_EQ(library[1].name, padName("PROGRAM -001"));
    EXPECT_EQ(library[kSlotsPerBank + 1].data, sound(200));
    EXPECT_EQ(library.back().name, padName("New one"));
    EXPECT_EQ(library[0].category, std::to_string(kPads)); // what was there stays where it was
    EXPECT_EQ(lib->currentCategory(), kBass);
    EXPECT_EQ(lib->countLabel(kBass), QStringLiteral("(%1)").arg(imported));

    EXPECT_TRUE(
        summary.contains(QStringLiteral("Imported: %1 Programs into \"Bass\"").arg(imported)))
        << summary.toStdString();
    EXPECT_TRUE(
        summary.contains(QStringLiteral("Skipped as duplicates: %1 Programs").arg(duplicates)))
        << summary.toStdString();
    for (const auto& f : table) {
        const QString line = QStringLiteral("\n%1: ").arg(QString::fromLatin1(f.name));
        if (f.refusedAs != nullptr) {
            EXPECT_TRUE(summary.contains(line + QString::fromLatin1(f.refusedAs)))
                << f.name << "\n"
                << summary.toStdString();
        } else {
            EXPECT_FALSE(summary.contains(line)) << f.name;
        }
    }

    // The whole import is one step back.
    ASSERT_TRUE(harness->undoBankCommand(BankWindow::Library, false));
    EXPECT_EQ(harness->data().libraryCount, 1);
}

TEST_F(LibraryImport, CancellingTheCategoryQuestionImportsNothing) {
    chooseFiles(importTable());
    answerImport(-1);
    lib->importPrograms();
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(harness->data().libraryCount, 1);
    EXPECT_TRUE(summary.isEmpty());
    EXPECT_EQ(lib->countLabel(kBass), QString());
}

TEST_F(LibraryImport, AFreeCategoryTakesTheFileNameOnlyWhenSomethingArrives) {
    struct Case {
        const char* name;
        std::vector<ImportFile> files;
        int arriving;
    };
    // Nothing arriving first, so that the same free category is offered both times.
    const std::vector<Case> cases = {
        {"only the library's own sound",
         {{"known.qls", asBytes(padName("Known") + sound(kInLibrary)), 0, 1}},
         0},
        {"a bank", {importTable()[0]}, kSlotsPerBank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = harness->data().libraryCount;
        chooseFiles(c.files);
        offered.clear();
        answerImport(kFirstFreeCategory);
        lib->importPrograms();
        const QString stem = QString::fromLatin1(c.files[0].name).section(QLatin1Char('.'), 0, 0);
        EXPECT_EQ(offered.back(), QStringLiteral("New category: ") + stem);
        EXPECT_EQ(harness->data().libraryCount, before + c.arriving);
        EXPECT_EQ(lib->categoryLabel(kFirstFreeCategory).trimmed(),
                  c.arriving > 0 ? stem : QString());
        EXPECT_EQ(lib->countLabel(kFirstFreeCategory),
                  c.arriving > 0 ? QStringLiteral("(%1)").arg(c.arriving) : QString());
    }
}

} // namespace
} // namespace veltrix::testing
