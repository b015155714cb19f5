#include "files/file_commands.h"

#include <algorithm>

#include "files/all_data_file.h"
#include "files/atomic_write.h"
#include "files/bank_files.h"
#include "files/busy_pointer.h"
#include "files/file_io.h"
#include "files/single_files.h"

namespace veltrix {

namespace {

bool hasSize(const std::filesystem::path& file, std::initializer_list<std::uintmax_t> sizes) {
    const auto size = fileSize(file);
    return size && std::find(sizes.begin(), sizes.end(), *size) != sizes.end();
}

// A file name offered in a save dialog: a name field's trailing blanks are no part of it.
std::string proposedFileName(const std::string& name) {
    const auto end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : latin1ToUtf8(name.substr(0, end + 1));
}

} // namespace

std::optional<std::filesystem::path>
FileCommands::chooseUntil(const FileDialogRequest& request,
                          const std::function<bool(const std::filesystem::path&)>& accept) {
    if (!m_hooks.chooseFile) {
        return std::nullopt;
    }
    while (true) {
        auto chosen = m_hooks.chooseFile(request);
        if (!chosen || !accept || accept(*chosen)) {
            return chosen;
        }
    }
}

std::optional<std::filesystem::path>
FileCommands::chooseSavePath(const FileDialogRequest& request) {
    auto chosen = chooseUntil(request, {});
    if (!chosen || pathToUtf8(*chosen).size() < kMinimumSaveNameLength) {
        return std::nullopt;
    }
    return chosen;
}

void FileCommands::message(std::string_view text) {
    if (m_hooks.showMessage) {
        m_hooks.showMessage(std::string(text));
    }
}

// --- All data ---------------------------------------------------------------------------

bool FileCommands::saveAllData() {
    const auto path = chooseSavePath(filedialog::saveAllData());
    if (!path) {
        return false;
    }
    if (m_hooks.addRecentAllData) {
        m_hooks.addRecentAllData(pathToUtf8(*path));
    }
    return atomicWrite(*path, buildAllDataFile(m_data));
}

bool FileCommands::loadAllDataWithDialog() {
    const auto path = chooseUntil(filedialog::loadAllData(), [](const std::filesystem::path& file) {
        return hasSize(file, {kAllDataWithoutCombosSize, kAllDataFileSize});
    });
    if (!path) {
        return false;
    }
    if (m_hooks.addRecentAllData) {
        m_hooks.addRecentAllData(pathToUtf8(*path));
    }
    return loadAllDataFromPath(*path);
}

bool FileCommands::loadAllDataFromPath(const std::filesystem::path& file) {
    const auto bytes = readAllDataFile(file);
    if (!bytes || !applyAllDataFile(*bytes, m_data)) {
        return false;
    }
    for (int b = 0; b < kProgramBankCount; ++b) {
        if (m_hooks.programBankChanged) {
            m_hooks.programBankChanged(b);
        }
    }
    if (m_hooks.libraryBankGridChanged) {
        m_hooks.libraryBankGridChanged();
    }
    if (bytes->size() == kAllDataFileSize && m_hooks.comboBankChanged) {
        for (int b = 0; b < kComboBankCount; ++b) {
            m_hooks.comboBankChanged(b);
        }
    }
    if (m_hooks.userWavesChanged) {
        m_hooks.userWavesChanged();
    }
    if (m_hooks.showStatusA) {
        m_hooks.showStatusA(std::string(kLoadedStatus) + pathToUtf8(file));
    }
    return true;
}

// --- Banks ------------------------------------------------------------------------------

bool FileCommands::loadProgramBank(int bank) {
    const auto path = chooseUntil(filedialog::loadProgramBank(), {});
    if (!path) {
        return false;
    }
    const auto bytes = readWholeFile(*path, kMaxOpenEndedFileSize);
    if (!bytes) {
        return false;
    }
    {
        BusyPointer busy(m_hooks.setBusy);
        loadProgramBankFile(*bytes, m_data.programBanks[bank], bankScanNaming(bank));
    }
    if (m_hooks.programBankChanged) {
        m_hooks.programBankChanged(bank);
    }
    return true;
}

bool FileCommands::saveProgramBank(int bank) {
    if (!isProgramBankComplete(m_data.programBanks[bank])) {
        if (m_hooks.showNotice) {
            m_hooks.showNotice(std::string(kProgramBankNotComplete));
        }
        return false;
    }
    const auto path = chooseSavePath(filedialog::saveProgramBank());
    return path && atomicWrite(*path, buildProgramBankFile(m_data.programBanks[bank], bank));
}

bool FileCommands::loadComboBank(int bank) {
    const auto path = chooseUntil(filedialog::loadComboBank(), {});
    if (!path) {
        return false;
    }
    const auto bytes = readWholeFile(*path, kMaxOpenEndedFileSize);
    if (!bytes) {
        return false;
    }
    {
        BusyPointer busy(m_hooks.setBusy);
        loadComboBankFile(*bytes, m_data.comboBanks[bank]);
    }
    if (m_hooks.comboBankChanged) {
        m_hooks.comboBankChanged(bank);
    }
    return true;
}

bool FileCommands::saveComboBank(int bank) {
    if (!isComboBankComplete(m_data.comboBanks[bank])) {
        if (m_hooks.showNotice) {
            m_hooks.showNotice(std::string(kComboBankNotComplete));
        }
        return false;
    }
    const auto path = chooseSavePath(filedialog::saveComboBank());
    return path && atomicWrite(*path, buildComboBankFile(m_data.comboBanks[bank], bank));
}

bool FileCommands::loadWaveBank() {
    const auto path =
        chooseUntil(filedialog::loadWaveBank(), [](const std::filesystem::path& file) {
            return hasSize(file, {kRawWaveBankSize, kWaveBankFileSize});
        });
    if (!path) {
        return false;
    }
    const auto bytes = readWholeFile(*path, kWaveBankFileSize);
    if (!bytes || !loadWaveBankFile(*bytes, m_data.waveShapes)) {
        return false;
    }
    if (m_hooks.userWavesChanged) {
        m_hooks.userWavesChanged();
    }
    return true;
}

bool FileCommands::saveWaveBank() {
    if (!isUserWaveBankComplete(m_data.waveShapes)) {
        if (m_hooks.showNotice) {
            m_hooks.showNotice(std::string(kWaveBankNotComplete));
        }
        return false;
    }
    const auto path = chooseSavePath(filedialog::saveWaveBank());
    return path && atomicWrite(*path, buildWaveBankFile(m_data.waveShapes));
}

// --- Single Program and Combo -----------------------------------------------------------

bool FileCommands::saveSingleProgram(const std::string& data, const std::string& defaultName) {
    if (data.size() != kProgramDataSize) {
        return false;
    }
    const auto path = chooseSavePath(filedialog::saveSingleProgram(proposedFileName(defaultName)));
    if (!path) {
        return false;
    }
    const auto file = buildSingleProgramFile(data, pathToUtf8(*path));
    return file && atomicWrite(*path, *file);
}

bool FileCommands::loadSingleProgram() {
    const auto path =
        chooseUntil(filedialog::loadSingleProgram(), [](const std::filesystem::path& file) {
            const auto size = fileSize(file);
            return size && isSingleProgramFileSize(*size);
        });
    if (!path) {
        return false;
    }
    const auto bytes = readWholeFile(*path, kSingleProgramNamedSize);
    const auto loaded = bytes ? readSingleProgramFile(*bytes, pathToUtf8(*path)) : std::nullopt;
    if (!loaded) {
        return false;
    }
    if (m_hooks.sendProgramToEditBuffer) {
        m_hooks.sendProgramToEditBuffer(loaded->data, loaded->name);
    }
    return true;
}

bool FileCommands::saveSingleCombo(const std::string& data, const std::string& defaultName) {
    if (data.size() != kComboDataSize) {
        return false;
    }
    const auto path = chooseSavePath(filedialog::saveSingleCombo(proposedFileName(defaultName)));
    if (!path) {
        return false;
    }
    const auto file = buildSingleComboFile(data, pathToUtf8(*path));
    return file && atomicWrite(*path, *file);
}

bool FileCommands::loadSingleCombo() {
    const auto path =
        chooseUntil(filedialog::loadSingleCombo(), [](const std::filesystem::path& file) {
            const auto size = fileSize(file);
            return size && isSingleComboFileSize(*size);
        });
    if (!path) {
        return false;
    }
    const auto bytes = readWholeFile(*path, kSingleComboDumpSize);
    const auto loaded = bytes ? readSingleComboFile(*bytes, pathToUtf8(*path)) : std::nullopt;
    if (!loaded) {
        return false;
    }
    if (m_hooks.sendCombo) {
        m_hooks.sendCombo(loaded->data, loaded->name);
    }
    return true;
}

} // namespace veltrix
