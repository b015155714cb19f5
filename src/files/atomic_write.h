#pragma once

// Every file the editor writes goes through here. The bytes go to a temporary file beside the
// target, are flushed to the disk, and only then replace the target by a rename, so a save
// that fails or is cut short (full disk, crash, power loss) leaves the previous file whole.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "instrument/bytes.h"

namespace veltrix {

class AtomicFile {
public:
    // Creates the temporary file in the target's folder; isOpen() tells whether that worked.
    explicit AtomicFile(const std::filesystem::path& target);
    // Without a successful commit() the temporary file is removed and the target untouched.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    [[nodiscard]] bool isOpen() const { return m_file != nullptr; }
    bool write(std::string_view bytes);
    // Flushes, syncs and renames over the target. False when any step failed; then the
    // target is as it was before.
    bool commit();

    [[nodiscard]] const std::filesystem::path& temporaryPath() const { return m_temp; }
    // Why the first step that failed did, as the system says it ("No space left on device");
    // empty while nothing failed.
    [[nodiscard]] const std::string& failure() const { return m_failure; }

private:
    void discard();
    void fail(int error);
    void fail(const std::error_code& error);

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
    std::string m_failure;
};

bool atomicWrite(const std::filesystem::path& target, std::string_view bytes);
bool atomicWrite(const std::filesystem::path& target, const Bytes& bytes);

// The same, telling why the file was not written; nothing when it was.
std::optional<std::string> atomicWriteFailure(const std::filesystem::path& target,
                                              std::string_view bytes);
std::optional<std::string> atomicWriteFailure(const std::filesystem::path& target,
                                              const Bytes& bytes);

} // namespace veltrix
