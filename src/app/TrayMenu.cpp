#include "app/TrayMenu.h"

#include "app/TrayImages.h"

namespace tessaro {

namespace {

constexpr qsizetype kMaxHintLength = 127;

} // namespace

TrayMenu::TrayMenu(QObject* parent) : QObject(parent) {
    Enable1 = addItem(QStringLiteral("Enable"));
    Enable1->setCheckable(true);
    Enable1->setChecked(true);
    PopupMenu1.addSeparator();
    ResetWorkTime1 = addItem(QStringLiteral("Reset Work Time"));
    ResetWorkTime1->setIcon(trayIcon(TrayImage::time_reset));
    ShowWindow1 = addItem(QStringLiteral("Show Window"));
    StayonTop1 = addItem(QStringLiteral("Stay on Top"));
    StayonTop1->setCheckable(true);
    Testalert1 = addItem(QStringLiteral("Test Alert"));
    Settings1 = addItem(QStringLiteral("Settings..."));
    Settings1->setIcon(trayIcon(TrayImage::settings));
    PopupMenu1.addSeparator();
    Help1 = addItem(QStringLiteral("Online Help"));
    Help1->setIcon(trayIcon(TrayImage::help));
    // Checked and greyed until the update check knows the user's choice.
    UpdateNotifications1 = addItem(QStringLiteral("Update Notifications"));
    UpdateNotifications1->setCheckable(true);
    UpdateNotifications1->setChecked(true);
    UpdateNotifications1->setEnabled(false);
    Language1 = addItem(QStringLiteral("Language..."));
    Language1->setIcon(trayIcon(TrayImage::flag));
    SendFeedback1 = addItem(QStringLiteral("Send Feedback..."));
    SendFeedback1->setIcon(trayIcon(TrayImage::feedback));
    // The caption reads "About..." until translated from "About", which has no dots.
    About1 = PopupMenu1.addAction(QStringLiteral("About..."));
    englishCaptions_.append({About1, QStringLiteral("About")});
    About1->setIcon(trayIcon(TrayImage::about));
    PopupMenu1.addSeparator();
    Exit1 = addItem(QStringLiteral("Exit"));
    Exit1->setIcon(trayIcon(TrayImage::exit));
    // The default item, shown in bold.
    PopupMenu1.setDefaultAction(Exit1);

    TrayIcon1.setContextMenu(&PopupMenu1);
    TrayIcon1.setIcon(trayIcon(TrayImage::bell));
}

TrayMenu::~TrayMenu() {
    TrayIcon1.setContextMenu(nullptr);
}

QAction* TrayMenu::addItem(const QString& english) {
    QAction* action = PopupMenu1.addAction(english);
    englishCaptions_.append({action, english});
    return action;
}

void TrayMenu::translateCaptions(const std::function<QString(const QString&)>& translate) {
    for (const auto& [action, english] : englishCaptions_)
        action->setText(translate(english));
}

void TrayMenu::showCountingEnabled(bool enabled) {
    TrayIcon1.setIcon(trayIcon(enabled ? TrayImage::bell : TrayImage::belldisabled));
}

void TrayMenu::setHint(const QString& hint) {
    // Panels break tool tips at line feeds; the hint separates its lines with a carriage return.
    QString shown = hint.left(kMaxHintLength);
    shown.replace(u'\r', u'\n');
    if (TrayIcon1.toolTip() != shown)
        TrayIcon1.setToolTip(shown);
}

void TrayMenu::popupAt(const QPoint& screenPoint) {
    PopupMenu1.popup(screenPoint);
}

} // namespace tessaro
