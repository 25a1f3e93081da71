/*
 * Builds and runs the settings dialog. buildControls places every control at fixed design
 * coordinates scaled by ScaleDimension and wires each signal to a handler. FormCreate then fills
 * in translated texts, shrinks caption fonts to fit, and loads current values from the engine, the
 * time-left view and the settings file. Save reads the fields once, writes them to the Settings
 * section and pushes them into the engine and view before accepting. A 250 ms timer keeps the
 * sound field red while its path names no file. FormClose, reached through done, stops that timer
 * and the player once, however often the dialog is closed.
 */
#include "windows/SettingsForm.h"

#include "app/ColorText.h"
#include "app/IniFile.h"
#include "app/TimeLeftView.h"
#include "app/WorkIdleEngine.h"
#include "localisation/TranslatedMessageDlg.h"
#include "platform/Fonts.h"
#include "platform/SoundPlayer.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace tessaro {

namespace {

// Every key this dialog reads or writes lives under this section of the settings file.
const QString kSection = QStringLiteral("Settings");

// Design sizes in pixels; each passes through ScaleDimension before it reaches a widget, so the
// layout grows with the display scale.
constexpr int kClientWidth = 552;
constexpr int kClientHeight = 416;
constexpr int kCaptionLeft = 8;
constexpr int kFieldLeft = 185;
constexpr int kCaptionWidth = 170;
constexpr int kSoundCaptionWidth = 145;
constexpr int kUnitWidth = 66;
constexpr int kCaptionHeight = 23;
// Top edge of each caption row, from row 0 (Work Time) through row 8 (LED Color OFF); rowRect
// centres each row's controls on that caption.
constexpr int kRowTops[] = {12, 58, 98, 136, 174, 215, 255, 295, 335};
constexpr int kSpinWidth = 74;
constexpr int kFieldHeight = 29;
constexpr int kBarHeight = 41;
constexpr int kCaptionPixels = 19;
constexpr int kSmallButtonPixels = 16;
constexpr int kResetPixels = 15;
constexpr int kExplanationPixels = 13;
// Milliseconds between checks that the sound file still exists.
constexpr int kSoundCheckInterval = 250;

// Warning backgrounds: red behind a sound path that names no file, grey behind the idle field when
// work is shorter than idle.
const QColor kMissingSoundRed(255, 0, 0);
const QColor kWorkShorterGrey(128, 128, 128);

QFont scaledTahoma(int designPixels) {
    return platform::tahoma(ScaleDimension(designPixels));
}

QRect designRect(int left, int top, int width, int height) {
    return QRect(ScaleDimension(left), ScaleDimension(top), ScaleDimension(width),
                 ScaleDimension(height));
}

// A control of the given design height, centred on the row's caption.
QRect rowRect(int row, int left, int width, int height) {
    // Example: row 0 with a 29-high field gives a centre of 12 + 23/2 = 23 (integer division). The
    // field's top is then 23 - 14 = 9, so it runs from 9 to 38 and straddles the caption's 12 to
    // 35.
    const int centre = kRowTops[row] + kCaptionHeight / 2;
    return designRect(left, centre - height / 2, width, height);
}

QLabel* makeCaption(QWidget* parent, int row, int width) {
    auto* label = new QLabel(parent);
    // Plain text, so a translated caption that contains markup characters shows them literally
    // instead of being parsed as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(scaledTahoma(kCaptionPixels));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(designRect(kCaptionLeft, kRowTops[row], width, kCaptionHeight));
    return label;
}

bool isBlank(const QString& text) {
    // Whitespace-only text counts as blank, so a settings value made only of spaces reads as
    // unset.
    return text.trimmed().isEmpty();
}

} // namespace

SettingsChoosers desktopChoosers() {
    return SettingsChoosers{
        [](QWidget* parent, const QString& filter,
           const QString& startPath) -> std::optional<QString> {
            // The chooser opens in the folder of the current sound path rather than on the file
            // itself.
            QFileDialog dialog(parent, QString(), QFileInfo(startPath).absolutePath(), filter);
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setDefaultSuffix(QStringLiteral("wav"));
            // Cancelling, or accepting with no file selected, both come back as nothing, so the
            // caller keeps the old path.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::nullopt;
            return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
        },
        [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
            // QColorDialog returns an invalid colour on cancel; that is turned into nothing so the
            // swatch keeps its colour.
            const QColor chosen = QColorDialog::getColor(initial, parent);
            if (!chosen.isValid())
                return std::nullopt;
            return chosen;
        },
    };
}

MinutesSpinEdit::MinutesSpinEdit(QWidget* parent) : QSpinBox(parent) {
    // Qt clamps any setValue call into this range, so the field can never hold a number outside
    // it.
    setRange(kSmallestMinutes, kLargestMinutes);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int MinutesSpinEdit::minutes() const {
    // cleanText is the raw text without prefix or suffix, so the result reflects typing that
    // QSpinBox has not interpreted yet.
    return minutesFromFieldText(cleanText());
}

void MinutesSpinEdit::fixup(QString& input) const {
    // Rewrites the typed text as the number minutesFromFieldText gives, so what QSpinBox settles
    // on matches what minutes() reported.
    input = QString::number(minutesFromFieldText(input));
}

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ColourSwatch::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Draws a one-pixel frame in the palette's Mid colour, then fills the chosen colour inset by
    // one pixel on each side.
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), colour_);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release inside the swatch counts, so pressing and then dragging off it
    // chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// The frame shows only a title and a close button. WA_DeleteOnClose deletes the dialog once it
// closes, so callers must not keep its pointer afterwards. buildControls must run before
// FormCreate, which writes into the controls it creates.
TForm3::TForm3(SettingsDialogServices services, SettingsChoosers choosers)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      services_(std::move(services)), choosers_(std::move(choosers)) {
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::buildControls() {
    // The size is fixed and every control below gets absolute coordinates; no layout manager is
    // involved.
    setFixedSize(ScaleDimension(kClientWidth), ScaleDimension(kClientHeight));
    setFont(scaledTahoma(kCaptionPixels));

    Label1 = makeCaption(this, 0, kCaptionWidth);
    Label3 = makeCaption(this, 1, kCaptionWidth);
    Label8 = makeCaption(this, 2, kCaptionWidth);
    Label9 = makeCaption(this, 3, kCaptionWidth);
    Label10 = makeCaption(this, 4, kCaptionWidth);
    Label6 = makeCaption(this, 5, kSoundCaptionWidth);
    Label7 = makeCaption(this, 6, kCaptionWidth);
    Label11 = makeCaption(this, 7, kCaptionWidth);
    Label12 = makeCaption(this, 8, kCaptionWidth);

    SpinEdit1 = new MinutesSpinEdit(this);
    SpinEdit1->setGeometry(rowRect(0, kFieldLeft, kSpinWidth, kFieldHeight));
    // The unit label reuses a row-0 caption box, then moves to 4 design pixels right of the spin
    // box (185 + 74 + 4 = 263) while keeping the caption's y.
    Label2 = makeCaption(this, 0, kUnitWidth);
    Label2->move(ScaleDimension(kFieldLeft + kSpinWidth + 4), Label2->y());
    SpinEdit2 = new MinutesSpinEdit(this);
    SpinEdit2->setGeometry(rowRect(1, kFieldLeft, kSpinWidth, kFieldHeight));
    Label4 = makeCaption(this, 1, kUnitWidth);
    Label4->move(ScaleDimension(kFieldLeft + kSpinWidth + 4), Label4->y());

    Label5 = new QLabel(this);
    Label5->setTextFormat(Qt::PlainText);
    // Left edge 552 - 8 - 209 = 335, so the explanation box ends 8 design pixels from the right
    // edge, beside rows 0 and 1.
    Label5->setGeometry(designRect(kClientWidth - 8 - 209, 8, 209, 81));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    Label5->setFont(scaledTahoma(kExplanationPixels));
    // Auto fill is needed for the black Window colour to be painted behind the yellow text.
    Label5->setAutoFillBackground(true);
    QPalette explanation = Label5->palette();
    explanation.setColor(QPalette::Window, Qt::black);
    explanation.setColor(QPalette::WindowText, Qt::yellow);
    Label5->setPalette(explanation);

    CheckBox1 = new QCheckBox(this);
    CheckBox2 = new QCheckBox(this);
    CheckBox3 = new QCheckBox(this);
    // The check boxes take rows 2, 3 and 4, in the same order as captions Label8, Label9 and
    // Label10.
    int row = 2;
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        box->setGeometry(rowRect(row++, kFieldLeft, 250, kCaptionHeight + 4));

    SpeedButton6 = new QToolButton(this);
    // Sound row, left to right in design pixels: Play 159–183, path field 185–392, No Sound
    // 398–422, Browse 424–545.
    SpeedButton6->setGeometry(rowRect(5, 159, 24, 24));
    SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    SpeedButton6->setAutoRaise(true);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(rowRect(5, kFieldLeft, 207, kFieldHeight));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setGeometry(rowRect(5, 398, 24, 24));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_MediaVolumeMuted));
    SpeedButton1->setAutoRaise(true);
    BitBtn3 = new QPushButton(this);
    BitBtn3->setGeometry(rowRect(5, 424, 121, kFieldHeight + 2));
    // Buttons other than Save have auto-default off, so giving one of them focus does not take
    // Enter away from Save.
    BitBtn3->setAutoDefault(false);

    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(rowRect(6, kFieldLeft, 360, kFieldHeight));

    Panel3 = new ColourSwatch(this);
    Panel3->setGeometry(rowRect(7, kFieldLeft, 24, 23));
    Panel4 = new ColourSwatch(this);
    Panel4->setGeometry(rowRect(8, kFieldLeft, 24, 23));

    Panel2 = new QWidget(this);
    // A one-pixel rule at y 374, then the 41-high button bar from 375 down to the bottom edge at
    // 416.
    Panel2->setGeometry(designRect(0, kClientHeight - kBarHeight - 1, kClientWidth, 1));
    Panel2->setAutoFillBackground(true);
    Panel2->setBackgroundRole(QPalette::Mid);
    Panel1 = new QWidget(this);
    Panel1->setGeometry(designRect(0, kClientHeight - kBarHeight, kClientWidth, kBarHeight));
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Button);

    BitBtn4 = new QPushButton(Panel1);
    BitBtn4->setGeometry(designRect(3, 3, 203, 35));
    BitBtn4->setFont(scaledTahoma(kResetPixels));
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    BitBtn4->setAutoDefault(false);
    BitBtn2 = new QPushButton(Panel1);
    BitBtn2->setGeometry(designRect(kClientWidth - 3 - 110, 3, 110, 35));
    BitBtn2->setFont(scaledTahoma(kSmallButtonPixels));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BitBtn2->setAutoDefault(false);
    BitBtn1 = new QPushButton(Panel1);
    // Save is 110 wide and sits 6 left of Cancel: 552 - 3 - 110 - 6 - 110 = 323, while Cancel
    // starts at 439.
    BitBtn1->setGeometry(designRect(kClientWidth - 3 - 110 - 6 - 110, 3, 110, 35));
    BitBtn1->setFont(scaledTahoma(kSmallButtonPixels));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // Save is the default button, so Enter in any field saves; that is why BitBtn1Click reads the
    // minutes fields' text itself.
    BitBtn1->setDefault(true);

    // Tab order follows the rows, the buttons last.
    QWidget* order[] = {SpinEdit1,    SpinEdit2, CheckBox1,    CheckBox2, CheckBox3,
                        SpeedButton6, Edit1,     SpeedButton1, BitBtn3,   Edit2,
                        BitBtn1,      BitBtn2,   BitBtn4};
    // Each control is chained after the previous one, so Tab walks the array from first to last.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Panel3, &ColourSwatch::clicked, this, [this] { Panel3Click(); });
    connect(Panel4, &ColourSwatch::clicked, this, [this] { Panel4Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(SpinEdit1, &QSpinBox::textChanged, this, [this] { SpinEdit1Change(); });
    // Both fields share one handler because the warning compares the two values and must update
    // when either one changes.
    connect(SpinEdit2, &QSpinBox::textChanged, this, [this] { SpinEdit1Change(); });
    // The timer is only configured here; FormCreate starts it after running the first check.
    TimerSoundExists.setInterval(kSoundCheckInterval);
    connect(&TimerSoundExists, &QTimer::timeout, this, [this] { TimerSoundExistsTimer(); });
}

void TForm3::FormCreate() {
    // Built after translation, so the description is localised while the glob patterns stay fixed.
    OpenDialog1Filter = Translate(QStringLiteral("Audio File")) + QStringLiteral(" (*.wav *.mp3)");

    setWindowTitle(Translate(QStringLiteral("Settings")));
    const std::pair<QLabel*, const char*> captions[] = {
        {Label1, "Work Time:"},
        {Label2, "minutes"},
        {Label3, "Idle Time:"},
        {Label4, "minutes"},
        {Label5, "If no keyboard or mouse events occur for \"Idle Time\", \"Work Time\" resets."},
        {Label6, "Sound:"},
        {Label7, "Alert Text:"},
        {Label8, "Show Idle Time:"},
        {Label9, "ScreenSnap:"},
        {Label10, "Tray Notifications:"},
        {Label11, "LED Color (ON):"},
        {Label12, "LED Color (OFF):"},
    };
    // Every text goes through the service's translate; fitCaptions has to come after this because
    // it fits each label's current text.
    for (const auto& [label, english] : captions)
        label->setText(Translate(QString::fromUtf8(english)));
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        box->setText(Translate(QStringLiteral("Enabled")));
    BitBtn3->setText(Translate(QStringLiteral("Browse...")));
    BitBtn1->setText(Translate(QStringLiteral("Save")));
    BitBtn2->setText(Translate(QStringLiteral("Cancel")));
    BitBtn4->setText(Translate(QStringLiteral("Reset to Defaults")));
    SpeedButton6->setToolTip(Translate(QStringLiteral("Play")));
    SpeedButton1->setToolTip(Translate(QStringLiteral("No Sound")));

    fitCaptions();

    // Without a time-left view, the swatches keep a default-constructed QColor.
    if (services_.timeLeft) {
        Panel3->setColour(services_.timeLeft->segmentColourOn());
        Panel4->setColour(services_.timeLeft->segmentColourOff());
    }

    // Captured before any warning colour is applied, so setFieldBase can later restore the style's
    // own base.
    normalIdleBackground_ = SpinEdit2->palette().color(QPalette::Base);
    normalEditBackground_ = Edit1->palette().color(QPalette::Base);

    // Clamped as a 64-bit number before the int cast, so an engine value beyond int's range cannot
    // wrap. For instance, 5,000,000,000 becomes kLargestMinutes rather than a truncated int.
    SpinEdit1->setValue(
        int(std::clamp<qint64>(services_.engine.Minutes(), kSmallestMinutes, kLargestMinutes)));
    SpinEdit2->setValue(
        int(std::clamp<qint64>(services_.engine.IdleMinutes(), kSmallestMinutes, kLargestMinutes)));

    const IniFile& settings = services_.settings;
    const QString sound = settings.ReadString(kSection, QStringLiteral("Sound"), QString());
    // A missing or whitespace-only Sound key falls back to the default sound file. Alert falls
    // back only when it is exactly empty, so an alert made of spaces is kept.
    Edit1->setText(isBlank(sound) ? services_.defaultSoundFile : sound);
    const QString alert = settings.ReadString(kSection, QStringLiteral("Alert"), QString());
    Edit2->setText(alert.isEmpty() ? Translate(QStringLiteral("BREAK TIME!")) : alert);
    // Show idle time is on for any non-blank value, and ScreenSnap only for exactly ON. Tray
    // notifications are on unless the key exists and is exactly OFF, so a missing key turns them
    // on.
    CheckBox1->setChecked(
        !isBlank(settings.ReadString(kSection, QStringLiteral("ShowIdleTime"), QString())));
    CheckBox2->setChecked(settings.ValueExists(kSection, QStringLiteral("ScreenSnap")) &&
                          settings.ReadString(kSection, QStringLiteral("ScreenSnap"), QString()) ==
                              u"ON");
    CheckBox3->setChecked(
        !(settings.ValueExists(kSection, QStringLiteral("TrayNotifications")) &&
          settings.ReadString(kSection, QStringLiteral("TrayNotifications"), QString()) == u"OFF"));

    // Runs one check right away so the field shows the right background before the first 250 ms
    // tick.
    TimerSoundExistsTimer();
    TimerSoundExists.start();
    SpinEdit1->setFocus();

    // Centres the dialog on the primary screen's available area; with no primary screen it stays
    // where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm3::fitCaptions() {
    FontCaptionMeasure measure(scaledTahoma(kCaptionPixels));
    // Label5, the wrapped explanation, keeps its own smaller font. Every other caption gets the
    // pixel size FitFontToBox picks for its text in its box.
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label6, Label7, Label8, Label9, Label10,
                          Label11, Label12}) {
        QFont font = label->font();
        font.setPixelSize(FitFontToBox(measure, label->text(), label->width(), label->height()));
        label->setFont(font);
    }
}

void TForm3::setFieldBase(QWidget* field, const QColor& colour) {
    QPalette palette = field->palette();
    // Skips an unchanged colour, so the timer's calls every 250 ms do not reset the palette each
    // time.
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

void TForm3::BitBtn1Click() {
    IniFile& settings = services_.settings;
    TimeLeftView* timeLeft = services_.timeLeft;
    const QColor on = Panel3->colour();
    const QColor off = Panel4->colour();
    // Colours are stored in the settings' own text form through QColorToColor and ColorToString,
    // then applied to the view right away.
    settings.WriteString(kSection, QStringLiteral("7SegmentOn"), ColorToString(QColorToColor(on)));
    settings.WriteString(kSection, QStringLiteral("7SegmentOff"),
                         ColorToString(QColorToColor(off)));
    if (timeLeft)
        timeLeft->setSegmentColours(on, off);

    // Read once, so the file and the engine get the same numbers even when Enter saved while
    // a field still held text it had not interpreted.
    const int workMinutes = SpinEdit1->minutes();
    const int idleMinutes = SpinEdit2->minutes();
    // Writing the numbers back makes the fields show exactly what was saved.
    SpinEdit1->setValue(workMinutes);
    SpinEdit2->setValue(idleMinutes);
    settings.WriteInteger(kSection, QStringLiteral("Minutes"), workMinutes);
    settings.WriteInteger(kSection, QStringLiteral("IdleMinutes"), idleMinutes);

    settings.WriteString(kSection, QStringLiteral("Sound"), Edit1->text());
    settings.WriteString(kSection, QStringLiteral("Alert"), Edit2->text());

    // ShowIdleTime and ScreenSnap are written as ON or empty, but TrayNotifications as ON or OFF,
    // matching how FormCreate reads each key back.
    if (CheckBox1->isChecked()) {
        // While idle time is shown, the view is made at least 100 design pixels tall.
        if (timeLeft)
            timeLeft->ensureHeightAtLeast(ScaleDimension(100));
        settings.WriteString(kSection, QStringLiteral("ShowIdleTime"), QStringLiteral("ON"));
    } else {
        settings.WriteString(kSection, QStringLiteral("ShowIdleTime"), QString());
    }
    const bool snap = CheckBox2->isChecked();
    settings.WriteString(kSection, QStringLiteral("ScreenSnap"),
                         snap ? QStringLiteral("ON") : QString());
    if (timeLeft)
        timeLeft->setScreenSnap(snap);
    settings.WriteString(kSection, QStringLiteral("TrayNotifications"),
                         CheckBox3->isChecked() ? QStringLiteral("ON") : QStringLiteral("OFF"));

    WorkIdleEngine& engine = services_.engine;
    // The work minutes are set and the work countdown restarted before the idle minutes change.
    engine.setMinutes(workMinutes);
    engine.ResetWorkCountdown();
    engine.setIdleMinutes(idleMinutes);

    if (services_.saatSifirla)
        services_.saatSifirla();
    if (timeLeft)
        timeLeft->showWindow();
    // accept reaches the overridden done, so FormClose stops the timer and player before the
    // dialog closes.
    accept();
}

void TForm3::BitBtn2Click() {
    reject();
}

void TForm3::BitBtn3Click() {
    // With no chooser installed the button does nothing, and a cancelled choice leaves the path
    // untouched.
    if (!choosers_.chooseSoundFile)
        return;
    if (const std::optional<QString> chosen =
            choosers_.chooseSoundFile(this, OpenDialog1Filter, Edit1->text()))
        Edit1->setText(*chosen);
}

void TForm3::BitBtn4Click() {
    const QMessageBox::StandardButton answer = TranslatedMessageDlg(
        this, Translate(QStringLiteral("Restart Application?")), QMessageBox::Question,
        QMessageBox::Yes | QMessageBox::No, Translate(QStringLiteral("Confirmation")),
        {Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No"))});
    if (answer != QMessageBox::Yes)
        return;
    // Nothing may write the window's size into the fresh file while this copy winds down.
    if (services_.timeLeft)
        services_.timeLeft->stopSavingSize();
    // A file that is already gone is just as good.
    QFile::remove(services_.settings.FileName());
    QCoreApplication::processEvents();
    if (services_.restartProgram)
        services_.restartProgram();
}

void TForm3::Edit1Change() {
    // Blank text is replaced by kNoSound; that setText raises textChanged again, which enters this
    // handler once more with the new text.
    if (isBlank(Edit1->text()))
        Edit1->setText(kNoSound);
}

void TForm3::Panel3Click() {
    // Same pattern as the sound chooser: no chooser, or a cancelled choice, leaves the swatch as
    // it was.
    if (!choosers_.chooseColour)
        return;
    if (const std::optional<QColor> chosen = choosers_.chooseColour(this, Panel3->colour()))
        Panel3->setColour(*chosen);
}

void TForm3::Panel4Click() {
    if (!choosers_.chooseColour)
        return;
    if (const std::optional<QColor> chosen = choosers_.chooseColour(this, Panel4->colour()))
        Panel4->setColour(*chosen);
}

void TForm3::SpeedButton1Click() {
    // Clearing raises textChanged, so Edit1Change then puts kNoSound into the field; closing the
    // player stops anything still playing.
    Edit1->clear();
    services_.mp.close();
}

void TForm3::SpeedButton6Click() {
    // The no-sound marker plays nothing, and any std::exception from playing turns into a beep
    // instead.
    if (Edit1->text() == kNoSound)
        return;
    try {
        services_.playSound2(Edit1->text());
    } catch (const std::exception&) {
        services_.mp.beep();
    }
}

void TForm3::SpinEdit1Change() {
    // The idle field turns grey while work minutes are fewer than idle minutes, e.g. work 20 and
    // idle 30. Equal values, such as 30 and 30, keep the normal colour. Both readings use
    // minutes(), so half-typed text counts.
    setFieldBase(SpinEdit2, SpinEdit1->minutes() < SpinEdit2->minutes() ? kWorkShorterGrey
                                                                        : normalIdleBackground_);
}

void TForm3::TimerSoundExistsTimer() {
    // The path is checked on every tick, so a file deleted or created while the dialog is open
    // changes the colour within 250 ms.
    setFieldBase(Edit1,
                 QFileInfo::exists(Edit1->text()) ? normalEditBackground_ : kMissingSoundRed);
}

void TForm3::done(int result) {
    // Every way out ends here: Save, Cancel, the close button and Escape all reach done.
    FormClose();
    QDialog::done(result);
}

void TForm3::FormClose() {
    // closed_ makes the cleanup happen only once, even if done is reached more than once.
    if (closed_)
        return;
    closed_ = true;
    TimerSoundExists.stop();
    services_.mp.close();
}

} // namespace tessaro
