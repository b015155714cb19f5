#pragma once

// Texts from the core are byte strings: names hold one byte per character (Latin-1), paths are
// UTF-8. A text that is valid UTF-8 is read as such, anything else as Latin-1.

#include <QString>
#include <QStringDecoder>

#include <string>

namespace veltrix {

inline QString displayText(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return utf8.hasError() ? QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
                           : decoded;
}

} // namespace veltrix
