#include "files/patch_name_export.h"

#include <algorithm>
#include <cstdio>

#include "app/app_info.h"

namespace veltrix {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kExportedBankCount = 3; // banks A to C; the host lists no bank D
constexpr int kCubaseSlotsPerBank = 100;
constexpr int kCubaseSlotsPerGroup = 25;

class TextBuilder {
public:
    TextBuilder& operator<<(const char* s) { return *this << std::string_view(s); }
    TextBuilder& operator<<(std::string_view s) {
        m_text += s;
        return *this;
    }
    TextBuilder& operator<<(char c) {
        m_text += c;
        return *this;
    }
    TextBuilder& operator<<(int n) {
        m_text += std::to_string(n);
        return *this;
    }
    void line(std::string_view s = {}) {
        m_text += s;
        m_text += kLineEnd;
    }
    void endLine() { m_text += kLineEnd; }

    // Host programs show a zero byte as the end of a name; a blank keeps the columns.
    std::string finish() {
        std::replace(m_text.begin(), m_text.end(), '\0', ' ');
        return std::move(m_text);
    }

private:
    std::string m_text;
};

std::string slotNumber(int slot) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", slot + 1);
    return buf;
}

std::string cakewalkRule() {
    return "; " + std::string(70, '-');
}

} // namespace

std::string cubasePatchNameScript(const ProgramBanks& banks) {
    TextBuilder t;
    t.line("[cubase parse file]");
    t.line("[parser version 0001]");
    t.line();
    t << "[creators first name]Wyndhollow " << appinfo::kProductName;
    t.endLine();
    t << "[creators last name]" << appinfo::kHomePage;
    t.endLine();
    t.line("[device manufacturer]Ombrel Instruments");
    t.line("[device name]Ombrel Veltrix");
    t.line("[script name]Ombrel Veltrix");
    t.line("[script version]version 1.00");
    t.line();
    t.line("[define patchnames]");
    t.line();
    t.line("[mode] Programs");
    for (int b = 0; b < kExportedBankCount; ++b) {
        const char letter = static_cast<char>('A' + b);
        t << "[g1] Programs " << letter;
        t.endLine();
        for (int s = 0; s < kCubaseSlotsPerBank; ++s) {
            if (s % kCubaseSlotsPerGroup == 0) {
                t << (s == 0 ? "[g2]        " : "[g2] ") << letter << slotNumber(s) << " - "
                  << letter << slotNumber(s + kCubaseSlotsPerGroup - 1);
                t.endLine();
            }
            t << "[p3, " << s << ", 0, " << b << "] " << letter << slotNumber(s) << "  "
              << banks[b][s].name;
            t.endLine();
        }
    }
    t.line("[end]");
    return t.finish();
}

std::string cakewalkInstrumentFile(const ProgramBanks& banks) {
    TextBuilder t;
    t.line(cakewalkRule());
    t.line();
    t.line();
    t.line(".Patch Names");
    t.line();
    for (int b = 0; b < kExportedBankCount; ++b) {
        const char letter = static_cast<char>('A' + b);
        t << "[Ombrel Veltrix Program Bank " << letter << ']';
        t.endLine();
        for (int s = 0; s < kSlotsPerBank; ++s) {
            t << s << '=' << letter << slotNumber(s) << ' ' << banks[b][s].name;
            t.endLine();
        }
        t.line();
    }
    t.line();
    t.line(cakewalkRule());
    t.line();
    t.line();
    t.line(".Instrument Definitions");
    t.line();
    t.line("[Ombrel Veltrix Programs]");
    for (int b = 0; b < kExportedBankCount; ++b) {
        t << "Patch[" << b << "]=Ombrel Veltrix Program Bank " << static_cast<char>('A' + b);
        t.endLine();
    }
    t.line("[Ombrel Veltrix Multies]");
    t.line("Patch[4192]=Ombrel Veltrix Multi Bank");
    t.line();
    t.line();
    return t.finish();
}

std::string patchTextForDisplay(const std::string& text) {
    if (text.size() <= kPatchTextDisplayLimit) {
        return text;
    }
    std::string shown = text.substr(0, kPatchTextDisplayLimit);
    shown += kLineEnd;
    shown += kPatchTextCutMarker;
    return shown;
}

} // namespace veltrix
