#pragma once

// A drop-down list that tells when its list opens, so a window can say what the list is for
// in its hint line.

#include <QComboBox>

namespace veltrix {

class PopupComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        emit popupShown();
        QComboBox::showPopup();
    }

signals:
    void popupShown();
};

} // namespace veltrix
