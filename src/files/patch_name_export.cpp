/*
 * Writes Program names out as text lists for sequencer hosts. The Cubase and Cakewalk texts go
 * through TextBuilder, which joins pieces with CR LF line ends and turns zero bytes into blanks
 * once at the end. The MIDNAM and REAPER texts are built straight into a string with LF line ends.
 * Each list reads names from the bank array by bank and slot.
 */
#include "files/patch_name_export.h"

#include <algorithm>
#include <cstdio>

#include "app/app_info.h"
#include "files/file_io.h"

namespace veltrix {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kExportedBankCount = 3; // banks A to C; the host lists no bank D
constexpr int kCubaseSlotsPerBank = 100;
constexpr int kCubaseSlotsPerGroup = 25;

// Collects the text of one export; finish must be the last call, since it moves the text out.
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

// Gives the one-based, three-digit number of a zero-based slot: slot 0 gives "001" and slot 99
// gives "100".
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
    // Only banks A to C go into the script, and in each bank only the first 100 slots.
    for (int b = 0; b < kExportedBankCount; ++b) {
        const char letter = static_cast<char>('A' + b);
        t << "[g1] Programs " << letter;
        t.endLine();
        for (int s = 0; s < kCubaseSlotsPerBank; ++s) {
            // Every 25 slots open a group header naming their range: slot 0 gives "A001 - A025"
            // and slot 25 gives "A026 - A050". The first header of a bank has extra blanks after
            // the tag.
            if (s % kCubaseSlotsPerGroup == 0) {
                t << (s == 0 ? "[g2]        " : "[g2] ") << letter << slotNumber(s) << " - "
                  << letter << slotNumber(s + kCubaseSlotsPerGroup - 1);
                t.endLine();
            }
            // Each entry carries the zero-based slot, a 0 and the bank index, then the label and
            // the name separated by two blanks, e.g. "[p3, 4, 0, 1] B005  " followed by the name.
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
    // Writes one patch-name section per bank A to C, each listing every slot of the bank as
    // "<slot>=<label> <name>", e.g. "0=A001 " followed by the name, and then a blank line.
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
    // Maps patch-bank numbers 0 to 2 to the sections written above, whose titles it repeats word
    // for word.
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

namespace {

constexpr int kMidiChannelCount = 16;
constexpr int kBankSelectMsb = 0;
constexpr int kBankSelectLsb = 32;
constexpr std::string_view kDeviceManufacturer = "Ombrel Instruments";
constexpr std::string_view kDeviceModel = "Ombrel Veltrix";
constexpr std::string_view kNameSet = "Ombrel Veltrix Programs";
constexpr std::string_view kBankTitle = "Ombrel Veltrix Program Bank ";

// Replaces the five characters that XML gives special meaning to with their entity references;
// every other byte is copied as it is.
std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string bankTitle(int bank) {
    return std::string(kBankTitle) + static_cast<char>('A' + bank);
}

} // namespace

std::string listedPatchName(const std::string& name, int bank, int slot) {
    // XML 1.0 has no form at all for most control characters, escaped or not.
    std::string listed = nameAsUtf8(name, ' ');
    // A name that is all blanks comes back empty, so it is replaced by the slot label and no Patch
    // or bank line shows an empty name.
    return listed.empty() ? slotLabel(bank, slot) : listed;
}

std::string midnamDocument(const ProgramBanks& banks, const ListedBanks& chosen) {
    std::string x;
    const auto line = [&x](int indent, std::string_view text) {
        x.append(static_cast<std::size_t>(indent) * 2, ' ');
        x += text;
        x += '\n';
    };
    // Writes one line per MIDI channel 1 to 16, with the channel number set between before and
    // after.
    const auto channelLines = [&](int indent, std::string_view before, std::string_view after) {
        for (int ch = 1; ch <= kMidiChannelCount; ++ch) {
            line(indent, std::string(before) + std::to_string(ch) + std::string(after));
        }
    };
    line(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    line(0, R"(<!DOCTYPE MIDINameDocument PUBLIC "-//MIDI Manufacturers Association//DTD )"
            R"(MIDINameDocument 1.0//EN" "http://www.midi.org/dtds/MIDINameDocument10.dtd">)");
    line(0, "<MIDINameDocument>");
    line(1, "<Author>" + xmlEscaped(appinfo::kProductName) + "</Author>");
    line(1, "<MasterDeviceNames>");
    line(2, "<Manufacturer>" + xmlEscaped(kDeviceManufacturer) + "</Manufacturer>");
    line(2, "<Model>" + xmlEscaped(kDeviceModel) + "</Model>");
    line(2, R"(<CustomDeviceMode Name="Default">)");
    line(3, "<ChannelNameSetAssignments>");
    channelLines(4, R"(<ChannelNameSetAssign Channel=")",
                 R"(" NameSet=")" + xmlEscaped(kNameSet) + R"("/>)");
    line(3, "</ChannelNameSetAssignments>");
    line(2, "</CustomDeviceMode>");
    line(2, R"(<ChannelNameSet Name=")" + xmlEscaped(kNameSet) + R"(">)");
    line(3, "<AvailableForChannels>");
    channelLines(4, R"(<AvailableChannel Channel=")", R"(" Available="true"/>)");
    line(3, "</AvailableForChannels>");
    // Banks left out of chosen are skipped whole, and none of their Patch elements are written.
    for (int b = 0; b < kProgramBankCount; ++b) {
        if (!chosen[static_cast<std::size_t>(b)]) {
            continue;
        }
        const std::string title = xmlEscaped(bankTitle(b));
        line(3, R"(<PatchBank Name=")" + title + R"(">)");
        line(4, "<MIDICommands>");
        // Bank select for bank b: controller 0 is always 0 and controller 32 is the bank index, so
        // bank C sends 0 and 2 before the program change.
        line(5, R"(<ControlChange Control=")" + std::to_string(kBankSelectMsb) + R"(" Value=")" +
                    std::to_string(0) + R"("/>)");
        line(5, R"(<ControlChange Control=")" + std::to_string(kBankSelectLsb) + R"(" Value=")" +
                    std::to_string(b) + R"("/>)");
        line(4, "</MIDICommands>");
        line(4, R"(<PatchNameList Name=")" + title + R"(">)");
        for (int s = 0; s < kSlotsPerBank; ++s) {
            // The name is escaped after listedPatchName has made it UTF-8, so a name with & or
            // quotes stays well formed inside the attribute.
            line(5, R"(<Patch Number=")" + slotLabel(b, s) + R"(" Name=")" +
                        xmlEscaped(listedPatchName(banks[b][s].name, b, s)) +
                        R"(" ProgramChange=")" + std::to_string(s) + R"("/>)");
        }
        line(4, "</PatchNameList>");
        line(3, "</PatchBank>");
    }
    line(2, "</ChannelNameSet>");
    line(1, "</MasterDeviceNames>");
    line(0, "</MIDINameDocument>");
    return x;
}

std::string reabankFile(const ProgramBanks& banks, const ListedBanks& chosen) {
    std::string t =
        "// " + std::string(kDeviceModel) + " Programs, written by " + appinfo::kProductName + "\n";
    for (int b = 0; b < kProgramBankCount; ++b) {
        if (!chosen[static_cast<std::size_t>(b)]) {
            continue;
        }
        // Each chosen bank opens after a blank line, e.g. bank 1 as "Bank 0 1 Ombrel Veltrix
        // Program Bank B", and is followed by one "<slot> <name>" line per slot, with names left
        // unescaped.
        t += "\nBank 0 " + std::to_string(b) + " " + bankTitle(b) + "\n";
        for (int s = 0; s < kSlotsPerBank; ++s) {
            t += std::to_string(s) + " " + listedPatchName(banks[b][s].name, b, s) + "\n";
        }
    }
    return t;
}

std::string patchTextForDisplay(const std::string& text) {
    if (text.size() <= kPatchTextDisplayLimit) {
        return text;
    }
    // Longer text keeps its first 32000 characters, then a CR LF and the cut marker, so a
    // 40000-character text shows as 32000 characters, a line break and the marker.
    std::string shown = text.substr(0, kPatchTextDisplayLimit);
    shown += kLineEnd;
    shown += kPatchTextCutMarker;
    return shown;
}

} // namespace veltrix
