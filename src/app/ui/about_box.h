#pragma once

#include <QDialog>

#include "app/data_location.h"

namespace veltrix {

// A borderless picture with the version line, where the editor keeps the user's files, and an
// "OK" that closes it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // Shows the data folder this run of the editor uses.
    explicit AboutBox(QWidget* parent = nullptr);
    AboutBox(QWidget* parent, const DataFolderChoice& folder);

    [[nodiscard]] static QString versionLine();
    // The sentence above the folder's path: why the files are kept there.
    [[nodiscard]] static QString dataFolderCaption(DataFolderReason reason);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace veltrix
