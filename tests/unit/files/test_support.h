#pragma once

// Shared by the file-format tests: a scratch folder removed afterwards, file helpers, and
// records filled with recognisable random bytes.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

// Short failure output for records: a hash-like summary instead of hundreds of bytes.
inline std::string describe(const std::string& s) {
    std::size_t h = std::hash<std::string>{}(s);
    return std::to_string(s.size()) + " bytes #" + std::to_string(h % 100000);
}
inline void PrintTo(const ProgramRecord& r, std::ostream* os) {
    *os << "{data " << describe(r.data) << ", name '" << r.name << "'}";
}
inline void PrintTo(const ComboRecord& r, std::ostream* os) {
    *os << "{data " << describe(r.data) << ", name '" << r.name << "'}";
}

} // namespace veltrix

namespace veltrix::test {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("veltrix-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
        return m_path / name;
    }
    // Every entry of the folder, to catch stray temporary files.
    [[nodiscard]] std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(m_path)) {
            out.push_back(e.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path m_path;
};

inline void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RandomBytes {
public:
    explicit RandomBytes(unsigned seed) : m_rng(seed) {}
    std::string text(std::size_t n) {
        std::string s(n, '\0');
        for (auto& c : s) {
            c = static_cast<char>(m_rng() & 0xFF);
        }
        return s;
    }
    Bytes bytes(std::size_t n) { return toBytes(text(n)); }
    // Names as a keyboard types them; SysEx cannot carry bytes above 127.
    std::string name() {
        std::string s(kNameLength, ' ');
        for (auto& c : s) {
            c = static_cast<char>(' ' + m_rng() % 95);
        }
        return s;
    }
    ProgramRecord program() {
        ProgramRecord r;
        r.data = text(kProgramDataSize);
        r.name = name();
        return r;
    }
    ComboRecord combo() {
        ComboRecord r;
        r.data = text(kComboDataSize);
        r.name = r.data.substr(kComboNameOffset);
        return r;
    }
    unsigned next() { return m_rng(); }

private:
    std::mt19937 m_rng;
};

// Every Program, user Wave Shape and Combo filled with random bytes.
inline void fillRandom(InstrumentData& data, unsigned seed) {
    RandomBytes rnd(seed);
    for (auto& bank : data.programBanks) {
        for (auto& r : bank) {
            r = rnd.program();
            r.name = rnd.text(kNameLength); // the all-data file keeps any byte
        }
    }
    for (int k = 0; k < kWaveCount; ++k) {
        data.waveShapes[k] = rnd.text(kWaveDataSize);
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        for (auto& r : data.comboBanks[b]) {
            r = rnd.combo();
        }
    }
}

} // namespace veltrix::test
