#include "online/FeedbackForm.h"

#include "app/TrayImages.h"
#include "online/FeedbackRules.h"
#include "platform/Fonts.h"

#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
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
    auto* row = new QHBoxLayout(panel);
    image = new QLabel(panel);
    image->setFixedSize(32, 32);
    image->setPixmap(trayIcon(picture).pixmap(32, 32));
    row->addWidget(image);
    row->addWidget(new QLabel(caption, panel), 1);
    return panel;
}

} // namespace

TFeedbackForm::TFeedbackForm(FeedbackServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    const auto& tr = services_.translate;
    setWindowTitle(services_.productName + u' ' + tr(QStringLiteral("feedback")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(525, 326);
    setFont(platform::tahoma(13));

    auto* column = new QVBoxLayout(this);
    auto* Panel3 = new QWidget(this);
    Panel3->setFixedHeight(46);
    auto* choices = new QHBoxLayout(Panel3);
    choices->setContentsMargins(0, 0, 0, 0);
    likeCaption_ = tr(QStringLiteral("I like it!"));
    dislikeCaption_ = tr(QStringLiteral("I dislike it!"));
    Panel4 = choicePanel(likeCaption_, Image1, TrayImage::bell, Panel3);
    Panel5 = choicePanel(dislikeCaption_, Image2, TrayImage::belldisabled, Panel3);
    Panel5->setFixedWidth(256);
    choices->addWidget(Panel4, 1);
    choices->addWidget(Panel5);
    column->addWidget(Panel3);

    Label1 = new QLabel(tr(QStringLiteral("We would really appreciate your feedback.")), this);
    Label1->setFont(platform::tahoma(16));
    column->addWidget(Label1);
    Label2 = new QLabel(tr(QStringLiteral("What did you like or dislike?")), this);
    Label2->setFont(platform::tahoma(13, true));
    column->addWidget(Label2);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(Memo1, 1);
    // The edit has no length limit of its own; the longest text is cut as it is typed.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        constexpr int kMaxText = 10000;
        if (Memo1->document()->characterCount() - 1 > kMaxText) {
            Memo1->setPlainText(Memo1->toPlainText().left(kMaxText));
            Memo1->moveCursor(QTextCursor::End);
        }
    });

    auto* Panel1 = new QWidget(this);
    Panel1->setFixedHeight(30);
    auto* emailRow = new QHBoxLayout(Panel1);
    emailRow->setContentsMargins(0, 0, 0, 0);
    Label3 = new QLabel(tr(QStringLiteral("Include my e-mail:")), Panel1);
    emailRow->addWidget(Label3);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setMaxLength(100);
    emailRow->addWidget(Edit1, 1);
    column->addWidget(Panel1);

    auto* Panel2 = new QWidget(this);
    Panel2->setFixedHeight(39);
    auto* buttonRow = new QHBoxLayout(Panel2);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch();
    BitBtn1 = new QPushButton(tr(QStringLiteral("Send")), Panel2);
    BitBtn1->setFixedSize(172, 33);
    BitBtn1->setFont(platform::tahoma(16));
    BitBtn1->setAutoDefault(false);
    buttonRow->addWidget(BitBtn1);
    column->addWidget(Panel2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFeedbackForm::BitBtn1Click);

    for (QWidget* handle : {static_cast<QWidget*>(Panel4), static_cast<QWidget*>(Image1),
                            static_cast<QWidget*>(Panel5), static_cast<QWidget*>(Image2)})
        handle->installEventFilter(this);
    showChoices();
}

TFeedbackForm::~TFeedbackForm() = default;

bool TFeedbackForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return true;
    if (watched == Panel4 || watched == Image1)
        choose(likeSelected_, dislikeSelected_);
    else
        choose(dislikeSelected_, likeSelected_);
    return true;
}

void TFeedbackForm::choose(bool& chosen, bool& other) {
    if (chosen) {
        chosen = false;
    } else {
        chosen = true;
        other = false;
    }
    showChoices();
}

void TFeedbackForm::showChoices() {
    for (const auto& [panel, selected] :
         {std::pair{Panel4, likeSelected_}, std::pair{Panel5, dislikeSelected_}}) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window,
                         palette().color(selected ? QPalette::Highlight : QPalette::Button));
        colours.setColor(QPalette::WindowText, palette().color(selected ? QPalette::HighlightedText
                                                                        : QPalette::WindowText));
        panel->setPalette(colours);
        panel->setFrameShadow(selected ? QFrame::Sunken : QFrame::Raised);
    }
}

void TFeedbackForm::BitBtn1Click() {
    const auto& tr = services_.translate;
    const QString feedback = feedbackValue(
        FeedbackChoices{likeSelected_, likeCaption_, dislikeSelected_, dislikeCaption_},
        Memo1->toPlainText());
    if (trimBlanks(Memo1->toPlainText()).isEmpty()) {
        Memo1->setFocus();
        services_.beep();
        return;
    }
    const QString email = trimBlanks(Edit1->text());
    if (!email.isEmpty() && !IsValidEmail(email)) {
        Edit1->setFocus();
        services_.message(this, tr(QStringLiteral("Failure")),
                          tr(QStringLiteral("Invalid e-mail address!")), true);
        return;
    }

    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const std::optional<QString> reply = postWithoutFreezing(
        feedbackRequestFields(services_.titleText, services_.shortVersion, feedback, email));
    QGuiApplication::restoreOverrideCursor();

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

std::optional<QString> TFeedbackForm::postWithoutFreezing(const QStringList& fields) {
    // The post may take two time-outs; the window keeps painting meanwhile but takes no input.
    std::optional<QString> reply;
    QEventLoop loop;
    const QString address = services_.webHost + kFeedbackScript;
    std::thread worker([&] {
        reply = PostFormWithFallback(address, fields, kFeedbackTimeoutMs, services_.postOptions);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return reply;
}

} // namespace tessaro
