/*
 * Packs a Program drag into MIME data and reads it back, so every window that starts or takes a
 * drag agrees on one format. The payload is three qint32 values written with QDataStream, in the
 * order source, bank, index, under kProgramDragMimeType. Reading gives no value for a null
 * pointer, a missing format, a stream that cannot supply all three values, or a source number
 * outside the ProgramDragSource range.
 */
#include "library/ui/program_drag_mime.h"

#include <QDataStream>
#include <QIODevice>

namespace veltrix {

namespace {
// The highest valid source number. This holds only while LibraryBank stays the last
// ProgramDragSource value.
constexpr int kLastSource = static_cast<int>(ProgramDragSource::LibraryBank);
}

std::unique_ptr<QMimeData> programDragMime(const ProgramDrag& drag) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<qint32>(drag.source) << static_cast<qint32>(drag.bank)
        << static_cast<qint32>(drag.index);
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QString::fromLatin1(kProgramDragMimeType), bytes);
    return mime;
}

std::optional<ProgramDrag> programDragFrom(const QMimeData* mime) {
    const QString type = QString::fromLatin1(kProgramDragMimeType);
    if (mime == nullptr || !mime->hasFormat(type)) {
        return std::nullopt;
    }
    QByteArray bytes = mime->data(type);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint32 source = -1;
    qint32 bank = 0;
    qint32 index = 0;
    in >> source >> bank >> index;
    // A short or damaged payload leaves the stream status not Ok. Source starts at -1, so a value
    // that was never read also fails the range test.
    if (in.status() != QDataStream::Ok || source < 0 || source > kLastSource) {
        return std::nullopt;
    }
    return ProgramDrag{static_cast<ProgramDragSource>(source), bank, index};
}

} // namespace veltrix
