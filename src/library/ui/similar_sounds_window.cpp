/*
 * Ranks every sound in the library and the Program banks against one chosen sound and lists the
 * closest, weighting each sound group by a slider. findSimilarTo() reloads the candidates from the
 * instrument data and ranks; each slider change goes through setWeight(), which reports the
 * weights through a hook and ranks again. Each ranked row keeps a copy of its sound, so loading a
 * row sends what was ranked even if the library has changed since. Loading sends that sound to the
 * edit buffer through the ProgramStore.
 */
#include "library/ui/similar_sounds_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/display_text.h"
#include "app/ui/theme.h"
#include "library/program_library.h"
#include "library/ui/program_table.h"

namespace veltrix {

namespace {

constexpr int kNameWidth = 150;
constexpr int kWhereWidth = 150;
constexpr int kPercentWidth = 80;
// The weight sliders are spread over this many column blocks of the grid.
constexpr int kWeightColumns = 3;
constexpr int kSliderWidth = 70;
constexpr int kWindowWidth = 760;
constexpr int kWindowHeight = 560;

// Instrument names go through displayText and lose their padding before they are shown or tested
// for being blank.
QString trimmed(const std::string& text) {
    return displayText(text).trimmed();
}

} // namespace

SimilarSoundsWindow::SimilarSoundsWindow(EditorContext& context, ProgramStore& programs,
                                         const CategoryNames& names, GroupWeights weights,
                                         Hooks hooks, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_programs(programs), m_names(names),
      m_weights(std::move(weights)), m_hooks(std::move(hooks)), m_similar(context.catalogue) {
    setObjectName(QStringLiteral("SimilarSounds"));
    setWindowTitle(QStringLiteral("Find Similar"));
    // Weights given for fewer groups are filled with 0 and extra ones dropped, so every group has
    // exactly one weight for its slider and the ranking.
    m_weights.resize(static_cast<std::size_t>(soundGroupCount()), 0);

    auto* root = new QVBoxLayout(this);
    m_chosenLabel = new QLabel(QStringLiteral("Choose a Program and press Ctrl+Shift+F."), this);
    m_chosenLabel->setObjectName(QStringLiteral("similarChosen"));
    theme::setFontRole(m_chosenLabel, theme::Font::GroupTitle);
    root->addWidget(m_chosenLabel);

    // The model reads m_rows through rowTexts; with no bold or spoken callbacks a screen reader
    // hears the four cells joined.
    m_model =
        new ProgramTableModel({QStringLiteral("Name"), QStringLiteral("Where"),
                               QStringLiteral("In common"), QStringLiteral("Differs most in")},
                              {[this] { return static_cast<int>(m_rows.size()); },
                               [this](int row, int column) { return rowTexts(row).value(column); },
                               {},
                               {}},
                              this);
    m_model->setCentredFirstColumn(false);
    m_list = new ProgramTableView(this);
    m_list->setObjectName(QStringLiteral("similarResults"));
    m_list->setAccessibleName(QStringLiteral("Similar sounds"));
    m_list->setAccessibleDescription(
        QStringLiteral("The closest sounds first. Double-click or Enter loads one."));
    m_list->setModel(m_model);
    // One row at a time and no drags, overriding the contiguous selection and drag settings
    // ProgramTableView starts with.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragEnabled(false);
    m_list->setAcceptDrops(false);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setColumnWidth(0, kNameWidth);
    m_list->setColumnWidth(1, kWhereWidth);
    m_list->setColumnWidth(2, kPercentWidth);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The filter sees Enter before the view, whose own Enter handling would emit doubleClicked and
    // load the row a second time.
    m_list->installEventFilter(this);
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { loadRow(index.row()); });
    root->addWidget(m_list, 1);

    auto* actions = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("similarStatus"));
    m_status->setWordWrap(true);
    actions->addWidget(m_status, 1);
    m_load = new QPushButton(QStringLiteral("&Load"), this);
    m_load->setObjectName(QStringLiteral("similarLoad"));
    m_load->setAccessibleName(QStringLiteral("Load the chosen sound"));
    m_load->setToolTip(QStringLiteral("Loads the sound into the editor and the Veltrix"));
    m_load->setEnabled(false);
    // With nothing selected firstSelectedRow is -1, which loadRow ignores.
    connect(m_load, &QPushButton::clicked, this, [this] { loadRow(m_list->firstSelectedRow()); });
    actions->addWidget(m_load);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("similarHelp"));
    help->setAccessibleName(QStringLiteral("Help on Find Similar"));
    help->setEnabled(static_cast<bool>(m_hooks.showHelp));
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_hooks.showHelp) {
            m_hooks.showHelp();
        }
    });
    actions->addWidget(help);
    root->addLayout(actions);
    // Load is enabled by the user's choice of a valid row; rank() disables it again because the
    // model reset drops the selection.
    connect(m_list, &ProgramTableView::rowChosen, this,
            [this](int row) { m_load->setEnabled(row >= 0 && row < rowCount()); });

    auto* box = new QGroupBox(QStringLiteral("How much each group counts"), this);
    box->setObjectName(QStringLiteral("similarWeights"));
    buildWeights(box);
    root->addWidget(box);

    rank();
}

QSize SimilarSoundsWindow::sizeHint() const {
    return {kWindowWidth, kWindowHeight};
}

SimilarSoundsWindow::~SimilarSoundsWindow() = default;

void SimilarSoundsWindow::buildWeights(QWidget* box) {
    auto* outer = new QVBoxLayout(box);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    const auto& groups = soundGroups();
    // Groups fill the column blocks top to bottom: perColumn is the group count divided by three,
    // rounded up, so with 10 groups it is 4 and group 5 lands in row 1 of block 1.
    const int perColumn = (soundGroupCount() + kWeightColumns - 1) / kWeightColumns;
    for (int g = 0; g < soundGroupCount(); ++g) {
        const QString caption = QString::fromStdString(groups[static_cast<std::size_t>(g)].caption);
        auto* label = new QLabel(caption, box);
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(QStringLiteral("similarWeight_%1").arg(g));
        slider->setRange(0, kMaxGroupWeight);
        slider->setPageStep(1);
        slider->setMinimumWidth(kSliderWidth);
        slider->setFocusPolicy(Qt::StrongFocus);
        slider->setAccessibleName(QStringLiteral("Weight of ") + caption);
        slider->setToolTip(QStringLiteral("How much %1 counts; 0 leaves it out").arg(caption));
        slider->setValue(m_weights[static_cast<std::size_t>(g)]);
        label->setBuddy(slider);
        auto* value = new QLabel(box);
        value->setObjectName(QStringLiteral("similarWeightText_%1").arg(g));
        // Wide enough for two digits plus a small margin.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("10")) + 4);
        const int row = g % perColumn;
        // Each block takes four grid columns: caption, slider, number and a 16-pixel gap before
        // the next block, so block 1 starts at column 4.
        const int column = (g / perColumn) * 4;
        grid->addWidget(label, row, column);
        grid->addWidget(slider, row, column + 1);
        grid->addWidget(value, row, column + 2);
        grid->setColumnMinimumWidth(column + 3, 16);
        m_sliders.push_back(slider);
        m_weightTexts.push_back(value);
        // The slider got its value before this signal is connected, so building the sliders calls
        // neither setWeight nor rank.
        showWeight(g);
        connect(slider, &QSlider::valueChanged, this, [this, g](int v) { setWeight(g, v); });
    }
    m_defaults = new QPushButton(QStringLiteral("&Default Weights"), box);
    m_defaults->setObjectName(QStringLiteral("similarDefaults"));
    m_defaults->setAccessibleName(QStringLiteral("Default weights"));
    connect(m_defaults, &QPushButton::clicked, this, [this] { resetWeights(); });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_defaults);
    outer->addLayout(row);
}

void SimilarSoundsWindow::showWeight(int group) {
    const auto g = static_cast<std::size_t>(group);
    m_weightTexts[g]->setText(QString::number(m_weights[g]));
    m_sliders[g]->setAccessibleDescription(QString::number(m_weights[g]));
}

void SimilarSoundsWindow::setWeight(int group, int weight) {
    if (group < 0 || group >= soundGroupCount()) {
        return;
    }
    const auto g = static_cast<std::size_t>(group);
    // Out-of-range weights are clamped to the slider's own range, so -3 becomes 0.
    weight = std::clamp(weight, 0, kMaxGroupWeight);
    // A weight that differs from the slider is put on the slider, whose valueChanged calls back
    // here with the same value; that second call does the work, so a change by code and a drag of
    // the slider take one path.
    if (m_sliders[g]->value() != weight) {
        m_sliders[g]->setValue(weight); // comes back here through its signal
        return;
    }
    // An unchanged weight reports nothing and does not rank again.
    if (m_weights[g] == weight) {
        return;
    }
    m_weights[g] = weight;
    showWeight(group);
    if (m_hooks.weightsChanged) {
        m_hooks.weightsChanged(m_weights);
    }
    rank();
}

// Each group goes through setWeight, so every group whose weight actually changes reports the
// weights and ranks once.
void SimilarSoundsWindow::resetWeights() {
    const GroupWeights defaults = defaultGroupWeights();
    for (int g = 0; g < soundGroupCount(); ++g) {
        setWeight(g, defaults[static_cast<std::size_t>(g)]);
    }
}

void SimilarSoundsWindow::findSimilarTo(const ProgramRecord& chosen, const QString& chosenFrom,
                                        std::optional<SoundLocation> self) {
    m_chosen = chosen;
    m_self = self;
    // The candidates are rebuilt from all of the instrument data on each call, so entries and
    // banks changed since the last search are ranked as they are now.
    m_similar.clear();
    m_similar.addAll(m_ctx.data);
    m_chosenLabel->setText(QStringLiteral("Sounds like %1 (%2)")
                               .arg(trimmed(chosen.name).isEmpty() ? QStringLiteral("(no name)")
                                                                   : trimmed(chosen.name),
                                    chosenFrom));
    rank();
    // rank() leaves nothing selected and Load disabled, so the closest row is selected and Load
    // enabled here.
    if (!m_rows.empty()) {
        m_list->selectRange(0, 0);
        m_load->setEnabled(true);
    }
    m_list->setFocus();
}

void SimilarSoundsWindow::setExclusion(SimilarSounds::Exclusion excluded) {
    // Takes effect at the next rank; the list shown is not ranked again here.
    m_excluded = std::move(excluded);
}

void SimilarSoundsWindow::rank() {
    m_rows.clear();
    if (!m_chosen.isEmpty()) {
        // Asks for at most kSimilarSoundsShown matches; each is copied into a Row with its name,
        // place, percentage, reasons and sound data, so painting the list never ranks again.
        const auto matches =
            m_similar.rank(m_chosen.data, m_weights, kSimilarSoundsShown, m_self, m_excluded);
        m_rows.reserve(matches.size());
        for (const auto& m : matches) {
            Row r;
            r.location = m_similar.location(m.candidate);
            r.rawName = recordName(r.location);
            r.name = trimmed(r.rawName);
            r.where = whereText(r.location);
            r.percent = m.percent;
            // A match with no listed differences is shown as identical.
            r.reasons = m.reasons.empty() ? QStringLiteral("Identical values")
                                          : QString::fromStdString(reasonsText(m.reasons));
            r.data = m_similar.data(m.candidate);
            m_rows.push_back(std::move(r));
        }
    }
    m_model->reset();
    m_load->setEnabled(false);
    if (!m_rows.empty()) {
        // The short columns as wide as their texts, the reasons get the rest.
        for (int column = 0; column < 3; ++column) {
            m_list->resizeColumnToContents(column);
        }
    }

    // The sounds compared against: the chosen sound's own place, when one was given, is not
    // counted, and the floor keeps an empty set at 0. With 500 sounds and a self, total is 499,
    // and 50 rows read "The closest 50 of 499 sounds."
    const int total = std::max(0, static_cast<int>(m_similar.size()) - (m_self ? 1 : 0));
    QString status;
    if (m_chosen.isEmpty()) {
        status = QStringLiteral("Choose a Program in the library, a bank or the Program editor "
                                "and press Ctrl+Shift+F.");
    } else if (m_rows.empty()) {
        status = QStringLiteral("There are no other sounds to compare with: the library and the "
                                "banks are empty.");
    } else {
        const QLocale locale;
        // Fewer rows than candidates means the list was cut short; the total is written with the
        // user's locale digit grouping.
        status = static_cast<int>(m_rows.size()) < total
                     ? QStringLiteral("The closest %1 of %2 sounds. ")
                           .arg(m_rows.size())
                           .arg(locale.toString(total))
                     : QStringLiteral("All %1 sounds, closest first. ").arg(m_rows.size());
        status += QStringLiteral("Double-click or Enter loads one.");
    }
    m_status->setText(status);
}

std::string SimilarSoundsWindow::recordName(const SoundLocation& location) const {
    if (location.source == SoundSource::Library) {
        if (location.index >= 0 && location.index < m_ctx.data.libraryCount) {
            return m_ctx.data.library[static_cast<std::size_t>(location.index)].name;
        }
        return {};
    }
    // Bank indices run through the banks in order, index = bank * kSlotsPerBank + slot; a bank
    // outside the instrument's banks gives an empty name.
    const int bank = location.index / kSlotsPerBank;
    const int slot = location.index % kSlotsPerBank;
    if (bank < 0 || bank >= kProgramBankCount) {
        return {};
    }
    return m_ctx.data.programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]
        .name;
}

QString SimilarSoundsWindow::whereText(const SoundLocation& location) const {
    if (location.source == SoundSource::Bank) {
        return QStringLiteral("Bank ") +
               QString::fromStdString(
                   slotLabel(location.index / kSlotsPerBank, location.index % kSlotsPerBank));
    }
    // A library index out of range, such as one for an entry deleted since the ranking, shows only
    // "Library".
    if (location.index < 0 || location.index >= m_ctx.data.libraryCount) {
        return QStringLiteral("Library");
    }
    const int category =
        ProgramLibrary::categoryOf(m_ctx.data.library[static_cast<std::size_t>(location.index)]);
    const QString name = trimmed(m_names[static_cast<std::size_t>(category)]);
    // A blank category name falls back to its one-based number, so category 0 reads "category 1".
    return QStringLiteral("Library, ") +
           (name.isEmpty() ? QStringLiteral("category %1").arg(category + 1) : name);
}

QStringList SimilarSoundsWindow::rowTexts(int row) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    // The percentage gets a space before its sign, so 87 shows as "87 %"; an out-of-range row
    // gives an empty list, whose value(column) the model shows as empty text.
    return {r.name, r.where, QStringLiteral("%1 %").arg(r.percent), r.reasons};
}

SoundLocation SimilarSoundsWindow::rowLocation(int row) const {
    // Out of range gives a default-constructed SoundLocation.
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)].location
                                        : SoundLocation{};
}

QString SimilarSoundsWindow::statusText() const {
    return m_status->text();
}

void SimilarSoundsWindow::loadRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    // The sound as it was ranked: an entry deleted or changed since still loads what the list
    // shows.
    m_programs.sendProgramToEditBuffer(r.data, padName(r.rawName), true);
    // The feedback hook is optional; when it is unset, the load is silent.
    if (m_hooks.feedback) {
        m_hooks.feedback(QStringLiteral("Loaded %1 from %2").arg(r.name, r.where));
    }
}

bool SimilarSoundsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The exact NoModifier test lets keypad Enter, which carries the keypad flag, pass on to
        // the view, whose keyPressEvent turns it into doubleClicked and the same loadRow; either
        // way the row loads once.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            loadRow(m_list->firstSelectedRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace veltrix
