/*
 * Writes a file by way of a temporary file beside it. AtomicFile's constructor creates a uniquely
 * named temporary file with exclusive creation, and write() appends to it. commit() flushes,
 * syncs, closes and renames it over the target. discard(), also run by the destructor, closes and
 * removes whatever is left. The first failure's system message is recorded, and from then on
 * write() and commit() refuse. atomicWrite and atomicWriteFailure wrap one write followed by one
 * commit.
 */
#include "files/atomic_write.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace veltrix {

namespace {

// Only a name clash (EEXIST) leads to another try, up to 16 names.
constexpr int kNameAttempts = 16;

// Eight hex digits. The seed mixes random_device with the clock once per process, and the counter
// gives each call its own seed, so repeated calls in one process get different names.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const auto seed =
        static_cast<unsigned>(std::random_device{}()) ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 rng(seed + counter.fetch_add(1));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(8, '0');
    for (auto& c : s) {
        c = kHex[rng() & 0xF];
    }
    return s;
}

// fflush only empties the C library's buffer. _commit or fsync asks the system to put the data on
// the disk before the rename.
bool syncFile(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return ::fsync(::fileno(f)) == 0;
#endif
}

} // namespace

// canonical() resolves the whole chain of links, so the rename replaces the final file. If it
// fails, the link's own path stays as the target.
AtomicFile::AtomicFile(const std::filesystem::path& target) : m_target(target) {
    std::error_code ec;
    // Saving through a link replaces the file it points to, not the link.
    if (std::filesystem::is_symlink(m_target, ec)) {
        const auto resolved = std::filesystem::canonical(m_target, ec);
        if (!ec) {
            m_target = resolved;
        }
    }
    const auto folder = m_target.parent_path();
    // "wbx" creates the file only when no file of that name exists, so another file is never
    // truncated.
    for (int attempt = 0; attempt < kNameAttempts && m_file == nullptr; ++attempt) {
        auto name = m_target.filename();
        name += ".~" + uniqueSuffix() + ".tmp";
        m_temp = folder / name;
#ifdef _WIN32
        m_file = _wfopen(m_temp.c_str(), L"wbx");
#else
        m_file = std::fopen(m_temp.c_str(), "wbx");
#endif
        // Any error other than a clash (no permission, no folder) ends the attempts at once.
        if (m_file == nullptr && errno != EEXIST) {
            break;
        }
    }
    // m_temp is cleared so discard() never removes a file of that name that this object did not
    // create.
    if (m_file == nullptr) {
        fail(errno);
        m_temp.clear();
    }
}

// An error of 0 means the library gave no cause; EIO is used then, so failure() is not left
// without a message.
void AtomicFile::fail(int error) {
    fail(std::error_code(error != 0 ? error : EIO, std::generic_category()));
}

// Only the first failure's message is kept; later failures keep m_failed set.
void AtomicFile::fail(const std::error_code& error) {
    if (!m_failed) {
        m_failure = error.message();
    }
    m_failed = true;
}

AtomicFile::~AtomicFile() {
    discard();
}

// Both members are reset, so a second call does nothing.
void AtomicFile::discard() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_temp, ec);
        m_temp.clear();
    }
}

bool AtomicFile::write(std::string_view bytes) {
    if (m_file == nullptr || m_failed) {
        return false;
    }
    // errno is cleared so a short write reports its own error, or EIO when fwrite set none.
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        fail(errno);
    }
    return !m_failed;
}

bool AtomicFile::commit() {
    if (m_file == nullptr || m_failed) {
        discard();
        return false;
    }
    // The flush and sync error is saved before fclose can overwrite errno. The file is closed even
    // after a failed flush, and the error reported is the first step's.
    errno = 0;
    const bool flushed = std::fflush(m_file) == 0 && syncFile(m_file);
    const int flushError = errno;
    const bool closed = std::fclose(m_file) == 0;
    const int closeError = errno;
    m_file = nullptr;
    if (!flushed || !closed) {
        fail(!flushed ? flushError : closeError);
        discard();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(m_temp, m_target, ec);
    if (ec) {
        fail(ec);
        discard();
        return false;
    }
    // The folder is not synced: after a power loss the rename may be undone, which leaves the
    // previous file, whole, and that is all this promises.
    m_temp.clear();
    return true;
}

bool atomicWrite(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFile file(target);
    // commit() is not reached when write() fails; the destructor then removes the temporary file.
    return file.write(bytes) && file.commit();
}

bool atomicWrite(const std::filesystem::path& target, const Bytes& bytes) {
    return atomicWrite(target,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> atomicWriteFailure(const std::filesystem::path& target,
                                              std::string_view bytes) {
    AtomicFile file(target);
    if (file.write(bytes) && file.commit()) {
        return std::nullopt;
    }
    // The fixed text is used only when no message was recorded.
    return file.failure().empty() ? std::string("the file could not be written") : file.failure();
}

std::optional<std::string> atomicWriteFailure(const std::filesystem::path& target,
                                              const Bytes& bytes) {
    return atomicWriteFailure(
        target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace veltrix
