#pragma once

// The subcommands of veltrix-syx. Each returns the process's exit status (syx_input.h).

#include <string>
#include <vector>

namespace veltrix::syx {

struct InfoOptions {
    std::vector<std::string> files;
    bool json = false;
};
int runInfo(const InfoOptions& options);

struct ValidateOptions {
    std::vector<std::string> files;
    bool json = false;
    std::string model; // "poly", "veltrix" or empty: what the file tells
};
int runValidate(const ValidateOptions& options);

struct ConvertOptions {
    std::string in;
    std::string out;
    std::string bank; // A..D or empty
    bool force = false;
};
int runConvert(const ConvertOptions& options);

struct DiffOptions {
    std::string a;
    std::string b;
    bool json = false;
    std::string model;
    std::string bank;
};
int runDiff(const DiffOptions& options);

struct NamesOptions {
    std::string file;
    std::string format; // cubase, cakewalk, midnam, reabank
    std::string out;    // empty: standard output
    std::string bank;
    bool force = false;
};
int runNames(const NamesOptions& options);

} // namespace veltrix::syx
