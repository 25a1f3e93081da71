#pragma once

#include "platform/TrayMenuRequests.h"

#include <functional>
#include <memory>
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

namespace tessaro {

// The tray icon and its menu with their items, in menu order. The main controller connects the
// items to its commands. The icon itself is made when it is first shown: making it asks the
// session bus whether a panel shows such icons, and start-up shows its window first.
class TrayMenu final : public QObject {
    Q_OBJECT
public:
    // A panel's requests for the menu at a point of the screen (the right or middle button on
    // an icon whose panel draws no menu itself) come through `menuRequests`, when given.
    explicit TrayMenu(platform::TrayMenuRequests* menuRequests = nullptr,
                      QObject* parent = nullptr);
    ~TrayMenu() override;

    // Makes the icon (the first time), hands it the menu and shows it; the menu is complete
    // and translated by then.
    void show();
    // The icon once shown, else null.
    QSystemTrayIcon* icon() const { return icon_.get(); }
    // A balloon from the icon, with the bell (the panel shows it in place of the tray's);
    // nothing before the icon is shown.
    void showMessage(const QString& title, const QString& text);

    // Replaces every caption by the translation of its English text.
    void translateCaptions(const std::function<QString(const QString&)>& translate);

    // The bell while counting, the crossed-out bell while paused.
    void showCountingEnabled(bool enabled);
    // The hover text; the panel shows at most 127 characters of it.
    void setHint(const QString& hint);
    QString hint() const { return hint_; }

    // Opens the menu at a point of the screen (the time-left window's right button).
    void popupAt(const QPoint& screenPoint);

    QMenu menu;
    QAction* enableItem;
    // A pause that ends by itself, and the user's own hold on breaks; the first item of each
    // says, while one is in force, until when.
    QMenu pauseMenu;
    QAction* pauseMenuItem;
    QAction* pauseStateItem;
    QAction* pause30MinutesItem;
    QAction* pause1HourItem;
    QAction* pause2HoursItem;
    QAction* pauseUntilTomorrowItem;
    QMenu holdMenu;
    QAction* holdMenuItem;
    QAction* holdStateItem;
    QAction* hold30MinutesItem;
    QAction* hold1HourItem;
    QAction* hold2HoursItem;
    QAction* endHoldItem;
    // Shown only while a break alert is open that may be postponed.
    QAction* postponeItem;
    QAction* resetWorkTimeItem;
    QAction* showWindowItem;
    QAction* stayOnTopItem;
    QAction* testAlertItem;
    QAction* settingsItem;
    QAction* statisticsItem;
    QAction* helpItem;
    QAction* updateNotificationsItem;
    QAction* languageItem;
    QAction* sendFeedbackItem;
    QAction* aboutItem;
    QAction* exitItem;

Q_SIGNALS:
    // A left click on the icon.
    void clicked();

private:
    static constexpr int kPlacementChecks = 30;
    static constexpr int kPlacementCheckMs = 100;

    QAction* addItem(const QString& english);
    QAction* addItemTo(QMenu& to, const QString& english);
    void showMessageOncePlaced(const QString& title, const QString& text, int checksLeft);
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    platform::TrayMenuRequests* menuRequests_;
    QList<std::pair<QAction*, QString>> englishCaptions_;
    QString hint_;
    QIcon image_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace tessaro
