#include "online/FeedbackWindow.h"

#include "controls/AccessibleParts.h"
#include "controls/Mnemonics.h"
#include "online/FeedbackRules.h"
#include "online/HelperPost.h"
#include "platform/desktop/Fonts.h"
#include "ui/TrayImages.h"

#include <atomic>
#include <QAccessible>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <thread>

namespace tessaro {

namespace {

const QString kFeedbackScript = QStringLiteral("/php/feedback.php");
constexpr int kFeedbackTimeoutMs = 3000;

QFrame* choicePanel(const QString& caption, QLabel*& image, TrayImage picture, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setFont(platform::tahoma(16));
    // A choice the keyboard reaches with Tab and toggles with Space or Enter.
    panel->setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(panel);
    image = new QLabel(panel);
    image->setFixedSize(32, 32);
    image->setPixmap(trayIcon(picture).pixmap(32, 32));
    row->addWidget(image);
    auto* label = new QLabel(caption, panel);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(platform::textOverhang(label->font(), caption));
    row->addWidget(label, 1);
    return panel;
}

} // namespace

FeedbackWindow::FeedbackWindow(FeedbackServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    const auto& tr = services_.translate;
    setWindowTitle(services_.productName + u' ' + tr(QStringLiteral("feedback")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(525, 326);
    setFont(platform::tahoma(13));

    auto* column = new QVBoxLayout(this);
    auto* choiceBar = new QWidget(this);
    choiceBar->setFixedHeight(46);
    auto* choices = new QHBoxLayout(choiceBar);
    choices->setContentsMargins(0, 0, 0, 0);
    likeCaption_ = tr(QStringLiteral("I like it!"));
    dislikeCaption_ = tr(QStringLiteral("I dislike it!"));
    likePanel = choicePanel(likeCaption_, likeImage, TrayImage::bell, choiceBar);
    dislikePanel = choicePanel(dislikeCaption_, dislikeImage, TrayImage::bellDisabled, choiceBar);
    dislikePanel->setFixedWidth(256);
    choices->addWidget(likePanel, 1);
    choices->addWidget(dislikePanel);
    column->addWidget(choiceBar);

    invitationCaption =
        new QLabel(tr(QStringLiteral("We would really appreciate your feedback.")), this);
    invitationCaption->setFont(platform::tahoma(16));
    column->addWidget(invitationCaption);
    questionCaption = new QLabel(tr(QStringLiteral("What did you like or dislike?")), this);
    questionCaption->setFont(platform::tahoma(13, true));
    column->addWidget(questionCaption);
    // Room for the marks on capitals and the ink past each text's advance.
    for (QLabel* caption : {invitationCaption, questionCaption}) {
        caption->setTextFormat(Qt::PlainText);
        caption->setContentsMargins(platform::textOverhang(caption->font(), caption->text()));
    }
    feedbackField = new QPlainTextEdit(this);
    feedbackField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the address, as from any other field; a tab in a message is no loss.
    feedbackField->setTabChangesFocus(true);
    column->addWidget(feedbackField, 1);
    // The edit has no length limit of its own; the longest text is cut as it is typed.
    connect(feedbackField, &QPlainTextEdit::textChanged, this, [this] {
        constexpr int kMaxText = 10000;
        if (feedbackField->document()->characterCount() - 1 > kMaxText) {
            feedbackField->setPlainText(feedbackField->toPlainText().left(kMaxText));
            feedbackField->moveCursor(QTextCursor::End);
        }
    });

    auto* emailBar = new QWidget(this);
    emailBar->setFixedHeight(30);
    auto* emailRow = new QHBoxLayout(emailBar);
    emailRow->setContentsMargins(0, 0, 0, 0);
    emailCaption = new QLabel(tr(QStringLiteral("Include my e-mail:")), emailBar);
    emailCaption->setTextFormat(Qt::PlainText);
    emailCaption->setContentsMargins(
        platform::textOverhang(emailCaption->font(), emailCaption->text()));
    emailRow->addWidget(emailCaption);
    emailField = new QLineEdit(emailBar);
    emailField->setMaxLength(100);
    emailRow->addWidget(emailField, 1);
    column->addWidget(emailBar);

    auto* buttonBar = new QWidget(this);
    buttonBar->setFixedHeight(39);
    auto* buttonRow = new QHBoxLayout(buttonBar);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch();
    sendButton = new QPushButton(tr(QStringLiteral("Send")), buttonBar);
    sendButton->setFixedSize(172, 33);
    sendButton->setFont(platform::tahoma(16));
    sendButton->setAutoDefault(false);
    buttonRow->addWidget(sendButton);
    column->addWidget(buttonBar);
    connect(sendButton, &QPushButton::clicked, this, &FeedbackWindow::send);
    // To a screen reader each choice is a box to tick, named by its caption.
    const auto describeChoice = [this](QFrame* panel, bool* selected, bool* other,
                                       const QString& caption) {
        describeForScreenReaders(panel,
                                 {.role = QAccessible::CheckBox,
                                  .press = [this, selected, other] { choose(*selected, *other); },
                                  .checked = [selected] { return *selected; }});
        panel->setAccessibleName(caption);
    };
    describeChoice(likePanel, &likeSelected_, &dislikeSelected_, likeCaption_);
    describeChoice(dislikePanel, &dislikeSelected_, &likeSelected_, dislikeCaption_);
    questionCaption->setBuddy(feedbackField);
    emailCaption->setBuddy(emailField);
    setTabOrder(likePanel, dislikePanel);
    setTabOrder(dislikePanel, feedbackField);
    setTabOrder(feedbackField, emailField);
    setTabOrder(emailField, sendButton);
    // The window opens ready for typing, as it always has; the choices are a Shift+Tab away.
    feedbackField->setFocus();
    giveMnemonics(this);
    // Room for the marks' underlines too.
    for (QLabel* caption : {questionCaption, emailCaption}) {
        const auto [font, shown] = shownCaption(*caption);
        caption->setContentsMargins(platform::textOverhang(font, shown));
    }

    for (QWidget* handle :
         {static_cast<QWidget*>(likePanel), static_cast<QWidget*>(likeImage),
          static_cast<QWidget*>(dislikePanel), static_cast<QWidget*>(dislikeImage)})
        handle->installEventFilter(this);
    showChoices();
}

FeedbackWindow::~FeedbackWindow() = default;

bool FeedbackWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == likePanel || watched == dislikePanel)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (watched == likePanel)
            choose(likeSelected_, dislikeSelected_);
        else
            choose(dislikeSelected_, likeSelected_);
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return true;
    if (watched == likePanel || watched == likeImage)
        choose(likeSelected_, dislikeSelected_);
    else
        choose(dislikeSelected_, likeSelected_);
    return true;
}

void FeedbackWindow::choose(bool& chosen, bool& other) {
    if (chosen) {
        chosen = false;
    } else {
        chosen = true;
        other = false;
    }
    showChoices();
}

void FeedbackWindow::showChoices() {
    QAccessible::State ticked;
    ticked.checked = true;
    for (QFrame* panel : {likePanel, dislikePanel}) {
        QAccessibleStateChangeEvent change(panel, ticked);
        QAccessible::updateAccessibility(&change);
    }
    for (const auto& [panel, selected] :
         {std::pair{likePanel, likeSelected_}, std::pair{dislikePanel, dislikeSelected_}}) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window,
                         palette().color(selected ? QPalette::Highlight : QPalette::Button));
        colours.setColor(QPalette::WindowText, palette().color(selected ? QPalette::HighlightedText
                                                                        : QPalette::WindowText));
        panel->setPalette(colours);
        panel->setFrameShadow(selected ? QFrame::Sunken : QFrame::Raised);
    }
}

void FeedbackWindow::send() {
    const auto& tr = services_.translate;
    const QString feedback = feedbackValue(
        FeedbackChoices{likeSelected_, likeCaption_, dislikeSelected_, dislikeCaption_},
        feedbackField->toPlainText());
    if (trimBlanks(feedbackField->toPlainText()).isEmpty()) {
        feedbackField->setFocus();
        services_.beep();
        return;
    }
    const QString email = trimBlanks(emailField->text());
    if (!email.isEmpty() && !isValidEmail(email)) {
        emailField->setFocus();
        services_.message(this, tr(QStringLiteral("Failure")),
                          tr(QStringLiteral("Invalid e-mail address!")), true);
        return;
    }

    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    bool abandoned = false;
    const std::optional<QString> reply = postWithoutFreezing(
        feedbackRequestFields(services_.titleText, services_.shortVersion, feedback, email),
        abandoned);
    QGuiApplication::restoreOverrideCursor();
    if (abandoned)
        return;

    if (isFeedbackReceived(reply)) {
        services_.message(this, tr(QStringLiteral("Success")),
                          tr(QStringLiteral("Your feedback is received.")) +
                              QStringLiteral("\n\n") + tr(QStringLiteral("Thank you!")),
                          false);
        accept();
    } else {
        services_.message(
            this, tr(QStringLiteral("Failure")),
            tr(QStringLiteral("Something went wrong. Your feedback could not be delivered.")) +
                QStringLiteral("\n\n") + tr(QStringLiteral("Please try again later.")),
            true);
    }
}

std::optional<QString> FeedbackWindow::postWithoutFreezing(const QStringList& fields,
                                                           bool& abandoned) {
    // The post may take two attempts; the window keeps painting meanwhile but takes no input.
    std::optional<QString> reply;
    std::atomic<bool> finished{false};
    QEventLoop loop;
    HelperPost post(services_.postOptions.helperProgram);
    const QString address = services_.webHost + kFeedbackScript;
    std::thread worker([&] {
        reply = post.postWithFallback(address, fields, kFeedbackTimeoutMs, services_.postOptions);
        finished.store(true);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the program is told to end, which leaves every event loop: the
    // post is then of no more use, and the program must not wait for it.
    abandoned = !finished.load();
    if (abandoned)
        post.cancel();
    worker.join();
    return abandoned ? std::nullopt : reply;
}

} // namespace tessaro
