#include "app/TrayMenu.h"

#include "ui/TrayImages.h"

#include <QTimer>

namespace tessaro {

namespace {

constexpr qsizetype kMaxHintLength = 127;

} // namespace

TrayMenu::TrayMenu(platform::TrayMenuRequests* menuRequests, QObject* parent)
    : QObject(parent), menuRequests_(menuRequests) {
    enableItem = addItem(QStringLiteral("Enable"));
    enableItem->setCheckable(true);
    enableItem->setChecked(true);
    pauseMenuItem = menu.addMenu(&pauseMenu);
    englishCaptions_.append({pauseMenuItem, QStringLiteral("Pause")});
    pauseMenuItem->setText(QStringLiteral("Pause"));
    pauseStateItem = pauseMenu.addAction(QString());
    pauseStateItem->setEnabled(false);
    pauseStateItem->setVisible(false);
    pause30MinutesItem = addItemTo(pauseMenu, QStringLiteral("For 30 Minutes"));
    pause1HourItem = addItemTo(pauseMenu, QStringLiteral("For 1 Hour"));
    pause2HoursItem = addItemTo(pauseMenu, QStringLiteral("For 2 Hours"));
    pauseUntilTomorrowItem = addItemTo(pauseMenu, QStringLiteral("Until Tomorrow"));
    holdMenuItem = menu.addMenu(&holdMenu);
    englishCaptions_.append({holdMenuItem, QStringLiteral("Hold Breaks for a Meeting")});
    holdMenuItem->setText(QStringLiteral("Hold Breaks for a Meeting"));
    holdStateItem = holdMenu.addAction(QString());
    holdStateItem->setEnabled(false);
    holdStateItem->setVisible(false);
    hold30MinutesItem = addItemTo(holdMenu, QStringLiteral("For 30 Minutes"));
    hold1HourItem = addItemTo(holdMenu, QStringLiteral("For 1 Hour"));
    hold2HoursItem = addItemTo(holdMenu, QStringLiteral("For 2 Hours"));
    endHoldItem = addItemTo(holdMenu, QStringLiteral("End the Hold"));
    endHoldItem->setVisible(false);
    // Its caption names the minutes; it is set when it shows.
    postponeItem = menu.addAction(QStringLiteral("Postpone"));
    postponeItem->setVisible(false);
    menu.addSeparator();
    resetWorkTimeItem = addItem(QStringLiteral("Reset Work Time"));
    resetWorkTimeItem->setIcon(trayIcon(TrayImage::timeReset));
    showWindowItem = addItem(QStringLiteral("Show Window"));
    stayOnTopItem = addItem(QStringLiteral("Stay on Top"));
    stayOnTopItem->setCheckable(true);
    testAlertItem = addItem(QStringLiteral("Test Alert"));
    settingsItem = addItem(QStringLiteral("Settings..."));
    settingsItem->setIcon(trayIcon(TrayImage::settings));
    statisticsItem = addItem(QStringLiteral("Statistics..."));
    menu.addSeparator();
    helpItem = addItem(QStringLiteral("Online Help"));
    helpItem->setIcon(trayIcon(TrayImage::help));
    // Checked and greyed until the update check knows the user's choice.
    updateNotificationsItem = addItem(QStringLiteral("Update Notifications"));
    updateNotificationsItem->setCheckable(true);
    updateNotificationsItem->setChecked(true);
    updateNotificationsItem->setEnabled(false);
    languageItem = addItem(QStringLiteral("Language..."));
    languageItem->setIcon(trayIcon(TrayImage::flag));
    sendFeedbackItem = addItem(QStringLiteral("Send Feedback..."));
    sendFeedbackItem->setIcon(trayIcon(TrayImage::feedback));
    // The caption reads "About..." until translated from "About", which has no dots.
    aboutItem = menu.addAction(QStringLiteral("About..."));
    englishCaptions_.append({aboutItem, QStringLiteral("About")});
    aboutItem->setIcon(trayIcon(TrayImage::about));
    menu.addSeparator();
    exitItem = addItem(QStringLiteral("Exit"));
    exitItem->setIcon(trayIcon(TrayImage::exit));
    // The default item, shown in bold.
    menu.setDefaultAction(exitItem);

    image_ = trayIcon(TrayImage::bell);
}

TrayMenu::~TrayMenu() {
    if (icon_)
        icon_->setContextMenu(nullptr);
}

QAction* TrayMenu::addItem(const QString& english) {
    return addItemTo(menu, english);
}

QAction* TrayMenu::addItemTo(QMenu& to, const QString& english) {
    QAction* action = to.addAction(english);
    englishCaptions_.append({action, english});
    return action;
}

void TrayMenu::show() {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>(image_);
        icon_->setToolTip(hint_);
        connect(icon_.get(), &QSystemTrayIcon::activated, this, &TrayMenu::onActivated);
        // A menu handed to the tray icon is mirrored for the panel, and every later change to
        // an item (its caption included) is sent with the item's picture, drawn for it; handed
        // over last, the menu goes once, as it stays.
        icon_->setContextMenu(&menu);
    }
    icon_->show();
}

void TrayMenu::onActivated(QSystemTrayIcon::ActivationReason reason) {
    // Taken at every activation, so that a request Qt did not pass on is not answered later.
    const std::optional<QPoint> requestedAt =
        menuRequests_ ? menuRequests_->takeMenuRequest() : std::nullopt;
    if (reason == QSystemTrayIcon::Trigger) {
        Q_EMIT clicked();
        return;
    }
    // An XEmbed tray's right button opens the menu in Qt itself, and names no point here.
    if ((reason == QSystemTrayIcon::Context || reason == QSystemTrayIcon::MiddleClick) &&
        requestedAt)
        popupAt(*requestedAt);
}

void TrayMenu::showMessage(const QString& title, const QString& text) {
    if (icon_)
        showMessageOncePlaced(title, text, kPlacementChecks);
}

void TrayMenu::showMessageOncePlaced(const QString& title, const QString& text, int checksLeft) {
    // Where Qt draws the balloon itself (an XEmbed tray) it points it at the icon's place in the
    // panel; just after the icon is shown the panel has not taken it in yet, the icon still sits
    // at the screen's corner, and so would the balloon. An icon that really is in the corner gets
    // the balloon all the same, a moment later. A panel that draws the balloons itself tells no
    // place at all, and is never kept waiting.
    const QRect place = icon_->geometry();
    if (!place.isEmpty() && place.topLeft() == QPoint(0, 0) && checksLeft > 0) {
        QTimer::singleShot(kPlacementCheckMs, this, [this, title, text, checksLeft] {
            showMessageOncePlaced(title, text, checksLeft - 1);
        });
        return;
    }
    icon_->showMessage(title, text, image_);
}

void TrayMenu::translateCaptions(const std::function<QString(const QString&)>& translate) {
    for (const auto& [action, english] : englishCaptions_)
        action->setText(translate(english));
}

void TrayMenu::showCountingEnabled(bool enabled) {
    image_ = trayIcon(enabled ? TrayImage::bell : TrayImage::bellDisabled);
    if (icon_)
        icon_->setIcon(image_);
}

void TrayMenu::setHint(const QString& hint) {
    // Panels break tool tips at line feeds; the hint separates its lines with a carriage return.
    QString shown = hint.left(kMaxHintLength);
    shown.replace(u'\r', u'\n');
    if (hint_ == shown)
        return;
    hint_ = shown;
    if (icon_)
        icon_->setToolTip(shown);
}

void TrayMenu::popupAt(const QPoint& screenPoint) {
    menu.popup(screenPoint);
}

} // namespace tessaro
