#pragma once

#include "online/FormPost.h"

#include <functional>
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tessaro {

struct FeedbackServices {
    QString productName;
    QString titleText;
    QString shortVersion;
    // The maker's web site: host, optionally with a port.
    QString webHost;
    PostOptions postOptions;
    std::function<QString(const QString&)> translate;
    // A modal message box with an OK button: the error icon when error is true.
    std::function<void(QWidget* parent, const QString& caption, const QString& text, bool error)>
        message;
    std::function<void()> beep;
};

// The feedback window: a like or dislike choice, the user's text and an optional e-mail
// address, sent to the maker's feedback script with one form post.
class FeedbackWindow final : public QDialog {
    Q_OBJECT
public:
    explicit FeedbackWindow(FeedbackServices services, QWidget* parent = nullptr);
    ~FeedbackWindow() override;

    void send();
    bool likeSelected() const { return likeSelected_; }
    bool dislikeSelected() const { return dislikeSelected_; }

    QFrame* likePanel;
    QFrame* dislikePanel;
    QLabel* likeImage;
    QLabel* dislikeImage;
    QLabel* invitationCaption;
    QLabel* questionCaption;
    QLabel* emailCaption;
    QPlainTextEdit* feedbackField;
    QLineEdit* emailField;
    QPushButton* sendButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(bool& chosen, bool& other);
    void showChoices();
    // Sets abandoned when the program began to end before the post was done.
    std::optional<QString> postWithoutFreezing(const QStringList& fields, bool& abandoned);

    FeedbackServices services_;
    QString likeCaption_;
    QString dislikeCaption_;
    bool likeSelected_ = false;
    bool dislikeSelected_ = false;
};

} // namespace tessaro
