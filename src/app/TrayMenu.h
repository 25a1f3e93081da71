#pragma once

#include <functional>
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

namespace tessaro {

// The tray icon TrayIcon1 and its menu PopupMenu1 with their items, in menu order. The main
// form connects the items to its commands.
class TrayMenu final : public QObject {
    Q_OBJECT
public:
    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    // Replaces every caption by the translation of its English text.
    void translateCaptions(const std::function<QString(const QString&)>& translate);

    // The bell while counting, the crossed-out bell while paused.
    void showCountingEnabled(bool enabled);
    // The hover text; the panel shows at most 127 characters of it.
    void setHint(const QString& hint);
    QString hint() const { return TrayIcon1.toolTip(); }

    // Opens the menu at a point of the screen (the time-left window's right button).
    void popupAt(const QPoint& screenPoint);

    QMenu PopupMenu1;
    QSystemTrayIcon TrayIcon1;
    QAction* Enable1;
    QAction* ResetWorkTime1;
    QAction* ShowWindow1;
    QAction* StayonTop1;
    QAction* Testalert1;
    QAction* Settings1;
    QAction* Help1;
    QAction* UpdateNotifications1;
    QAction* Language1;
    QAction* SendFeedback1;
    QAction* About1;
    QAction* Exit1;

private:
    QAction* addItem(const QString& english);
    QList<std::pair<QAction*, QString>> englishCaptions_;
};

} // namespace tessaro
