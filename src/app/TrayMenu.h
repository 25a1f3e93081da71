#pragma once

#include <functional>
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

namespace tessaro {

// The tray icon and its menu with their items, in menu order. The main controller connects the
// items to its commands.
class TrayMenu final : public QObject {
    Q_OBJECT
public:
    explicit TrayMenu(QObject* parent = nullptr);
    ~TrayMenu() override;

    // Hands the menu to the tray icon and shows the icon; the menu is complete and translated
    // by then.
    void show();

    // Replaces every caption by the translation of its English text.
    void translateCaptions(const std::function<QString(const QString&)>& translate);

    // The bell while counting, the crossed-out bell while paused.
    void showCountingEnabled(bool enabled);
    // The hover text; the panel shows at most 127 characters of it.
    void setHint(const QString& hint);
    QString hint() const { return icon.toolTip(); }

    // Opens the menu at a point of the screen (the time-left window's right button).
    void popupAt(const QPoint& screenPoint);

    QMenu menu;
    QSystemTrayIcon icon;
    QAction* enableItem;
    QAction* resetWorkTimeItem;
    QAction* showWindowItem;
    QAction* stayOnTopItem;
    QAction* testAlertItem;
    QAction* settingsItem;
    QAction* helpItem;
    QAction* updateNotificationsItem;
    QAction* languageItem;
    QAction* sendFeedbackItem;
    QAction* aboutItem;
    QAction* exitItem;

private:
    QAction* addItem(const QString& english);
    QList<std::pair<QAction*, QString>> englishCaptions_;
};

} // namespace tessaro
