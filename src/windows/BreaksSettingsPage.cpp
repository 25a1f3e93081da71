/*
 * Builds the two-column page of break settings (warning, Postpone, holding breaks, working hours
 * per weekday, typing and click counting) and moves a BreakSettings value in and out of its
 * widgets. The constructor lays the widgets out through the small helpers above it, then fills
 * them with default settings. showSettings writes a BreakSettings into the widgets and settings()
 * reads one back, while unreadableDay and workingHoursWithoutAnyRange let a caller check the day
 * texts first. Check box captions are separate labels, and eventFilter turns a click on one into a
 * click on its box. The hold box enables or disables its details through followHoldBox, which both
 * its toggled signal and showSettings run.
 */
#include "windows/BreaksSettingsPage.h"

#include "platform/desktop/Fonts.h"
#include "windows/ScaleDimension.h"

#include <iterator>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tessaro {

namespace {

// Design sizes in pixels; each goes through scaleDimension before it reaches a font, margin or
// spacing.
constexpr int kCaptionPixels = 13;
constexpr int kExplanationPixels = 11;
constexpr int kMargin = 8;
constexpr int kColumnGap = 14;
constexpr int kGroupGap = 9;
constexpr int kLineGap = 2;
// What a line edit's frame and margins take of its width.
constexpr int kDayFieldFrame = 12;
// Between a check box and its caption.
constexpr int kBoxGap = 4;

// Base colour of a day field whose text cannot be parsed; showWhetherDayIsReadable switches
// between this and normalDayBase_.
const QColor kUnreadableDay(255, 170, 170);

// Indexed by weekday - 1, with weekday 1 as Monday, the numbering every weekday loop below uses.
constexpr const char* kDayCaptions[] = {
    "Monday:", "Tuesday:", "Wednesday:", "Thursday:", "Friday:", "Saturday:", "Sunday:"};

QFont scaledTahoma(int designPixels) {
    return platform::tahoma(scaleDimension(designPixels));
}

QLabel* plainLabel(const QString& text) {
    auto* label = new QLabel(text);
    // Plain text, so a translated caption with markup characters is shown as written rather than
    // read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QSpinBox* numberField(int lowest, int highest) {
    auto* field = new QSpinBox;
    field->setRange(lowest, highest);
    // Out-of-range typed text is clamped to the nearest bound rather than dropped, so 500 in a 1
    // to kMaxPostponeMinutes field becomes kMaxPostponeMinutes.
    field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return field;
}

// The lines of one setting, in a column of settings.
QVBoxLayout* group(QVBoxLayout* column) {
    auto* layout = new QVBoxLayout;
    layout->setSpacing(scaleDimension(kLineGap));
    column->addLayout(layout);
    return layout;
}

// A caption, its field and, where one follows, the field's unit, left to right.
QHBoxLayout* fieldRow(QLabel* caption, QWidget* field, QLabel* unit = nullptr) {
    auto* row = new QHBoxLayout;
    row->setSpacing(scaleDimension(6));
    // The buddy lets the caption's mnemonic move the focus to the field.
    caption->setBuddy(field);
    row->addWidget(caption);
    row->addWidget(field);
    if (unit)
        row->addWidget(unit);
    // The trailing stretch keeps caption, field and unit at their natural widths on the left
    // instead of spreading them over the column.
    row->addStretch();
    return row;
}

// Where a check box's caption begins.
int captionIndent() {
    // Measures a default check box through a throwaway instance; its hint width plus the box gap
    // is where the caption text starts.
    return QCheckBox().sizeHint().width() + scaleDimension(kBoxGap);
}

// What stands below a check box and belongs to it, in line with its caption.
QVBoxLayout* indented(QVBoxLayout* parent) {
    auto* layout = new QVBoxLayout;
    layout->setSpacing(scaleDimension(kLineGap));
    // Only a left margin, so everything added here lines up under the check box caption rather
    // than under the box.
    layout->setContentsMargins(captionIndent(), 0, 0, 0);
    parent->addLayout(layout);
    return layout;
}

} // namespace

BreaksSettingsPage::BreaksSettingsPage(std::function<QString(const QString&)> translateText,
                                       HoldSourcesReadable readable, QWidget* parent)
    : QWidget(parent), translate_(std::move(translateText)) {
    setFont(scaledTahoma(kCaptionPixels));

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(scaleDimension(kMargin), scaleDimension(kMargin),
                                scaleDimension(kMargin), scaleDimension(kMargin));
    columns->setSpacing(scaleDimension(kColumnGap));
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* column : {left, right}) {
        column->setSpacing(scaleDimension(kGroupGap));
        // Both columns get stretch 1 and share the page width equally.
        columns->addLayout(column, 1);
    }

    // The warning.
    QVBoxLayout* warning = group(left);
    warningChoice = new QComboBox;
    // Each item carries its seconds as data: showSettings finds the item by that number and
    // settings() reads it back, so the texts can be translated freely.
    warningChoice->addItem(translate("Off"), 0);
    warningChoice->addItem(translate("30 seconds"), 30);
    warningChoice->addItem(translate("1 minute"), 60);
    warningChoice->addItem(translate("2 minutes"), 120);
    // Ties the four items above to BreakSettings::kWarningChoices; if that array changes its
    // count, the build stops until the items here match it.
    static_assert(std::size(BreakSettings::kWarningChoices) == 4);
    QLabel* warningCaption = plainLabel(translate("Warning before a break:"));
    // Beside the choice, a long caption takes a second line rather than the choice's room.
    warningCaption->setWordWrap(true);
    warningChoice->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QHBoxLayout* warningRow = fieldRow(warningCaption, warningChoice);
    // Index 0 is the caption: with the choice fixed at its hint width, every spare pixel goes to
    // the caption, which wraps instead of squeezing the choice.
    warningRow->setStretch(0, 1);
    warning->addLayout(warningRow);
    warning->addWidget(explanation("A notification comes before the break."));

    // Postpone.
    QVBoxLayout* postpone = group(left);
    offerPostponeBox = checkBox("Offer Postpone on the alert");
    // checkBox puts each box beside its caption in a row widget; adding that parent widget adds
    // both.
    postpone->addWidget(offerPostponeBox->parentWidget());
    QVBoxLayout* postponeDetails = indented(postpone);
    postponeMinutesField = numberField(1, BreakSettings::kMaxPostponeMinutes);
    postponeDetails->addLayout(fieldRow(plainLabel(translate("Postpone by:")), postponeMinutesField,
                                        plainLabel(translate("minutes"))));
    // The limit may be 0, unlike the minutes field, whose lowest value is 1.
    postponeLimitField = numberField(0, BreakSettings::kMaxPostponeLimit);
    postponeDetails->addLayout(
        fieldRow(plainLabel(translate("Times in a row, at most:")), postponeLimitField));
    postponeDetails->addWidget(explanation("Past the limit, the break has to be taken."));

    // Holding breaks.
    QVBoxLayout* hold = group(left);
    holdBreaksBox = checkBox("Hold breaks while you cannot take them");
    hold->addWidget(holdBreaksBox->parentWidget());
    QVBoxLayout* holdDetails = indented(hold);
    holdDetails->addWidget(explanation("The alert waits while one of these lasts."));
    // Adds one hold source's box and, where the desktop cannot read that source, an indented note
    // beneath it; otherwise the note pointer is left as it was.
    const auto source = [&](QCheckBox*& box, QLabel*& note, const char* english, bool canRead) {
        box = checkBox(english);
        holdDetails->addWidget(box->parentWidget());
        if (!canRead) {
            note = explanation("not readable on this desktop");
            indented(holdDetails)->addWidget(note);
        }
    };
    source(holdForDoNotDisturbBox, doNotDisturbUnreadable, "Do Not Disturb", readable.doNotDisturb);
    source(holdForFullScreenBox, fullScreenUnreadable, "A full-screen window", readable.fullScreen);
    source(holdForMediaCaptureBox, mediaCaptureUnreadable, "Microphone, camera or screen sharing",
           readable.mediaCapture);
    maximumHoldField = numberField(1, BreakSettings::kMaxHoldMinutes);
    maximumHoldRow_ = new QWidget;
    QHBoxLayout* maximumHold = fieldRow(plainLabel(translate("Hold at most:")), maximumHoldField,
                                        plainLabel(translate("minutes")));
    // A layout set on a widget gets the style's default margins; zeroing them keeps this row flush
    // with the boxes above it.
    maximumHold->setContentsMargins(0, 0, 0, 0);
    maximumHoldRow_->setLayout(maximumHold);
    holdDetails->addWidget(maximumHoldRow_);
    left->addStretch();

    // Working hours.
    QVBoxLayout* hours = group(right);
    workingHoursBox = checkBox("Count only within working hours");
    hours->addWidget(workingHoursBox->parentWidget());
    QVBoxLayout* hoursDetails = indented(hours);
    hoursDetails->addWidget(explanation("Outside them, the work time stands still."));
    auto* days = new QGridLayout;
    days->setHorizontalSpacing(scaleDimension(6));
    days->setVerticalSpacing(scaleDimension(kLineGap));
    days->setColumnStretch(1, 1);
    // Weekday 1 to 7 goes into grid row weekday - 1, with the caption in column 0 and the field in
    // column 1, the column that stretches.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        QLabel* caption = plainLabel(dayCaption(weekday));
        auto* field = new QLineEdit;
        // Room for two ranges, as the hint writes them, inside the field's frame.
        field->setMinimumWidth(
            QFontMetrics(font()).horizontalAdvance(QStringLiteral("09:00-12:30, 13:30-18:00")) +
            scaleDimension(kDayFieldFrame));
        // Read from each fresh field before any recolouring, so it holds the untouched Base colour
        // that a readable day returns to.
        normalDayBase_ = field->palette().color(QPalette::Base);
        field->setPlaceholderText(translate("day off"));
        caption->setBuddy(field);
        days->addWidget(caption, weekday - 1, 0);
        days->addWidget(field, weekday - 1, 1);
        dayCaptions[std::size_t(weekday - 1)] = caption;
        dayFields[std::size_t(weekday - 1)] = field;
        // The weekday is captured by value, so each field's handler checks its own day on every
        // edit.
        connect(field, &QLineEdit::textChanged, this,
                [this, weekday] { showWhetherDayIsReadable(weekday); });
    }
    // The days stand as a form of their own, with the room their hours need.
    hours->addLayout(days);

    // Typing, and what counts as activity.
    QVBoxLayout* typing = group(right);
    waitForTypingPauseBox = checkBox("Wait for a pause in typing");
    typing->addWidget(waitForTypingPauseBox->parentWidget());
    indented(typing)->addWidget(
        explanation("When a break is due while you are typing, the alert waits until you "
                    "pause for 3 seconds (at most a minute)."));
    QVBoxLayout* clicks = group(right);
    countClicksAndWheelBox = checkBox("Count mouse clicks and wheel turns as activity");
    clicks->addWidget(countClicksAndWheelBox->parentWidget());
    indented(clicks)->addWidget(explanation("Takes effect at the next start."));
    right->addStretch();

    // Room around each text for the marks above capitals and the ink past its advance.
    for (QLabel* label : findChildren<QLabel*>())
        label->setContentsMargins(platform::textOverhang(label->font(), label->text()));

    // setChecked emits toggled only when the state changes, so showSettings also calls
    // followHoldBox itself.
    connect(holdBreaksBox, &QCheckBox::toggled, this, [this] { followHoldBox(); });
    // Fills the widgets from a default BreakSettings, so the page shows the defaults until the
    // caller passes saved settings.
    showSettings(BreakSettings{});
}

QString BreaksSettingsPage::translate(const char* english) const {
    // The English text is decoded as UTF-8 before the translator looks it up.
    return translate_(QString::fromUtf8(english));
}

// The caption label is kept out of the box so that it can wrap; the row owns both, and the caller
// adds the row through the box's parentWidget.
QCheckBox* BreaksSettingsPage::checkBox(const char* english) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(scaleDimension(kBoxGap));
    auto* box = new QCheckBox;
    QLabel* caption = plainLabel(translate(english));
    caption->setWordWrap(true);
    caption->setBuddy(box);
    caption->installEventFilter(this);
    // The box itself has no text, so screen readers get the caption's translated text as its name.
    box->setAccessibleName(caption->text());
    layout->addWidget(box, 0, Qt::AlignTop);
    layout->addWidget(caption, 1);
    checkBoxCaptions.append(caption);
    return box;
}

// A left-button release on a check box caption clicks its box; a release dragged outside the
// label's rect is ignored, and so is a disabled box, such as a hold source while holding is off.
bool BreaksSettingsPage::eventFilter(QObject* watched, QEvent* event) {
    auto* caption = qobject_cast<QLabel*>(watched);
    if (caption && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        caption->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        if (auto* box = qobject_cast<QCheckBox*>(caption->buddy()); box && box->isEnabled()) {
            box->setFocus(Qt::MouseFocusReason);
            // click() emits clicked and toggled as a real click does, so followHoldBox still runs
            // when the hold caption is clicked.
            box->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QLabel* BreaksSettingsPage::explanation(const char* english) {
    QLabel* label = plainLabel(translate(english));
    label->setWordWrap(true);
    label->setFont(scaledTahoma(kExplanationPixels));
    // The placeholder text colour makes explanations dimmer than the captions.
    label->setForegroundRole(QPalette::PlaceholderText);
    explanations.append(label);
    return label;
}

QString BreaksSettingsPage::dayCaption(int weekday) const {
    // The weekday must be 1 to 7; nothing here checks it.
    return translate(kDayCaptions[weekday - 1]);
}

QString BreaksSettingsPage::hoursHint() const {
    return translate("Write hours like 09:00-12:30, 13:30-18:00, or nothing for a day off.");
}

void BreaksSettingsPage::showSettings(const BreakSettings& settings) {
    const int warning = warningChoice->findData(settings.warningSeconds);
    // findData gives -1 for seconds that are not among the choices, such as 45, and the choice
    // then falls back to index 0, "Off".
    warningChoice->setCurrentIndex(warning < 0 ? 0 : warning);
    offerPostponeBox->setChecked(settings.offerPostpone);
    postponeMinutesField->setValue(settings.postponeMinutes);
    postponeLimitField->setValue(settings.postponeLimit);
    workingHoursBox->setChecked(settings.workingHoursOn);
    for (int weekday = 1; weekday <= 7; ++weekday)
        dayFields[std::size_t(weekday - 1)]->setText(
            WorkingHours::formatDay(settings.workingHours.day(weekday)));
    waitForTypingPauseBox->setChecked(settings.waitForTypingPause);
    holdBreaksBox->setChecked(settings.holdBreaks);
    holdForDoNotDisturbBox->setChecked(settings.holdForDoNotDisturb);
    holdForFullScreenBox->setChecked(settings.holdForFullScreen);
    holdForMediaCaptureBox->setChecked(settings.holdForMediaCapture);
    maximumHoldField->setValue(settings.maximumHoldMinutes);
    countClicksAndWheelBox->setChecked(settings.countClicksAndWheel);
    followHoldBox();
}

BreakSettings BreaksSettingsPage::settings() const {
    // Text typed into a number field and not yet taken counts as the field shows it.
    for (QSpinBox* field : {postponeMinutesField, postponeLimitField, maximumHoldField})
        field->interpretText();
    BreakSettings result;
    result.warningSeconds = warningChoice->currentData().toInt();
    result.offerPostpone = offerPostponeBox->isChecked();
    result.postponeMinutes = postponeMinutesField->value();
    result.postponeLimit = postponeLimitField->value();
    result.workingHoursOn = workingHoursBox->isChecked();
    for (int weekday = 1; weekday <= 7; ++weekday)
        result.workingHours.setDay(
            weekday, WorkingHours::parseDay(dayFields[std::size_t(weekday - 1)]->text())
                         .value_or(QList<WorkingHours::Range>()));
    result.waitForTypingPause = waitForTypingPauseBox->isChecked();
    result.holdBreaks = holdBreaksBox->isChecked();
    result.holdForDoNotDisturb = holdForDoNotDisturbBox->isChecked();
    result.holdForFullScreen = holdForFullScreenBox->isChecked();
    result.holdForMediaCapture = holdForMediaCaptureBox->isChecked();
    result.maximumHoldMinutes = maximumHoldField->value();
    result.countClicksAndWheel = countClicksAndWheelBox->isChecked();
    return result;
}

// Returns the first weekday, counting from Monday, whose text fails to parse, and nullopt when all
// seven parse.
std::optional<int> BreaksSettingsPage::unreadableDay() const {
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (!WorkingHours::parseDay(dayFields[std::size_t(weekday - 1)]->text()))
            return weekday;
    }
    return std::nullopt;
}

bool BreaksSettingsPage::workingHoursWithoutAnyRange() const {
    // Goes through settings(), so unreadable days count as empty and the number fields commit
    // their typed text as a side effect.
    return workingHoursBox->isChecked() && !settings().workingHours.hasAnyRange();
}

void BreaksSettingsPage::showWhetherDayIsReadable(int weekday) {
    QLineEdit* field = dayFields[std::size_t(weekday - 1)];
    // Runs on each edit, so the red background and the hint tooltip appear and disappear as the
    // user types.
    const bool readable = WorkingHours::parseDay(field->text()).has_value();
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, readable ? normalDayBase_ : kUnreadableDay);
    field->setPalette(palette);
    field->setToolTip(readable ? QString() : hoursHint());
}

void BreaksSettingsPage::followHoldBox() {
    const bool on = holdBreaksBox->isChecked();
    // Only the three source boxes and the minutes field follow the hold box; the captions, unit
    // labels and unreadable notes keep their state.
    for (QWidget* detail :
         {static_cast<QWidget*>(holdForDoNotDisturbBox),
          static_cast<QWidget*>(holdForFullScreenBox),
          static_cast<QWidget*>(holdForMediaCaptureBox), static_cast<QWidget*>(maximumHoldField)})
        detail->setEnabled(on);
}

} // namespace tessaro
