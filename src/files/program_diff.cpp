/*
 * Lists how two files' Programs differ. Each side is narrowed to one bank or kept whole, and the
 * Programs are paired by key in an ordered map. Each pair yields a presence, name or per-parameter
 * value difference, in key order, with value texts from the catalogue.
 */
#include "files/program_diff.h"

#include <map>
#include <set>
#include <utility>

namespace veltrix {

namespace {

// Collects the distinct banks named on one side; Programs with no bank add none, so a file of such
// Programs counts as holding no bank.
std::set<int> banksOf(const std::vector<FileProgram>& programs) {
    std::set<int> banks;
    for (const auto& p : programs) {
        if (p.bank) {
            banks.insert(*p.bank);
        }
    }
    return banks;
}

constexpr int kEveryBank = -1;

std::vector<const FileProgram*> ofBank(const std::vector<FileProgram>& programs, int bank) {
    std::vector<const FileProgram*> out;
    for (const auto& p : programs) {
        if (bank == kEveryBank || p.bank == bank) {
            out.push_back(&p);
        }
    }
    return out;
}

std::string valueText(const Catalogue& catalogue, int parameter, int value) {
    auto text = catalogue.textOfValue(parameter, value);
    return text && !text->empty() ? *text : std::to_string(value);
}

void diffPair(std::vector<ProgramDifference>& out, const FileProgram* a, const FileProgram* b,
              const Catalogue& catalogue) {
    // A slot counts as holding a Program only when it exists and its record is not empty.
    const bool hasA = a != nullptr && !a->record.isEmpty();
    const bool hasB = b != nullptr && !b->record.isEmpty();
    ProgramDifference d;
    d.label = a != nullptr ? a->label : b->label;
    if (hasA != hasB) {
        d.kind = hasA ? ProgramDifference::Kind::OnlyInA : ProgramDifference::Kind::OnlyInB;
        out.push_back(d);
        return;
    }
    // Here both sides lack a Program; if either pointer is missing there is nothing left to
    // compare.
    if (a == nullptr || b == nullptr) {
        return;
    }
    if (a->record.name != b->record.name) {
        d.kind = ProgramDifference::Kind::Name;
        d.textA = a->record.name;
        d.textB = b->record.name;
        out.push_back(d);
    }
    // Names are compared even between two empty records, but their data is not.
    if (!hasA) {
        return;
    }
    // Adds one Value difference per differing data byte, reusing d so that each entry keeps the
    // label.
    for (int p = 0; p < kProgramDataSize; ++p) {
        const int va = static_cast<std::uint8_t>(a->record.data[static_cast<std::size_t>(p)]);
        const int vb = static_cast<std::uint8_t>(b->record.data[static_cast<std::size_t>(p)]);
        if (va == vb) {
            continue;
        }
        d.kind = ProgramDifference::Kind::Value;
        d.parameter = p;
        d.parameterName = catalogue.name(p);
        d.valueA = va;
        d.valueB = vb;
        d.textA = valueText(catalogue, p, va);
        d.textB = valueText(catalogue, p, vb);
        out.push_back(d);
    }
}

} // namespace

std::vector<ProgramDifference> diffPrograms(const std::vector<FileProgram>& a,
                                            const std::vector<FileProgram>& b,
                                            std::optional<int> onlyBank,
                                            const Catalogue& catalogue) {
    const auto banksA = banksOf(a);
    const auto banksB = banksOf(b);
    const bool severalA = banksA.size() > 1;
    const bool severalB = banksB.size() > 1;
    // The bank each side is narrowed to.
    const auto narrowed = [onlyBank](bool several, bool otherSeveral,
                                     const std::set<int>& otherBanks) {
        // A side with one bank or none is taken whole. Otherwise onlyBank wins, then the other
        // side's single bank (bank 0 when it names none); when both sides hold several banks, they
        // stay whole.
        if (!several) {
            return kEveryBank;
        }
        if (onlyBank) {
            return *onlyBank;
        }
        if (!otherSeveral) {
            return otherBanks.empty() ? 0 : *otherBanks.begin();
        }
        return kEveryBank;
    };
    const int bankA = narrowed(severalA, severalB, banksB);
    const int bankB = narrowed(severalB, severalA, banksA);
    const bool byBank = severalA && severalB && !onlyBank;
    // Keys are bank-qualified only when both sides stay whole: bank 2, index 5 gives 2 *
    // kSlotsPerBank + 5, so equal indices in different banks do not pair.
    const auto keyOf = [byBank](const FileProgram* p) {
        return byBank ? p->bank.value_or(0) * kSlotsPerBank + p->index : p->index;
    };

    // The map is ordered by key, so differences come out in slot order; a key found on one side
    // only leaves the other pointer null.
    std::map<int, std::pair<const FileProgram*, const FileProgram*>> pairs;
    for (const auto* p : ofBank(a, bankA)) {
        pairs[keyOf(p)].first = p;
    }
    for (const auto* p : ofBank(b, bankB)) {
        pairs[keyOf(p)].second = p;
    }
    std::vector<ProgramDifference> out;
    for (const auto& [key, pair] : pairs) {
        diffPair(out, pair.first, pair.second, catalogue);
    }
    return out;
}

} // namespace veltrix
