/*
 * Builds each FileRefusal from its reason and a fixed English sentence with the numbers filled in,
 * and formats a refusal for the status line. Only noDumpHeader and badMessage set the offset;
 * every other refusal leaves it at 0.
 */
#include "files/file_refusal.h"

namespace veltrix {

namespace refusal {

namespace {

FileRefusal make(FileRefusal::Reason reason, std::string text, std::size_t at = 0) {
    return FileRefusal{reason, at, std::move(text)};
}

} // namespace

FileRefusal missing() {
    return make(FileRefusal::Reason::Missing, "the file does not exist");
}

FileRefusal unreadable() {
    return make(FileRefusal::Reason::Unreadable, "the file cannot be read");
}

FileRefusal tooLarge(std::uintmax_t size) {
    return make(FileRefusal::Reason::TooLarge,
                "the file is too large (" + std::to_string(size) + " bytes)");
}

FileRefusal tooShort(std::uintmax_t size, std::uintmax_t needed) {
    return make(FileRefusal::Reason::TooShort, "the file is too short: " + std::to_string(size) +
                                                   " bytes, at least " + std::to_string(needed) +
                                                   " needed");
}

FileRefusal wrongSize(std::uintmax_t size, std::string_view sizes) {
    // For wrongSize(1000, "114688 or 145408") the text is "wrong size: 1000 bytes, the file must
    // have 114688 or 145408 bytes".
    return make(FileRefusal::Reason::WrongSize, "wrong size: " + std::to_string(size) +
                                                    " bytes, the file must have " +
                                                    std::string(sizes) + " bytes");
}

FileRefusal noDumpHeader(std::size_t at, std::string_view dump) {
    return make(FileRefusal::Reason::NoDumpHeader,
                "no dump header at offset " + std::to_string(at) + " where the size promises " +
                    std::string(dump),
                at);
}

FileRefusal badMessage(std::size_t at, std::string_view why) {
    // The offset is kept both in the words and in the at field.
    return make(FileRefusal::Reason::BadMessage,
                "bad message at offset " + std::to_string(at) + " (" + std::string(why) + ")", at);
}

FileRefusal noMessages(std::string_view kinds) {
    return make(FileRefusal::Reason::NoMessages, "no " + std::string(kinds) + " in the file");
}

FileRefusal wrongKind(std::string_view endings) {
    return make(FileRefusal::Reason::WrongKind, "the name does not end in " + std::string(endings));
}

} // namespace refusal

std::string refusalStatusText(std::string_view fileName, const FileRefusal& why) {
    // The text starts with a space and puts the file name last: a missing "a.qbp" gives " Not
    // loaded: the file does not exist - a.qbp".
    return " Not loaded: " + why.text + " - " + std::string(fileName);
}

} // namespace veltrix
