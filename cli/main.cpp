// veltrix-syx: the editor's files and SysEx on the command line, for people who keep their
// sounds in folders, scripts and version control. Core only: no windows, no MIDI.

#include <CLI/CLI.hpp>
#include <exception>
#include <sstream>
#include <string>

#include "app/app_info.h"
#include "commands.h"
#include "syx_input.h"

namespace {

using namespace veltrix::syx;

// Reads as "veltrix-syx <kVersion> (<kProductName>)".
std::string versionText() {
    using namespace veltrix::appinfo;
    return std::string("veltrix-syx ") + kVersion + " (" + kProductName + ")";
}

// Printed under the help output through app.footer.
constexpr const char* kExitStatus =
    "Exit status: 0 done (no problems, no differences); 1 problems or differences found, or "
    "nothing written (output exists without --force, input incomplete for the output); 2 a "
    "file cannot be read, standard output cannot be written, or the command line is wrong.";

const std::vector<std::string> kModels{"poly", "veltrix"};
// Bank letters are accepted in either case and reach the commands as typed.
const std::vector<std::string> kBanks{"A", "B", "C", "D", "a", "b", "c", "d"};
const std::vector<std::string> kFormats{"cubase", "cakewalk", "midnam", "reabank"};

// A report that did not reach its reader (a full disk behind a redirection) is no success.
int withOutputChecked(int status) {
    // When output failed, kExitTrouble replaces whatever status the command returned, even success
    // or differences found.
    if (const auto why = outputFailure()) {
        reportError("standard output", *why);
        return kExitTrouble;
    }
    return status;
}

// Declared ahead so that main can stand before the option set-up.
int run(int argc, char** argv);

} // namespace

// Every path, including help, version and parse errors, passes through the output check.
int main(int argc, char** argv) {
    return withOutputChecked(run(argc, argv));
}

namespace {

int run(int argc, char** argv) {
    CLI::App app{"Reads, checks, converts and compares the files of the Veltrix SoundEditor "
                 "and SysEx files of the Veltrix and Poly-Veltrix.",
                 "veltrix-syx"};
    app.set_version_flag("--version", versionText());
    app.footer(kExitStatus);
    // Exactly one subcommand must be given, so CLI11 refuses none or two and the dispatch below
    // can end with names.
    app.require_subcommand(1);

    // Each options struct lives in run, so parse writes into it before the matching run function
    // reads it.
    InfoOptions info;
    auto* infoCmd = app.add_subcommand(
        "info", "Say what each file is and holds: kind, model where the file tells, counts, "
                "slot labels and names. Knows every file the editor reads, by its ending "
                "first, then by its size and content.");
    infoCmd->add_option("FILE", info.files, "files to describe")->required();
    infoCmd->add_flag("--json", info.json, "print one JSON document instead of text");

    ValidateOptions validate;
    auto* validateCmd = app.add_subcommand(
        "validate", "Check every message and record: framing, the 7-bit rule, opcodes, "
                    "lengths, every value against its range, names. One line per problem.");
    validateCmd->add_option("FILE", validate.files, "files to check")->required();
    validateCmd->add_flag("--json", validate.json, "print one JSON document instead of text");
    // IsMember rejects any value outside the list at parse time, before a command runs.
    validateCmd
        ->add_option("--model", validate.model,
                     "ranges of this model (default: what the file tells, else poly)")
        ->check(CLI::IsMember(kModels));

    ConvertOptions convert;
    auto* convertCmd = app.add_subcommand(
        "convert", "Convert between the editor's files and .syx, both ways (bank, all-data, "
                   "single Program or Combo, Wave Shape bank). The ending of OUT says what to "
                   "write. Written whole or not at all.");
    convertCmd->add_option("IN", convert.in, "file to read")->required();
    convertCmd->add_option("OUT", convert.out, "file to write")->required();
    convertCmd
        ->add_option("--bank", convert.bank,
                     "bank to take from a file of several banks, and to write into the dumps")
        ->check(CLI::IsMember(kBanks));
    convertCmd->add_flag("--force", convert.force, "replace OUT when it exists");

    DiffOptions diff;
    auto* diffCmd = app.add_subcommand(
        "diff", "Show Program by Program and parameter by parameter what differs between two "
                "files holding Programs. Prints nothing for identical Programs.");
    diffCmd->add_option("A", diff.a, "first file")->required();
    diffCmd->add_option("B", diff.b, "second file")->required();
    diffCmd->add_flag("--json", diff.json, "print one JSON document instead of text");
    diffCmd
        ->add_option("--model", diff.model,
                     "value texts of this model (default: what a file tells, else poly)")
        ->check(CLI::IsMember(kModels));
    diffCmd->add_option("--bank", diff.bank, "compare only this bank of files of several banks")
        ->check(CLI::IsMember(kBanks));

    NamesOptions names;
    auto* namesCmd = app.add_subcommand(
        "names", "Write the Program names of a bank, all-data or SysEx file as a patch-name "
                 "file for a sequencer host.");
    namesCmd->add_option("FILE", names.file, "file holding Program banks")->required();
    // --format is required; it has no default.
    namesCmd->add_option("--format", names.format, "cubase, cakewalk, midnam or reabank")
        ->required()
        ->check(CLI::IsMember(kFormats));
    namesCmd->add_option("-o,--output", names.out, "file to write (default: standard output)");
    namesCmd->add_option("--bank", names.bank, "list only this bank, or list a raw bank as it")
        ->check(CLI::IsMember(kBanks));
    namesCmd->add_flag("--force", names.force, "replace the output file when it exists");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Help and version go out as every report does, so a write that fails is noticed.
        std::ostringstream out;
        // Help and version arrive as CLI::Success. Their text is captured and sent through
        // writeOut, and app.exit's status is returned.
        const int status = app.exit(e, out);
        writeOut(out.str());
        return status;
    } catch (const CLI::ParseError& e) {
        // app.exit prints the parse error, and kExitTrouble is returned whatever app.exit gives
        // back.
        app.exit(e);
        return kExitTrouble;
    }

    // Nothing is expected to throw; should something still, the user gets a sentence and the
    // usual status instead of an abort.
    try {
        if (infoCmd->parsed()) {
            return runInfo(info);
        }
        if (validateCmd->parsed()) {
            return runValidate(validate);
        }
        if (convertCmd->parsed()) {
            return runConvert(convert);
        }
        if (diffCmd->parsed()) {
            return runDiff(diff);
        }
        // With exactly one subcommand required and none of the others parsed, names is the one
        // left.
        return runNames(names);
    } catch (const std::exception& e) {
        reportError("error", e.what());
        return kExitTrouble;
    }
}

} // namespace
