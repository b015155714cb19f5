// The sound-design tools in the running editor: the Morpher and the genetics window, their
// main-window items, the Morpher's controller settings and its active flag; and learning a
// controller, from a row of the controller setup or a slider of the Program editor.

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/ui/display_text.h"
#include "app/ui/editor_application.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"
#include "controllers/performance.h"
#include "controllers/ui/controller_setup_window.h"
#include "editors/ui/program_editor_window.h"
#include "tools/ui/genetics_window.h"
#include "tools/ui/morpher_window.h"

namespace veltrix {

namespace {

// Esc anywhere in the editor ends learning; other keys go on as ever.
class LearnEscape : public QObject {
public:
    LearnEscape(ControllerLearner& learner, QObject* parent)
        : QObject(parent), m_learner(learner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && m_learner.learning() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_learner.cancel();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ControllerLearner& m_learner;
};

QString controllerText(int channel, int controller) {
    return displayText(Catalogue::controllerName(controller)) + QStringLiteral(" (") +
           displayText(setuptext::channelItem(channel)) + QLatin1Char(')');
}

} // namespace

void EditorApplication::wireTools() {
    MainWindowHooks& hooks = m_main->hooks();
    hooks.showMorpher = [this] { openMorpher(); };
    hooks.showGenetics = [this] { openGenetics(); };
    // The controller moves the Morpher only while it is the active window.
    connect(m_main->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (m_morpher == nullptr) {
            return;
        }
        if (sub != nullptr && sub->widget() == m_morpher) {
            m_morpher->activate();
        } else {
            m_morpher->deactivate();
        }
    });
    wireLearning();
}

void EditorApplication::wireLearning() {
    ControllerSetup& setup = m_performance->setup;
    // The user's setup is known from the start, so the sliders' tips name what moves them and a
    // controller learned before the setup window opens joins the rows kept in the file.
    if (auto read = readControllerSetupFile(m_folder / kDefaultSetupFileName)) {
        setup.rows = *read;
    }
    qApp->installEventFilter(new LearnEscape(setup.learner, this));
    // A controller being learned is taken for that and does nothing else.
    m_queues.setControllerMap([this](int channel, int controller, int value) {
        if (!m_performance->setup.learner.offer(channel, controller)) {
            m_performance->map.apply(channel, controller, value);
        }
    });
    if (m_programEditor == nullptr) {
        return;
    }
    m_programEditor->controllerTip = [this](int parameter) {
        const ControllerSetup& s = m_performance->setup;
        QStringList names;
        for (int row : rowsMoving(s.rows, parameter)) {
            const ControllerSetupRow& r = s.rows[static_cast<std::size_t>(row)];
            names << controllerText(r.channel, r.controller);
        }
        return names.isEmpty() ? QString()
                               : QStringLiteral("Moved by ") + names.join(QStringLiteral(", "));
    };
    m_programEditor->learnController = [this](int parameter) {
        const QString name = displayText(m_catalogue.name(parameter));
        if (m_main != nullptr) {
            m_main->showFieldC((QStringLiteral(" Learning: move a controller for ") + name +
                                QStringLiteral(" (Esc cancels)"))
                                   .toStdString());
        }
        m_performance->setup.learner.learn(
            [this, parameter, name](int channel, int controller) {
                ControllerSetup& s = m_performance->setup;
                if (learnParameter(s.rows, channel, controller, parameter) < 0) {
                    message("The controller setup has no free row for another controller.");
                    return;
                }
                // Learned to be used: the setup acts from now on.
                s.active = true;
                if (!writeControllerSetupFile(m_folder / kDefaultSetupFileName, s.rows)) {
                    message("The controller setup could not be saved.");
                }
                if (m_controllerSetup != nullptr) {
                    m_controllerSetup->refresh();
                }
                if (m_main != nullptr) {
                    m_main->showFieldC((QLatin1Char(' ') + controllerText(channel, controller) +
                                        QStringLiteral(" now moves ") + name)
                                           .toStdString());
                }
            },
            [this] {
                if (m_main != nullptr) {
                    m_main->showFieldC(" Learning cancelled");
                }
            });
    };
}

void EditorApplication::openMorpher() {
    if (m_main == nullptr) {
        return;
    }
    if (m_morpher == nullptr) {
        m_morpher = new MorpherWindow(m_context, m_stores.program, m_scheduler,
                                      m_settings.morpherController, m_settings.morpherChannel);
        m_morpher->controllerChosen = [this](int controller, int channel) {
            m_settings.morpherController = controller;
            m_settings.morpherChannel = channel;
        };
        m_morpher->showMessage = [this](const QString& text) { message(text.toStdString()); };
    }
    m_main->showChild(m_morpher);
    m_morpher->activate();
}

void EditorApplication::openGenetics() {
    if (m_main == nullptr) {
        return;
    }
    if (m_genetics == nullptr) {
        GeneticsWindow::Hooks hooks;
        hooks.showMessage = [this](const QString& text) { message(text.toStdString()); };
        hooks.saveTopOffspring = [this](const std::vector<ProgramRecord>& records,
                                        const std::function<void(bool)>& setMinimised) {
            m_files->saveTopOffspring(records, setMinimised);
        };
        m_genetics = new GeneticsWindow(m_context, m_stores.program, m_random, std::move(hooks));
    }
    m_main->showChild(m_genetics);
}

MorpherWindow* EditorApplication::morpherWindow() const {
    return m_morpher.data();
}

GeneticsWindow* EditorApplication::geneticsWindow() const {
    return m_genetics.data();
}

} // namespace veltrix
