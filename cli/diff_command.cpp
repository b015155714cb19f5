/*
 * Compares the Programs of two files and prints each difference as a line of text or as a JSON
 * object. runDiff loads both files through programsOf, picks a catalogue for value texts, and
 * passes both Program lists with the optional bank to diffPrograms. kindId, diffLine and diffJson
 * only format the ProgramDifference results. The exit status tells whether any difference was
 * found.
 */
#include "commands.h"
#include "files/program_diff.h"
#include "syx_input.h"
#include "syx_json.h"

namespace veltrix::syx {

namespace {

using json = nlohmann::ordered_json;

// Maps each kind to the id written in JSON output.
std::string_view kindId(ProgramDifference::Kind kind) {
    switch (kind) {
    case ProgramDifference::Kind::Value:
        return "value";
    case ProgramDifference::Kind::Name:
        return "name";
    case ProgramDifference::Kind::OnlyInA:
        return "only-in-a";
    case ProgramDifference::Kind::OnlyInB:
        return "only-in-b";
    }
    return "";
}

std::string diffLine(const ProgramDifference& d, const DiffOptions& options) {
    switch (d.kind) {
    case ProgramDifference::Kind::Value:
        // A value line gives the label, the parameter's name, its number in brackets, then A's
        // text and B's text.
        return d.label + " " + d.parameterName + " (" + std::to_string(d.parameter) +
               "): " + d.textA + " -> " + d.textB;
    case ProgramDifference::Kind::Name:
        return d.label + " name: \"" + shownName(d.textA) + "\" -> \"" + shownName(d.textB) + "\"";
    case ProgramDifference::Kind::OnlyInA:
        return d.label + ": only in " + options.a;
    case ProgramDifference::Kind::OnlyInB:
        return d.label + ": only in " + options.b;
    }
    return {};
}

json diffJson(const ProgramDifference& d) {
    json j{{"label", d.label}, {"kind", kindId(d.kind)}};
    // Only Value differences carry numbers and value texts, and Name differences carry both names;
    // only-in entries keep just the label and kind.
    if (d.kind == ProgramDifference::Kind::Value) {
        j["parameter"] = d.parameter;
        j["name"] = d.parameterName;
        j["a"] = d.valueA;
        j["b"] = d.valueB;
        j["aText"] = d.textA;
        j["bText"] = d.textB;
    } else if (d.kind == ProgramDifference::Kind::Name) {
        j["a"] = shownName(d.textA);
        j["b"] = shownName(d.textB);
    }
    return j;
}

// Refused when the file cannot be read or holds no Program.
std::optional<Input> programsOf(const std::string& file) {
    auto in = loadInput(file, false);
    if (!in) {
        reportError(file, in.refusal().text);
        return std::nullopt;
    }
    // A readable file with no Programs is refused here with its kind named, so diffPrograms never
    // receives an empty list.
    if (in->contents->programs.empty()) {
        reportError(file, "holds no Programs to compare (it is " +
                              withArticle(fileKindName(in->contents->kind)) + ")");
        return std::nullopt;
    }
    return std::move(*in);
}

} // namespace

int runDiff(const DiffOptions& options) {
    // Both files are loaded before the check, so problems in both are reported in a single run.
    const auto a = programsOf(options.a);
    const auto b = programsOf(options.b);
    if (!a || !b) {
        return kExitTrouble;
    }
    const auto model = modelOption(options.model);
    // The --model choice goes to catalogueFor together with the model that A's file tells, or B's
    // when A's tells none.
    const Catalogue catalogue =
        catalogueFor(model, a->contents->model.model ? a->contents->model : b->contents->model);
    const auto differences = diffPrograms(a->contents->programs, b->contents->programs,
                                          bankOption(options.bank), catalogue);
    if (options.json) {
        json list = json::array();
        for (const auto& d : differences) {
            list.push_back(diffJson(d));
        }
        writeOut(jsonText({{"a", options.a}, {"b", options.b}, {"differences", list}}));
    } else {
        std::string text;
        for (const auto& d : differences) {
            text += diffLine(d, options) + "\n";
        }
        writeOut(text);
    }
    // No differences gives kExitOk; any difference gives kExitFound.
    return differences.empty() ? kExitOk : kExitFound;
}

} // namespace veltrix::syx
