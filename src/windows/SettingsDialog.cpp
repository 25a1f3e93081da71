/*
 * Builds and runs the settings dialog: a tab bar over two stacked pages, a General page of fixed,
 * dpi-scaled controls laid out on design rows and a Breaks page, with one button bar below both.
 * The constructor builds every control, then loadCaptionsAndSettings translates the captions,
 * names the controls for screen readers, gives out Alt letters and fits the fonts, in that order,
 * before filling the fields from the settings file and the engine. Save checks the Breaks page,
 * writes every value to the file, pushes colours, minutes and flags to the time-left view and the
 * engine, and accepts. Reset deletes the settings file and calls the restart service. Accept and
 * reject both pass through done, which stops the sound check and closes the player once.
 */
#include "windows/SettingsDialog.h"

#include "controls/AccessibleParts.h"
#include "controls/Mnemonics.h"
#include "core/BlankText.h"
#include "core/BreakSettings.h"
#include "core/ColorText.h"
#include "core/IniFile.h"
#include "core/WorkIdleEngine.h"
#include "localisation/TranslatedQuestion.h"
#include "platform/desktop/Fonts.h"
#include "platform/SoundPlayer.h"
#include "ui/ColorConversion.h"
#include "ui/TimeLeftView.h"
#include "windows/BreaksSettingsPage.h"
#include "windows/CaptionFitting.h"
#include "windows/ScaleDimension.h"
#include "windows/SettingsRules.h"

#include <exception>
#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace tessaro {

namespace {

// The INI section that every general value in this file is read from and written to.
const QString kSection = QStringLiteral("Settings");

// The client area at design size; the dialog's real height adds the tab bar's height on top of it.
constexpr int kClientWidth = 552;
constexpr int kClientHeight = 416;
constexpr int kCaptionLeft = 8;
constexpr int kFieldLeft = 185;
constexpr int kCaptionWidth = 170;
constexpr int kSoundCaptionWidth = 145;
constexpr int kUnitWidth = 66;
constexpr int kCaptionHeight = 23;
// Top of each of the nine caption rows of the General page in design pixels, indexed by the row
// number that makeCaption and rowRect take.
constexpr int kRowTops[] = {12, 58, 98, 136, 174, 215, 255, 295, 335};
constexpr int kSpinWidth = 74;
constexpr int kFieldHeight = 29;
// Height of the button bar at the foot of the client area; the one design pixel above it holds the
// rule line.
constexpr int kBarHeight = 41;
// Font pixel sizes at design density, scaled through scaledTahoma before use.
constexpr int kCaptionPixels = 19;
constexpr int kSmallButtonPixels = 16;
constexpr int kResetPixels = 15;
constexpr int kExplanationPixels = 13;
constexpr int kTabPixels = 15;
// Milliseconds between checks that the sound field names an existing file.
constexpr int kSoundCheckInterval = 250;

// Background of the sound field while its file is missing, and of the idle field while work is
// shorter than idle.
const QColor kMissingSoundRed(255, 0, 0);
const QColor kWorkShorterGrey(128, 128, 128);

QFont scaledTahoma(int designPixels) {
    return platform::tahoma(scaleDimension(designPixels));
}

// Each of the four values is scaled on its own, so a right or bottom edge is a sum of rounded
// values and may differ by a pixel from the scaled edge.
QRect designRect(int left, int top, int width, int height) {
    return QRect(scaleDimension(left), scaleDimension(top), scaleDimension(width),
                 scaleDimension(height));
}

// A control of the given design height, centred on the row's caption.
QRect rowRect(int row, int left, int width, int height) {
    // Example: row 0 has its centre at 12 + 11 = 23, so a 29-pixel field starts at 23 - 14 = 9 and
    // spans 9 to 38 around the caption's 12 to 35.
    const int centre = kRowTops[row] + kCaptionHeight / 2;
    return designRect(left, centre - height / 2, width, height);
}

// Captions are plain text so a translation is never read as markup; the sound caption is narrower
// (ends at 153) to leave room for the play button at 159.
QLabel* makeCaption(QWidget* parent, int row, int width) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(scaledTahoma(kCaptionPixels));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(designRect(kCaptionLeft, kRowTops[row], width, kCaptionHeight));
    return label;
}

// Room around a label's text for the marks above capitals and the ink past its advance.
void giveTextItsRoom(QLabel& label) {
    const auto [font, shown] = shownCaption(label);
    label.setContentsMargins(platform::textOverhang(font, shown));
}

// Example: " Idle Time : " trims to "Idle Time :", loses its colon and trims again to "Idle Time".
QString withoutTrailingColon(const QString& caption) {
    QString name = caption.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

} // namespace

// The desktop's two choosers; each returns nullopt when the user cancels, and the dialog then
// leaves its field as it was.
SettingsChoosers desktopChoosers() {
    return SettingsChoosers{
        [](QWidget* parent, const QString& filter,
           const QString& startPath) -> std::optional<QString> {
            // Opens in the folder that holds the current sound path.
            QFileDialog dialog(parent, QString(), QFileInfo(startPath).absolutePath(), filter);
            dialog.setFileMode(QFileDialog::ExistingFile);
            // A file name typed without an extension gets ".wav".
            dialog.setDefaultSuffix(QStringLiteral("wav"));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::nullopt;
            // The path handed back is always absolute.
            return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
        },
        [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
            const QColor chosen = QColorDialog::getColor(initial, parent);
            // QColorDialog::getColor returns an invalid colour when cancelled.
            if (!chosen.isValid())
                return std::nullopt;
            return chosen;
        },
    };
}

MinutesSpinBox::MinutesSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(kSmallestMinutes, kLargestMinutes);
    // When editing ends on text the validator calls Intermediate, Qt calls fixup below instead of
    // restoring the last value.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// Reads the text, not value(), so it counts digits the spin box has not yet committed.
int MinutesSpinBox::minutes() const {
    return minutesFromFieldText(cleanText());
}

QValidator::State MinutesSpinBox::validate(QString& input, int&) const {
    // Qt's own rule refuses a keystroke that leaves the range, so 1000 would stay 100.
    return minutesFieldTextState(input);
}

int MinutesSpinBox::valueFromText(const QString& text) const {
    return minutesFromFieldText(text);
}

// Rewrites the field as the number the text stands for, so what shows is what minutes() will
// return.
void MinutesSpinBox::fixup(QString& input) const {
    input = QString::number(minutesFromFieldText(input));
}

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab like a button, and chosen from with Space or Enter; a screen reader
    // sees a button that it can press.
    setFocusPolicy(Qt::StrongFocus);
    describeForScreenReaders(this,
                             {.role = QAccessible::Button, .press = [this] { Q_EMIT clicked(); }});
}

// Space, Enter, Return and Select press the swatch as a click would; other keys, and these with
// Ctrl, Shift or Alt, go to QWidget.
void ColourSwatch::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter || event->key() == Qt::Key_Select;
    // The keypad flag is masked out so the keypad's Enter still counts as a plain press.
    if (press && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Repaints so the focus ring appears; focusOutEvent below repaints to take it away.
void ColourSwatch::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ColourSwatch::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ColourSwatch::setColour(const QColor& colour) {
    colour_ = colour;
    // A screen reader cannot see the colour: it reads it as its hex code.
    setAccessibleDescription(colour.name());
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A one-pixel frame in the palette's Mid colour, then the colour inside it.
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), colour_);
    if (hasFocus()) {
        // A ring in the text colour around the swatch, whatever colour it holds.
        QPen ring(palette().color(QPalette::Highlight), 2);
        painter.setPen(ring);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

// Mouse releases reach the widget that took the press, so a press dragged off the swatch and
// released outside does not click.
void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// The flags give a title bar with a close button only; with WA_DeleteOnClose the dialog is deleted
// once it closes, so nothing should hold its pointer past then.
SettingsDialog::SettingsDialog(SettingsDialogServices services, SettingsChoosers choosers)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      services_(std::move(services)), choosers_(std::move(choosers)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Every control must exist before the captions and settings are written into them.
    buildControls();
    loadCaptionsAndSettings();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::buildControls() {
    // Set first so the controls built below inherit the scaled caption font unless they set their
    // own.
    setFont(scaledTahoma(kCaptionPixels));
    // The general page is laid out as the whole dialog always was, down to the button bar;
    // the tabs sit above it, and the button bar below serves both pages.
    pageTabs = new QTabBar(this);
    pageTabs->setFont(scaledTahoma(kTabPixels));
    pageTabs->setDrawBase(true);
    pageTabs->setExpanding(false);
    pages = new QStackedWidget(this);
    generalPage = new QWidget;
    breaksPage = new BreaksSettingsPage(services_.translate, services_.holdSourcesReadable);
    pages->addWidget(generalPage);
    pages->addWidget(breaksPage);
    pageTabs->addTab(translate(QStringLiteral("General")));
    pageTabs->addTab(translate(QStringLiteral("Breaks")));
    // The tab bar's height comes from its style and font, not the design; the dialog, the pages
    // and the button bar are all shifted down by it.
    const int tabsHeight = pageTabs->sizeHint().height();
    // The page fills the client area above the rule and the button bar.
    const int pageHeight = scaleDimension(kClientHeight - kBarHeight - 1);
    pageTabs->setGeometry(0, 0, scaleDimension(kClientWidth), tabsHeight);
    pages->setGeometry(0, tabsHeight, scaleDimension(kClientWidth), pageHeight);
    setFixedSize(scaleDimension(kClientWidth), tabsHeight + scaleDimension(kClientHeight));
    connect(pageTabs, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);
    // Ctrl+Tab and Ctrl+Page Down go to the next page, Ctrl+Shift+Tab and Ctrl+Page Up to the
    // one before, whichever field has the keyboard (a drop-down list would take Tab itself).
    const auto turnPage = [this](int step) {
        // Adding count keeps the left operand non-negative: with two tabs, going back from 0 gives
        // (0 - 1 + 2) % 2 = 1, the last tab.
        pageTabs->setCurrentIndex((pageTabs->currentIndex() + step + pageTabs->count()) %
                                  pageTabs->count());
    };
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::NextChild), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [turnPage] { turnPage(1); });
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::PreviousChild), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [turnPage] { turnPage(-1); });

    // Rows 0 to 8 in order: work, idle, show idle time, screen snap, tray notifications, sound,
    // alert text, lit colour, unlit colour.
    workTimeCaption = makeCaption(generalPage, 0, kCaptionWidth);
    idleTimeCaption = makeCaption(generalPage, 1, kCaptionWidth);
    showIdleTimeCaption = makeCaption(generalPage, 2, kCaptionWidth);
    screenSnapCaption = makeCaption(generalPage, 3, kCaptionWidth);
    trayNotificationsCaption = makeCaption(generalPage, 4, kCaptionWidth);
    soundCaption = makeCaption(generalPage, 5, kSoundCaptionWidth);
    alertTextCaption = makeCaption(generalPage, 6, kCaptionWidth);
    litColourCaption = makeCaption(generalPage, 7, kCaptionWidth);
    unlitColourCaption = makeCaption(generalPage, 8, kCaptionWidth);

    workMinutesField = new MinutesSpinBox(generalPage);
    workMinutesField->setGeometry(rowRect(0, kFieldLeft, kSpinWidth, kFieldHeight));
    // Built on row 0's caption line, then moved to 4 design pixels right of the spin box, at 185 +
    // 74 + 4 = 263.
    workMinutesUnit = makeCaption(generalPage, 0, kUnitWidth);
    workMinutesUnit->move(scaleDimension(kFieldLeft + kSpinWidth + 4), workMinutesUnit->y());
    idleMinutesField = new MinutesSpinBox(generalPage);
    idleMinutesField->setGeometry(rowRect(1, kFieldLeft, kSpinWidth, kFieldHeight));
    idleMinutesUnit = makeCaption(generalPage, 1, kUnitWidth);
    idleMinutesUnit->move(scaleDimension(kFieldLeft + kSpinWidth + 4), idleMinutesUnit->y());

    idleTimeExplanation = new QLabel(generalPage);
    idleTimeExplanation->setTextFormat(Qt::PlainText);
    // The box sits in the page's top-right corner, at 552 - 8 - 209 = 335, beside the work and
    // idle rows.
    idleTimeExplanation->setGeometry(designRect(kClientWidth - 8 - 209, 8, 209, 81));
    idleTimeExplanation->setAlignment(Qt::AlignCenter);
    idleTimeExplanation->setWordWrap(true);
    idleTimeExplanation->setFont(scaledTahoma(kExplanationPixels));
    // Needed for the black Window colour below to be painted at all.
    idleTimeExplanation->setAutoFillBackground(true);
    QPalette explanation = idleTimeExplanation->palette();
    explanation.setColor(QPalette::Window, Qt::black);
    explanation.setColor(QPalette::WindowText, Qt::yellow);
    idleTimeExplanation->setPalette(explanation);

    showIdleTimeBox = new QCheckBox(generalPage);
    screenSnapBox = new QCheckBox(generalPage);
    trayNotificationsBox = new QCheckBox(generalPage);
    // The three check boxes fill rows 2, 3 and 4 in the order of the list.
    int row = 2;
    for (QCheckBox* box : {showIdleTimeBox, screenSnapBox, trayNotificationsBox})
        box->setGeometry(rowRect(row++, kFieldLeft, 250, kCaptionHeight + 4));

    playButton = new QToolButton(generalPage);
    // Row 5 runs left to right: caption to 153, play at 159, field from 185 to 392, no-sound at
    // 398, browse from 424 to 545.
    playButton->setGeometry(rowRect(5, 159, 24, 24));
    playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    playButton->setAutoRaise(true);
    soundField = new QLineEdit(generalPage);
    soundField->setGeometry(rowRect(5, kFieldLeft, 207, kFieldHeight));
    noSoundButton = new QToolButton(generalPage);
    noSoundButton->setGeometry(rowRect(5, 398, 24, 24));
    noSoundButton->setIcon(style()->standardIcon(QStyle::SP_MediaVolumeMuted));
    noSoundButton->setAutoRaise(true);
    browseButton = new QPushButton(generalPage);
    browseButton->setGeometry(rowRect(5, 424, 121, kFieldHeight + 2));
    // Enter on a focused push button presses that button; elsewhere it saves.
    browseButton->setAutoDefault(true);

    alertTextField = new QLineEdit(generalPage);
    alertTextField->setGeometry(rowRect(6, kFieldLeft, 360, kFieldHeight));

    litColourSwatch = new ColourSwatch(generalPage);
    litColourSwatch->setGeometry(rowRect(7, kFieldLeft, 24, 23));
    unlitColourSwatch = new ColourSwatch(generalPage);
    unlitColourSwatch->setGeometry(rowRect(8, kFieldLeft, 24, 23));

    buttonBarRule = new QWidget(this);
    // The rule and the bar are children of the dialog, not of the page, so they are moved down by
    // the tab bar's height by hand.
    buttonBarRule->setGeometry(
        designRect(0, kClientHeight - kBarHeight - 1, kClientWidth, 1).translated(0, tabsHeight));
    buttonBarRule->setAutoFillBackground(true);
    buttonBarRule->setBackgroundRole(QPalette::Mid);
    buttonBar = new QWidget(this);
    buttonBar->setGeometry(designRect(0, kClientHeight - kBarHeight, kClientWidth, kBarHeight)
                               .translated(0, tabsHeight));
    buttonBar->setAutoFillBackground(true);
    buttonBar->setBackgroundRole(QPalette::Button);

    resetButton = new QPushButton(buttonBar);
    resetButton->setGeometry(designRect(3, 3, 203, 35));
    resetButton->setFont(scaledTahoma(kResetPixels));
    resetButton->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    resetButton->setAutoDefault(true);
    cancelButton = new QPushButton(buttonBar);
    // Cancel sits 3 design pixels from the right edge at 439; Save is 6 pixels to its left at 323.
    cancelButton->setGeometry(designRect(kClientWidth - 3 - 110, 3, 110, 35));
    cancelButton->setFont(scaledTahoma(kSmallButtonPixels));
    cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancelButton->setAutoDefault(true);
    saveButton = new QPushButton(buttonBar);
    saveButton->setGeometry(designRect(kClientWidth - 3 - 110 - 6 - 110, 3, 110, 35));
    saveButton->setFont(scaledTahoma(kSmallButtonPixels));
    saveButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The default button, so Enter in a field or check box saves.
    saveButton->setDefault(true);

    // Each caption names its field, for Alt+letter and for screen readers.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {workTimeCaption, workMinutesField},
        {idleTimeCaption, idleMinutesField},
        {showIdleTimeCaption, showIdleTimeBox},
        {screenSnapCaption, screenSnapBox},
        {trayNotificationsCaption, trayNotificationsBox},
        {soundCaption, soundField},
        {alertTextCaption, alertTextField},
        {litColourCaption, litColourSwatch},
        {unlitColourCaption, unlitColourSwatch},
    };
    // Each caption's Alt letter moves the focus to its buddy field.
    for (const auto& [caption, field] : buddies)
        caption->setBuddy(field);

    // Tab order follows the rows, the buttons last.
    QWidget* order[] = {workMinutesField,     idleMinutesField, showIdleTimeBox, screenSnapBox,
                        trayNotificationsBox, playButton,       soundField,      noSoundButton,
                        browseButton,         alertTextField,   litColourSwatch, unlitColourSwatch,
                        saveButton,           cancelButton,     resetButton};
    // Links each control to the next, so Tab walks the list from start to end.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { browseForSound(); });
    connect(resetButton, &QPushButton::clicked, this, [this] { resetToDefaults(); });
    // Clearing the field puts kNoSound into it at once, through showNoSoundWhenBlank.
    connect(soundField, &QLineEdit::textChanged, this, [this] { showNoSoundWhenBlank(); });
    connect(litColourSwatch, &ColourSwatch::clicked, this,
            [this] { chooseColour(*litColourSwatch); });
    connect(unlitColourSwatch, &ColourSwatch::clicked, this,
            [this] { chooseColour(*unlitColourSwatch); });
    connect(noSoundButton, &QToolButton::clicked, this, [this] { chooseNoSound(); });
    connect(playButton, &QToolButton::clicked, this, [this] { previewSound(); });
    // textChanged rather than valueChanged, so the warning follows each keystroke;
    // warnIfWorkShorterThanIdle reads the text through minutes().
    connect(workMinutesField, &QSpinBox::textChanged, this,
            [this] { warnIfWorkShorterThanIdle(); });
    connect(idleMinutesField, &QSpinBox::textChanged, this,
            [this] { warnIfWorkShorterThanIdle(); });
    soundCheckTimer.setInterval(kSoundCheckInterval);
    // Started in loadCaptionsAndSettings and stopped in finish.
    connect(&soundCheckTimer, &QTimer::timeout, this, [this] { checkSoundExists(); });
}

void SettingsDialog::loadCaptionsAndSettings() {
    // The filter's name is translated; the patterns after it are not.
    soundFileFilter = translate(QStringLiteral("Audio File")) + QStringLiteral(" (*.wav *.mp3)");

    setWindowTitle(translate(QStringLiteral("Settings")));
    // Each label's English text is the key handed to translate.
    const std::pair<QLabel*, const char*> captions[] = {
        {workTimeCaption, "Work Time:"},
        {workMinutesUnit, "minutes"},
        {idleTimeCaption, "Idle Time:"},
        {idleMinutesUnit, "minutes"},
        {idleTimeExplanation,
         "If no keyboard or mouse events occur for \"Idle Time\", \"Work Time\" resets."},
        {soundCaption, "Sound:"},
        {alertTextCaption, "Alert Text:"},
        {showIdleTimeCaption, "Show Idle Time:"},
        {screenSnapCaption, "ScreenSnap:"},
        {trayNotificationsCaption, "Tray Notifications:"},
        {litColourCaption, "LED Color (ON):"},
        {unlitColourCaption, "LED Color (OFF):"},
    };
    for (const auto& [label, english] : captions)
        label->setText(translate(QString::fromUtf8(english)));
    for (QCheckBox* box : {showIdleTimeBox, screenSnapBox, trayNotificationsBox})
        box->setText(translate(QStringLiteral("Enabled")));
    browseButton->setText(translate(QStringLiteral("Browse...")));
    saveButton->setText(translate(QStringLiteral("Save")));
    cancelButton->setText(translate(QStringLiteral("Cancel")));
    resetButton->setText(translate(QStringLiteral("Reset to Defaults")));
    playButton->setToolTip(translate(QStringLiteral("Play")));
    noSoundButton->setToolTip(translate(QStringLiteral("No Sound")));

    // Named from the captions as they read, then given their keys, which may add a bracket
    // ("设置(S)"), and only then fitted to their boxes.
    nameControls();
    giveDialogMnemonics();
    fitCaptions();

    // Without a time-left view the swatches keep the colour they were built with.
    if (services_.timeLeft) {
        litColourSwatch->setColour(services_.timeLeft->segmentColourOn());
        unlitColourSwatch->setColour(services_.timeLeft->segmentColourOff());
    }

    // Taken before any warning colour is set, and before setValue below fires textChanged, whose
    // handler already uses the idle colour.
    normalIdleBackground_ = idleMinutesField->palette().color(QPalette::Base);
    normalEditBackground_ = soundField->palette().color(QPalette::Base);

    // The engine's minutes are clamped into the field's range; the textChanged each setValue fires
    // recolours the idle field, and the second call leaves it right.
    workMinutesField->setValue(
        int(std::clamp<qint64>(services_.engine.workMinutes(), kSmallestMinutes, kLargestMinutes)));
    idleMinutesField->setValue(
        int(std::clamp<qint64>(services_.engine.idleMinutes(), kSmallestMinutes, kLargestMinutes)));

    const IniFile& settings = services_.settings;
    const QString sound = settings.readString(kSection, QStringLiteral("Sound"), QString());
    // A blank stored sound shows the default sound file.
    soundField->setText(isBlankText(sound) ? services_.defaultSoundFile : sound);
    const QString alert = settings.readString(kSection, QStringLiteral("Alert"), QString());
    // An empty alert, or one the service calls default text, shows the translated default.
    const bool defaultText =
        alert.isEmpty() || (services_.isDefaultAlertText && services_.isDefaultAlertText(alert));
    alertTextField->setText(defaultText ? translate(QStringLiteral("BREAK TIME!")) : alert);
    // Any non-blank value counts as on; save writes "ON" or an empty string.
    showIdleTimeBox->setChecked(
        !isBlankText(settings.readString(kSection, QStringLiteral("ShowIdleTime"), QString())));
    // On only when the key exists and reads exactly "ON"; a missing key means off.
    screenSnapBox->setChecked(
        settings.valueExists(kSection, QStringLiteral("ScreenSnap")) &&
        settings.readString(kSection, QStringLiteral("ScreenSnap"), QString()) == u"ON");
    // On unless the key exists and reads exactly "OFF", so a missing key or any other value means
    // on.
    trayNotificationsBox->setChecked(
        !(settings.valueExists(kSection, QStringLiteral("TrayNotifications")) &&
          settings.readString(kSection, QStringLiteral("TrayNotifications"), QString()) == u"OFF"));
    breaksPage->showSettings(BreakSettings::read(settings));

    // Checked once now so the colour is right before the timer's first tick.
    checkSoundExists();
    soundCheckTimer.start();
    workMinutesField->setFocus();

    // Centred on the primary screen's free area; with no screen the dialog stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void SettingsDialog::nameControls() {
    // What a screen reader says for the controls whose caption does not say it: check boxes
    // that all read "Enabled", buttons with a picture only, fields whose caption stands apart.
    const std::pair<QWidget*, QLabel*> namedByCaption[] = {
        {showIdleTimeBox, showIdleTimeCaption},           {screenSnapBox, screenSnapCaption},
        {trayNotificationsBox, trayNotificationsCaption}, {litColourSwatch, litColourCaption},
        {unlitColourSwatch, unlitColourCaption},
    };
    // Example: the caption "ScreenSnap:" names its check box "ScreenSnap".
    for (const auto& [control, caption] : namedByCaption)
        control->setAccessibleName(withoutTrailingColon(caption->text()));
    playButton->setAccessibleName(playButton->toolTip());
    noSoundButton->setAccessibleName(noSoundButton->toolTip());
    // Both fields get the work unit's text; the idle field's is replaced next with its unit, ". "
    // and the explanation, such as "minutes. If no keyboard...".
    for (MinutesSpinBox* field : {workMinutesField, idleMinutesField})
        field->setAccessibleDescription(workMinutesUnit->text());
    idleMinutesField->setAccessibleDescription(idleMinutesUnit->text() + QStringLiteral(". ") +
                                               idleTimeExplanation->text());
    // The tab bar is read out under the dialog's title.
    pageTabs->setAccessibleName(windowTitle());
}

void SettingsDialog::giveDialogMnemonics() {
    // The tabs and the button bar serve both pages; each page may then use the letters left.
    MnemonicLetters shared;
    for (int tab = 0; tab < pageTabs->count(); ++tab)
        pageTabs->setTabText(tab, withMnemonic(withoutMnemonic(pageTabs->tabText(tab)), shared));
    giveMnemonics(captionedControls(buttonBar), shared);
    for (QWidget* page : {generalPage, static_cast<QWidget*>(breaksPage)}) {
        MnemonicLetters taken = shared;
        giveMnemonics(captionedControls(page), taken);
    }
    // The Breaks page's captions made their room before they had a mark to underline.
    for (QLabel* label : breaksPage->findChildren<QLabel*>())
        giveTextItsRoom(*label);
}

void SettingsDialog::fitCaptions() {
    // The same design font measures every caption, whatever size the label had before.
    FontCaptionMeasure measure(scaledTahoma(kCaptionPixels));
    for (QLabel* label : {workTimeCaption, workMinutesUnit, idleTimeCaption, idleMinutesUnit,
                          soundCaption, alertTextCaption, showIdleTimeCaption, screenSnapCaption,
                          trayNotificationsCaption, litColourCaption, unlitColourCaption}) {
        QFont font = label->font();
        font.setPixelSize(fitFontToBox(measure, label->text(), label->width(), label->height()));
        label->setFont(font);
        // After the font is set, since the margins depend on the final font.
        giveTextItsRoom(*label);
    }
    giveTextItsRoom(*idleTimeExplanation);
    // The buttons' captions shrink, within the same bounds, when a translation is longer than
    // the design's button; they never grow past their design size.
    for (QPushButton* button : {browseButton, saveButton, cancelButton, resetButton}) {
        QFont font = button->font();
        // Measured centred, as a push button draws its text; the current pixel size is the ceiling
        // handed to shrinkFontToBox.
        FontCaptionMeasure centred(font, FontCaptionMeasure::Placement::centred);
        const QSize room = pushButtonCaptionRoom(*button);
        font.setPixelSize(shrinkFontToBox(centred, button->text(), room.width(), room.height(),
                                          font.pixelSize()));
        button->setFont(font);
    }
}

void SettingsDialog::setFieldBase(QWidget* field, const QColor& colour) {
    QPalette palette = field->palette();
    // Leaves an unchanged palette alone, so the sound check every 250 ms does not reset the
    // field's palette each time.
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

bool SettingsDialog::breakSettingsMayBeSaved() {
    // Turns to the Breaks page, warns, puts the focus on the field at fault and returns false,
    // which stops the save.
    const auto refuse = [this](const QString& message, QWidget* field) {
        pageTabs->setCurrentIndex(pages->indexOf(breaksPage));
        askTranslated(this, message, QMessageBox::Warning, QMessageBox::Ok,
                      translate(QStringLiteral("Settings")), {translate(QStringLiteral("OK"))});
        field->setFocus();
        return false;
    };
    if (const std::optional<int> day = breaksPage->unreadableDay()) {
        // Days count from 1, so day 1 is dayFields[0].
        QLineEdit* field = breaksPage->dayFields[std::size_t(*day - 1)];
        // The message reads: the header, a blank line, the day's caption and its text, a blank
        // line and the hint on how hours are written.
        return refuse(translate(QStringLiteral("These working hours cannot be read:")) +
                          QStringLiteral("\n\n") + breaksPage->dayCaption(*day) + u' ' +
                          field->text() + QStringLiteral("\n\n") + breaksPage->hoursHint(),
                      field);
    }
    // Checked only once every day can be read; the focus goes to the first day's field.
    if (breaksPage->workingHoursWithoutAnyRange())
        return refuse(translate(QStringLiteral("Working hours are on, but no day has any hours.")),
                      breaksPage->dayFields[0]);
    return true;
}

void SettingsDialog::save() {
    // A refused save writes nothing and leaves the dialog open.
    if (!breakSettingsMayBeSaved())
        return;
    IniFile& settings = services_.settings;
    TimeLeftView* timeLeft = services_.timeLeft;
    const QColor on = litColourSwatch->colour();
    const QColor off = unlitColourSwatch->colour();
    // The colours go into the file as text and into the view at once.
    settings.writeString(kSection, QStringLiteral("7SegmentOn"), colorToString(qColorToColor(on)));
    settings.writeString(kSection, QStringLiteral("7SegmentOff"),
                         colorToString(qColorToColor(off)));
    if (timeLeft)
        timeLeft->setSegmentColours(on, off);

    // Read once, so the file and the engine get the same numbers even when Enter saved while
    // a field still held text it had not interpreted.
    const int workMinutes = workMinutesField->minutes();
    const int idleMinutes = idleMinutesField->minutes();
    // The fields are set to the numbers being saved, so they show exactly what was written.
    workMinutesField->setValue(workMinutes);
    idleMinutesField->setValue(idleMinutes);
    settings.writeInteger(kSection, QStringLiteral("Minutes"), workMinutes);
    settings.writeInteger(kSection, QStringLiteral("IdleMinutes"), idleMinutes);

    settings.writeString(kSection, QStringLiteral("Sound"), soundField->text());
    settings.writeString(kSection, QStringLiteral("Alert"), alertTextField->text());

    if (showIdleTimeBox->isChecked()) {
        // Showing idle time asks the view for a height of at least 100 design pixels.
        if (timeLeft)
            timeLeft->ensureHeightAtLeast(scaleDimension(100));
        settings.writeString(kSection, QStringLiteral("ShowIdleTime"), QStringLiteral("ON"));
    } else {
        // Off is written as an empty string, which the blank check reads back as off.
        settings.writeString(kSection, QStringLiteral("ShowIdleTime"), QString());
    }
    const bool snap = screenSnapBox->isChecked();
    settings.writeString(kSection, QStringLiteral("ScreenSnap"),
                         snap ? QStringLiteral("ON") : QString());
    if (timeLeft)
        timeLeft->setScreenSnap(snap);
    // Written as "ON" or "OFF" explicitly, since loading treats a missing key as on.
    settings.writeString(kSection, QStringLiteral("TrayNotifications"),
                         trayNotificationsBox->isChecked() ? QStringLiteral("ON")
                                                           : QStringLiteral("OFF"));
    breaksPage->settings().write(settings);

    WorkIdleEngine& engine = services_.engine;
    // On every save, changed or not, the engine gets the work minutes, then resetWorkCountdown,
    // then the idle minutes.
    engine.setWorkMinutes(workMinutes);
    engine.resetWorkCountdown();
    engine.setIdleMinutes(idleMinutes);

    // Each service is optional and skipped when unset; accept comes last and reaches done, which
    // runs finish.
    if (services_.resetTimeLeftDisplay)
        services_.resetTimeLeftDisplay();
    if (timeLeft)
        timeLeft->showWindow();
    if (services_.breakSettingsChanged)
        services_.breakSettingsChanged();
    accept();
}

void SettingsDialog::cancel() {
    // Reaches done, which runs finish as save's accept does.
    reject();
}

void SettingsDialog::browseForSound() {
    if (!choosers_.chooseSoundFile)
        return;
    // A cancelled dialog leaves the field as it was.
    if (const std::optional<QString> chosen =
            choosers_.chooseSoundFile(this, soundFileFilter, soundField->text()))
        soundField->setText(*chosen);
}

void SettingsDialog::resetToDefaults() {
    const QMessageBox::StandardButton answer = askTranslated(
        this, translate(QStringLiteral("Restart Application?")), QMessageBox::Question,
        QMessageBox::Yes | QMessageBox::No, translate(QStringLiteral("Confirmation")),
        {translate(QStringLiteral("Yes")), translate(QStringLiteral("No"))});
    // Anything but Yes leaves the settings and the file untouched.
    if (answer != QMessageBox::Yes)
        return;
    // The new copy starts from nothing, the [Breaks] section included; until it shows, this
    // page shows what it will find.
    breaksPage->showSettings(BreakSettings{});
    // Nothing may write the window's size into the fresh file while this copy winds down.
    if (services_.timeLeft)
        services_.timeLeft->stopSavingSize();
    // A file that is already gone is just as good.
    QFile::remove(services_.settings.fileName());
    // Pending events run before the restart service is called; without that service the file is
    // still deleted and the dialog stays open.
    QCoreApplication::processEvents();
    if (services_.restartProgram)
        services_.restartProgram();
}

void SettingsDialog::showNoSoundWhenBlank() {
    // Keeps the field from staying blank: an empty or whitespace-only text becomes kNoSound.
    if (isBlankText(soundField->text()))
        soundField->setText(kNoSound);
}

void SettingsDialog::chooseColour(ColourSwatch& swatch) {
    if (!choosers_.chooseColour)
        return;
    // A cancelled choice leaves the swatch's colour as it was.
    if (const std::optional<QColor> chosen = choosers_.chooseColour(this, swatch.colour()))
        swatch.setColour(*chosen);
}

void SettingsDialog::chooseNoSound() {
    // The cleared field fires textChanged, which puts kNoSound into it; the player is closed as
    // well.
    soundField->clear();
    services_.soundPlayer.close();
}

void SettingsDialog::previewSound() {
    // There is nothing to play for kNoSound.
    if (soundField->text() == kNoSound)
        return;
    try {
        // A std::exception from playing becomes a beep; the dialog stays as it is.
        services_.playSound(soundField->text());
    } catch (const std::exception&) {
        services_.soundPlayer.beep();
    }
}

void SettingsDialog::warnIfWorkShorterThanIdle() {
    // Example: work 5 and idle 10 turn the idle field grey; equal numbers keep its normal colour.
    setFieldBase(idleMinutesField, workMinutesField->minutes() < idleMinutesField->minutes()
                                       ? kWorkShorterGrey
                                       : normalIdleBackground_);
}

void SettingsDialog::checkSoundExists() {
    // Run every 250 ms, so a file made or deleted while the dialog is open changes the field's
    // colour.
    setFieldBase(soundField,
                 QFileInfo::exists(soundField->text()) ? normalEditBackground_ : kMissingSoundRed);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
    // Tool buttons take the focus here but know only Space; Enter on one must not save.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter) {
        // Enter on a focused play or no-sound button clicks it and goes no further; anywhere else
        // QDialog handles Enter, which presses the default button.
        if (auto* toolButton = qobject_cast<QToolButton*>(focusWidget())) {
            toolButton->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Accept and reject both end here; finish runs before the base class closes the dialog.
void SettingsDialog::done(int result) {
    finish();
    QDialog::done(result);
}

void SettingsDialog::finish() {
    // finish runs only once, however many times done is called.
    if (closed_)
        return;
    closed_ = true;
    soundCheckTimer.stop();
    services_.soundPlayer.close();
}

} // namespace tessaro
