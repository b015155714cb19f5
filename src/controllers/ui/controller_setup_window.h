#pragma once

// `CntSetup`, "Continuous Controllers Mapping ": the 128 rows of the controller setup in a grid
// of controller, channel, four target parameters and on/off, edited through drop-down lists
// that open over the clicked cell; Load, Save and New for "._cc" files, and the "Activate"
// switch that lets the rows act. The default setup "defult._cc" is loaded when the window is
// made and written each time it closes.

#include <QAbstractTableModel>
#include <QWidget>

#include <filesystem>
#include <functional>

#include "controllers/controller_setup.h"
#include "files/file_dialog_request.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace veltrix {

class Catalogue;

// The grid's rows over the setup itself; the window edits the setup and tells the model.
class ControllerSetupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Controller, Channel, Target1, Target2, Target3, Target4, OnOff, Count };

    ControllerSetupModel(ControllerSetup& setup, const Catalogue& catalogue, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

    void rowChanged(int row);
    void allChanged();

private:
    ControllerSetup& m_setup;
    const Catalogue& m_catalogue;
};

class ControllerSetupWindow : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        FileChooser chooseFile;
        std::function<void(const QString&)> showMessage;
    };

    ControllerSetupWindow(ControllerSetup& setup, const Catalogue& catalogue,
                          std::filesystem::path defaultFile, Hooks hooks,
                          QWidget* parent = nullptr);

    // What a click on a cell of the grid does.
    void editCell(int row, int column);
    void loadSetup();
    void saveSetup();
    void newSetup();
    // Writes the setup to "defult._cc", as closing the window does.
    bool writeDefaultFile();
    // The row takes the next controller that arrives, controller and channel both.
    void learnRow(int row);
    // After the setup changed from outside (a controller learned in the Program editor).
    void refresh();
    [[nodiscard]] QString learnStatus() const;

    [[nodiscard]] QTableView* grid() const { return m_grid; }
    // Wide enough for every column, tall enough for a dozen rows.
    [[nodiscard]] QSize sizeHint() const override;
    // The list open over the grid, or null.
    [[nodiscard]] QComboBox* openList() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* makeList(const char* name);
    void openListOver(QComboBox* list, int row, int column, int preset, bool atRightEnd);
    void hideLists();
    void listChosen(QComboBox* list, int item);

    ControllerSetup& m_setup;
    const Catalogue& m_catalogue;
    std::filesystem::path m_defaultFile;
    Hooks m_hooks;
    ControllerSetupModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QCheckBox* m_activate = nullptr;
    QLabel* m_learnStatus = nullptr;
    QComboBox* m_controllers = nullptr;
    QComboBox* m_channels = nullptr;
    QComboBox* m_parameters = nullptr;
    // The cell an open list edits.
    int m_row = -1;
    int m_column = -1;
};

} // namespace veltrix
